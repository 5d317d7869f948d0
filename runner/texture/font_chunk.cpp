// Loading the "FONT" chunk (see font_chunk.h).
#include "runner/texture/font_chunk.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "runner/data/game_data_reader.h"
#include "runner/texture/font.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/texture_pages_chunk.h"

namespace {

constexpr uint32_t kGlyphRecordSize = 18;  // nine 16-bit fields; the kerning pairs follow
constexpr uint32_t kKerningPairSize = 4;

// A glyph record and its kerning pairs; false when the reader failed.
bool ReadGlyph(GameDataReader& in, uint32_t offset, FontGlyph& glyph) {
  const GameDataRecord r = in.Record(offset, kGlyphRecordSize, "glyph record");
  glyph.code = r.U16(0);
  glyph.cacheX = static_cast<int16_t>(r.U16(2));
  glyph.cacheY = static_cast<int16_t>(r.U16(4));
  glyph.width = static_cast<int16_t>(r.U16(6));
  glyph.height = static_cast<int16_t>(r.U16(8));
  glyph.advance = static_cast<int16_t>(r.U16(10));
  glyph.xOffset = static_cast<int16_t>(r.U16(12));
  glyph.yOffset = static_cast<int16_t>(r.U16(14));
  const int16_t pairs = static_cast<int16_t>(r.U16(16));
  if (!in.Ok()) return false;
  if (pairs < 0) return in.Fail("glyph record at %u has %d kerning pairs", offset, pairs);
  // The pairs follow the record: read as a record of their own, so they must fit too.
  const GameDataRecord k = in.Record(uint64_t{offset} + kGlyphRecordSize, static_cast<uint32_t>(pairs) * kKerningPairSize,
                                     "kerning pairs");
  for (int16_t p = 0; p < pairs && in.Ok(); ++p)
    glyph.kerning.push_back({k.U16(static_cast<uint32_t>(p) * 4), static_cast<int16_t>(k.U16(static_cast<uint32_t>(p) * 4 + 2))});
  // Pairs are looked up by binary search: kept ascending whatever order the file has.
  std::stable_sort(glyph.kerning.begin(), glyph.kerning.end(),
                   [](const FontKerningPair& a, const FontKerningPair& b) { return a.previous < b.previous; });
  return in.Ok();
}

// One font record into an empty font; false when the reader failed.
bool ReadFont(GameDataReader& in, uint32_t offset, bool longRecord, CFontZV& font, const char** assetName) {
  const uint32_t head = longRecord ? 60 : 44;
  const GameDataRecord r = in.Record(offset, head, "font record");
  *assetName = r.Text(0, "");
  font.name = r.Text(4, "");
  font.size = std::fabs(longRecord ? r.F32(8) : static_cast<float>(r.I32(8)));
  font.bold = r.Bool(12);
  font.italic = r.Bool(16);
  const uint32_t range = r.U32(20);
  font.first = static_cast<int32_t>(range & 0xFFFF);
  if ((range >> 16) & 0xFF) font.charset = static_cast<int32_t>((range >> 16) & 0xFF);
  if (range >> 24) font.antialias = static_cast<int32_t>(range >> 24) - 1;
  font.last = r.I32(24);
  const uint32_t pageOffset = r.U32(28);
  font.scaleX = r.F32(32);
  font.scaleY = r.F32(36);
  int32_t lineHeight = 0;
  if (longRecord) {
    font.ascenderOffset = r.I32(40);
    font.ascender = r.I32(44);
    const int32_t spread = r.I32(48);
    if (spread > 0) {
      font.sdfSpread = spread;
      font.sdfEnabled = true;
    }
    lineHeight = r.I32(52);
  }
  const GameDataList glyphs = in.List(uint64_t{offset} + head - 4, 4, "glyph");
  if (!in.Ok()) return false;
  // The glyph images: a page entry, checked and remembered like those of the "TPAG" chunk.
  if (pageOffset != 0 && !(font.pageEntry = TexturePages_EntryAt(in, pageOffset))) return false;
  int32_t tallest = 0;
  for (uint32_t g = 0; g < glyphs.Count() && in.Ok(); ++g) {
    if (glyphs.Word(g) == 0) continue;
    FontGlyph glyph;
    if (!ReadGlyph(in, glyphs.Word(g), glyph)) return false;
    tallest = std::max<int32_t>(tallest, glyph.height);
    font.glyphs.push_back(std::move(glyph));
  }
  // Glyphs are found by binary search: kept sorted whatever order the file has.
  std::stable_sort(font.glyphs.begin(), font.glyphs.end(),
                   [](const FontGlyph& a, const FontGlyph& b) { return a.code < b.code; });
  font.lineHeight = lineHeight != 0 ? lineHeight : tallest;
  return in.Ok();
}

}  // namespace

bool Font_LoadChunk(const GameDataChunk& chunk) {
  Font_Init();
  GameDataReader in(chunk, "FONT");
  const GameDataList fonts = in.ChunkList("font");
  const bool longRecord = chunk.format >= kFontLongRecordFormat;
  const auto count = static_cast<int32_t>(fonts.Count());
  for (uint32_t i = 0; i < fonts.Count() && in.Ok(); ++i) {
    if (fonts.Word(i) == 0) {
      Font_SetLoaded(count, static_cast<int32_t>(i), nullptr, nullptr);
      continue;
    }
    in.SetRecord("font", i);
    auto font = std::make_unique<CFontZV>();
    const char* assetName = "";
    if (!ReadFont(in, fonts.Word(i), longRecord, *font, &assetName)) break;
    Font_SetLoaded(count, static_cast<int32_t>(i), std::move(font), assetName);
  }
  if (!in.Ok()) Font_Init();  // a corrupt chunk leaves no half-loaded table
  return in.Ok();
}
