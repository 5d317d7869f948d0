// The object table: one record per game object (the template instances are made from).
//
// Variable access needs little of it: an object's name for reports, its parent chain for
// the object-or-ancestor test, the list of its own instances in creation order, and the
// managed flag of rollback sessions.
#pragma once

#include <cstdint>
#include <vector>

class CObjInstance;

constexpr int32_t OBJECT_NO_PARENT = -1;

enum ObjectRecordFlags : int32_t {
  OBJECT_RECORD_SOLID = 1 << 0,
  OBJECT_RECORD_VISIBLE = 1 << 1,
  OBJECT_RECORD_PERSISTENT = 1 << 2,
};

struct ObjectRecord {
  char* name = nullptr;
  int32_t index = -1;
  int32_t parentIndex = OBJECT_NO_PARENT;
  int32_t spriteIndex = -1;
  int32_t maskIndex = -1;
  int32_t flags = OBJECT_RECORD_VISIBLE;
  bool usesPhysics = false;
  bool managed = false;  // its instances are managed by rollback sessions
  std::vector<CObjInstance*> instances;  // own instances, in creation order
};

// Adds an object under the next free index and returns its record.
ObjectRecord* Object_Add(const char* name, int32_t parentIndex);
// The record of an index, null when the index names no object.
ObjectRecord* Object_GetRecord(int32_t index);
bool Object_Exists(int32_t index);
// One past the highest object index in use.
int32_t Object_TableSize();
// The object's name, "<undefined>" when the index names no object.
const char* Object_GetName(int32_t index);
// The index of the object whose name equals `name` exactly, -1 when none.
int32_t Object_FindByName(const char* name);
// True when the object is `ancestorIndex` or has it on its parent chain.
bool Object_IsOrDescendsFrom(int32_t objectIndex, int32_t ancestorIndex);
// Unlinks the instance from its object's instance list; the caller clears the link.
void Object_RemoveInstance(ObjectRecord* object, CObjInstance* instance);
// Frees every record (instances still linked lose their object link).
void Objects_Clear();
