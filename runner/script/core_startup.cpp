// Start-up and shutdown of the value core.
#include "runner/script/core_startup.h"

#include "runner/builtins/builtin_groups.h"
#include "runner/script/compiled.h"
#include "runner/script/error_handler.h"
#include "runner/script/runtime.h"
#include "runner/value/builtin_table.h"
#include "runner/value/gc.h"
#include "runner/value/memory.h"
#include "runner/value/script_table.h"
#include "runner/value/variables.h"

namespace {
// Sizing of the variable-name table before compiled code adds its names.
constexpr int32_t kInitialNameCapacity = 1024;
}  // namespace

bool CoreRuntime_Start() {
  MemoryManager_EnablePools();
  Function_ResetTable();
  Builtins_RegisterAll();
  VariableTables_Init(0, kInitialNameCapacity);
  VariableTables_SetNewerFormat(true);
  Variable_Global_Init();
  GC_SetLoadingGameData(true);
  GC_InitRoots();
  zvk::Scripts_RegisterAll();
  const char* missing = nullptr;
  const bool linked = zvk::Links_Resolve(&missing);
  zvk::Scripts_DefineGlobalFunctions();
  GC_SetLoadingGameData(false);
  if (!linked) DebugConsole_Printf("Unable to link compiled code: %s is not defined\n", missing);
  RuntimeError_Settings().scriptTablesExist = true;
  return linked;
}

void CoreRuntime_Stop() {
  RuntimeError_Settings().scriptTablesExist = false;
  GC_ReleaseRoots();
  Script_ClearAll();
  Function_ResetTable();
}
