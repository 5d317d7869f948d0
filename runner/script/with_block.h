// With-blocks: `with (target) { ... }` runs its body once per instance or struct that
// the target designates, with self set to that target and other to the self of the
// code around the block.
//
// Compiled code keeps a WithIterator in its own stack frame. Begin takes the list of
// targets once, before the body first runs, so instances that the body creates or
// destroys do not change the iteration; it makes the first target self at once and
// keeps the others in a list block that Next walks from the end towards a null entry at
// its start. The shape compiled code uses:
//
//   WithIterator it;
//   if (WithIterator_Begin(&it, &self, &other, target) > 0)
//     do { body } while (WithIterator_Next(&it, &self));
//   WithIterator_End(&it, &self, &other);   // WithIterator_Destroy when unwinding
//
// Target numbers: -1 (and -6) self, -2 other, -3 every live instance of the room (last
// to first), -4 noone, 0..99999 the live instances of that object and the objects
// derived from it, 100000 and above the live instance with that id; a struct value is
// visited once.
#pragma once

#include <cstdint>
#include <vector>

#include "runner/value/value.h"

struct WithIterator {
  BkObjectBase* savedSelf;
  BkObjectBase* savedOther;
  BkObjectBase** list;  // memory-manager block: a null entry, then the targets after the first; or null
  int32_t cursor;       // position in `list` just past the next target to visit
};

// Saves self and other, gathers the targets, makes the first one self and the old self
// other. Answers how many targets the block visits; 0 when there is none, -1 for noone,
// undefined, a target outside the room's reach, or a value that designates nothing
// ("invalid with reference").
int32_t WithIterator_Begin(WithIterator* iterator, BkObjectBase** self, BkObjectBase** other, const BkValue& target);
// Makes the next target self; false when there is none left.
bool WithIterator_Next(WithIterator* iterator, BkObjectBase** self);
// Frees the list and restores self and other.
void WithIterator_End(WithIterator* iterator, BkObjectBase** self, BkObjectBase** other);
// Frees the list when the block is left by an exception.
void WithIterator_Destroy(WithIterator* iterator);
// Lists gathered by blocks that have not ended yet: 0 whenever no block is running, so
// a block left without End or Destroy shows here.
int32_t WithIterator_OpenLists();

// Instances stand above the runtime, so the instance layer lends the gathering of
// instance targets; until it does, every instance target designates nothing.
struct WithTargetServices {
  // Appends the live instances of the room (false: no room is current).
  bool (*gatherAll)(std::vector<BkObjectBase*>& out) = nullptr;
  // Appends the live instances of an object and its descendants in visiting order
  // (false: no such object).
  bool (*gatherObject)(int32_t objectIndex, std::vector<BkObjectBase*>& out) = nullptr;
  // The live instance with that id, or null.
  BkObjectBase* (*liveInstance)(int32_t id) = nullptr;
};
// Answers true, so the instance layer can lend them in a static initialiser.
bool WithIterator_SetTargetServices(const WithTargetServices& services);
