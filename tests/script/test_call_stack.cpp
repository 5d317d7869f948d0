// The two text forms of the script call stack: the stack-trace form of exceptions and
// error reports ("name (line n)") and the debug_get_callstack form ("name:n+1"), both
// read from the trace-frame list, innermost frame first.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "runner/script/call_stack.h"
#include "runner/app/core_startup.h"
#include "runner/base/trace_frame.h"
#include "runner/value/array.h"
#include "runner/value/memory.h"
#include "runner/value/shared_string.h"
#include "runner/value/value_holder.h"

namespace {

// The trace frames of a chain of nested calls; the last one given is the innermost.
class CallChain {
 public:
  CallChain(std::initializer_list<std::pair<const char*, int32_t>> frames) {
    for (const auto& [name, line] : frames) PushTraceFrame(&frames_.emplace_back(), name, line);
  }
  ~CallChain() {
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) PopTraceFrame(&*it);
  }

 private:
  std::deque<TraceFrame> frames_;
};

class CallStackText : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CoreRuntime_Start()); }
  void TearDown() override {
    EXPECT_EQ(g_CurrentTraceFrame, nullptr);
    CoreRuntime_Stop();
  }

  // debug_get_callstack's result as texts, its final 0 written as "<0>".
  static std::vector<std::string> Callstack(std::initializer_list<double> arguments) {
    std::vector<BkValue> args;
    for (double d : arguments) {
      BkValue v;
      v.flags = 0;
      BkValue_ConstructReal(v, d);
      args.push_back(v);
    }
    ValueHolder result;
    BkValue_ConstructUndefined(result.v);
    F_debug_get_callstack(result.v, nullptr, nullptr, static_cast<int>(args.size()), args.data());
    std::vector<std::string> texts;
    EXPECT_EQ(BkValue_Kind(result.v), KIND_ARRAY);
    if (BkValue_Kind(result.v) != KIND_ARRAY) return texts;
    for (int32_t i = 0; i < result.v.arr->length; ++i) {
      const BkValue& e = result.v.arr->elements[i];
      if (BkValue_Kind(e) == KIND_STRING) {
        texts.emplace_back(SharedString_Text(e.str));
      } else {
        texts.push_back(BkValue_Kind(e) == KIND_REAL && e.real == 0.0 ? "<0>" : "<other>");
      }
    }
    return texts;
  }

  static std::vector<std::string> StackTrace() {
    int32_t count = -1;
    char** texts = TraceFrames_StackTraceTexts(&count);
    std::vector<std::string> out(texts, texts + count);
    TraceFrames_FreeTexts(texts, count);
    return out;
  }
};

using Texts = std::vector<std::string>;

TEST_F(CallStackText, BothFormsInnermostFirstWithBareNamesForNegativeLines) {
  CallChain chain{{"zvk_Script_outer", 0}, {"zvk_Script_middle", -1}, {"zvk_Script_inner", 41}};
  EXPECT_EQ(StackTrace(), (Texts{"zvk_Script_inner (line 41)", "zvk_Script_middle", "zvk_Script_outer (line 0)"}));
  // debug_get_callstack shows the stored line plus one, and ends with the number 0.
  EXPECT_EQ(Callstack({}), (Texts{"zvk_Script_inner:42", "zvk_Script_middle", "zvk_Script_outer:1", "<0>"}));
}

TEST_F(CallStackText, CallstackDepthLimitsTheFramesShown) {
  CallChain chain{{"f1", 1}, {"f2", 2}, {"f3", 3}, {"f4", 4}, {"f5", 5}};
  const struct {
    double depth;
    Texts expected;
  } cases[] = {
      {0, {"<0>"}},
      {2, {"f5:6", "f4:5", "<0>"}},
      {5, {"f5:6", "f4:5", "f3:4", "f2:3", "f1:2", "<0>"}},
      {500, {"f5:6", "f4:5", "f3:4", "f2:3", "f1:2", "<0>"}},
      {-3, {"<0>"}},  // a negative depth lists nothing
  };
  for (const auto& c : cases) EXPECT_EQ(Callstack({c.depth}), c.expected) << "depth " << c.depth;
}

TEST_F(CallStackText, NoFramesGiveNoTexts) {
  int32_t count = -1;
  EXPECT_EQ(TraceFrames_StackTraceTexts(&count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Callstack({}), Texts{"<0>"});
}

// Each text is its own block, so a taker may free some and leave the rest (ASan checks).
TEST_F(CallStackText, EachTextIsItsOwnBlock) {
  CallChain chain{{"a", 1}, {"b", 2}};
  int32_t count = 0;
  char** texts = TraceFrames_StackTraceTexts(&count);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(texts[0], "b (line 2)");
  EXPECT_STREQ(texts[1], "a (line 1)");
  ZV_FREE(texts[0]);
  texts[0] = nullptr;
  TraceFrames_FreeTexts(texts, count);
}

}  // namespace
