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
  const TextureSlot* slot = Texture_GetIfValid(texture);
  return slot && !slot->externallyOwned && !slot->borrowed && GpuTexture_IsReady(slot->device);
}

void PrefetchTexture(int32_t texture) {
  // Prefetching asks for the page whatever the loading mode, and waits for it.
  if (Texture_GetForDraw(texture, false, true, true, true)) Texture_Prefetch(texture);
}

void ReleaseTexture(int32_t texture) {
  TextureSlot* slot = Texture_GetIfValid(texture);
  if (slot && !slot->externallyOwned && slot->device && !slot->borrowed) GpuTexture_Release(slot->device);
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
  if (const TextureSlot* slot = Texture_GetIfValid(texture)) TextureGroup_RefreshState(slot->group);
}

ZV_RESOURCE_BUILTIN(texture_flush) {
  BkValue_AssignReal(result, -1);
  FixedArguments<1> a(argc, args);
  if (BkValue_Kind(a[0]) == KIND_STRING) {
    int32_t index = -1;
    const TextureGroup* group = NamedGroup(a[0], "texture_flush(): Texture group %s not found\n", &index);
    if (!group) return;
    TextureLoadManager_Global().CancelGroupRequests(index, true);
    for (int32_t texture : group->textures) ReleaseTexture(texture);
    return;
  }
  const int32_t texture = TextureArg_GetIndex(a.data());
  TextureLoadManager_Global().CancelTextureRequests(texture, true);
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
