// A global that was never assigned but has the name of a function reads (and is saved)
// as an unbound method value over that function, made as the builtin `method` makes it.
#include "runner/value/builtin_table.h"
#include "runner/value/gc.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/variables_internal.h"

bool Variable_MakeFunctionMethod(BkValue& out, const char* name) {
  int32_t index = -1;
  if (!Function_IndexFromName(name, &index) || !FunctionIndex_IsValid(index)) return false;
  BkValue noSelf;
  noSelf.flags = 0;
  BkValue_ConstructUndefined(noSelf);
  return Method_FromFunctionIndex(out, g_GlobalObject, g_GlobalObject, noSelf, index);
}
