// The object table: one record per game object, the template its instances are made
// from, with its event handlers and the lists of its live instances.
//
// The table is filled once from the game data file (object_chunk.h) and then fixed.
// When loading ends every record's handler map is complete: inherited handlers are
// copied in and Collision handlers answer for the descendants of the object they name,
// so dispatch looks a handler up once and never walks the parent chain.
//
// Table order, which every walk over the objects follows: ascending index modulo 512,
// then ascending index (the records were kept in 512 chained buckets keyed that way).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runner/value/int_hash_map.h"
#include "runner/instance/event_handler.h"
#include "runner/instance/event_map.h"
#include "runner/instance/event_types.h"
#include "runner/instance/instance_list.h"

class CObjInstance;

constexpr int32_t OBJECT_NO_PARENT = -1;
// Object indices lie below this; instance ids start here.
constexpr int32_t OBJECT_INDEX_LIMIT = 100000;
// The internal object's name starts with this (followed by its index).
constexpr const char* OBJECT_INTERNAL_NAME_PREFIX = "__BkInternalObject__";

enum ObjectRecordFlags : int32_t {
  OBJECT_RECORD_SOLID = 0x1,
  OBJECT_RECORD_VISIBLE = 0x2,
  OBJECT_RECORD_PERSISTENT = 0x4,
  OBJECT_RECORD_HAS_COLLISION_EVENTS = 0x8,  // has a Collision handler or is named by one
  OBJECT_RECORD_KEPT_IN_TREES = 0x20,        // instances stay in the collision trees
  OBJECT_RECORD_COLLISIONS_EXPANDED = 0x40,  // load-time marker
  OBJECT_RECORD_MANAGED = 0x80,              // rollback-managed
};

struct PhysicsVertex {
  float x, y;
};

struct ObjectRecord {
  char* name = nullptr;  // null when the data file gives none
  ObjectRecord* parent = nullptr;
  IntHashMap children{4};  // object index -> ObjectRecord*, direct children only
  EventMap events{8};
  std::vector<PhysicsVertex> physicsVertices;
  bool usesPhysics = false;
  bool sensor = false;
  bool awake = false;
  bool kinematic = false;
  int32_t physicsShape = 0;  // 0 circle, 1 and 2 polygon through the vertices
  int32_t collisionGroup = 0;
  float density = 0.0f;
  float restitution = 0.0f;
  float linearDamping = 0.0f;
  float angularDamping = 0.0f;
  float friction = 0.0f;
  // Live instances whose object is this one, and those of this object and of every
  // descendant, each in the order they were linked (Object_AddInstance).
  InstanceList instances{InstanceListKind::Object};
  InstanceList instancesWithDescendants{InstanceListKind::Family};
  int32_t flags = OBJECT_RECORD_VISIBLE;
  int32_t spriteIndex = -1;
  int32_t depth = 0;
  int32_t parentIndex = OBJECT_NO_PARENT;
  int32_t maskIndex = -1;
  int32_t index = -1;
  bool managed = false;  // its instances are managed by rollback sessions
  // The handler records this object's data defined (the map may point at an ancestor's),
  // and beside each the key it was defined under (the expansion of Collision handlers
  // enters a record under further keys).
  std::vector<std::unique_ptr<CEvent>> ownEvents;
  std::vector<uint64_t> ownKeys;

  ObjectRecord() = default;
  ~ObjectRecord();
  ObjectRecord(const ObjectRecord&) = delete;
  ObjectRecord& operator=(const ObjectRecord&) = delete;

  // Drops name, lists and handlers; sprite, parent and mask -1, depth 0, flags visible only.
  void Reset();
  CEvent* FindEvent(int32_t type, int32_t subtype) const { return events.Find(Event_Key(type, subtype)); }
  // A new handler record owned by this object, entered under (type, subtype).
  CEvent* AddEvent(int32_t type, int32_t subtype);
  // Copies in every handler of the ancestors whose key this map lacks (nearest wins).
  void InheritEvents();
  // Makes this object's Collision handlers answer for the descendants of the objects they name.
  void ExpandCollisionEvents();
  // Sets "kept in trees" here and below, stopping at records that already have it or
  // have collision events.
  void MarkKeptInTrees();
};

// ---- The table ------------------------------------------------------------------------
// An empty table (any previous one is freed).
void Object_CreateTable();
// Frees every record (instances still linked lose their object link) and the table.
void Object_FreeAll();
// Makes a reset record for `index` and enters it (replacing a record there).
ObjectRecord* Object_Insert(int32_t index);
// Parents and children, inheritance and Collision expansion, over the whole table.
void Object_LinkHierarchy();
// Start-up step: nothing left to prepare.
bool Object_Prepare();
// The object count: one past the highest index the table was sized for.
int32_t Object_TableSize();
void Object_SetCount(int32_t count);
int32_t Object_InternalIndex();
// Set while loading when some object is rollback-managed (the collision pair builder reads it).
extern bool g_ObjectsAnyManaged;
void Object_SetInternalIndex(int32_t index);

// The record of an index, null when the index names no object.
ObjectRecord* Object_GetRecord(int32_t index);
bool Object_Exists(int32_t index);
// The object's name, "<undefined>" when the index names no object.
const char* Object_GetName(int32_t index);
// The index of the first object in table order whose name equals `name` exactly, -1 when none.
int32_t Object_FindByName(const char* name);
// Appends, in table order, every object with a name that is not the internal object's.
void Object_GetAllIndices(std::vector<int32_t>& out);
// Calls fn(record) for every record in table order.
template <typename Fn>
void Object_ForEach(Fn&& fn);

bool Object_HasEvent(const ObjectRecord* record, int32_t type, int32_t subtype);
// Whether `ancestorIndex` is the parent index of the record or of one of its ancestors.
bool Object_HasAncestor(const ObjectRecord* record, int32_t ancestorIndex);
// True when the index is `ancestorIndex` or the object has it on its parent chain.
bool Object_IsOrDescendsFrom(int32_t objectIndex, int32_t ancestorIndex);

// Instance lists: the record's own list, then the with-descendants lists of the record
// and of every ancestor. Both are constant time per list; an instance already on a list
// keeps its place.
void Object_AddInstance(ObjectRecord* object, CObjInstance* instance);
void Object_RemoveInstance(ObjectRecord* object, CObjInstance* instance);

// ---- Objects made by code rather than the data file (tests, tools) ------------------------
// Adds an object under the next free index, linked to its parent when that exists.
ObjectRecord* Object_Add(const char* name, int32_t parentIndex);
// Same as Object_FreeAll.
inline void Objects_Clear() { Object_FreeAll(); }

// ---- Implementation detail of Object_ForEach ------------------------------------------------
const std::vector<ObjectRecord*>& Object_Records();
constexpr int32_t OBJECT_TABLE_BUCKETS = 512;

template <typename Fn>
void Object_ForEach(Fn&& fn) {
  const std::vector<ObjectRecord*>& records = Object_Records();
  const size_t size = records.size();
  for (size_t bucket = 0; bucket < size_t(OBJECT_TABLE_BUCKETS) && bucket < size; ++bucket)
    for (size_t i = bucket; i < size; i += OBJECT_TABLE_BUCKETS)
      if (records[i]) fn(records[i]);
}
