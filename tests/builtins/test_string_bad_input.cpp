// Every string builtin fed values that make no sense: undefined, NaN, infinities, empty
// strings, empty arrays, structs and unset values, in every argument position and with
// too few or too many arguments. A builtin may only report what its own rules and the
// argument readers report; it must never crash, leak or leave the collector's context
// stack unbalanced (the sanitizers watch the rest).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "string_world.h"

using namespace tv;

namespace {

// The runtime errors the string builtins raise themselves.
const std::set<std::string>& OwnMessages() {
  static const std::set<std::string> messages = {
      "string_concat :: needs at least 1 argument to operate on",
      "string_concat_ext :: argument 0 is not an array",
      "string_ext :: argument 0 is not a string",
      "string_ext :: argument 1 is not an array",
      "string_join_ext :: argument 1 is not an array",
      "string_set_byte_at : index beyond end of string",
      "string_split_ext :: argument 1 is not an array",
      "string_trim :: function expects either 1 or 2 arguments",
      "string_trim :: argument1 should be an array of strings",
      "string_trim_end :: function expects either 1 or 2 arguments",
      "string_trim_end :: argument1 should be an array of strings",
      "string_trim_start:: function expects either 1 or 2 arguments",
      "string_trim_start :: argument1 should be an array of strings",
      // The text form of an unset value (`string` writes any first argument's text form).
      "STRING argument is unset",
  };
  return messages;
}

// What the argument readers report, naming the builtin.
bool IsReaderMessage(const std::string& builtin, const std::string& message) {
  static const std::regex reader(
      R"((\S+) (argument \d+ incorrect type \([a-z0-9 ]+\) expecting a (Number \(BkGR\)|Number \(BkGI32\)|String \(BkGS\)|Boolean \(BkGB\))|:: argument \d+ is not an array|:: argument \d+ is neither a method or a function))");
  std::smatch m;
  return std::regex_match(message, m, reader) && m[1] == builtin;
}

class StringBadInput : public StringWorld {
 protected:
  std::vector<BkValue> AwkwardValues() {
    BkValue unset = Unset();
    return {Undefined(),
            Real(std::numeric_limits<double>::quiet_NaN()),
            Real(std::numeric_limits<double>::infinity()),
            Real(-std::numeric_limits<double>::infinity()),
            Str(""),
            Array({}),
            Struct(NewStruct()),
            unset};
  }

  // Calls the builtin and checks what it reported.
  void Feed(const BuiltinRow& row, std::vector<BkValue> arguments) {
    errors.clear();
    const int depth = g_GCContextStack.count;
    {
      DebugConsoleRecorder console;  // warnings are allowed; they are printed, not raised
      CallValues(row.name, arguments);
    }
    EXPECT_EQ(g_GCContextStack.count, depth);
    for (const std::string& message : errors.messages())
      EXPECT_TRUE(OwnMessages().count(message) || IsReaderMessage(row.name, message)) << message;
  }
};

TEST_F(StringBadInput, EveryBuiltinSurvivesAwkwardArguments) {
  const std::vector<BkValue> awkward = AwkwardValues();
  const BkValue text = Str("hé😀lo");
  for (const BuiltinRow& row : StringBuiltinRows()) {
    SCOPED_TRACE(row.name);
    const int most = row.argumentCount < 0 ? 4 : row.argumentCount + 1;
    for (int count = 0; count <= most; ++count) {
      for (const BkValue& value : awkward) {
        // Every argument the same awkward value ...
        Feed(row, std::vector<BkValue>(static_cast<size_t>(count), value));
        // ... and one awkward value among sensible ones.
        for (int position = 0; position < count; ++position) {
          std::vector<BkValue> arguments(static_cast<size_t>(count), text);
          arguments[static_cast<size_t>(position)] = value;
          Feed(row, arguments);
        }
      }
    }
  }
}

// Numbers at the edges of the integer readers, where positions and counts are computed.
// (None of them is a valid function index, so string_foreach refuses them as callbacks.)
TEST_F(StringBadInput, ExtremeNumbersAsPositionsAndCounts) {
  const double extremes[] = {2147483647.0, -2147483648.0, 4294967296.0, 1e300, -1e300};
  for (const BuiltinRow& row : StringBuiltinRows()) {
    SCOPED_TRACE(row.name);
    for (double x : extremes) {
      Feed(row, {Str("日本😀"), Real(x), Real(x), Real(x)});
      Feed(row, {Real(x), Real(x), Real(x)});
      Feed(row, {Str("a,b"), Str(","), Real(x), Real(x)});
      Feed(row, {Array({Str("a"), Str("b")}), Real(x), Real(x)});
      Feed(row, {Str("-"), Array({Str("a"), Str("b")}), Real(x), Real(x)});
    }
  }
}

}  // namespace
