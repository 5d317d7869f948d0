// Start-up and shutdown of the value core.
#include "runner/render/camera_manager.h"
#include "runner/app/core_startup.h"

#include "runner/builtins/builtin_groups.h"
#include "runner/audio/sound_table.h"
#include "runner/draw/shader_table.h"
#include "runner/draw/surface_table.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/path.h"
#include "runner/room/room.h"
#include "runner/builtins/tag_manager.h"
#include "runner/room/tileset.h"
#include "runner/room/timeline.h"
#include "runner/sequence/sequence_manager.h"
#include "runner/sequence/sequence_names.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/text_draw.h"
#include "runner/texture/texture_group.h"
#include "runner/texture/texture_table.h"
#include "runner/script/async_requests.h"
#include "runner/builtins/builtin_variables_registration.h"
#include "runner/script/runner_globals.h"
#include "runner/script/compiled.h"
#include "runner/script/error_handler.h"
#include "runner/base/console.h"
#include "runner/value/builtin_table.h"
#include "runner/value/gc.h"
#include "runner/value/memory.h"
#include "runner/value/operators.h"
#include "runner/value/script_table.h"
#include "runner/value/variables.h"
#include "runner/script/builtin_variables.h"
#include "runner/texture/embedded_images.h"
#include "runner/texture/texture_load_manager.h"

// Every asset table lets go of what it holds. Sprites first: they release their
// nine-slice structs while the collector's roots still exist.
void AssetTables_FreeAll() {
  Sprites_FreeAll();
  Font_Shutdown();
  Text_Shutdown();
  // Requests go first: they point at slots.
  TextureLoadManager_Global().Clear();
  Texture_ReleaseAll();
  TextureGroups_FreeAll();
  EmbeddedImages_Clear();
  Rooms_FreeAll();
  Cameras_Reset();
  Timeline_Shutdown();
  Tilesets_FreeAll();
  TagManager_Clear();
  Paths_FreeAll();
  Shaders_FreeAll();
  Sounds_FreeAll();
  Surfaces_FreeAll();
  SequenceManager::FreeAll();
  SequenceNames_FreeAll();
}

namespace {

// Sizing of the variable-name table before compiled code adds its names.
constexpr int32_t kInitialNameCapacity = 1024;
}  // namespace

bool CoreRuntime_Start() {
  MemoryManager_EnablePools();
  // A run starts from the process-wide defaults, whatever an earlier run changed.
  g_CompareEpsilon = kDefaultCompareEpsilon;
  Function_ResetTable();
  Builtins_RegisterAll();
  BuiltinVariables_Init();
  RunnerGlobals_Init();
  VariableTables_Init(0, kInitialNameCapacity);
  VariableTables_SetNewerFormat(true);
  Variable_Global_Init();
  // The collector sizes its per-frame budget from the game speed.
  GC_SetGameSpeedSource(GameSpeed_GetFps);
  GC_SetLoadingGameData(true);
  GC_InitRoots();
  zvk::Scripts_RegisterAll();
  zvk::MissingLink missing;
  const bool linked = zvk::Links_Resolve(&missing);
  zvk::Scripts_DefineGlobalFunctions();
  GC_SetLoadingGameData(false);
  if (!linked) DebugConsole_Printf("Unable to link compiled code: %s is not defined\n", missing.name);
  RuntimeError_Settings().scriptTablesExist = true;
  return linked;
}

void CoreRuntime_Stop() {
  RuntimeError_Settings().scriptTablesExist = false;
  AsyncRequests_Clear();
  ObjectEvents_Clear();
  AssetTables_FreeAll();
  GC_ReleaseRoots();
  RunnerGlobals_Free();
  WorkingDirectory_Free();
  Script_ClearAll();
  Function_ResetTable();
}
