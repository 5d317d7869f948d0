// Iteration over the instances a script id designates:
//   -1 self, -2 other, -5 the global object, 100000 and up the instance with that id;
//   -3 every instance of the current room's active list; 0 to 99999 the instances of that
//   object and of its descendants; any other id nothing.
// Self, other and the global object are yielded whatever their kind. An object is
// iterated through four sources in turn, so that changes made during a step are already
// seen:
//   1. the object's with-descendants list, in the order instances were linked;
//   2. the pending-object-change list: instances changed to the object (or a descendant)
//      whose lists have not followed yet;
//   3. the activation-change set: matching instances still in the deactivated list;
//   4. with `includeDeactivated`, the room's deactivated instances that match.
// An instance can be visited twice (changed this step within the object's family).
// Callers filter what they are given (dead, deactivated) where their use requires it.
//
// The walk stands on the lists themselves: an instance linked to the list being walked
// is reached, and one that leaves it while the caller holds it does not end or derail
// the walk (the iteration goes on from its successor).
#pragma once

#include <cstdint>

#include "runner/instance/instance_list.h"

class BkObjectBase;
struct ObjectRecord;

class InstanceIterator {
 public:
  // Starts the iteration; answers the number of instances it will yield if nothing changes
  // (a walk of its own: callers that only iterate use Start).
  int32_t Init(int32_t id, BkObjectBase* self, BkObjectBase* other, bool includeDeactivated = false);
  // Starts the iteration without counting: the first instance costs what finding it costs.
  void Start(int32_t id, BkObjectBase* self, BkObjectBase* other, bool includeDeactivated = false);
  // The current instance, null when the iteration is over.
  BkObjectBase* Current() const;
  void Advance();
  void Next() { Advance(); }

 private:
  enum class Mode : uint8_t { Single, All, Object };
  // The sources of object mode, in visiting order.
  enum class Source : uint8_t { ObjectList, PendingChanges, ActivationChanges, Deactivated, Done };

  // From the cursor's position, moves to the first instance of the current source (or a
  // later source) that the iteration yields.
  void Settle();
  const InstanceList* ListOf(Source source) const;
  bool Matches(Source source, const CObjInstance* instance) const;

  int32_t id_ = 0;
  Mode mode_ = Mode::Single;
  BkObjectBase* single_ = nullptr;
  const ObjectRecord* object_ = nullptr;
  Source source_ = Source::Done;
  InstanceListCursor cursor_;
  bool includeDeactivated_ = false;
};
