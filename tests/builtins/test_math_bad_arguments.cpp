// Every builtin of the maths group's own modules (all but its array and string rows) fed the awkward values a script can
// pass, at every position and with too few and too many arguments: it may only answer
// with the reports its rules name (its own messages, the argument readers' and the value
// conversions'), never crash, leak or touch freed memory (the sanitizers watch).
#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "builtins/test_math_world.h"

using tv::Real;
using tv::Struct;
using tv::Undefined;
using tv::Unset;

namespace {

const std::regex kAllowedMathMessages(
    "[a-z0-9_]+ argument [0-9]+ incorrect type \\([a-z0-9]+\\) expecting a [A-Za-z]+( \\(Bk[A-Z0-9]+\\))?"
    "|(I32|I64|INT64|REAL|PTR|bool) argument (is undefined|is array|is unset|incorrect type.*)"
    "|unable to convert string \".*\" to (number|integer|int64|bool)"
    "|Error in function arc(sin|cos)\\(\\)\\."
    "|Cannot apply sqrt to (NaN|negative number\\.)"
    "|typeof : argument is unset"
    "|too many arguments to instanceof"
    "|Unable to find instance for id -?[0-9]+"
    "|method_call : (wrong number of arguments|argument 1 must be an array)"
    "|argument is not a method, unable to call"
    "|attempting to call invalid function with script index -?[0-9]+"
    "|incorrect number of arguments to weak_ref_(create|alive|any_alive)"
    "|invalid argument passed to weak_ref_create"
    "|first argument to weak_ref_any_alive is not an array"
    "|array passed to weak_ref_any_alive is invalid");

class MathBadArguments : public MathWorld {
 protected:
  std::vector<BkValue> AwkwardValues() {
    const double inf = std::numeric_limits<double>::infinity();
    return {Undefined(), Real(std::numeric_limits<double>::quiet_NaN()), Real(inf), Real(-inf), Real(-1),
            Str(""), Array({}), Struct(NewStruct()), Unset()};
  }
};

TEST_F(MathBadArguments, OnlyTheNamedReportsAndNeverACrash) {
  const std::vector<BkValue> awkward = AwkwardValues();
  for (const BuiltinRow& row : MathGroup_Builtins()) {
    // The group's array and string rows answer with messages of their own, checked by
    // their own bad-input tests.
    const std::string name = row.name;
    if (name.starts_with("array_") || name.starts_with("@@array_") || name.starts_with("string") ||
        name == "@@string@@")
      continue;
    const int32_t index = IndexOf(row.name);
    const BuiltinEntry& entry = g_BuiltinEntries[index];
    SCOPED_TRACE(entry.name);
    const int most = (entry.argumentCount < 0 ? 3 : entry.argumentCount) + 1;
    for (int argc = 0; argc <= most; ++argc) {
      for (size_t kind = 0; kind < awkward.size(); ++kind) {
        // Each position alone, then every position at once.
        for (int position = -1; position < argc; ++position) {
          std::vector<BkValue> arguments(static_cast<size_t>(argc), Undefined());
          for (int i = 0; i < argc; ++i)
            if (position < 0 || i == position) arguments[static_cast<size_t>(i)] = awkward[kind];
          std::vector<BkValue*> pointers;
          for (BkValue& v : arguments) pointers.push_back(&v);
          tv::Owned result;
          errors.clear();
          CallBuiltinByIndex(nullptr, nullptr, &result.v, argc, index, pointers.data());
          for (const std::string& message : errors.messages())
            EXPECT_TRUE(std::regex_match(message, kAllowedMathMessages))
                << "argc " << argc << ", value " << kind << " at " << position << ": " << message;
        }
      }
    }
  }
}

}  // namespace
