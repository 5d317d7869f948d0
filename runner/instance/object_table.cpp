// The object table, its records and their instance lists.
#include "runner/instance/object_table.h"

#include <algorithm>
#include <cstring>

#include "runner/instance/instance.h"
#include "runner/value/memory.h"
#include "runner/value/asset_names.h"

namespace {

// By object index; null where no object has that index. Never destroyed: records still
// listed at exit stay reachable.
std::vector<ObjectRecord*>& Records() {
  static auto* records = new std::vector<ObjectRecord*>;
  return *records;
}

int32_t g_InternalIndex = -1;

// Parent chains of objects made by code may loop; a walk must not hang.
constexpr int kMaxParentDepth = 1000;

}  // namespace

bool g_ObjectsAnyManaged = false;

const std::vector<ObjectRecord*>& Object_Records() { return Records(); }

// ---- ObjectRecord ---------------------------------------------------------------------------

ObjectRecord::~ObjectRecord() { MemoryManager_Free(name); }

void ObjectRecord::Reset() {
  MemoryManager_Free(name);
  name = nullptr;
  parent = nullptr;
  children.Clear();
  events.Clear();
  ownEvents.clear();
  ownKeys.clear();
  physicsVertices.clear();
  usesPhysics = sensor = awake = kinematic = false;
  physicsShape = collisionGroup = 0;
  density = restitution = linearDamping = angularDamping = friction = 0.0f;
  instances.clear();
  instancesWithDescendants.clear();
  flags = OBJECT_RECORD_VISIBLE;
  spriteIndex = -1;
  depth = 0;
  parentIndex = OBJECT_NO_PARENT;
  maskIndex = -1;
  managed = false;
}

CEvent* ObjectRecord::AddEvent(int32_t type, int32_t subtype) {
  ownEvents.push_back(std::make_unique<CEvent>(index));
  ownKeys.push_back(Event_Key(type, subtype));
  CEvent* handler = ownEvents.back().get();
  events.Insert(Event_Key(type, subtype), handler);
  return handler;
}

void ObjectRecord::InheritEvents() {
  const ObjectRecord* ancestor = Object_GetRecord(parentIndex);
  for (int depth = 0; ancestor && ancestor != this && depth < kMaxParentDepth; ++depth) {
    ancestor->events.ForEach([this](uint64_t key, CEvent* handler) {
      if (!events.Contains(key)) events.Insert(key, handler);
    });
    ancestor = Object_GetRecord(ancestor->parentIndex);
  }
}

void ObjectRecord::MarkKeptInTrees() {
  if (flags & (OBJECT_RECORD_HAS_COLLISION_EVENTS | OBJECT_RECORD_KEPT_IN_TREES)) return;
  flags |= OBJECT_RECORD_KEPT_IN_TREES;
  children.ForEach([](int32_t, void* child) { static_cast<ObjectRecord*>(child)->MarkKeptInTrees(); });
}

// ---- The table --------------------------------------------------------------------------------

void Object_CreateTable() {
  Object_FreeAll();
  Records().reserve(OBJECT_TABLE_BUCKETS);
}

void Object_FreeAll() {
  std::vector<ObjectRecord*>& records = Records();
  // The internal object first, then the rest.
  auto freeRecord = [](ObjectRecord*& record) {
    if (!record) return;
    for (CObjInstance* instance : record->instances) instance->object = nullptr;
    delete record;
    record = nullptr;
  };
  if (g_InternalIndex >= 0 && size_t(g_InternalIndex) < records.size()) freeRecord(records[size_t(g_InternalIndex)]);
  for (ObjectRecord*& record : records) freeRecord(record);
  records.clear();
  g_InternalIndex = -1;
  g_ObjectsAnyManaged = false;
}

ObjectRecord* Object_Insert(int32_t index) {
  if (index < 0 || index >= OBJECT_INDEX_LIMIT) return nullptr;
  std::vector<ObjectRecord*>& records = Records();
  if (size_t(index) >= records.size()) records.resize(size_t(index) + 1, nullptr);
  delete records[size_t(index)];
  auto* record = new ObjectRecord;
  record->index = index;
  records[size_t(index)] = record;
  return record;
}

