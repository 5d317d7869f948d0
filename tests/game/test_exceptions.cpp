// Script exceptions in compiled code: try/catch/finally across nested script calls, the
// exception struct a runtime error becomes, `throw` of plain values, and an exception
// that nothing catches reaching the uncaught-exception handling. The script, with the
// line numbers its trace frames report:
//
//   // Script asset Mining
//    1 function digLayer(_depth) {
//    2   if (_depth > 3) throw "too deep";
//    3   return _depth * 10;
//    4 }
//    5 function digShaft(_depth, _log) {
//    6   try {
//    7     _log.trail += "start;";
//    8     return digLayer(_depth);
//    9   } finally {
//   10     _log.trail += "end;";
//   11   }
//   12 }
//   13 function safeDig(_depth, _log) {
//   14   try {
//   15     return digShaft(_depth, _log);
//   16   } catch (e) {
//   17     _log.trail += "caught " + e + ";";
//   18     return -1;
//   19   } finally {
//   20     _log.trail += "cleanup;";
//   21   }
//   22 }
//   23 function surveyOre(_ore) {
//   24   struct_foreach(_ore, undefined);   // not a struct: the builtin raises an error
//   25   return _ore;
//   26 }
//   27 function survey(_ore) {
//   28   return surveyOre(_ore);
//   29 }
//   30 function safeSurvey(_ore) {
//   31   try {
//   32     return survey(_ore);
//   33   } catch (e) {
//   34     return e;
//   35   }
//   36 }
//   37 function surveyOrCode(_ore) {
//   38   try { return survey(_ore); }
//   39   catch (e) { throw 404; }          // a throw from inside a catch
//   40 }
//   41 function reportCrash(_e) { return 7; }   // an unhandled-exception handler
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "runner/script/compiled.h"
#include "runner/app/core_startup.h"
#include "runner/script/err_stream_console.h"
#include "runner/script/error_handler.h"
#include "runner/value/gc.h"
#include "runner/base/runtime_error.h"

using namespace zvk;

namespace {

VarLink v_trail{"trail"};
FunctionLink b_struct_foreach{"struct_foreach"};

Value digLayer(Self, Other, Args args) {
  FrameOf<digLayer> frame(2);
  Value depth = args[0];
  if (depth > 3.0) Throw("too deep"_s);
  frame.line = 3;
  return depth * 10.0;
}
ZVK_SCRIPT(digLayer);

Value digShaft(Self self, Other other, Args args) {
  FrameOf<digShaft> frame(6);
  Value depth = args[0], log = args[1];
  Finally finally([&] {
    frame.line = 10;
    log[v_trail] += "end;"_s;
  });
  frame.line = 7;
  log[v_trail] += "start;"_s;
  frame.line = 8;
  return CallScript(digLayer, self, other, depth);
}
ZVK_SCRIPT(digShaft);

Value safeDig(Self self, Other other, Args args) {
  FrameOf<safeDig> frame(14);
  Value depth = args[0], log = args[1];
  Finally finally([&] {
    frame.line = 20;
    log[v_trail] += "cleanup;"_s;
  });
  try {
    frame.line = 15;
    return CallScript(digShaft, self, other, depth, log);
  } catch (BkZVKException& caught) {
    Value e = ScriptCatch(caught);
    frame.line = 17;
    log[v_trail] += "caught "_s + e + ";"_s;
    frame.line = 18;
    return -1.0;
  }
}
ZVK_SCRIPT(safeDig);

Value surveyOre(Self self, Other other, Args args) {
  FrameOf<surveyOre> frame(24);
  Value ore = args[0];
  Call(b_struct_foreach, self, other, ore, undefined);
  frame.line = 25;
  return ore;
}
ZVK_SCRIPT(surveyOre);

Value survey(Self self, Other other, Args args) {
  FrameOf<survey> frame(28);
  return CallScript(surveyOre, self, other, args[0]);
}
ZVK_SCRIPT(survey);

Value safeSurvey(Self self, Other other, Args args) {
  FrameOf<safeSurvey> frame(31);
  try {
    frame.line = 32;
    return CallScript(survey, self, other, args[0]);
  } catch (BkZVKException& caught) {
    Value e = ScriptCatch(caught);
    frame.line = 34;
    return e;
  }
}
ZVK_SCRIPT(safeSurvey);

Value surveyOrCode(Self self, Other other, Args args) {
  FrameOf<surveyOrCode> frame(38);
  try {
    return CallScript(survey, self, other, args[0]);
  } catch (BkZVKException& caught) {
    Value e = ScriptCatch(caught);
    frame.line = 39;
    Throw(Value(404.0));
  }
}
ZVK_SCRIPT(surveyOrCode);

Value reportCrash(Self, Other, Args) {
  FrameOf<reportCrash> frame(41);
  return 7.0;
}
ZVK_SCRIPT(reportCrash);

const std::string kRule(92, '#');
const char* const kErrorText = "struct_foreach :: argument 0 should be of type struct";

// The text the uncaught-exception handling shows, as the runtime error display gets it.
struct DisplayedText {
  std::string text;
  DisplayedText() { RuntimeError_SetObserver(&DisplayedText::Observe, this); }
  ~DisplayedText() { RuntimeError_SetObserver(nullptr, nullptr); }
  static void Observe(const char* shown, void* user) { static_cast<DisplayedText*>(user)->text += shown; }
};

// A debug console on standard error, so a death test can match what was shown.
struct StderrConsole final : tagIConsole {
  void Write(const char* text) override { fputs(text, stderr); }
};

class ScriptExceptions : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CoreRuntime_Start()); }
  void TearDown() override {
    EXPECT_EQ(g_CurrentTraceFrame, nullptr) << "a trace frame outlived its function";
    EXPECT_EQ(g_GCContextStack.count, 0) << "unbalanced GC context pushes";
    ScriptException_Clear();
    CoreRuntime_Stop();
  }

  Value NewLog() {
    Value log = NewStruct();
    log[v_trail] = ""_s;
    return log;
  }

  // Runs survey(12) with no script try around it and returns what the frame loop catches.
  Value UncaughtSurveyError() {
    try {
      CallScript(survey, g_GlobalObject, g_GlobalObject, Value(12.0));
    } catch (BkZVKException& caught) {
      return ScriptCatch(caught);
    }
    ADD_FAILURE() << "survey did not throw";
    return Value();
  }

  static std::string TextOf(const Value& v) { return BkValue_TextInFrameArena(v); }
};

