// Writes the fonts chunk (see fonts_chunk.h).
#include "tools/datafile/fonts_chunk.h"

namespace datafile {

namespace {

constexpr uint8_t kLongRecordFormat = 17;

void WriteFont(Writer& w, const FontDescription& font, uint8_t format) {
  w.String(font.assetName);
  if (font.displayName.empty()) w.NoString(); else w.String(font.displayName);
  if (format >= kLongRecordFormat) w.F32(font.size); else w.I32(static_cast<int32_t>(font.size));
  w.U32(font.bold ? 1 : 0);
  w.U32(font.italic ? 1 : 0);
  w.U32(uint32_t{font.first} | uint32_t{font.charset} << 16 | uint32_t{font.antialias} << 24);
  w.I32(font.last);
  w.U32(font.pageEntryOffset);
  w.F32(font.scaleX);
  w.F32(font.scaleY);
  if (format >= kLongRecordFormat) {
    w.I32(font.ascenderOffset);
    w.I32(font.ascender);
    w.I32(font.sdfSpread);
    w.I32(font.lineHeight);
  }
  w.U32(static_cast<uint32_t>(font.glyphs.size()));
  std::vector<uint32_t> slots;
  for (size_t g = 0; g < font.glyphs.size(); ++g) slots.push_back(w.Reserve32());
  for (size_t g = 0; g < font.glyphs.size(); ++g) {
    const FontGlyphDescription& glyph = font.glyphs[g];
    w.PatchHere(slots[g]);
    for (int16_t field : {static_cast<int16_t>(glyph.code), glyph.x, glyph.y, glyph.width, glyph.height, glyph.advance,
                          glyph.xOffset, glyph.yOffset, static_cast<int16_t>(glyph.kerning.size())})
      w.U16(static_cast<uint16_t>(field));
    for (const auto& [previous, amount] : glyph.kerning) {
      w.U16(previous);
      w.U16(static_cast<uint16_t>(amount));
    }
  }
}

}  // namespace

void WriteFontsChunk(Writer& w, const std::vector<FontDescription>& fonts, uint8_t format) {
  w.BeginChunk("FONT");
  w.U32(static_cast<uint32_t>(fonts.size()));
  std::vector<uint32_t> slots;
  for (size_t i = 0; i < fonts.size(); ++i) slots.push_back(fonts[i].present ? w.Reserve32() : (w.U32(0), 0u));
  for (size_t i = 0; i < fonts.size(); ++i) {
    if (!fonts[i].present) continue;
    w.Align(4);
    w.PatchHere(slots[i]);
    WriteFont(w, fonts[i], format);
  }
  w.EndChunk();
}

}  // namespace datafile
