// Iteration over the instances a script id designates:
//   -1 self, -2 other, -5 nothing here (global access does not iterate), 100000 and up
//   the instance with that id; -3 every instance of the current room's active list;
//   0 to 99999 the instances of that object and of its descendants.
// Self and other are yielded whatever their kind. An object is iterated through four
// sources in turn, so that changes made during a step are already seen:
//   1. the object's with-descendants list, in the order instances were linked;
//   2. the pending-object-change list: instances changed to the object (or a descendant)
//      whose lists have not followed yet;
//   3. the activation-change set: matching instances still in the deactivated list;
//   4. with `includeDeactivated`, the room's deactivated instances that match.
// An instance can be visited twice (changed this step within the object's family).
// Callers filter what they are given (dead, deactivated) where their use requires it.
#pragma once

#include <cstddef>
#include <cstdint>

class BkObjectBase;
class CObjInstance;
struct ObjectRecord;

class InstanceIterator {
 public:
  // Starts the iteration; answers the number of instances it will yield if nothing changes.
  int32_t Init(int32_t id, BkObjectBase* self, BkObjectBase* other, bool includeDeactivated = false);
  // The current instance, null when the iteration is over.
  BkObjectBase* Current() const;
  void Advance();
  void Next() { Advance(); }

 private:
  enum class Mode : uint8_t { Single, All, Object };
  // The sources of object mode, in visiting order.
  enum class Source : uint8_t { ObjectList, PendingChanges, ActivationChanges, Deactivated, Done };

  // Moves forward from `position_` to the first element of the current source (or a later
  // source) that the iteration yields.
  void Settle();
  CObjInstance* At(Source source, size_t position) const;
  bool Matches(Source source, const CObjInstance* instance) const;

  int32_t id_ = 0;
  Mode mode_ = Mode::Single;
  BkObjectBase* single_ = nullptr;
  const ObjectRecord* object_ = nullptr;
  Source source_ = Source::Done;
  size_t position_ = 0;
  bool includeDeactivated_ = false;
};
