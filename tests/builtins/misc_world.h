// The struct-runtime world (which registers the miscellaneous builtin group), with the
// process-wide state those builtins touch (event handlers, the async queue, the
// debugger's message list, the switches, the game speed) put back after each test.
#pragma once

#include "builtins/struct_world.h"
#include "runner/builtins/misc_builtins.h"
#include "runner/instance/event_dispatch.h"
#include "runner/script/async_requests.h"
#include "runner/script/debug_log.h"
#include "runner/script/runner_globals.h"
#include "runner/script/runner_switches.h"
#include "runner/base/runtime_error.h"

class MiscWorld : public StructWorld {
 protected:
  void TearDown() override {
    ObjectEvents_Clear();
    AsyncRequests_Clear();
    DebugLog_TakeAll();
    g_DebugEventSwitches = DebugEventSwitches{};
    g_PresentSwitches = PresentSwitches{};
    g_VMBadRefsIgnore = false;
    g_DebuggerDisabled = false;
    g_WarningsAsErrors = false;
    CurrentEvent() = CurrentEventState{};
    GameSpeed_SetFps(60.0);
    Frame_Counters().measuredFrameMicros = 0;
    StructWorld::TearDown();
  }

  // An instance of the child object (whose parent is oParent).
  CObjInstance* NewChild() { return Instance_Create(childObject); }
};
