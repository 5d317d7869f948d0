// Runner_Teardown: every manager frees everything, in one order, so a run can follow.
#include "runner/render/camera_manager.h"
#include "runner/room/layer_draw.h"
#include "runner/app/game_data.h"
#include "runner/app/room_change.h"
#include "runner/app/startup.h"
#include "runner/app/window.h"
#include "runner/extension/extension_package.h"
#include "runner/instance/collision_tree.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/lifecycle.h"
#include "runner/instance/object_lists.h"
#include "runner/instance/object_table.h"
#include "runner/instance/step_passes.h"
#include "runner/os/os_video.h"
#include "runner/render/graphics_core.h"
#include "runner/room/layer_pending.h"
#include "runner/room/room_run.h"
#include "runner/app/core_startup.h"
#include "runner/value/gc.h"

void Runner_PostLoopCleanup() {
  // Input recording and the profiler's final dump join here with their layers.
}

void Runner_Teardown() {
  if (!StartUp_CoreStarted()) {
    // The run ended before the core started: only the loaded file and the window exist.
    GameData_FreeAll();
    Window_Destroy();
    OsVideo_Stop();
    return;
  }
  // Rooms first, then every instance still alive, then the carried ones.
  RoomRun_FreeAll();
  // The layers that belong to the game waited for a next room that never comes.
  Layers_FreePending();
  // The hidden instances of camera and layer scripts go while their object still exists.
  Cameras().RoomEnd();
  LayerScripts_Shutdown();
  // Emptied before the remaining instances go, so none is looked for in a tree.
  Collision_ResetTrees();
  Collision_DestroyTrees();
  Instance_DestroyAll();
  PersistentInstances_Free();
  ObjectLists_Free();
  Instance_Collections() = InstanceCollections{};
  DeferredCall_Clear();
  // The loaded file and the compiled-code bindings made from it; the extension tables
  // borrow their texts from the file.
  Extension_FreeAll();
  GameData_FreeAll();
  // Graphics and the game window.
  Graphics_Shutdown();
  Window_Destroy();
  OsVideo_Stop();
  // Asset tables, the script table, the collector's roots, the builtin table.
  CoreRuntime_Stop();
  Object_FreeAll();
  GC_ResetGenerations();
  RoomChange_Request() = ROOM_REQUEST_NONE;
}
