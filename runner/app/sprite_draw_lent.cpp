// What the application lends the room's layer drawing (runner/room/layer_draw.h): sprite
// frames drawn through their texture page entries.
#include "runner/instance/instance.h"
#include "runner/room/layer_draw.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/texture_draw.h"

namespace {

// The page entry of frame `image`; null for a sprite with no drawable frame.
TexturePageEntry* FrameEntry(const CSprite& sprite, float image) { return sprite.GetDrawnFrameEntry(image); }

void DrawExt(int32_t spriteIndex, float image, float x, float y, float xscale, float yscale, float angle,
             uint32_t blend, float alpha) {
  if (const CSprite* sprite = Sprite_GetByIndex(spriteIndex))
    sprite->DrawExt(image, x, y, xscale, yscale, angle, blend, alpha);
}

void DrawTiled(int32_t spriteIndex, float image, float x, float y, float xscale, float yscale, bool htiled,
               bool vtiled, float /*left*/, float /*top*/, float /*width*/, float /*height*/, uint32_t blend,
               float alpha) {
  const CSprite* sprite = Sprite_GetByIndex(spriteIndex);
  TexturePageEntry* entry = sprite ? FrameEntry(*sprite, image) : nullptr;
  if (!entry) return;
  // The page-entry tiling covers the current view, which is the area the layer asks for.
  TexturePageEntry_DrawTiled(entry, static_cast<float>(sprite->xOrigin), static_cast<float>(sprite->yOrigin), x, y,
                             xscale, yscale, htiled, vtiled, blend & 0xFFFFFFu, alpha);
}

void DrawPart(int32_t spriteIndex, float image, float left, float top, float width, float height, float x, float y,
              float xscale, float yscale, uint32_t blend, float alpha) {
  const CSprite* sprite = Sprite_GetByIndex(spriteIndex);
  TexturePageEntry* entry = sprite ? FrameEntry(*sprite, image) : nullptr;
  if (entry)
    TexturePageEntry_DrawPart(entry, left, top, width, height, x, y, xscale, yscale, 0.0f, blend & 0xFFFFFFu, alpha);
}

void DrawInstance(CObjInstance* instance) {
  if (!instance) return;
  const auto& s = instance->state;
  DrawExt(s.spriteIndex, s.imageIndex, instance->x, instance->y, s.imageXScale, s.imageYScale, s.imageAngle,
          s.imageBlend, s.imageAlpha);
}

bool Lend() {
  SpriteDrawServices& services = SpriteDraw_Services();
  services.drawExt = DrawExt;
  services.drawTiled = DrawTiled;
  services.drawInstance = DrawInstance;
  services.drawPart = DrawPart;
  return true;
}

[[maybe_unused]] const bool g_SpriteDrawLent = Lend();

}  // namespace
