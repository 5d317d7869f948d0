// Iteration by script id, walking the live lists (object mode reads them as it goes, so
// instances appended to the object's list during the loop are reached).
#include "runner/instance/instance_iterator.h"

#include <vector>

#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"

namespace {

constexpr int32_t kSelf = -1, kOther = -2, kAll = -3;

const std::vector<CObjInstance*>* RoomList() {
  const RoomInstanceList* room = Room_GetActiveInstances();
  return room ? &room->instances : nullptr;
}

const std::vector<CObjInstance*>* RoomDeactivatedList() {
  const RoomInstanceList* room = Room_GetActiveInstances();
  return room ? &room->deactivated : nullptr;
}

}  // namespace

int32_t InstanceIterator::Init(int32_t id, BkObjectBase* self, BkObjectBase* other, bool includeDeactivated) {
  *this = InstanceIterator{};
  id_ = id;
  includeDeactivated_ = includeDeactivated;
  if (id == kSelf || id == kOther) {
    mode_ = Mode::Single;
    single_ = id == kSelf ? self : other;
  } else if (id >= INSTANCE_ID_BASE) {
    mode_ = Mode::Single;
    single_ = Instance_FindById(id);
  } else if (id == kAll) {
    mode_ = Mode::All;
    Settle();
  } else if (id >= 0) {
    mode_ = Mode::Object;
    object_ = Object_GetRecord(id);
    source_ = object_ ? Source::ObjectList : Source::Done;
    Settle();
  }
  // Any other id designates nothing.
  InstanceIterator counter = *this;
  int32_t count = 0;
  for (; counter.Current(); counter.Advance()) ++count;
  return count;
}

CObjInstance* InstanceIterator::At(Source source, size_t position) const {
  const std::vector<CObjInstance*>* list = nullptr;
  switch (source) {
    case Source::ObjectList: list = &object_->instancesWithDescendants; break;
    case Source::PendingChanges: list = &Instance_Collections().array; break;
    case Source::ActivationChanges: list = &Instance_Collections().set; break;
    case Source::Deactivated: list = RoomDeactivatedList(); break;
    case Source::Done: break;
  }
  return list && position < list->size() ? (*list)[position] : nullptr;
}

bool InstanceIterator::Matches(Source source, const CObjInstance* instance) const {
  if (source == Source::ObjectList) return true;
  if (!Object_IsOrDescendsFrom(instance->objectIndex, id_)) return false;
  // An activation change counts while the instance still sits in the deactivated list.
  if (source == Source::ActivationChanges) return (instance->instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST) != 0;
  return true;
}

void InstanceIterator::Settle() {
  if (mode_ == Mode::All) {
    // An instance deactivated this step stays in the active list until the room moves it;
    // it is not yielded as active meanwhile.
    const std::vector<CObjInstance*>* list = RoomList();
    while (list && position_ < list->size() && ((*list)[position_]->instanceFlags & INSTANCE_FLAG_DEACTIVATED))
      ++position_;
    return;
  }
  while (source_ != Source::Done) {
    for (CObjInstance* instance = At(source_, position_); instance; instance = At(source_, ++position_))
      if (Matches(source_, instance)) return;
    position_ = 0;
    source_ = static_cast<Source>(static_cast<int>(source_) + 1);
    if (source_ == Source::Deactivated && !includeDeactivated_) source_ = Source::Done;
  }
}

BkObjectBase* InstanceIterator::Current() const {
  switch (mode_) {
    case Mode::Single: return single_;
    case Mode::All: {
      const std::vector<CObjInstance*>* list = RoomList();
      return list && position_ < list->size() ? (*list)[position_] : nullptr;
    }
    case Mode::Object: return source_ == Source::Done ? nullptr : At(source_, position_);
  }
  return nullptr;
}

void InstanceIterator::Advance() {
  if (mode_ == Mode::Single) {
    single_ = nullptr;
    return;
  }
  if (mode_ == Mode::Object && source_ == Source::Done) return;
  ++position_;
  Settle();
}
