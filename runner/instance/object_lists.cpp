// Per-event object lists and collision object pairs.
#include "runner/instance/object_lists.h"

#include "runner/base/timing.h"
#include "runner/instance/loaded_game.h"
#include "runner/instance/object_table.h"
#include "runner/base/console.h"
#include "runner/value/memory.h"

namespace {

EventObjectList g_Lists[EVENT_TYPE_COUNT][EVENT_LIST_SUBTYPES];
const EventObjectList kEmptyList;

// Never destroyed: the pair set may be read by code running at exit.
std::unordered_set<uint64_t>& Pairs() {
  static auto* pairs = new std::unordered_set<uint64_t>;
  return *pairs;
}

// Lists grow by 5 entries when full.
constexpr int32_t kListGrowth = 5;

void Append(EventObjectList& list, int32_t objectIndex) {
  if (list.count == list.capacity) {
    list.capacity = list.count + kListGrowth;
    list.objects = static_cast<int32_t*>(ZV_REALLOC(list.objects, sizeof(int32_t) * size_t(list.capacity)));
  }
  list.objects[list.count++] = objectIndex;
}

// Pair keys are wanted for rollback-managed games, physics games and files that ask.
constexpr uint64_t kUsageCollisionPairs = 1ull << 57;

bool PairsNeeded(uint64_t usageFlags) {
  if ((usageFlags & kUsageCollisionPairs) || g_ObjectsAnyManaged) return true;
  bool physics = false;
  Object_ForEach([&](const ObjectRecord* record) { physics = physics || record->usesPhysics; });
  return physics;
}

}  // namespace

void ObjectLists_BuildForEvent(int32_t type, int32_t maxSubtype, bool withoutCode) {
  if (type < 0 || type >= EVENT_TYPE_COUNT) return;
  for (EventObjectList& list : g_Lists[type]) list.count = 0;
  const int32_t objectCount = Object_TableSize();
  for (int32_t subtype = 0; subtype <= maxSubtype && subtype < EVENT_LIST_SUBTYPES; ++subtype) {
    for (int32_t index = 0; index < objectCount; ++index) {
      const ObjectRecord* record = Object_GetRecord(index);
      if (!record) continue;
      const CEvent* handler = record->FindEvent(type, subtype);
      if (handler && (withoutCode || handler->code)) Append(g_Lists[type][subtype], index);
    }
  }
}

void ObjectLists_Build() {
  ObjectLists_BuildForEvent(EVENT_CREATE, 0, false);
  ObjectLists_BuildForEvent(EVENT_DESTROY, 0, false);
  ObjectLists_BuildForEvent(EVENT_ALARM, 12, true);
  ObjectLists_BuildForEvent(EVENT_STEP, 16, false);
  for (const int32_t type : {EVENT_KEYBOARD, EVENT_MOUSE, EVENT_OTHER}) ObjectLists_BuildForEvent(type, 128, false);
  ObjectLists_BuildForEvent(EVENT_DRAW, 77, false);
  for (const int32_t type : {EVENT_KEY_PRESS, EVENT_KEY_RELEASE, EVENT_GESTURE})
    ObjectLists_BuildForEvent(type, 128, false);
  ObjectLists_BuildForEvent(EVENT_PRE_CREATE, 0, false);
  CreateColPairs(LoadedGame_UsageFlags());
}

void ObjectLists_Free() {
  for (auto& row : g_Lists)
    for (EventObjectList& list : row) {
      ZV_FREE(list.objects);
      list = EventObjectList{};
    }
  Pairs().clear();
}

const EventObjectList& ObjectLists_Get(int32_t type, int32_t subtype) {
  if (type < 0 || type >= EVENT_TYPE_COUNT || subtype < 0 || subtype >= EVENT_LIST_SUBTYPES) return kEmptyList;
  return g_Lists[type][subtype];
}

void CreateColPairs(uint64_t usageFlags) {
  const int64_t start = Timing_Microseconds();
  const bool needed = PairsNeeded(usageFlags);
  int32_t objectsWithCollisions = 0;
  const int32_t objectCount = Object_TableSize();
  for (int32_t index = 0; index < objectCount; ++index) {
    ObjectRecord* record = Object_GetRecord(index);
    if (!record) continue;
    bool counted = false;
    record->events.ForEach([&](uint64_t key, CEvent*) {
      if (Event_KeyType(key) != EVENT_COLLISION) return;
      record->flags |= OBJECT_RECORD_HAS_COLLISION_EVENTS;
      if (needed && !counted) {
        counted = true;
        ++objectsWithCollisions;
      }
      const int32_t otherIndex = Event_KeySubtype(key);
      ObjectRecord* other = Object_GetRecord(otherIndex);
      if (!other) return;
      other->flags |= OBJECT_RECORD_HAS_COLLISION_EVENTS;
      if (needed) Pairs().insert(CollisionPair_Key(index, otherIndex));
    });
  }
  const int64_t elapsed = Timing_Microseconds() - start;
  ReleaseConsole_Printf(
      "CreateColPairs took %lfs %lld usecs for %d object types obj_col_numb=%d physobjcount=%d resizes %d final size "
      "%d\n",
      double(elapsed / 1000) / 1000.0, static_cast<long long>(elapsed), objectCount, 0, objectsWithCollisions, 0,
      static_cast<int>(Pairs().size()));
}

const std::unordered_set<uint64_t>& CollisionPairs() { return Pairs(); }

bool CollisionPairs_Contains(int32_t a, int32_t b) { return Pairs().count(CollisionPair_Key(a, b)) != 0; }
