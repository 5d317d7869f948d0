// Every builtin of the "3D.." group fed the awkward values a script can pass, at every
// position and with too few and too many arguments: it may only answer with the reports
// its rules name (its own messages and the argument readers' and conversions'), never
// crash, leak or touch freed memory (the sanitizers watch).
#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "builtins/graphics3d_world.h"

using tv::Real;
using tv::Undefined;

namespace {

const std::regex kAllowedMessages(
    "(matrix|gpu|draw)_[a-z_]+(\\(\\))?(::| - |: ).*"
    "|Illegal (argument count|argument type|matrix|result matrix).*"
    "|Invalid argument (cmp_func|stencil_op) - .*"
    "|Light index out of range - must be between 0 and 7 \\(inclusive\\)"
    "|[a-z0-9_]+ argument [0-9]+ incorrect type \\([a-z0-9]+\\) expecting a [A-Za-z]+( \\(Bk[A-Z0-9]+\\))?"
    "|(I32|I64|INT64|REAL|PTR|bool) argument (is undefined|is array|is unset|incorrect type.*)"
    "|unable to convert string \".*\" to (number|integer|int64|bool)");

class Graphics3DBadArguments : public Graphics3DWorld {};

TEST_F(Graphics3DBadArguments, OnlyTheNamedReportsAndNeverACrash) {
  const double inf = std::numeric_limits<double>::infinity();
  BkValue textMatrix = Array({});
  for (int i = 0; i < 16; ++i) BkValue_ArrayAppend(textMatrix, Str("x"));
  const std::vector<BkValue> awkward = {Undefined(), Real(std::numeric_limits<double>::quiet_NaN()), Real(inf),
                                        Real(-inf), Real(-1), Real(1e300), Str(""), Array({}), textMatrix,
                                        tv::Struct(NewStruct()), tv::Unset(), tv::NullArray()};
  for (const BuiltinRow& row : Graphics3DGroup_Builtins()) {
    const int32_t index = IndexOf(row.name);
    SCOPED_TRACE(row.name);
    const int most = (row.argumentCount < 0 ? 10 : row.argumentCount) + 1;
    for (int argc = 0; argc <= most; ++argc) {
      for (size_t kind = 0; kind < awkward.size(); ++kind) {
        // Each position alone, then every position at once.
        for (int position = -1; position < argc; ++position) {
          std::vector<BkValue> arguments(static_cast<size_t>(argc), Real(1));
          for (int i = 0; i < argc; ++i)
            if (position < 0 || i == position) arguments[static_cast<size_t>(i)] = awkward[kind];
          std::vector<BkValue*> pointers;
          for (BkValue& v : arguments) pointers.push_back(&v);
          tv::Owned result;
          errors.clear();
          CallBuiltinByIndex(nullptr, nullptr, &result.v, argc, index, pointers.data());
          for (const std::string& message : errors.messages())
            EXPECT_TRUE(std::regex_match(message, kAllowedMessages))
                << "argc " << argc << ", value " << kind << " at " << position << ": " << message;
        }
      }
      // Keep the stacks from filling up across the sweep.
      MatrixStack_Reset();
      while (RenderStates().Depth() > 0) RenderStates().PopState(false);
      DsMap_DestroyAll();
    }
  }
}

}  // namespace