bool Object_Prepare() { return true; }

int32_t Object_TableSize() { return static_cast<int32_t>(Records().size()); }

void Object_SetCount(int32_t count) {
  if (count >= 0 && size_t(count) > Records().size()) Records().resize(size_t(count), nullptr);
}

int32_t Object_InternalIndex() { return g_InternalIndex; }
void Object_SetInternalIndex(int32_t index) { g_InternalIndex = index; }

ObjectRecord* Object_GetRecord(int32_t index) {
  const std::vector<ObjectRecord*>& records = Records();
  if (index < 0 || static_cast<size_t>(index) >= records.size()) return nullptr;
  return records[static_cast<size_t>(index)];
}

bool Object_Exists(int32_t index) { return Object_GetRecord(index) != nullptr; }

const char* Object_GetName(int32_t index) {
  const ObjectRecord* record = Object_GetRecord(index);
  return record && record->name ? record->name : "<undefined>";
}

int32_t Object_FindByName(const char* name) {
  if (!name) return -1;
  int32_t found = -1;
  Object_ForEach([&](const ObjectRecord* record) {
    if (found < 0 && record->name && std::strcmp(record->name, name) == 0) found = record->index;
  });
  return found;
}

void Object_GetAllIndices(std::vector<int32_t>& out) {
  const size_t prefixLength = std::strlen(OBJECT_INTERNAL_NAME_PREFIX);
  Object_ForEach([&](const ObjectRecord* record) {
    if (record->name && std::strncmp(record->name, OBJECT_INTERNAL_NAME_PREFIX, prefixLength) != 0)
      out.push_back(record->index);
  });
}

bool Object_HasEvent(const ObjectRecord* record, int32_t type, int32_t subtype) {
  return record && record->FindEvent(type, subtype) != nullptr;
}

bool Object_HasAncestor(const ObjectRecord* record, int32_t ancestorIndex) {
  for (int depth = 0; record && depth < kMaxParentDepth; ++depth) {
    if (record->parentIndex == ancestorIndex) return true;
    record = Object_GetRecord(record->parentIndex);
  }
  return false;
}

bool Object_IsOrDescendsFrom(int32_t objectIndex, int32_t ancestorIndex) {
  if (objectIndex == ancestorIndex) return true;
  return Object_HasAncestor(Object_GetRecord(objectIndex), ancestorIndex);
}

void Object_AddInstance(ObjectRecord* object, CObjInstance* instance) {
  if (!object || !instance) return;
  object->instances.PushBack(instance);
  ObjectRecord* record = object;
  for (int depth = 0; record && depth < kMaxParentDepth; ++depth) {
    record->instancesWithDescendants.PushBack(instance);
    record = record->parent;
    if (record == object) break;
  }
}

void Object_RemoveInstance(ObjectRecord* object, CObjInstance* instance) {
  if (!object || !instance) return;
  object->instances.Remove(instance);
  ObjectRecord* record = object;
  for (int depth = 0; record && depth < kMaxParentDepth; ++depth) {
    record->instancesWithDescendants.Remove(instance);
    record = record->parent;
    if (record == object) break;
  }
}

ObjectRecord* Object_Add(const char* name, int32_t parentIndex) {
  ObjectRecord* record = Object_Insert(Object_TableSize());
  if (!record) return nullptr;
  record->name = MemoryManager_StrDup(name ? name : "");
  record->parentIndex = parentIndex;
  if (ObjectRecord* parent = Object_GetRecord(parentIndex); parent && parent != record) {
    record->parent = parent;
    parent->children.Insert(record->index, record);
  }
  return record;
}

namespace {

// References to objects print the object's name.
[[maybe_unused]] const bool g_AssetNamesRegistered =
    AssetNames_Register(ASSET_TYPE_OBJECT, [](int32_t index) -> const char* { return Object_Exists(index) ? Object_GetName(index) : nullptr; });

}  // namespace
