// Object definitions: their sprite, mask, parent and flags, read and changed.
#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/instance/object_table.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

// Parent chains come from game data; a cycle must not hang the ancestor walk.
constexpr int kMaxParentDepth = 1000;

ObjectRecord* ObjectArg(FixedArguments<2>& a) { return Object_GetRecord(Arg_GetObject(a.data(), 0, RefCheck::Strict)); }

void FlagResult(BkValue& result, int argc, BkValue* args, int32_t flag) {
  FixedArguments<2> a(argc, args);
  const ObjectRecord* object = ObjectArg(a);
  BkValue_AssignReal(result, object && (object->flags & flag) ? 1 : 0);
}

void SetFlag(int argc, BkValue* args, int32_t flag) {
  FixedArguments<2> a(argc, args);
  ObjectRecord* object = ObjectArg(a);
  const bool on = BkGB(a.data(), 1);
  if (!object) return;
  if (on)
    object->flags |= flag;
  else
    object->flags &= ~flag;
}

}  // namespace

ZV_RESOURCE_BUILTIN(object_exists) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignBool(result, Object_Exists(Arg_GetObject(a.data(), 0, RefCheck::Quiet)));
}

ZV_RESOURCE_BUILTIN(object_get_name) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignCString(result, Object_GetName(Arg_GetObject(a.data(), 0, RefCheck::Typed)));
}

ZV_RESOURCE_BUILTIN(object_get_sprite) {
  FixedArguments<2> a(argc, args);
  const ObjectRecord* object = ObjectArg(a);
  Result_SetRef(result, REFTYPE_SPRITE, object ? object->spriteIndex : -1);
}

ZV_RESOURCE_BUILTIN(object_get_mask) {
  FixedArguments<2> a(argc, args);
  const ObjectRecord* object = ObjectArg(a);
  Result_SetRef(result, REFTYPE_SPRITE, object ? object->maskIndex : -1);
}

ZV_RESOURCE_BUILTIN(object_get_parent) {
  FixedArguments<2> a(argc, args);
  const ObjectRecord* object = ObjectArg(a);
  // The parent as stored: no parent (-1) gives the index part 0xFFFFFFFF.
  Result_SetRef(result, REFTYPE_OBJECT, object ? object->parentIndex : -1);
}

ZV_RESOURCE_BUILTIN(object_get_solid) { FlagResult(result, argc, args, OBJECT_RECORD_SOLID); }
ZV_RESOURCE_BUILTIN(object_get_visible) { FlagResult(result, argc, args, OBJECT_RECORD_VISIBLE); }
ZV_RESOURCE_BUILTIN(object_get_persistent) { FlagResult(result, argc, args, OBJECT_RECORD_PERSISTENT); }

ZV_RESOURCE_BUILTIN(object_get_physics) {
  FixedArguments<2> a(argc, args);
  const ObjectRecord* object = ObjectArg(a);
  BkValue_AssignReal(result, object && object->usesPhysics ? 1 : 0);
}

ZV_RESOURCE_BUILTIN(object_is_ancestor) {
  FixedArguments<2> a(argc, args);
  const ObjectRecord* object = ObjectArg(a);
  const int32_t ancestor = Arg_GetObject(a.data(), 1, RefCheck::Strict);
  BkValue_AssignReal(result, 0);
  // From the object's parent up: an object is not its own ancestor.
  // A parent index that names no object (no parent at all included) ends the walk.
  for (int depth = 0; object && depth < kMaxParentDepth; ++depth) {
    object = Object_GetRecord(object->parentIndex);
    if (object && object->index == ancestor) {
      BkValue_AssignReal(result, 1);
      return;
    }
  }
}

ZV_RESOURCE_BUILTIN(object_set_sprite) {
  FixedArguments<2> a(argc, args);
  ObjectRecord* object = ObjectArg(a);
  const int32_t sprite = BkGI32(a.data(), 1);
  if (object) object->spriteIndex = sprite;
}

ZV_RESOURCE_BUILTIN(object_set_mask) {
  FixedArguments<2> a(argc, args);
  ObjectRecord* object = ObjectArg(a);
  const int32_t sprite = BkGI32(a.data(), 1);
  if (object) object->maskIndex = sprite;
}

ZV_RESOURCE_BUILTIN(object_set_solid) { SetFlag(argc, args, OBJECT_RECORD_SOLID); }
ZV_RESOURCE_BUILTIN(object_set_visible) { SetFlag(argc, args, OBJECT_RECORD_VISIBLE); }
ZV_RESOURCE_BUILTIN(object_set_persistent) { SetFlag(argc, args, OBJECT_RECORD_PERSISTENT); }
