// Drawing sprite frames through their texture page entries (see sprite.h).
#include <cmath>

#include "runner/sprite/nine_slice_draw.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/texture_draw.h"

namespace {

// Sprites turn in degrees; the page-entry drawing takes radians.
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

}  // namespace

TexturePageEntry* CSprite::GetDrawnFrameEntry(float image) const {
  if (frameCount <= 0 || !std::isfinite(image)) return nullptr;
  const auto count = static_cast<double>(frameCount);
  double frame = std::fmod(std::floor(static_cast<double>(image)), count);
  if (frame < 0) frame += count;
  return GetFramePageEntry(static_cast<int32_t>(frame));
}

void CSprite::DrawExt(float image, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                      float alpha) const {
  TexturePageEntry* entry = GetDrawnFrameEntry(image);
  if (!entry) return;
  if (NineSlice_IsEnabled(nineSlice)) {
    NineSlice_DrawStretched(*this, static_cast<int32_t>(std::floor(image)), x, y, xscale, yscale, angle,
                            colour & 0xFFFFFFu, alpha);
    return;
  }
  TexturePageEntry_DrawExt(entry, static_cast<float>(xOrigin), static_cast<float>(yOrigin), x, y, xscale, yscale,
                           angle * kRadiansPerDegree, colour & 0xFFFFFFu, alpha);
}

void CSprite::DrawGeneral(float image, float left, float top, float width, float height, float x, float y,
                          float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                          float alpha) const {
  TexturePageEntry* entry = GetDrawnFrameEntry(image);
  if (!entry) return;
  TexturePageEntry_DrawGeneral(entry, left, top, width, height, x, y, xscale, yscale, angle * kRadiansPerDegree,
                               c1 & 0xFFFFFFu, c2 & 0xFFFFFFu, c3 & 0xFFFFFFu, c4 & 0xFFFFFFu, alpha);
}
