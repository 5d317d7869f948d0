// `debug_event(command [, silent])`: the runner's debug commands. Every call answers a
// new plain struct, which the commands that report something fill.
//
// A command is matched on a fixed number of its leading characters (the table below);
// the table is searched in order and the first match runs. Afterwards the command text
// goes to the debugger's message list unless the game disabled the debugger.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runner/builtins/misc_builtins.h"
#include "runner/builtins/misc_resource_counts.h"
#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/script/calls.h"
#include "runner/script/debug_log.h"
#include "runner/script/runner_switches.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/value/arguments.h"
#include "runner/value/gc.h"
#include "runner/value/memory.h"
#include "runner/value/value_holder.h"

namespace {

struct CommandContext {
  BkObjectBase* result;
  int argc;
  BkValue* args;
  // Silent: exactly two arguments and the second reads as true. Read only by the
  // commands that print, so other commands never report on the second argument.
  bool Silent() const { return argc == 2 && BkGB(args, 1); }
};

void StoreMemoryFigure(void* user, const char* name, int64_t value) {
  static_cast<BkObjectBase*>(user)->SetMemberInt64(name, value, 0);
}

void DumpMemory(const CommandContext& c) { MemoryManager_ReportUsage(StoreMemoryFigure, c.result, c.Silent()); }

// An intentional crash, for checking what a crash leaves behind (reports, dumps).
void CrashNow(const CommandContext&) { std::abort(); }

void NoEffect(const CommandContext&) {}

void VMTraceOn(const CommandContext&) { g_DebugEventSwitches.interpreterTrace = true; }
void VMTraceOff(const CommandContext&) { g_DebugEventSwitches.interpreterTrace = false; }
void VMBadRefsIgnore(const CommandContext&) { g_VMBadRefsIgnore = true; }
void VMBadRefsCrash(const CommandContext&) { g_VMBadRefsIgnore = false; }
void MultithreadGCOn(const CommandContext&) { GC_SetThreadWanted(true); }
void MultithreadGCOff(const CommandContext&) { GC_SetThreadWanted(false); }
void OutputDebugOn(const CommandContext&) { g_DebugEventSwitches.outputDebugString = true; }
void OutputDebugOff(const CommandContext&) { g_DebugEventSwitches.outputDebugString = false; }
void BreakOnError(const CommandContext&) { g_DebugEventSwitches.breakOnErrorDialog = true; }
void ErrorOnWarning(const CommandContext&) { g_WarningsAsErrors = true; }
void DebugActivation(const CommandContext&) { g_DebugEventSwitches.logWindowActivation = true; }

void ResourceCounts(const CommandContext& c) { ResourceCounts_Report(c.result, c.Silent()); }

void DumpInstances(const CommandContext&) {
  const RoomInstanceList* room = Room_GetActiveInstances();
  if (!room) return;
  int number = 0;
  for (const CObjInstance* instance : room->instances) {
    if (instance->object)
      DebugConsole_Printf("Instance %d of type %s\n", number, instance->object->name);
    else
      DebugConsole_Printf("Instance %d of unknown type \n", number);
    ++number;
  }
}

// The process's private memory: its anonymous resident pages. -1 when unreadable.
int64_t ProcessPrivateBytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  int64_t bytes = -1;
  char line[256];
  while (std::fgets(line, sizeof line, status)) {
    long long kilobytes = 0;
    if (std::sscanf(line, "RssAnon: %lld kB", &kilobytes) == 1) {
      bytes = static_cast<int64_t>(kilobytes) * 1024;
      break;
    }
  }
  std::fclose(status);
  return bytes;
}

void GetUsedMem(const CommandContext& c) {
  const int64_t bytes = ProcessPrivateBytes();
  if (bytes < 0)
    c.result->SetMemberReal("usedMem", -1.0, 0);
  else
    c.result->SetMemberInt64("usedMem", bytes, 0);
}

void SetAllowTearing(bool on) {
  if (g_PresentSwitches.allowTearing != on) g_PresentSwitches.swapChainNeedsRecreate = true;
  g_PresentSwitches.allowTearing = on;
}
void WinAllowTearingOn(const CommandContext&) { SetAllowTearing(true); }
void WinAllowTearingOff(const CommandContext&) { SetAllowTearing(false); }
void WinPresentRestartOn(const CommandContext&) { g_PresentSwitches.presentRestart = true; }
void WinPresentRestartOff(const CommandContext&) { g_PresentSwitches.presentRestart = false; }
void WinPresentDoNotWaitOn(const CommandContext&) { g_PresentSwitches.presentDoNotWait = true; }
void WinPresentDoNotWaitOff(const CommandContext&) { g_PresentSwitches.presentDoNotWait = false; }

struct Command {
  const char* text;
  size_t comparedLength;  // leading characters compared
  void (*run)(const CommandContext&);
};

const Command kCommands[] = {
    {"DumpMemory", 6, DumpMemory},
    {"CrashNow", 8, CrashNow},
    {"gg_callback", 11, NoEffect},
    {"glDebug", 7, NoEffect},
    {"VMTraceOn", 9, VMTraceOn},
    {"VMTraceOff", 10, VMTraceOff},
    {"VMBadRefsIgnore", 15, VMBadRefsIgnore},
    {"VMBadRefsCrash", 14, VMBadRefsCrash},
    {"MultithreadGCOn", 15, MultithreadGCOn},
    {"MultithreadGCOff", 15, MultithreadGCOff},
    {"OutputDebugOn", 13, OutputDebugOn},
    {"OutputDebugOff", 14, OutputDebugOff},
    {"BreakOnError", 12, BreakOnError},
    {"ErrorOnWarning", 12, ErrorOnWarning},
    {"DebugActivation", 15, DebugActivation},
    {"ResourceCounts", 14, ResourceCounts},
    {"DumpInstances", 10, DumpInstances},
    {"GetUsedMem", 10, GetUsedMem},
    {"WinAllowTearingOn", 17, WinAllowTearingOn},
    {"WinAllowTearingOff", 18, WinAllowTearingOff},
    {"WinPresentRestartOn", 19, WinPresentRestartOn},
    {"WinPresentRestartOff", 20, WinPresentRestartOff},
    {"WinPresentDoNotWaitOn", 21, WinPresentDoNotWaitOn},
    {"WinPresentDoNotWaitOff", 21, WinPresentDoNotWaitOff},
};

}  // namespace

void F_debug_event(BkValue& result, BkObjectBase* /*self*/, BkObjectBase* /*other*/, int argc, BkValue* args) {
  BkValue_Free(result);
  result.flags = 0;
  result.kind = KIND_STRUCT;
  result.obj = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  Struct_InitPlainObject(result);

  FixedArguments<2> a(argc, args);
  const char* command = BkGS(a.data(), 0);
  const CommandContext context{result.obj, argc, a.data()};
  for (const Command& c : kCommands) {
    if (std::strncmp(command, c.text, c.comparedLength) == 0) {
      c.run(context);
      break;
    }
  }
  if (!g_DebuggerDisabled) DebugLog_Add(DEBUG_LOG_KIND_OUTPUT, "%s", command);
}
