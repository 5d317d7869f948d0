// Readiness, prefetching and flushing of textures and texture groups, and the texture
// debug level. Each builtin takes a texture (index or page entry) or a group name.
#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/builtins/texture_log.h"
#include "runner/render/gpu_texture.h"
#include "runner/base/console.h"
#include "runner/texture/texture_group.h"
#include "runner/texture/texture_load_manager.h"
#include "runner/texture/texture_table.h"
#include "runner/value/arguments.h"
#include "runner/value/shared_string.h"
#include "runner/value/value_holder.h"

namespace {

bool TextureReady(int32_t texture) {
  const TextureRecord* record = Texture_GetIfValid(texture);
  return record && !record->externallyOwned && GpuTexture_IsReady(record->device);
}

void PrefetchTexture(int32_t texture) {
  TextureRecord* record = Texture_GetForDraw(texture, true);
  if (record) GpuTexture_EnsureReady(record->device);
}

void ReleaseTexture(int32_t texture) {
  TextureRecord* record = Texture_GetIfValid(texture);
  if (record && !record->externallyOwned) GpuTexture_Release(record->device);
}

// The group a string argument names, null (after the message) when none does.
TextureGroup* NamedGroup(const BkValue& name, const char* message, int32_t* groupIndex) {
  TextureGroup* group = TextureGroup_FindByName(SharedString_Text(name.str), groupIndex);
  if (!group) DebugConsole_Printf(message, SharedString_Text(name.str));
  return group;
}

}  // namespace

ZV_RESOURCE_BUILTIN(texture_is_ready) {
  BkValue_AssignReal(result, 0);
  FixedArguments<1> a(argc, args);
  if (BkValue_Kind(a[0]) == KIND_STRING) {
    int32_t index = -1;
    const TextureGroup* group = NamedGroup(a[0], "texture_is_ready(): Texture group %s not found\n", &index);
    if (!group) return;
    for (int32_t texture : group->textures)
      if (!TextureReady(texture)) return;
    BkValue_AssignReal(result, 1);
    return;
  }
  BkValue_AssignReal(result, TextureReady(TextureArg_GetIndex(a.data())) ? 1 : 0);
}

ZV_RESOURCE_BUILTIN(texture_prefetch) {
  BkValue_AssignReal(result, -1);
  FixedArguments<1> a(argc, args);
  if (BkValue_Kind(a[0]) == KIND_STRING) {
    int32_t index = -1;
    const TextureGroup* group = NamedGroup(a[0], "texture_prefetch(): Texture group %s not found\n", &index);
    if (!group) return;
    for (int32_t texture : group->textures) PrefetchTexture(texture);
    TextureGroup_RefreshState(index);
    return;
  }
  const int32_t texture = TextureArg_GetIndex(a.data());
  PrefetchTexture(texture);
  if (const TextureRecord* record = Texture_GetIfValid(texture)) TextureGroup_RefreshState(record->groupIndex);
}

ZV_RESOURCE_BUILTIN(texture_flush) {
  BkValue_AssignReal(result, -1);
  FixedArguments<1> a(argc, args);
  if (BkValue_Kind(a[0]) == KIND_STRING) {
    int32_t index = -1;
    const TextureGroup* group = NamedGroup(a[0], "texture_flush(): Texture group %s not found\n", &index);
    if (!group) return;
    TextureLoadManager_Global().FlagGroupRequests(index, true);
    for (int32_t texture : group->textures) ReleaseTexture(texture);
    return;
  }
  const int32_t texture = TextureArg_GetIndex(a.data());
  TextureLoadManager_Global().FlagTextureRequests(texture, true);
  ReleaseTexture(texture);
}

ZV_RESOURCE_BUILTIN(texture_debug_messages) {
  FixedArguments<1> a(argc, args);
  g_TextureDebugLevel = BkGI32(a.data(), 0);
  // The device layer logs only while the level is not 0.
  if (g_TextureDebugLevel != 0)
    GpuTexture_SetLog(Texture_LogFlushed, Texture_LogUnpacked);
  else
    GpuTexture_SetLog(nullptr, nullptr);
  BkValue_AssignReal(result, -1);
}
