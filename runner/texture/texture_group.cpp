// The texture group table.
#include "runner/texture/texture_group.h"

#include <strings.h>

#include <algorithm>
#include <memory>

#include "runner/render/gpu_texture.h"
#include "runner/texture/texture_table.h"

namespace {
std::vector<std::unique_ptr<TextureGroup>>& Groups() {
  static auto* groups = new std::vector<std::unique_ptr<TextureGroup>>;
  return *groups;
}
}  // namespace

TextureGroup* TextureGroup_FindByName(const char* name, int32_t* outIndex) {
  if (outIndex) *outIndex = -1;
  if (!name) return nullptr;
  for (int32_t i = 0; i < TextureGroup_Count(); ++i) {
    TextureGroup* group = TextureGroup_Get(i);
    if (group && group->inUse && strcasecmp(group->name.c_str(), name) == 0) {
      if (outIndex) *outIndex = i;
      return group;
    }
  }
  return nullptr;
}

TextureGroup* TextureGroup_FindByTexture(int32_t textureIndex) {
  for (int32_t i = 0; i < TextureGroup_Count(); ++i) {
    TextureGroup* group = TextureGroup_Get(i);
    if (group && std::find(group->textures.begin(), group->textures.end(), textureIndex) != group->textures.end())
      return group;
  }
  return nullptr;
}

void TextureGroup_RefreshState(int32_t groupIndex) {
  TextureGroup* group = TextureGroup_Get(groupIndex);
  if (!group) return;
  bool fetched = true;
  for (int32_t texture : group->textures) {
    TextureRecord* record = Texture_GetIfValid(texture);
    if (!record || !GpuTexture_IsReady(record->device)) fetched = false;
  }
  group->fetched = fetched;
  // A texture that is resident was loaded first.
  group->loaded = group->loaded || fetched;
}

int32_t TextureGroup_Count() { return static_cast<int32_t>(Groups().size()); }

TextureGroup* TextureGroup_Get(int32_t index) {
  if (index < 0 || index >= TextureGroup_Count()) return nullptr;
  return Groups()[static_cast<size_t>(index)].get();
}

int32_t TextureGroup_Add(const char* name) {
  auto group = std::make_unique<TextureGroup>();
  group->name = name ? name : "";
  Groups().push_back(std::move(group));
  return TextureGroup_Count() - 1;
}

void TextureGroups_FreeAll() { Groups().clear(); }
