// The built-in default font (see builtin_font.h).
#include "runner/texture/builtin_font.h"

#include <algorithm>
#include <vector>

#include "runner/texture/builtin_font_data.h"
#include "runner/texture/font.h"
#include "runner/texture/font_texture.h"
#include "runner/texture/texture_table.h"

namespace {

// Writes the page's bits into the texture: white texels, the glyph bits in alpha.
void UploadPage(int32_t texture) {
  using namespace builtin_font;
  std::vector<uint32_t> texels(static_cast<size_t>(kPageWidth) * kPageHeight);
  for (int y = 0; y < kPageHeight; ++y)
    for (int x = 0; x < kPageWidth; ++x) {
      const bool set = (kPageBits[y * (kPageWidth / 8) + x / 8] >> (7 - x % 8)) & 1;
      texels[static_cast<size_t>(y) * kPageWidth + x] = set ? 0xFFFFFFFFu : 0x00FFFFFFu;
    }
  FontTexture_Upload(texture, texels.data(), 0, 0, kPageWidth, kPageHeight);
}

}  // namespace

std::unique_ptr<CFontZV> BuiltinFont_Make() {
  using namespace builtin_font;
  auto font = std::make_unique<CFontZV>();
  font->name = "Roboto Mono";
  font->size = 11.0f;
  font->bold = true;
  font->first = 32;
  font->last = 127;
  font->charset = 1;
  font->antialias = 2;
  const int32_t texture = FontTexture_Create(kPageWidth, kPageHeight, 0x00FFFFFFu);
  if (texture >= 0) {
    UploadPage(texture);
    TexturePageEntry* entry = TexturePageEntry_Create(static_cast<int16_t>(texture));
    entry->w = entry->cropWidth = entry->frameWidth = static_cast<int16_t>(kPageWidth);
    entry->h = entry->cropHeight = entry->frameHeight = static_cast<int16_t>(kPageHeight);
    font->pageEntry = entry;
  }
  for (const BuiltinGlyph& g : kGlyphs) {
    FontGlyph glyph;
    glyph.code = static_cast<uint16_t>(g.code);
    glyph.cacheX = g.x;
    glyph.cacheY = g.y;
    glyph.width = g.width;
    glyph.height = g.height;
    glyph.advance = g.advance;
    glyph.xOffset = g.xOffset;
    font->glyphs.push_back(glyph);
    font->lineHeight = std::max<int32_t>(font->lineHeight, g.height);
  }
  return font;
}
