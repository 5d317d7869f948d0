// Fonts for the text tests: a font of fixed-size glyphs made by hand (measuring, line
// splitting and layout need no font file) and the path of the outline font the tests
// rasterise.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runner/texture/font.h"
#include "runner/texture/text_lines.h"

namespace font_test {

// Every printable ASCII character: `advance` pixels wide, 8 x 10 pixels of glyph, on a
// line of 12. No texture: measuring only.
inline std::unique_ptr<CFontZV> FixedFont(int16_t advance = 10) {
  auto font = std::make_unique<CFontZV>();
  font->name = "fixed";
  for (int32_t c = 32; c < 127; ++c) {
    FontGlyph glyph;
    glyph.code = static_cast<uint16_t>(c);
    glyph.cacheX = glyph.cacheY = 0;
    glyph.width = c == 32 ? 0 : 8;
    glyph.height = c == 32 ? 0 : 10;
    glyph.advance = advance;
    font->glyphs.push_back(glyph);
  }
  font->lineHeight = 12;
  return font;
}

// The lines of a split list as UTF-8 texts.
inline std::vector<std::string> LineTexts(const TextLineList& list) {
  std::vector<std::string> texts;
  for (const TextLine& line : list.lines) {
    std::string text;
    for (const int32_t* c = line.text; *c; ++c) Utf8_Append(text, *c);
    texts.push_back(text);
  }
  return texts;
}

// The outline font every FreeType test uses (fonts-dejavu-core), found through the system
// font list.
constexpr const char* kSansFile = "DejaVuSans.ttf";

}  // namespace font_test
