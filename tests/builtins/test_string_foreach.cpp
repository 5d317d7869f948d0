// string_foreach with script callbacks: the characters of a range of multi-byte text in
// order (backwards for a negative length) with their 1-based positions, the self and
// other the callback sees, function indices as callbacks, out-of-range starts, and a
// callback that throws (the exception leaves the builtin and nothing leaks).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runner/script/error_handler.h"
#include "string_world.h"

using namespace tv;

namespace {

struct Visit {
  std::string character;
  double position;
  bool operator==(const Visit&) const = default;
};
using Visits = std::vector<Visit>;

struct CharacterVisitLog {
  Visits visits;
  BkObjectBase* self = nullptr;
  BkObjectBase* other = nullptr;
};
CharacterVisitLog g_CharacterLog;

void RecordCharacter(BkObjectBase* self, BkObjectBase* other, int argc, BkValue* const* args) {
  g_CharacterLog.self = self;
  g_CharacterLog.other = other;
  if (argc != 2) {
    g_CharacterLog.visits.push_back({"<" + std::to_string(argc) + " arguments>", 0});
    return;
  }
  g_CharacterLog.visits.push_back({BkValue_StringText(*args[0]), BkValue_Kind(*args[1]) == KIND_REAL ? args[1]->real : -1});
}

// function (character, position) { log(character, position); return 99; }
BkValue* RecordCharacter(BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc, BkValue** args) {
  RecordCharacter(self, other, argc, args);
  BkValue_AssignReal(*result, 99);  // ignored by string_foreach
  return result;
}

// function (character, position) { log(...); if (position == 2) throw "stop at " + character; }
BkValue* ThrowAtSecond(BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc, BkValue** args) {
  RecordCharacter(self, other, argc, args);
  if (argc == 2 && args[1]->real == 2) {
    BkValue message;
    message.flags = 0;
    BkValue_ConstructCString(message, ("stop at " + std::string(BkValue_StringText(*args[0]))).c_str());
    struct Release {
      BkValue& v;
      ~Release() { BkValue_Free(v); }
    } release{message};
    BkValue_Throw(message);
  }
  return result;
}

// A builtin that records its arguments, called through a function index.
void RecordCharacterBuiltin(BkValue&, BkObjectBase* self, BkObjectBase* other, int argc, BkValue* args) {
  BkValue* pointers[2] = {&args[0], argc > 1 ? &args[1] : &args[0]};
  RecordCharacter(self, other, argc, pointers);
}

class StringForeach : public StringWorld {
 protected:
  void SetUp() override {
    StringWorld::SetUp();
    Function_Add("test_record_character", RecordCharacterBuiltin, 2, false);
    g_CharacterLog = CharacterVisitLog{};
  }
  Owned Foreach(const BkValue& callback, std::vector<BkValue> arguments, BkObjectBase* self = nullptr,
                BkObjectBase* other = nullptr) {
    arguments.insert(arguments.begin() + (arguments.empty() ? 0 : 1), callback);
    return CallValues("string_foreach", arguments, self, other);
  }
};

TEST_F(StringForeach, VisitsTheRangeWithOneBasedPositions) {
  const BkValue callback = Struct(Method(RecordCharacter));
  const struct {
    std::vector<double> range;  // optional start and length
    Visits expected;
  } cases[] = {
      {{}, {{"h", 1}, {"é", 2}, {"l", 3}, {"l", 4}, {"😀", 5}}},
      {{-1, -2}, {{"😀", 5}, {"l", 4}}},
      {{2, 2}, {{"é", 2}, {"l", 3}}},
      {{0}, {{"h", 1}, {"é", 2}, {"l", 3}, {"l", 4}, {"😀", 5}}},
      {{4, 99}, {{"l", 4}, {"😀", 5}}},
      {{2, -5}, {{"é", 2}, {"h", 1}}},
      {{-5, 1}, {{"h", 1}}},
      {{3, 0}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.range));
    g_CharacterLog.visits.clear();
    std::vector<BkValue> arguments = {Str("hél" "l😀")};
    for (double d : c.range) arguments.push_back(Real(d));
    const Owned result = Foreach(callback, arguments);
    EXPECT_EQ(result.kind(), KIND_UNDEFINED);
    EXPECT_EQ(g_CharacterLog.visits, c.expected);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(StringForeach, CallbackRunsWithTheCallersSelfOrItsBoundSelf) {
  BkObjectBase* caller = NewStruct();
  BkObjectBase* callerOther = NewStruct();
  BkObjectBase* bound = NewStruct();

  Foreach(Struct(Method(RecordCharacter)), {Str("a")}, caller, callerOther);
  EXPECT_EQ(g_CharacterLog.self, caller);
  EXPECT_EQ(g_CharacterLog.other, callerOther);

  Foreach(Struct(Method(RecordCharacter, bound)), {Str("a")}, caller, callerOther);
  EXPECT_EQ(g_CharacterLog.self, bound);
  EXPECT_EQ(g_CharacterLog.other, caller);
}

TEST_F(StringForeach, FunctionIndexBecomesACallback) {
  Foreach(Real(IndexOf("test_record_character")), {Str("日本")});
  EXPECT_EQ(g_CharacterLog.visits, (Visits{{"日", 1}, {"本", 2}}));
}

TEST_F(StringForeach, OutOfRangeStartWarnsAndCallsNothing) {
  const BkValue callback = Struct(Method(RecordCharacter));
  const struct {
    const char* text;
    std::vector<double> range;
  } cases[] = {{"", {}}, {"abc", {4}}, {"abc", {-4}}, {"日本", {3, -1}}};
  for (const auto& c : cases) {
    DebugConsoleRecorder console;
    std::vector<BkValue> arguments = {Str(c.text)};
    for (double d : c.range) arguments.push_back(Real(d));
    EXPECT_EQ(Foreach(callback, arguments).kind(), KIND_UNDEFINED);
    EXPECT_NE(console.text.find("string_foreach :: index is not within the string bounds.\n"), std::string::npos)
        << c.text;
  }
  EXPECT_TRUE(g_CharacterLog.visits.empty());
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(StringForeach, RefusedCallbackEndsTheCall) {
  EXPECT_EQ(Foreach(Str("not a function"), {Str("abc")}).kind(), KIND_UNDEFINED);
  EXPECT_EQ(errors.only(), "string_foreach :: argument 1 is neither a method or a function");
  EXPECT_TRUE(g_CharacterLog.visits.empty());
}

// The exception leaves through the builtin; ASan and LSan check that the character
// strings and the held text were released on the way out.
TEST_F(StringForeach, CallbackThatThrowsStopsTheWalk) {
  const BkValue callback = Struct(Method(ThrowAtSecond));
  const int depth = g_GCContextStack.count;
  try {
    Foreach(callback, {Str("日本語")});
    ADD_FAILURE() << "the thrown value did not leave string_foreach";
  } catch (const BkZVKException& e) {
    EXPECT_STREQ(BkValue_StringText(e.value), "stop at 本");
  }
  EXPECT_EQ(g_CharacterLog.visits, (Visits{{"日", 1}, {"本", 2}}));
  EXPECT_EQ(g_GCContextStack.count, depth);
}

// The text stays readable when the callback overwrites the value it came from.
TEST_F(StringForeach, TextSurvivesItsVariableBeingOverwritten) {
  BkValue text;
  text.flags = 0;
  BkValue_ConstructCString(text, "日本語");
  static BkValue* s_Variable;
  s_Variable = &text;
  BkValue arguments[2] = {text, Struct(Method([](BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc,
                                                   BkValue** args) -> BkValue* {
                            RecordCharacter(self, other, argc, args);
                            // Frees the string at the first visit.
                            BkValue_AssignCString(*s_Variable, "XXXXXXXXX");
                            return result;
                          }))};
  Owned result;
  F_string_foreach(result.v, nullptr, nullptr, 2, arguments);
  EXPECT_EQ(g_CharacterLog.visits, (Visits{{"日", 1}, {"本", 2}, {"語", 3}}));
  BkValue_Free(text);
}

}  // namespace
