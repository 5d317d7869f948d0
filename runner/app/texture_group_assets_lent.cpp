// What a deleted run-time texture group's assets go back to: the sprites, fonts and tile
// sets it brought are deleted, and those that took the place of one the game data file
// gave get the file's record back. The texture layer sits below the sprite and room
// layers, so the application lends it this.
#include "runner/room/tileset.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/texture_group.h"

namespace {

void ReleaseGroupAssets(const TextureGroup& group) {
  // The sprite table keeps no copy of the file's sprites, and a run-time group never
  // replaces one, so only the sprites the group added are deleted.
  for (int32_t sprite : group.sprites)
    if (sprite >= Sprite_LoadedCount()) Sprite_Delete(sprite);
  for (int32_t font : group.fonts) {
    if (font >= 0 && font < Font_GetLoadedCount())
      Font_RestoreLoaded(font);
    else
      Font_Delete(font);
  }
  for (int32_t tileset : group.tilesets)
    if (!Tileset_RestoreLoaded(tileset)) Tileset_Delete(tileset);
}

[[maybe_unused]] const bool g_TextureGroupAssetsLent = (TextureGroup_SetAssetRelease(ReleaseGroupAssets), true);

}  // namespace
