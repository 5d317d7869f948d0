// Every array builtin fed the values a script can pass by mistake (undefined, NaN,
// infinities, empty strings, empty and record-less arrays, structs, unset) in every
// argument position and with every argument count: it reports only its own messages
// (or the value readers' and operators' that name what went wrong), never crashes, and
// leaves the shared runtime state as it found it. The sanitizers check memory.
#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include "array_world.h"

using tv::Real;

namespace {

class ArrayBadInput : public ArrayWorld {
 protected:
  std::vector<BkValue> AwkwardValues() {
    BkValue unset = tv::Unset();
    return {tv::Undefined(),
            Real(std::numeric_limits<double>::quiet_NaN()),
            Real(std::numeric_limits<double>::infinity()),
            Real(-std::numeric_limits<double>::infinity()),
            Real(-1),
            Str(""),
            Array({}),
            tv::Make(KIND_ARRAY, 0),
            tv::Struct(NewStruct()),
            unset,
            Array({Real(1), Str("a"), Array({})})};
  }
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A builtin's own messages begin with its name (the internal ones with the name inside
// the @@ marks); the others a bad argument can reach name the value, not the builtin.
bool MessageBelongsTo(const std::string& message, const std::string& name) {
  std::string bare = name;
  if (bare.rfind("@@", 0) == 0) bare = bare.substr(2, bare.size() - 4);
  if (Lower(message).rfind(Lower(bare), 0) == 0 || message.rfind(name, 0) == 0) return true;
  if (name == "array_foreach" && message.rfind("array_for_each", 0) == 0) return true;
  static const char* const kFromReadersAndOperators[] = {
      "trying to index a variable which is not an array",  // array_set_post reads first
      "Cannot compare unset variables",
      "HASH argument is unset",
  };
  for (const char* m : kFromReadersAndOperators)
    if (message == m) return true;
  return false;
}

TEST_F(ArrayBadInput, EveryBuiltinReportsOnlyItsOwnMessages) {
  for (const BuiltinRow& row : ArrayBuiltinRows()) {
    SCOPED_TRACE(row.name);
    // Fresh values per builtin: the writing builtins change the arrays they are given.
    const std::vector<BkValue> awkward = AwkwardValues();
    const int maxArguments = row.argumentCount < 0 ? 5 : row.argumentCount + 1;
    for (int argc = 0; argc <= maxArguments; ++argc) {
      for (size_t kind = 0; kind < awkward.size(); ++kind) {
        for (int position = -1; position < argc; ++position) {
          std::vector<BkValue> arguments(static_cast<size_t>(argc), tv::Undefined());
          for (int i = 0; i < argc; ++i) {
            if (position < 0 || i == position) arguments[static_cast<size_t>(i)] = awkward[kind];
          }
          const int64_t owner = g_CurrentArrayOwner;
          errors.clear();
          try {
            tv::Owned result = CallWith(row.name, arguments);
          } catch (const BkZVKException& e) {
            ADD_FAILURE() << "threw " << e.what();
          }
          auto where = [&] {
            return "argc " + std::to_string(argc) + ", value " + std::to_string(kind) + " at " + std::to_string(position);
          };
          for (const std::string& m : errors.messages()) {
            EXPECT_TRUE(MessageBelongsTo(m, row.name)) << m << " (" << where() << ")";
          }
          ASSERT_EQ(g_GCContextStack.count, 0) << where();
          ASSERT_FALSE(g_PendingIndexError.pending) << where();
          if (std::string(row.name) != "@@array_set_owner@@") {
            ASSERT_EQ(g_CurrentArrayOwner, owner) << where();
          }
          g_CurrentArrayOwner = owner;
        }
      }
    }
  }
}

}  // namespace
