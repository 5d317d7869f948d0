// One event handler of an object: the compiled code to run and the object whose data
// defined it. Inherited entries of an object's handler map point at the ancestor's very
// record, so `owner` names the ancestor; event_inherited climbs from there.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

struct CEvent {
  CompiledEvent code = nullptr;  // null: the handler exists but runs nothing
  int32_t codeIndex = -1;
  int32_t owner = -1;  // index of the object that defined the handler

  CEvent() = default;
  explicit CEvent(int32_t ownerIndex) : owner(ownerIndex) {}

  // Attaches the compiled code bound to `index` (-1: none). False when the index is
  // bound to no object-event code: the file names code this program does not have.
  bool LoadCode(int32_t index);
  // Runs the code for self and other with the argument-relative flag cleared meanwhile.
  void Execute(BkObjectBase* self, BkObjectBase* other) const;
};
