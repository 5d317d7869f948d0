// Linking the loaded objects: parents and children, inherited handlers copied down, and
// Collision handlers extended to the descendants of the object they name. Done once
// after loading so that dispatch never walks the parent chain.
#include <utility>
#include <vector>

#include "runner/base/timing.h"
#include "runner/instance/object_table.h"
#include "runner/base/console.h"

namespace {

// Enters `handler` under (Collision, C) for each descendant C of `named`, stopping below
// any C the record already names itself: that C's own handler answers for its subtree.
void AddCollisionEventForDescendants(ObjectRecord& record, const ObjectRecord& named, CEvent* handler) {
  named.children.ForEach([&](int32_t childIndex, void* child) {
    const uint64_t key = Event_Key(EVENT_COLLISION, childIndex);
    if (record.events.Contains(key)) return;
    record.events.Insert(key, handler);
    AddCollisionEventForDescendants(record, *static_cast<const ObjectRecord*>(child), handler);
  });
}

}  // namespace

void ObjectRecord::ExpandCollisionEvents() {
  if (flags & OBJECT_RECORD_COLLISIONS_EXPANDED) return;
  // Marked before the parent is expanded, so a parent loop cannot recurse forever.
  flags |= OBJECT_RECORD_COLLISIONS_EXPANDED;
  if (parent) parent->ExpandCollisionEvents();

  // Collected first: the insertions below change the map being walked.
  std::vector<std::pair<CEvent*, const ObjectRecord*>> pairs;
  events.ForEach([&](uint64_t key, CEvent* handler) {
    if (Event_KeyType(key) != EVENT_COLLISION) return;
    const ObjectRecord* named = Object_GetRecord(Event_KeySubtype(key));
    if (named && named->children.Count() > 0) pairs.emplace_back(handler, named);
  });
  for (const auto& [handler, named] : pairs) AddCollisionEventForDescendants(*this, *named, handler);

  if (parent) {
    parent->events.ForEach([this](uint64_t key, CEvent* handler) {
      if (Event_KeyType(key) == EVENT_COLLISION && Object_Exists(Event_KeySubtype(key)) && !events.Contains(key))
        events.Insert(key, handler);
    });
  }
}

void Object_LinkHierarchy() {
  Object_ForEach([](ObjectRecord* record) {
    if (record->parentIndex < 0 || record->parentIndex >= OBJECT_INDEX_LIMIT) return;
    ObjectRecord* parent = Object_GetRecord(record->parentIndex);
    if (!parent || parent == record) return;
    record->parent = parent;
    parent->children.Insert(record->index, record);
  });
  const int64_t start = Timing_Microseconds();
  Object_ForEach([](ObjectRecord* record) { record->InheritEvents(); });
  Object_ForEach([](ObjectRecord* record) { record->ExpandCollisionEvents(); });
  const int64_t elapsed = Timing_Microseconds() - start;
  ReleaseConsole_Printf("Collision Event time(microsecs)=%ld\n", static_cast<long>(elapsed));
}
