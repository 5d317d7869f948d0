// Texture groups by name: their contents, loading and unloading, and the load mode.
#include <strings.h>

#include <cstdint>
#include <vector>

#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/texture_group.h"
#include "runner/texture/texture_load_manager.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/shared_string.h"
#include "runner/value/value_holder.h"

namespace {

// The group's index list of one kind as an array: references of `refType`, or pointer
// values (the texture indices, sign-extended) when refType is 0.
void GroupList(BkValue& result, int argc, BkValue* args, const char* name, std::vector<int32_t> TextureGroup::*list,
               int32_t refType) {
  if (argc != 1) {
    ShowRuntimeError("%s() - needs the name of the texture group", name);
    BkValue_AssignReal(result, -1);
    return;
  }
  Result_SetEmptyArray(result);
  const TextureGroup* group = TextureGroup_FindByName(BkGS(args, 0), nullptr);
  if (!group) return;
  const std::vector<int32_t>& ids = group->*list;
  ValueArray_EnsureLength(result.arr, static_cast<int32_t>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) {
    BkValue* element = ValueArray_At(result.arr, static_cast<int32_t>(i));
    element->flags = 0;
    if (refType)
      BkValue_ConstructRef(*element, refType, ids[i]);
    else
      BkValue_ConstructPtr(*element, reinterpret_cast<void*>(static_cast<intptr_t>(ids[i])));
  }
}

// A string argument's group and its index; null for other kinds or unknown names.
TextureGroup* GroupOf(BkValue* args, int argc, int32_t* index) {
  *index = -1;
  if (argc < 1 || BkValue_Kind(args[0]) != KIND_STRING) return nullptr;
  return TextureGroup_FindByName(SharedString_Text(args[0].str), index);
}

}  // namespace

ZV_RESOURCE_BUILTIN(texturegroup_exists) {
  int32_t index = -1;
  BkValue_AssignBool(result, GroupOf(args, argc, &index) != nullptr);
}

ZV_RESOURCE_BUILTIN(texturegroup_get_names) {
  std::vector<const char*> names;
  for (int32_t i = 0; i < TextureGroup_Count(); ++i) {
    const TextureGroup* group = TextureGroup_Get(i);
    if (group && group->inUse) names.push_back(group->name.c_str());
  }
  // With no group in use nothing is written: the result stays as the caller left it.
  if (!names.empty()) Result_SetStringArray(result, names);
}

ZV_RESOURCE_BUILTIN(texturegroup_get_textures) {
  GroupList(result, argc, args, "texturegroup_get_textures", &TextureGroup::textures, 0);
}
ZV_RESOURCE_BUILTIN(texturegroup_get_sprites) {
  GroupList(result, argc, args, "texturegroup_get_sprites", &TextureGroup::sprites, REFTYPE_SPRITE);
}
ZV_RESOURCE_BUILTIN(texturegroup_get_fonts) {
  GroupList(result, argc, args, "texturegroup_get_fonts", &TextureGroup::fonts, REFTYPE_FONT);
}
ZV_RESOURCE_BUILTIN(texturegroup_get_tilesets) {
  GroupList(result, argc, args, "texturegroup_get_tilesets", &TextureGroup::tilesets, REFTYPE_TILESET);
}

ZV_RESOURCE_BUILTIN(texturegroup_get_status) {
  BkValue_AssignReal(result, -1);
  if (argc < 1 || BkValue_Kind(args[0]) != KIND_STRING) return;
  int32_t index = -1;
  const int32_t status = GroupOf(args, argc, &index) ? TextureLoadManager_Global().GetGroupStatus(index) : -1;
  if (status < 0) {
    DebugConsole_Printf("texturegroup_get_status(): Texture group \"%s\" not found\n", SharedString_Text(args[0].str));
    return;
  }
  BkValue_AssignReal(result, status);
}

ZV_RESOURCE_BUILTIN(texturegroup_load) {
  BkValue_AssignReal(result, -1);
  const char* name = argc >= 1 ? BkGS(args, 0) : "";
  const bool prefetch = argc >= 2 ? BkGB(args, 1) : true;
  int32_t index = -1;
  if (!TextureGroup_FindByName(name, &index)) {
    DebugConsole_Printf("texturegroup_load(): Texture group \"%s\" not found\n", name);
    return;
  }
  TextureLoadManager& manager = TextureLoadManager_Global();
  if (manager.LoadGroup(index, prefetch, manager.asyncTextures)) BkValue_AssignReal(result, 0);
}

ZV_RESOURCE_BUILTIN(texturegroup_unload) {
  BkValue_AssignReal(result, -1);
  FixedArguments<1> a(argc, args);
  const char* name = BkGS(a.data(), 0);
  int32_t index = -1;
  if (!TextureGroup_FindByName(name, &index)) {
    DebugConsole_Printf("texturegroup_unload(): Texture group \"%s\" not found\n", name);
    return;
  }
  if (TextureLoadManager_Global().UnloadGroup(index)) BkValue_AssignReal(result, 0);
}

ZV_RESOURCE_BUILTIN(texturegroup_set_mode) {
  BkValue_AssignReal(result, -1);
  TextureLoadManager& manager = TextureLoadManager_Global();
  if (argc >= 1) manager.autoloadTextures = !BkGB(args, 0);
  if (argc >= 2) {
    manager.textureDebug = BkGB(args, 1);
    if (manager.textureDebug)
      g_RunnerDebugOutputFlags |= 0x80u | 0x40000000u;
    else
      g_RunnerDebugOutputFlags &= ~0x80u;
  }
  if (argc >= 3) {
    const int32_t sprite = BkGI32(args, 2);
    if (Sprite_Exists(sprite)) {
      manager.defaultSprite = sprite;
    } else {
      DebugConsole_Printf("texturegroup_mode: Specified sprite %d does not exist, switching back to default\n", sprite);
      manager.defaultSprite = -1;
    }
  }
}

// Only groups added at run time can go; a game data group of the same name does not hide
// an added one, since adding a group under a name already taken still makes it.
ZV_RESOURCE_BUILTIN(texturegroup_delete) {
  FixedArguments<1> a(argc, args);
  const char* name = BkGS(a.data(), 0);
  for (int32_t i = 0; i < TextureGroup_Count(); ++i) {
    const TextureGroup* group = TextureGroup_Get(i);
    if (group && group->kind == TEXTUREGROUP_KIND_ADDED && strcasecmp(group->name.c_str(), name) == 0) {
      BkValue_AssignBool(result, TextureGroup_Delete(i));
      return;
    }
  }
  BkValue_AssignBool(result, false);
}
