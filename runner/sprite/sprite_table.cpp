// The sprite table.
#include <string>

#include "runner/sprite/sprite.h"
#include "runner/value/asset_names.h"

namespace {
int32_t g_LoadedCount = 0;
}  // namespace

AssetSlotTable<CSprite>& Sprite_Table() {
  static auto* table = new AssetSlotTable<CSprite>;
  return *table;
}

int32_t Sprite_Count() { return Sprite_Table().SlotCount(); }
int32_t Sprite_LoadedCount() { return g_LoadedCount; }
void Sprite_MarkLoaded() { g_LoadedCount = Sprite_Count(); }
CSprite* Sprite_GetByIndex(int32_t index) { return Sprite_Table().Get(index); }
bool Sprite_Exists(int32_t index) { return Sprite_Table().Exists(index); }
const char* Sprite_GetName(int32_t index) { return Sprite_Table().NameOf(index); }
int32_t Sprite_FindByName(const char* name) { return Sprite_Table().FindByName(name); }
void Sprite_ListIds(std::vector<int32_t>& out) { Sprite_Table().ListIds(out); }

CSprite* Sprite_Add(const char* name, int32_t width, int32_t height, int32_t frameCount) {
  auto sprite = std::make_unique<CSprite>();
  sprite->name = name ? name : "";
  sprite->width = width;
  sprite->height = height;
  sprite->frameCount = frameCount;
  sprite->ComputeBoundingBox();
  sprite->ComputeBoundingRadius();
  const int32_t index = Sprite_Table().Add(std::move(sprite));
  CSprite* record = Sprite_GetByIndex(index);
  record->index = index;
  return record;
}

int32_t Sprite_AddNew() {
  CSprite* sprite = Sprite_Add("", 0, 0, 0);
  sprite->name = "__newsprite" + std::to_string(sprite->index);
  return sprite->index;
}

bool Sprite_Delete(int32_t index) { return Sprite_Table().Remove(index); }

int32_t Sprite_Duplicate(int32_t index) {
  const CSprite* source = Sprite_GetByIndex(index);
  if (!source) return -1;
  CSprite* copy = Sprite_GetByIndex(Sprite_AddNew());
  copy->CopyFrom(*source);
  return copy->index;
}

bool Sprite_Assign(int32_t destination, int32_t source) {
  CSprite* to = Sprite_GetByIndex(destination);
  const CSprite* from = Sprite_GetByIndex(source);
  if (!to || !from) return false;
  if (to != from) to->CopyFrom(*from);
  return true;
}

void Sprites_FreeAll() {
  Sprite_Table().Clear();
  g_LoadedCount = 0;
}

namespace {

// References to sprites print the sprite's name.
[[maybe_unused]] const bool g_AssetNamesRegistered =
    AssetNames_Register(ASSET_TYPE_SPRITE, [](int32_t index) -> const char* { return Sprite_Exists(index) ? Sprite_GetName(index) : nullptr; });

}  // namespace
