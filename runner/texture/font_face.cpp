// Outline fonts: opening the FreeType face of a font file, building the glyph table with
// its kerning pairs and sizing the glyph cache texture.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "runner/base/console.h"
#include "runner/base/runtime_error.h"
#include "runner/texture/font.h"
#include "runner/texture/font_files.h"
#include "runner/texture/font_page_size.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/font_texture.h"
#include "runner/texture/texture_table.h"

namespace {

int16_t ClampToI16(int64_t value) {
  return static_cast<int16_t>(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

int64_t CeilPixels(int64_t value) { return (value + 63) >> 6; }

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

struct KernPair {
  FT_UInt left;
  FT_Short value;
};

// The horizontal pairs of the face's TrueType "kern" table, grouped by right glyph.
// Every subtable and pair count is cut to what the table and the subtable hold.
std::unordered_map<FT_UInt, std::vector<KernPair>> ReadKernTable(FT_Face face) {
  std::unordered_map<FT_UInt, std::vector<KernPair>> byRight;
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table(face, TTAG_kern, 0, nullptr, &length) || length < 4) return byRight;
  std::vector<uint8_t> table(length);
  if (FT_Load_Sfnt_Table(face, TTAG_kern, 0, table.data(), &length)) return byRight;
  const size_t size = table.size();
  const uint16_t subtables = ReadU16(&table[2]);
  size_t at = 4;
  for (uint16_t s = 0; s < subtables && at + 6 <= size; ++s) {
    const uint16_t subLength = ReadU16(&table[at + 2]);
    const uint16_t coverage = ReadU16(&table[at + 4]);
    const size_t subEnd = std::min(size, at + std::max<size_t>(subLength, 6));
    // Format 0, horizontal, not minimum values.
    if ((coverage >> 8) == 0 && (coverage & 3) == 1 && at + 14 <= subEnd) {
      const size_t pairs = std::min<size_t>(ReadU16(&table[at + 6]), (subEnd - (at + 14)) / 6);
      for (size_t p = 0; p < pairs; ++p) {
        const uint8_t* pair = &table[at + 14 + p * 6];
        byRight[ReadU16(pair + 2)].push_back({ReadU16(pair), static_cast<FT_Short>(ReadU16(pair + 4))});
      }
    }
    if (subLength == 0) break;  // a zero length would never move on
    at += subLength;
  }
  return byRight;
}

// Halves the cache texture while it would hold more than four cells per character.
int32_t CacheTextureSize(int64_t pageSize, int64_t cellWidth, int64_t cellHeight, int64_t characters) {
  int64_t w = std::clamp<int64_t>(pageSize, 1, 16384);
  const int64_t cell = std::max<int64_t>(cellWidth * cellHeight, 1);
  while (w > 1 && w * w / cell > 4 * (1 + characters)) w /= 2;
  return static_cast<int32_t>(w);
}

}  // namespace

std::unique_ptr<CFontZV> CFontZV::FromFile(const char* fileName, float size, bool bold, bool italic, int32_t first,
                                           int32_t last) {
  auto font = std::make_unique<CFontZV>();
  font->name = fileName ? fileName : "";
  font->size = size;
  font->bold = bold;
  font->italic = italic;
  font->first = std::max(first, 0);
  font->last = std::min(last, 255);
  font->charset = 0;
  font->antialias = FontAddAntiAlias ? 3 : 0;
  font->OpenFace();
  return font;
}

void CFontZV::OpenFace() {
  if (!FontFile_Read(name.c_str(), fileBytes)) {
    DebugConsole_Get()->Output("FreeType :: unable to find font file %s\n", name.c_str());
    valid = false;
    return;
  }
  FT_Face face = nullptr;
  FT_Library library = Font_FreeType();
  FT_Error error = library ? FT_New_Memory_Face(library, fileBytes.data(), static_cast<FT_Long>(fileBytes.size()), 0, &face)
                           : FT_Err_Invalid_Library_Handle;
  if (error) {
    DebugConsole_Get()->Output("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", error, error,
                               name.c_str());
    valid = false;
    return;
  }
  // From here the cache owns the face, so every failure below releases it with the font.
  cache.Attach(face, -1, 0, 0, sdfSpread);
  const float points = std::clamp(size, 0.0f, 16384.0f);
  error = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(points * 64.0f), 96, 96);
  if (error) {
    DebugConsole_Get()->Output("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", error, error);
    valid = false;
    return;
  }
  error = FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  if (error) {
    DebugConsole_Get()->Output("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n", error,
                               error);
    valid = false;
    return;
  }

