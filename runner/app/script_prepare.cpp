// Preparing the scripts before the game runs: binding and the global initialisation code.
#include "runner/app/game_data.h"
#include "runner/data/game_data_error.h"
#include "runner/app/script_chunk.h"
#include "runner/script/compiled_code.h"
#include "runner/value/gc.h"
#include "runner/value/script_table.h"

bool Script_Prepare() {
  for (int32_t slot = 0; slot < Script_GetCount(); ++slot) {
    ScriptRecord* script = Script_GetByIndex(slot);
    if (!script || script->codeIndex < 0) continue;  // empty, or a compiled script registered without a file
    const CompiledCodeEntry* entry = CompiledCode_Get(script->codeIndex & 0x7FFFFFFF);
    if (!entry || !entry->function) {
      GameData_Fail("COMPILATION ERROR in Script: %s\n%s", script->name, "no compiled code at its code index");
      return false;
    }
    script->compiled = entry->function;
  }
  // The global initialisation code runs once, in file order, on the global object.
  for (int32_t code : GameData_GlobalInitCodes()) {
    const CompiledCodeEntry* entry = CompiledCode_Get(code);
    if (!entry) {
      GameData_Fail("Error on load\nGlobal initialisation code %d has no compiled code\n", code);
      return false;
    }
    if (entry->function) {
      BkValue result;
      result.flags = 0;
      BkValue_SetUndefined(result);
      entry->function(g_GlobalObject, g_GlobalObject, &result, 0, nullptr);
      BkValue_Free(result);
    } else if (entry->event) {
      entry->event(g_GlobalObject, g_GlobalObject);
    }
  }
  return true;
}
