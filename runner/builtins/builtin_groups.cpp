// The fixed registration order of the builtin groups.
#include "runner/builtins/builtin_groups.h"

#include "runner/value/struct_runtime.h"

void Builtins_RegisterAll() {
  InternalBuiltins_Register();
  VariableBuiltins_Register();
  MethodBuiltins_Register();
}
