// Iteration by script id, walking the live lists with a cursor.
#include "runner/instance/instance_iterator.h"

#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/value/gc.h"

namespace {

constexpr int32_t kSelf = -1, kOther = -2, kAll = -3, kGlobal = -5;

const InstanceList* RoomList() {
  const RoomInstanceList* room = Room_GetActiveInstances();
  return room ? &room->instances : nullptr;
}

const InstanceList* RoomDeactivatedList() {
  const RoomInstanceList* room = Room_GetActiveInstances();
  return room ? &room->deactivated : nullptr;
}

}  // namespace

int32_t InstanceIterator::Init(int32_t id, BkObjectBase* self, BkObjectBase* other, bool includeDeactivated) {
  Start(id, self, other, includeDeactivated);
  InstanceIterator counter = *this;
  int32_t count = 0;
  for (; counter.Current(); counter.Advance()) ++count;
  return count;
}

void InstanceIterator::Start(int32_t id, BkObjectBase* self, BkObjectBase* other, bool includeDeactivated) {
  *this = InstanceIterator{};
  id_ = id;
  includeDeactivated_ = includeDeactivated;
  if (id == kSelf || id == kOther) {
    mode_ = Mode::Single;
    single_ = id == kSelf ? self : other;
  } else if (id == kGlobal) {
    mode_ = Mode::Single;
    single_ = g_GlobalObject;
  } else if (id >= INSTANCE_ID_BASE) {
    mode_ = Mode::Single;
    single_ = Instance_FindById(id);
  } else if (id == kAll) {
    mode_ = Mode::All;
    cursor_.Reset(RoomList());
    Settle();
  } else if (id >= 0) {
    mode_ = Mode::Object;
    object_ = Object_GetRecord(id);
    source_ = object_ ? Source::ObjectList : Source::Done;
    cursor_.Reset(ListOf(source_));
    Settle();
  }
  // Any other id designates nothing.
}

const InstanceList* InstanceIterator::ListOf(Source source) const {
  switch (source) {
    case Source::ObjectList: return object_ ? &object_->instancesWithDescendants : nullptr;
    case Source::PendingChanges: return &Instance_Collections().array;
    case Source::ActivationChanges: return &Instance_Collections().set;
    case Source::Deactivated: return RoomDeactivatedList();
    case Source::Done: break;
  }
  return nullptr;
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
    while (cursor_.Current() && (cursor_.Current()->instanceFlags & INSTANCE_FLAG_DEACTIVATED)) cursor_.Advance();
    return;
  }
  while (source_ != Source::Done) {
    for (CObjInstance* instance = cursor_.Current(); instance; cursor_.Advance(), instance = cursor_.Current())
      if (Matches(source_, instance)) return;
    source_ = static_cast<Source>(static_cast<int>(source_) + 1);
    if (source_ == Source::Deactivated && !includeDeactivated_) source_ = Source::Done;
    cursor_.Reset(ListOf(source_));
  }
}

BkObjectBase* InstanceIterator::Current() const {
  switch (mode_) {
    case Mode::Single: return single_;
    case Mode::All: return cursor_.Current();
    case Mode::Object: return source_ == Source::Done ? nullptr : cursor_.Current();
  }
  return nullptr;
}

void InstanceIterator::Advance() {
  if (mode_ == Mode::Single) {
    single_ = nullptr;
    return;
  }
  if (mode_ == Mode::Object && source_ == Source::Done) return;
  cursor_.Advance();
  Settle();
}
