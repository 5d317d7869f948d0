// The compiled function table: the game's compiled code, found by code index.
//
// Every compiled script function and object event registers itself at program start
// under its compiled name ("zvk_Script_<name>", "zvk_GlobalScript_<name>",
// "zvk_Object_<object>_<event>_<number>"). The game data file names its code entries;
// loading binds each code index to the registered code of that name, and the chunk
// loaders (scripts, object events, room creation code) then reach code by index.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

struct CompiledCodeEntry {
  const char* name = nullptr;
  CompiledFunction function = nullptr;  // scripts and global scripts
  CompiledEvent event = nullptr;        // object events and creation code
};

// Registers code under its compiled name (static initialisation; the name is not copied).
struct CompiledCodeRegistration {
  CompiledCodeRegistration(const char* name, CompiledFunction function, CompiledEvent event);
  CompiledCodeEntry entry;
  CompiledCodeRegistration* next;
};

// The registered code of that name (scripts registered with ZVK_SCRIPT included); null
// when nothing of that name is registered.
const CompiledCodeEntry* CompiledCode_FindByName(const char* name);

// The table by code index, filled from the game data file's code entries.
void CompiledCode_ClearTable();
// Binds a code index to the registered code of `name`; false when none has that name.
bool CompiledCode_Bind(int32_t codeIndex, const char* name);
// The code bound to an index; null when the index is outside the table or unbound.
const CompiledCodeEntry* CompiledCode_Get(int32_t codeIndex);
// One past the highest bound code index.
int32_t CompiledCode_Count();

// An object event's compiled body: `void body(BkObjectBase* self, BkObjectBase* other)`,
// registered as "zvk_Object_<object>_<event>_<number>" (ZVK_OBJECT_EVENT(oSys, Step, 0, fn)).
// Game code registers its events by kind instead, with bodies taking Self and Other:
// ZVK_EVENT(oSys, Step, oSys_Step) in compiled_events.h.
#define ZVK_OBJECT_EVENT(object, event, number, fn)                                          \
  static const ::CompiledCodeRegistration zvk_event_registration_##object##_##event##_##number{ \
      "zvk_Object_" #object "_" #event "_" #number, nullptr, fn}
