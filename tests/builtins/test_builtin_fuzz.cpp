// Every registered builtin, fed the awkward values a script can pass: it may report, it
// may throw a script exception, but it must never crash, leak or corrupt memory (the
// sanitizers watch), and it must leave the collector's context stack balanced.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "runner/script/compiled.h"
#include "runner/app/core_startup.h"
#include "runner/script/error_handler.h"
#include "support/error_capture.h"

using zvk::Value;

namespace {

std::vector<Value> AwkwardValues() {
  std::vector<Value> values;
  values.emplace_back();  // undefined
  values.emplace_back(std::numeric_limits<double>::quiet_NaN());
  values.emplace_back(std::numeric_limits<double>::infinity());
  values.emplace_back(-std::numeric_limits<double>::infinity());
  values.emplace_back(-1.0);
  values.emplace_back(Value(""));
  values.push_back(zvk::NewArray());
  values.push_back(zvk::NewStruct());
  Value unset;
  BkValue_ConstructUnset(unset);
  values.push_back(unset);
  return values;
}

// Not fed here: builtins whose job is to end or pause the process or to wait, and
// "@@delete@@", which releases the value it is handed (the interpreter passes it values
// it gives up; compiled code never calls it).
bool Skipped(const char* name) {
  static const char* const kSkipped[] = {"game_end", "game_restart", "show_message", "show_question", "get_string",
                                         "@@delete@@"};
  for (const char* s : kSkipped)
    if (std::string(name) == s) return true;
  return false;
}

class EveryBuiltin : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CoreRuntime_Start()); }
  void TearDown() override { CoreRuntime_Stop(); }
};

TEST_F(EveryBuiltin, SurvivesAwkwardArguments) {
  ErrorCapture capture;
  const std::vector<Value> awkward = AwkwardValues();
  const int32_t count = g_BuiltinCount;
  ASSERT_GT(count, 0);
  for (int32_t index = 0; index < count; ++index) {
    const BuiltinEntry& entry = g_BuiltinEntries[index];
    if (Skipped(entry.name)) continue;
    SCOPED_TRACE(entry.name);
    capture.clear();
    const int maxArguments = entry.argumentCount < 0 ? 3 : entry.argumentCount;
    // Every argument position gets every awkward value, the others undefined; then all
    // positions get the same value.
    for (int argc = 0; argc <= maxArguments; ++argc) {
      for (size_t kind = 0; kind < awkward.size(); ++kind) {
        for (int position = -1; position < argc; ++position) {
          std::vector<Value> arguments(static_cast<size_t>(argc));
          for (int i = 0; i < argc; ++i)
            arguments[static_cast<size_t>(i)] = (position < 0 || i == position) ? awkward[kind] : Value();
          std::vector<BkValue*> pointers;
          for (Value& a : arguments) pointers.push_back(&a);
          Value result;
          const int32_t depth = g_GCContextStack.count;
          try {
            CallBuiltinByIndex(g_GlobalObject, g_GlobalObject, &result, argc, index, pointers.data());
          } catch (const BkZVKException&) {
            // A script exception is a defined outcome for bad arguments.
          } catch (const std::bad_alloc&) {
            // So is refusing an absurd size after reporting it.
          }
          ASSERT_EQ(g_GCContextStack.count, depth) << "argc " << argc << " value " << kind << " at " << position;
          ASSERT_EQ(g_CurrentTraceFrame, nullptr);
        }
      }
    }
  }
}

}  // namespace
