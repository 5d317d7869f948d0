// The texture load manager.
#include "runner/texture/texture_load_manager.h"

#include <mutex>

#include "runner/render/gpu_texture.h"
#include "runner/texture/texture_group.h"
#include "runner/texture/texture_table.h"

int32_t g_TextureDebugLevel = 0;
uint32_t g_RunnerDebugOutputFlags = 0;

namespace {
// The job workers read the pending requests; flagging takes this lock.
std::mutex g_RequestLock;
}  // namespace

TextureLoadManager& TextureLoadManager_Global() {
  static auto* manager = new TextureLoadManager;
  return *manager;
}

void TextureLoadManager_Reset() {
  std::lock_guard<std::mutex> lock(g_RequestLock);
  TextureLoadManager& manager = TextureLoadManager_Global();
  manager.implicitLoad = true;
  manager.debug = false;
  manager.placeholderSprite = -1;
  manager.pending.clear();
}

bool TextureLoadManager::LoadGroup(int32_t group, bool prefetch, bool /*implicitSetting*/) {
  TextureGroup* record = TextureGroup_Get(group);
  if (!record) return false;
  record->loaded = true;
  if (prefetch) {
    for (int32_t texture : record->textures)
      if (TextureRecord* t = Texture_GetForDraw(texture, true)) GpuTexture_EnsureReady(t->device);
  }
  TextureGroup_RefreshState(group);
  return true;
}

bool TextureLoadManager::UnloadGroup(int32_t group) {
  TextureGroup* record = TextureGroup_Get(group);
  if (!record) return false;
  for (int32_t texture : record->textures) {
    TextureRecord* t = Texture_GetIfValid(texture);
    if (t && !t->externallyOwned) GpuTexture_Release(t->device);
  }
  record->loaded = false;
  record->fetched = false;
  return true;
}

int32_t TextureLoadManager::GetGroupStatus(int32_t group) {
  TextureGroup* record = TextureGroup_Get(group);
  if (!record) return -1;
  TextureGroup_RefreshState(group);
  if (record->fetched) return TEXTUREGROUP_STATUS_FETCHED;
  return record->loaded ? TEXTUREGROUP_STATUS_LOADED : TEXTUREGROUP_STATUS_UNLOADED;
}

void TextureLoadManager::FlagGroupRequests(int32_t group, bool on) {
  std::lock_guard<std::mutex> lock(g_RequestLock);
  for (TextureLoadRequest& request : pending)
    if (request.group == group) request.flagged = on;
}

void TextureLoadManager::FlagTextureRequests(int32_t texture, bool on) {
  std::lock_guard<std::mutex> lock(g_RequestLock);
  TextureRecord* record = Texture_GetIfValid(texture);
  const int32_t group = record ? record->groupIndex : -1;
  for (TextureLoadRequest& request : pending)
    if (request.texture == texture || (group >= 0 && request.group == group)) request.flagged = on;
}
