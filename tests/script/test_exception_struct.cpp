// The exception struct that BkZVKException::Create builds, and the runtime error
// handler that builds one for every error raised where the game's code runs.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "runner/script/call_stack.h"
#include "runner/app/core_startup.h"
#include "runner/script/error_handler.h"
#include "runner/base/trace_frame.h"
#include "runner/base/runtime_error.h"
#include "runner/value/array.h"
#include "runner/value/gc.h"
#include "runner/value/memory.h"
#include "runner/value/object_protocol.h"
#include "runner/value/shared_string.h"
#include "runner/value/value_holder.h"
#include "runner/value/variables.h"
#include "support/error_capture.h"

namespace {

// Memory-manager frame texts, as the error handler hands them to Create.
char** FrameTexts(std::initializer_list<const char*> texts) {
  auto** frames = static_cast<char**>(ZV_ALLOC(sizeof(char*) * texts.size()));
  size_t i = 0;
  for (const char* t : texts) frames[i++] = MemoryManager_StrDup(t);
  return frames;
}

class ExceptionStruct : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CoreRuntime_Start()); }
  void TearDown() override {
    EXPECT_EQ(g_CurrentTraceFrame, nullptr);
    ScriptException_Clear();
    CoreRuntime_Stop();
    EXPECT_EQ(GCObjectTable_LiveCount(), 0);
  }

  static const BkValue* Member(const BkValue& exception, const char* name) {
    return exception.obj->FindSlot(VariableName_FindId(name));
  }
  static std::string Text(const BkValue& exception, const char* name) {
    const BkValue* m = Member(exception, name);
    return m && BkValue_Kind(*m) == KIND_STRING ? SharedString_Text(m->str) : "<not a string>";
  }
  static std::vector<std::string> StackTrace(const BkValue& exception) {
    std::vector<std::string> out;
    const BkValue* m = Member(exception, "stacktrace");
    if (!m || BkValue_Kind(*m) != KIND_ARRAY) return {"<not an array>"};
    for (int32_t i = 0; i < m->arr->length; ++i) out.emplace_back(BkValue_StringText(m->arr->elements[i]));
    return out;
  }

  // Raises a runtime error and returns the exception value it throws.
  static BkValue Raise(const char* message) {
    try {
      ShowRuntimeError("%s", message);
    } catch (BkZVKException& e) {
      BkValue v = e.value;
      BkValue_SetUndefined(e.value);  // taken over
      return v;
    }
    ADD_FAILURE() << "the error was not thrown";
    BkValue v;
    BkValue_SetUndefined(v);
    return v;
  }
};

using Texts = std::vector<std::string>;

TEST_F(ExceptionStruct, CreateFillsTheMembersAndTakesTheFrameTexts) {
  char** frames = FrameTexts({"zvk_Script_inner (line 7)", "zvk_Script_outer"});
  ValueHolder result;
  BkValue_ConstructCString(result.v, "held before");  // released by Create
  BkZVKException::Create(result.v, "boom", "the long report\n", "zvk_Script_inner", 7, frames, 2);
  EXPECT_EQ(frames[0], nullptr);
  EXPECT_EQ(frames[1], nullptr);
  ZV_FREE(frames);

  ASSERT_EQ(BkValue_Kind(result.v), KIND_STRUCT);
  EXPECT_STREQ(result.v.obj->className, "BkZVKException");
  EXPECT_EQ(Text(result.v, "message"), "boom");
  EXPECT_EQ(Text(result.v, "longMessage"), "the long report\n");
  EXPECT_EQ(Text(result.v, "script"), "zvk_Script_inner");
  const BkValue* line = Member(result.v, "line");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(BkValue_Kind(*line), KIND_REAL);
  EXPECT_EQ(line->real, 7.0);
  EXPECT_EQ(StackTrace(result.v), (Texts{"zvk_Script_inner (line 7)", "zvk_Script_outer"}));
}

