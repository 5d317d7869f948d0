// The instances of a target number, gathered when the iteration starts.
#include "runner/instance/instance_iterator.h"

#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"

int32_t InstanceIterator::Init(int32_t target, BkObjectBase* self, BkObjectBase* other) {
  items_.clear();
  position_ = 0;
  if (target == -1) {
    if (self) items_.push_back(self);
  } else if (target == -2) {
    if (other) items_.push_back(other);
  } else if (target == -3) {
    if (RoomInstanceList* room = Room_GetActiveInstances())
      for (CObjInstance* instance : room->instances)
        if (instance->IsActive()) items_.push_back(instance);
  } else if (target >= INSTANCE_ID_BASE) {
    if (CObjInstance* instance = Instance_FindById(target)) items_.push_back(instance);
  } else if (target >= 0) {
    // The object's own instances first, then those of each descendant in table order.
    ObjectRecord* own = Object_GetRecord(target);
    if (own) items_.insert(items_.end(), own->instances.begin(), own->instances.end());
    for (int32_t index = 0; index < Object_TableSize(); ++index) {
      ObjectRecord* record = Object_GetRecord(index);
      if (record && index != target && Object_IsOrDescendsFrom(index, target))
        items_.insert(items_.end(), record->instances.begin(), record->instances.end());
    }
  }
  return static_cast<int32_t>(items_.size());
}
