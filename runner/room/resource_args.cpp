// Asset arguments and results of the resource builtins.
#include "runner/room/resource_args.h"

#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/instance/path.h"
#include "runner/instance/room_instances.h"
#include "runner/room/room.h"
#include "runner/room/timeline.h"
#include "runner/script/calls.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/texture_table.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/script_table.h"

int32_t ResourceArg_Get(BkValue* args, int n, int32_t refType, int32_t count, void* const* table, RefCheck check) {
  return Arg_GetRef(args, n, refType, count, table, check != RefCheck::Strict, check == RefCheck::Quiet);
}

int32_t Arg_GetSprite(BkValue* args, int n, RefCheck check) {
  return ResourceArg_Get(args, n, REFTYPE_SPRITE, Sprite_Count(), Sprite_Table().Slots(), check);
}
int32_t Arg_GetFont(BkValue* args, int n, RefCheck check) {
  return ResourceArg_Get(args, n, REFTYPE_FONT, Font_GetCount(), nullptr, check);
}
int32_t Arg_GetObject(BkValue* args, int n, RefCheck check) {
  return ResourceArg_Get(args, n, REFTYPE_OBJECT, Object_TableSize(), nullptr, check);
}
int32_t Arg_GetPath(BkValue* args, int n, RefCheck check) {
  return ResourceArg_Get(args, n, REFTYPE_PATH, Path_GetCount(), nullptr, check);
}
int32_t Arg_GetRoom(BkValue* args, int n, RefCheck check) {
  return ResourceArg_Get(args, n, REFTYPE_ROOM, Room_GetCount(), nullptr, check);
}
int32_t Arg_GetScript(BkValue* args, int n, RefCheck check) {
  return ResourceArg_Get(args, n, REFTYPE_SCRIPT, Script_GetCount(), nullptr, check);
}
int32_t Arg_GetTimeline(BkValue* args, int n, RefCheck check) {
  return ResourceArg_Get(args, n, REFTYPE_TIMELINE, Timeline_GetCount(), nullptr, check);
}

int32_t TextureArg_GetIndex(BkValue* args) { return TextureValue_GetIndex(Arg_GetPointer(args, 0)); }

void Result_SetRef(BkValue& result, int32_t refType, int32_t index) {
  BkValue_Free(result);
  result.flags = 0;
  BkValue_ConstructRef(result, refType, index);
}

void Result_SetStringArray(BkValue& result, const std::vector<const char*>& texts) {
  Result_SetEmptyArray(result);
  ValueArray_EnsureLength(result.arr, static_cast<int32_t>(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i) {
    BkValue* element = ValueArray_At(result.arr, static_cast<int32_t>(i));
    element->flags = 0;
    BkValue_ConstructCString(*element, texts[i]);
  }
}

void Result_SetEmptyArray(BkValue& result) {
  BkValue_Free(result);
  result.flags = 0;
  result.kind = KIND_ARRAY;
  result.arr = ValueArray_Create();
}

BkObjectBase* PlainStruct_New() {
  BkValue value;
  value.flags = 0;
  BkValue_ConstructStruct(value, StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT));
  Struct_InitPlainObject(value);
  return value.obj;
}

void Sprite_RefreshInstanceBounds(int32_t sprite) {
  RoomInstanceList* room = Room_GetActiveInstances();
  if (!room) return;
  for (CObjInstance* instance : room->instances) {
    const int32_t collisionSprite =
        instance->state.maskIndex < 0 ? instance->state.spriteIndex : instance->state.maskIndex;
    if (collisionSprite != sprite) continue;
    instance->MarkBoundsDirty();
    instance->RefreshSpatialEntry();
  }
}