TEST_F(ExceptionStruct, NullTextsGiveEmptyStringsAndNoFramesAnEmptyStack) {
  ValueHolder result;
  BkZVKException::Create(result.v, nullptr, nullptr, nullptr, 0, nullptr, 0);
  for (const char* name : {"message", "longMessage", "script"}) EXPECT_EQ(Text(result.v, name), "") << name;
  EXPECT_EQ(StackTrace(result.v), Texts{});
}

TEST_F(ExceptionStruct, EveryExceptionHasItsOwnPrototype) {
  ValueHolder first, second;
  BkZVKException::Create(first.v, "a", "", "", 0, nullptr, 0);
  BkZVKException::Create(second.v, "b", "", "", 0, nullptr, 0);
  BkObjectBase* p1 = first.v.obj->prototype;
  BkObjectBase* p2 = second.v.obj->prototype;
  ASSERT_TRUE(p1 && p2);
  EXPECT_NE(p1, p2);
  for (BkObjectBase* p : {p1, p2}) {
    EXPECT_STREQ(p->className, "[[BkZVKException]]");
    EXPECT_EQ(p->prototype, nullptr);
    EXPECT_EQ(p->objectKind, OBJECT_KIND_NATIVE_PROTOTYPE);
    EXPECT_TRUE(p->IsWritable());
    const BkValue* toString = p->FindMemberByName("toString");
    ASSERT_NE(toString, nullptr);
    EXPECT_TRUE(JS_IsCallable(*toString));
  }
  // A script that changes one prototype changes no other exception.
  BkValue mark;
  mark.flags = 7;
  BkValue_ConstructReal(mark, 1.0);
  p1->SetMemberValue("tagged", mark, 7);
  EXPECT_FALSE(p2->HasMember("tagged"));
}

TEST_F(ExceptionStruct, RuntimeErrorNamesTheInnermostFrame) {
  TraceFrame outer, inner;
  PushTraceFrame(&outer, "zvk_Script_outer", -1);
  PushTraceFrame(&inner, "zvk_Script_inner", 12);
  BkValue e = Raise("sqrt of a string");
  PopTraceFrame(&inner);
  PopTraceFrame(&outer);

  ASSERT_EQ(BkValue_Kind(e), KIND_STRUCT);
  EXPECT_EQ(Text(e, "message"), "sqrt of a string");
  EXPECT_EQ(Text(e, "script"), "zvk_Script_inner");
  EXPECT_EQ(Member(e, "line")->real, 12.0);
  EXPECT_EQ(Text(e, "longMessage"),
            "ERROR in action number 1\nof  for object <undefined>:\nsqrt of a string\nat zvk_Script_inner\n");
  EXPECT_EQ(StackTrace(e), (Texts{"zvk_Script_inner (line 12)", "zvk_Script_outer"}));
}

TEST_F(ExceptionStruct, RuntimeErrorWithoutFramesNamesNoScript) {
  BkValue e = Raise("no code runs");
  ASSERT_EQ(BkValue_Kind(e), KIND_STRUCT);
  EXPECT_EQ(Text(e, "script"), "unknown");
  EXPECT_EQ(Member(e, "line")->real, 0.0);
  EXPECT_EQ(StackTrace(e), Texts{});
  EXPECT_EQ(Text(e, "longMessage"), "ERROR in action number 1\nof  for object <undefined>:\nno code runs\n");
}

TEST_F(ExceptionStruct, ReportOnlyErrorsAreShownNotThrown) {
  ErrorCapture errors;
  TraceFrame frame;
  PushTraceFrame(&frame, "zvk_Script_only", 3);
  EXPECT_NO_THROW(ShowRuntimeError("shown %d", 1));
  PopTraceFrame(&frame);
  ASSERT_EQ(errors.reports().size(), 1u);
  EXPECT_EQ(errors.reports()[0], "ERROR in action number 1\nof  for object <undefined>:\nshown 1\nat zvk_Script_only\n");
}

}  // namespace