  // The characters the face maps; only those below 0x10000 get glyphs.
  std::vector<std::pair<FT_ULong, FT_UInt>> mapped;
  FT_UInt glyphIndex = 0;
  for (FT_ULong c = FT_Get_First_Char(face, &glyphIndex); glyphIndex != 0; c = FT_Get_Next_Char(face, c, &glyphIndex))
    mapped.emplace_back(c, glyphIndex);
  int64_t walked = 0;
  last = 0;
  for (const auto& [c, index] : mapped) {
    if (c >= 0x10000) continue;
    ++walked;
    last = std::max<int32_t>(last, static_cast<int32_t>(c));
  }
  glyphs.clear();
  glyphs.reserve(static_cast<size_t>(walked) + 1);

  // Entry 0: the face's space, never drawn.
  FontGlyph space;
  space.code = 32;
  space.cacheX = space.cacheY = 0;
  if (FT_Load_Char(face, 32, FT_LOAD_DEFAULT) == 0) space.advance = ClampToI16(CeilPixels(face->glyph->metrics.horiAdvance));
  glyphs.push_back(space);

  // Kerning comes from the "kern" table, between characters inside first..last.
  std::unordered_map<FT_UInt, std::vector<KernPair>> kernByRight;
  std::unordered_map<FT_UInt, std::vector<uint16_t>> candidates;  // glyph index -> codes
  if (FT_HAS_KERNING(face)) {
    kernByRight = ReadKernTable(face);
    for (const auto& [c, index] : mapped)
      if (c < 0x10000 && static_cast<int64_t>(c) >= first && static_cast<int64_t>(c) <= last)
        candidates[index].push_back(static_cast<uint16_t>(c));
  }
  const int64_t ascender = face->size->metrics.ascender;
  for (const auto& [c, index] : mapped) {
    if (c >= 0x10000) continue;
    FontGlyph glyph;
    glyph.code = static_cast<uint16_t>(c);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) {
      const FT_Glyph_Metrics& m = face->glyph->metrics;
      glyph.width = ClampToI16(CeilPixels(m.width));
      glyph.height = ClampToI16(CeilPixels(ascender + m.height - m.horiBearingY));
      glyph.advance = ClampToI16(CeilPixels(m.horiAdvance));
      glyph.xOffset = ClampToI16(CeilPixels(m.horiBearingX));
    }
    const auto pairs = kernByRight.find(index);
    if (pairs != kernByRight.end() && static_cast<int64_t>(c) >= first && static_cast<int64_t>(c) <= last) {
      for (const KernPair& pair : pairs->second) {
        const auto left = candidates.find(pair.left);
        if (left == candidates.end()) continue;
        const int64_t amount = (FT_MulFix(pair.value, face->size->metrics.x_scale) + 32) >> 6;
        for (uint16_t code : left->second) glyph.kerning.push_back({code, ClampToI16(amount)});
      }
      std::sort(glyph.kerning.begin(), glyph.kerning.end(),
                [](const FontKerningPair& a, const FontKerningPair& b) { return a.previous < b.previous; });
    }
    glyphs.push_back(std::move(glyph));
  }
  std::stable_sort(glyphs.begin(), glyphs.end(), [](const FontGlyph& a, const FontGlyph& b) { return a.code < b.code; });
  lineHeight = static_cast<int32_t>(std::clamp<int64_t>(CeilPixels(face->size->metrics.height), 0, 1 << 20));

  const int64_t cellWidth = CeilPixels(face->size->metrics.max_advance) + 4;
  const int64_t cellHeight = CeilPixels(face->size->metrics.height) + 4;
  const int32_t w = CacheTextureSize(Font_TexturePageSize(), cellWidth, cellHeight, walked);
  const int32_t texture = FontTexture_Create(w, w, kGlyphCacheEmptyTexel);
  if (texture < 0 || !Texture_GetIfValid(texture)) {
    ShowRuntimeError("Couldn't initialise glyph cache due to missing texture");
    cache.Attach(face, -1, 0, 0, sdfSpread);
  } else {
    cache.Attach(face, texture, w, w, sdfSpread);
  }
  slotTable.assign(glyphs.size(), nullptr);
  textureIndex = texture;
}