TEST_F(ScriptExceptions, FinallyRunsOnEveryExitAcrossNestedCalls) {
  struct Case {
    double depth;
    double result;
    const char* trail;
  };
  const Case cases[] = {
      // Normal return: the inner finally, then the outer one.
      {2.0, 20.0, "start;end;cleanup;"},
      // digLayer throws two calls down: digShaft's finally runs on the way out, then
      // safeDig catches, and its own finally runs last.
      {5.0, -1.0, "start;end;caught too deep;cleanup;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    Value log = NewLog();
    Value result = CallScript(safeDig, g_GlobalObject, g_GlobalObject, Value(c.depth), log);
    EXPECT_EQ(result.Real(), c.result);
    EXPECT_STREQ(Value(log[v_trail]).Text(), c.trail);
    EXPECT_EQ(g_CurrentTraceFrame, nullptr);
    EXPECT_FALSE(g_ExceptionPending) << "a caught exception stays pending";
  }
}

TEST_F(ScriptExceptions, ThrowOfAPlainValueArrivesUnchanged) {
  // A string thrown two calls down, with only a finally in between.
  Value log = NewLog();
  try {
    CallScript(digShaft, g_GlobalObject, g_GlobalObject, Value(9.0), log);
    FAIL() << "digShaft did not throw";
  } catch (BkZVKException& caught) {
    Value e = ScriptCatch(caught);
    ASSERT_TRUE(e.IsString());
    EXPECT_STREQ(e.Text(), "too deep");
  }
  EXPECT_STREQ(Value(log[v_trail]).Text(), "start;end;");

  // A number thrown from inside a catch replaces the error that was caught.
  try {
    CallScript(surveyOrCode, g_GlobalObject, g_GlobalObject, Value(12.0));
    FAIL() << "surveyOrCode did not throw";
  } catch (BkZVKException& caught) {
    Value e = ScriptCatch(caught);
    EXPECT_EQ(e.Kind(), KIND_REAL);
    EXPECT_EQ(e.Real(), 404.0);
  }
}

TEST_F(ScriptExceptions, BuiltinErrorInNestedCallsIsCaughtAsExceptionStruct) {
  Value e = CallScript(safeSurvey, g_GlobalObject, g_GlobalObject, Value(12.0));
  ASSERT_TRUE(e.IsStruct());
  BkObjectBase* exception = e.Object();
  EXPECT_STREQ(exception->className, "BkZVKException");

  EXPECT_STREQ(Value(e["message"_s]).Text(), kErrorText);
  EXPECT_STREQ(Value(e["script"_s]).Text(), "zvk_Script_surveyOre");
  EXPECT_EQ(Value(e["line"_s]).Real(), 24.0);
  EXPECT_EQ(Value(e["longMessage"_s]).Text(),
            std::string("ERROR in action number 1\nof  for object <undefined>:\n") + kErrorText +
                "\nat zvk_Script_surveyOre\n");

  // One entry per script frame, innermost first, as "name (line n)".
  Value stack = e["stacktrace"_s];
  ASSERT_TRUE(stack.IsArray());
  ASSERT_EQ(stack.arr->length, 3);
  EXPECT_STREQ(Value(stack[0]).Text(), "zvk_Script_surveyOre (line 24)");
  EXPECT_STREQ(Value(stack[1]).Text(), "zvk_Script_survey (line 28)");
  EXPECT_STREQ(Value(stack[2]).Text(), "zvk_Script_safeSurvey (line 32)");
}

TEST_F(ScriptExceptions, EachExceptionStructHasItsOwnPrototype) {
  Value first = CallScript(safeSurvey, g_GlobalObject, g_GlobalObject, Value(12.0));
  Value second = CallScript(safeSurvey, g_GlobalObject, g_GlobalObject, Value(13.0));
  ASSERT_TRUE(first.IsStruct() && second.IsStruct());
  BkObjectBase* prototype = first.Object()->prototype;
  ASSERT_NE(prototype, nullptr);
  EXPECT_NE(prototype, second.Object()->prototype);
  for (BkObjectBase* p : {prototype, second.Object()->prototype}) {
    EXPECT_STREQ(p->className, "[[BkZVKException]]");
    EXPECT_EQ(p->prototype, nullptr);
    EXPECT_EQ(p->objectKind, OBJECT_KIND_NATIVE_PROTOTYPE);
  }
  // The prototype's toString prints the struct's members.
  const std::string text = TextOf(first);
  EXPECT_EQ(text.rfind("{ ", 0), 0u) << text;
  EXPECT_NE(text.find(std::string("message : \"") + kErrorText + "\""), std::string::npos) << text;
  EXPECT_NE(text.find("line : 24"), std::string::npos) << text;
}

TEST_F(ScriptExceptions, UncaughtErrorShowsLongMessageAndScriptCallStack) {
  Value e = UncaughtSurveyError();
  ASSERT_TRUE(e.IsStruct());
  EXPECT_EQ(g_CurrentTraceFrame, nullptr);

  DisplayedText shown;
  EXPECT_EQ(UncaughtException_Report(e), 1);
  EXPECT_EQ(shown.text, kRule + "\n" + Value(e["longMessage"_s]).Text() + kRule + "\n" +
                            "zvk_Script_surveyOre (line 24)\n"
                            "zvk_Script_survey (line 28)\n");
}

TEST_F(ScriptExceptions, UncaughtPlainValueShowsItsText) {
  const struct {
    Value thrown;
    const char* shown;
  } cases[] = {
      {"too deep"_s, "too deep\n"},
      {Value(404.0), "404\n"},
      {Value(0.5), "0.5\n"},
      {Value(), "undefined\n"},
  };
  for (const auto& c : cases) {
    DisplayedText shown;
    EXPECT_EQ(UncaughtException_Report(c.thrown), 1);
    EXPECT_EQ(shown.text, c.shown);
  }
}

TEST_F(ScriptExceptions, UnhandledExceptionHandlerDecidesTheExitCode) {
  Value handler = MakeMethod<reportCrash>(nullptr);
  BkValue previous;
  UnhandledExceptionHandler_Exchange(handler, previous);
  BkValue_Free(previous);

  Value e = UncaughtSurveyError();
  DisplayedText shown;
  EXPECT_EQ(UncaughtException_Report(e), 7);
  EXPECT_TRUE(shown.text.empty()) << "the handler replaces the report";
  EXPECT_TRUE(g_ErrorsSuppressed);
  g_ErrorsSuppressed = false;
}

using ScriptExceptionsDeathTest = ScriptExceptions;

TEST_F(ScriptExceptionsDeathTest, UncaughtExceptionEndsTheProgramWithTheCallStack) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Value e = UncaughtSurveyError();
  EXPECT_EXIT(
      {
        StderrConsole console;
        DebugConsole_Set(&console);
        g_RunnerShutdownHook = CoreRuntime_Stop;  // the runner shuts down before exiting
        HandleUncaughtScriptException(e);
      },
      ::testing::ExitedWithCode(1), "ERROR!!! :: #+\nERROR in action number 1\n(.|\n)*"
                                    "zvk_Script_surveyOre \\(line 24\\)\nzvk_Script_survey \\(line 28\\)");
}

}  // namespace
