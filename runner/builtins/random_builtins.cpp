// The random-number builtins over the shared generator.
#include "runner/builtins/math_builtins.h"
#include "runner/builtins/math_internal.h"
#include "runner/builtins/math_typed_calls.h"
#include "runner/script/random_generator.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

// Rollback sessions own the seed while they run; the report comes first, and when it
// returns (errors shown, not thrown) the seeding goes ahead as usual.
void ReportIfSeedReadOnly() {
  if (Random_IsSeedReadOnly()) ShowRuntimeError("The random number seed is set to be read-only");
}

}  // namespace

void F_random(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, MathRandom(BkGR(a.data(), 0)));
}

void F_random_range(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const double from = BkGR(a.data(), 0);
  const double to = BkGR(a.data(), 1);
  BkValue_AssignReal(result, MathRandomRange(from, to));
}

void F_irandom(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, MathIRandom(Arg_GetInt64(a.data(), 0)));
}

void F_irandom_range(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  const int64_t from = Arg_GetInt64(a.data(), 0);
  const int64_t to = Arg_GetInt64(a.data(), 1);
  BkValue_AssignReal(result, MathIRandomRange(from, to));
}

void F_choose(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  if (argc <= 0 || !args) {
    BkValue_AssignReal(result, 0.0);
    return;
  }
  // Strings, arrays and structs keep their reference: the result shares the argument.
  BkValue_Assign(result, args[math_internal::ChosenArgumentIndex(argc)]);
}

void F_random_set_seed(BkValue&, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  ReportIfSeedReadOnly();
  const uint32_t seed = BkGU32(a.data(), 0);
  // A second argument asks for the fill that randomize uses.
  if (argc > 1)
    Random_SetSeed31(seed);
  else
    Random_SetSeed(seed);
}

void F_random_get_seed(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) {
  BkValue_AssignReal(result, Random_GetSeed());
}

void F_randomize(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) {
  ReportIfSeedReadOnly();
  BkValue_AssignReal(result, Random_SetSeed31(Random_SeedFromClock()));
}
