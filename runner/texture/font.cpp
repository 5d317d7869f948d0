// The font object: glyph lookup and measuring (see font.h).
#include "runner/texture/font.h"

#include <cmath>

#include "runner/render/graphics_core.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/font_texture.h"
#include "runner/texture/texture_table.h"

bool FontAddAntiAlias = true;

int64_t Font_CurrentFrame() { return Graphics_View().frameCount; }

CFontZV::CFontZV() {
  sdfEnabled = false;
  sdfSpread = Font_LibrarySpread();
  Reset();
}

CFontZV::~CFontZV() {
  Reset();
  cache.Clear();
}

void CFontZV::Reset() {
  name.clear();
  // Slots point at glyphs: they go first, then the face (which reads the file bytes),
  // the bytes, the glyphs and the texture.
  cache.Clear();
  cache.ReleaseFace();
  fileBytes.clear();
  fileBytes.shrink_to_fit();
  glyphs.clear();
  slotTable.clear();
  if (textureIndex >= 0) FontTexture_Release(textureIndex);
  cache.ForgetTexture();
  pageEntry = nullptr;
  size = 12.0f;
  ascenderOffset = ascender = 0;
  first = 32;
  last = 128;
  spriteIndex = -1;
  valid = true;
  bold = italic = false;
  scaleX = scaleY = 1.0f;
  lineHeight = 0;
  textureIndex = -1;
  // A reset font keeps the effects scripts set, all but the outline colour, which goes
  // back to white so a reloaded font does not outline in a colour chosen for the old one.
  effects.outlineColour = 0xFFFFFFFF;
}

void CFontZV::ReleaseTexture() {
  if (textureIndex >= 0) FontTexture_Release(textureIndex);
  textureIndex = -1;
  cache.ForgetTexture();
}

int32_t CFontZV::FindIndex(int32_t code) const {
  size_t low = 0, high = glyphs.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (code < glyphs[middle].code) high = middle;
    else if (code > glyphs[middle].code) low = middle + 1;
    else return static_cast<int32_t>(middle);
  }
  return -1;
}

FontGlyph* CFontZV::FindGlyph(int32_t code, bool wantCache) {
  const int32_t index = FindIndex(code);
  if (index < 0) return code == kMissingGlyphCode ? nullptr : FindGlyph(kMissingGlyphCode, wantCache);
  FontGlyph& glyph = glyphs[static_cast<size_t>(index)];
  if (wantCache && !slotTable.empty() && glyph.width > 0 && glyph.height > 0) {
    const int64_t frame = Font_CurrentFrame();
    GlyphCacheSlot*& slot = slotTable[static_cast<size_t>(index)];
    if (glyph.cacheX == -1 && glyph.cacheY == -1) slot = cache.AddGlyph(glyph, frame, antialias != 0);
    // Only the slot that holds this glyph is refreshed; a glyph that did not fit holds none.
    if (slot && slot->glyph == &glyph) cache.Touch(slot, frame);
  }
  return &glyph;
}

namespace {

int32_t KerningOf(const FontGlyph& glyph, int32_t previous) {
  if (previous < 0 || glyph.kerning.empty()) return 0;
  size_t low = 0, high = glyph.kerning.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (previous < glyph.kerning[middle].previous) high = middle;
    else if (previous > glyph.kerning[middle].previous) low = middle + 1;
    else return glyph.kerning[middle].amount;
  }
  return 0;
}

}  // namespace

int32_t CFontZV::GetCharAdvance(int32_t code) {
  const FontGlyph* glyph = FindGlyph(code, false);
  return glyph ? glyph->advance : 0;
}

int32_t CFontZV::GetKernedAdvance(int32_t previous, int32_t code) {
  const FontGlyph* glyph = FindGlyph(code, false);
  return glyph ? glyph->advance + KerningOf(*glyph, previous) : 0;
}

int32_t CFontZV::GetTextWidth(const int32_t* codes, float spacing) {
  if (!codes || !*codes) return 0;
  float total = 0.0f;
  int32_t previous = -1;
  for (const int32_t* c = codes; *c; ++c) {
    const FontGlyph* glyph = FindGlyph(*c, false);
    const int32_t w = glyph ? glyph->advance + KerningOf(*glyph, previous) : 0;
    total = std::trunc(total + static_cast<float>(w) * scaleX);
    if (c[1]) total = std::trunc(total + spacing);
    previous = *c;
  }
  return static_cast<int32_t>(total);
}

float CFontZV::MeasureRun(const int32_t* codes, int32_t count, float spacing) {
  if (!codes) return 0.0f;
  float total = 0.0f;
  int32_t previous = -1;
  for (int32_t i = 0; i < count && codes[i]; ++i) {
    const FontGlyph* glyph = FindGlyph(codes[i], false);
    const int32_t w = glyph ? glyph->advance + KerningOf(*glyph, previous) : 0;
    total += static_cast<float>(w) * scaleX;
    if (codes[i + 1]) total += spacing;
    previous = codes[i];
  }
  return total;
}

int32_t CFontZV::GetKerning(const FontGlyph& glyph, int32_t previous) { return KerningOf(glyph, previous); }

void CFontZV::SetSdfEnabled(bool on) {
  if (!IsFreeType()) return;
  sdfEnabled = on;
  cache.SetSdfRender(on);
}

void CFontZV::SetSdfSpread(int32_t spread) {
  if (!IsFreeType()) return;
  sdfSpread = spread;
  cache.SetSpread(spread);
}

int32_t CFontZV::DrawTextureIndex() const {
  if (pageEntry) return pageEntry->texture;
  return textureIndex;
}
