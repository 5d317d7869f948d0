#include "tools/datafile/font_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace datafile {

namespace {

// Transparent texels around every glyph: a glyph quad samples one texel beyond its
// image, and filtered distance fields one more.
constexpr int32_t kGlyphGap = 2;

int16_t ToI16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767)); }
// 26.6 fixed point to whole pixels, rounded up as the runner's glyph cache does.
int64_t CeilPixels(FT_Pos value) { return (value + 63) >> 6; }

struct RenderedGlyph {
  FontGlyphDescription record;
  int32_t top = 0;  // blank rows above the bitmap (the glyph is measured from the top of the line)
  int32_t bitmapWidth = 0, bitmapRows = 0;
  std::vector<uint8_t> alpha;  // bitmapWidth x bitmapRows
};

// One pixel of a rendered bitmap row as alpha.
uint8_t Coverage(const FT_Bitmap& bitmap, const uint8_t* row, uint32_t x) {
  switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO: return (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
    case FT_PIXEL_MODE_GRAY2: return static_cast<uint8_t>(((row[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 85);
    case FT_PIXEL_MODE_GRAY4: return static_cast<uint8_t>(((row[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 17);
    default: return row[x];
  }
}

// The whole file; false for anything but a readable regular file (a folder opens as a
// stream and fails only when read).
bool ReadFontFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size == 0) return false;
  std::ifstream in(path, std::ios::binary);
  bytes.resize(static_cast<size_t>(size));
  return in && in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)).gcount() ==
                   static_cast<std::streamsize>(size);
}

// Loads, styles and renders one character; false when FreeType cannot.
bool Render(FT_Face face, const FontSourceDescription& source, uint32_t code, RenderedGlyph& out) {
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (source.bold && !(face->style_flags & FT_STYLE_FLAG_BOLD)) FT_GlyphSlot_Embolden(slot);
  if (source.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) FT_GlyphSlot_Oblique(slot);
  if (FT_Render_Glyph(slot, source.antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return false;
  // The distance field is made from the rendered bitmap, as at run time. A glyph with no
  // pixels (a space) has no field and keeps its advance; one whose field fails is kept
  // without an image rather than drawn as coverage the shaders would misread.
  bool drawable = true;
  if (source.sdfSpread > 0 && slot->bitmap.width > 0 && slot->bitmap.rows > 0)
    drawable = FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) == 0;
  const FT_Bitmap& bitmap = slot->bitmap;
  int64_t top = (face->size->metrics.ascender - slot->metrics.horiBearingY + 63) >> 6;
  FontGlyphDescription& record = out.record;
  record.code = static_cast<uint16_t>(code);
  record.advance = ToI16(CeilPixels(slot->metrics.horiAdvance));
  record.xOffset = ToI16(CeilPixels(slot->metrics.horiBearingX));
  record.yOffset = 0;
  if (top < 0) {
    record.yOffset = ToI16(top);  // the glyph rises above the line
    top = 0;
  }
  out.top = static_cast<int32_t>(std::min<int64_t>(top, 4096));
  out.bitmapWidth = drawable ? static_cast<int32_t>(bitmap.width) : 0;
  out.bitmapRows = drawable ? static_cast<int32_t>(bitmap.rows) : 0;
  record.width = ToI16(out.bitmapWidth);
  record.height = ToI16(out.bitmapRows > 0 ? out.top + out.bitmapRows : 0);
  out.alpha.assign(static_cast<size_t>(out.bitmapWidth) * static_cast<size_t>(out.bitmapRows), 0);
  for (int32_t r = 0; r < out.bitmapRows; ++r) {
    const uint8_t* row = bitmap.pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch
                                           : bitmap.buffer + static_cast<ptrdiff_t>(out.bitmapRows - 1 - r) * -bitmap.pitch;
    for (int32_t x = 0; x < out.bitmapWidth; ++x)
      out.alpha[static_cast<size_t>(r) * out.bitmapWidth + x] = Coverage(bitmap, row, static_cast<uint32_t>(x));
  }
  return true;
}

// Places the glyph images on shelves, tallest first, in an image no wider than needed
// for a roughly square result; sets each record's x and y. The image's width and height.
std::pair<int32_t, int32_t> Pack(std::vector<RenderedGlyph>& glyphs) {
  std::vector<RenderedGlyph*> order;
  int64_t area = 0;
  int32_t widest = 0;
  for (RenderedGlyph& glyph : glyphs) {
    if (glyph.record.width <= 0 || glyph.record.height <= 0) continue;
    order.push_back(&glyph);
    area += int64_t{glyph.record.width + kGlyphGap} * (glyph.record.height + kGlyphGap);
    widest = std::max<int32_t>(widest, glyph.record.width);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const RenderedGlyph* a, const RenderedGlyph* b) { return a->record.height > b->record.height; });
  const int32_t width =
      std::max(widest + 2 * kGlyphGap, static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(area)))) + kGlyphGap);
  int32_t x = kGlyphGap, y = kGlyphGap, shelf = 0;
  for (RenderedGlyph* glyph : order) {
    if (x + glyph->record.width + kGlyphGap > width) {
      x = kGlyphGap;
      y += shelf + kGlyphGap;
      shelf = 0;
    }
    glyph->record.x = ToI16(x);
    glyph->record.y = ToI16(y);
    x += glyph->record.width + kGlyphGap;
    shelf = std::max<int32_t>(shelf, glyph->record.height);
  }
  return {width, y + shelf + kGlyphGap};
}

// Kerning pairs from the face's kerning table, stored on the glyph that follows.
void AddKerning(FT_Face face, std::vector<RenderedGlyph>& glyphs) {
  if (!FT_HAS_KERNING(face)) return;
  for (RenderedGlyph& right : glyphs) {
    const FT_UInt rightIndex = FT_Get_Char_Index(face, right.record.code);
    for (const RenderedGlyph& left : glyphs) {
      FT_Vector kern{};
      if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left.record.code), rightIndex, FT_KERNING_UNFITTED, &kern) != 0)
        continue;
      const int64_t amount = (kern.x + 32) >> 6;
      if (amount != 0) right.record.kerning.emplace_back(left.record.code, ToI16(amount));
    }
  }
}

bool RasteriseFont(FT_Library library, const FontSourceDescription& source, const std::string& directory,
                   GameDescription& game, std::string& error) {
  const std::string path = !source.file.empty() && source.file[0] == '/' ? source.file : directory + "/" + source.file;
  std::vector<uint8_t> bytes;
  if (!ReadFontFile(path, bytes) || bytes.empty()) {
    error = "cannot read " + path;
    return false;
  }
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
    error = path + " is not a font file FreeType can open";
    return false;
  }
  struct FaceCloser {
    FT_Face face;
    ~FaceCloser() { FT_Done_Face(face); }
  } closer{face};
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(source.size * 64.0f), 96, 96) != 0 ||
      FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    error = path + " has no Unicode character map at that size";
    return false;
  }
  if (source.sdfSpread > 0) {
    FT_Int spread = source.sdfSpread;
    if (FT_Property_Set(library, "bsdf", "spread", &spread) != 0) {
      error = "FreeType refuses the spread " + std::to_string(source.sdfSpread);
      return false;
    }
  }
  std::set<uint32_t> codes;
  for (const auto& [first, last] : source.ranges)
    for (int32_t c = first; c <= last; ++c)
      if (FT_Get_Char_Index(face, static_cast<FT_ULong>(c)) != 0) codes.insert(static_cast<uint32_t>(c));
  if (codes.empty()) {
    error = path + " has none of the characters asked for";
    return false;
  }
  std::vector<RenderedGlyph> glyphs;
  for (uint32_t code : codes) {
    RenderedGlyph glyph;
    if (Render(face, source, code, glyph)) glyphs.push_back(std::move(glyph));
  }
  AddKerning(face, glyphs);
  const auto [width, height] = Pack(glyphs);
  if (width > game.textures.pageSize || height > game.textures.pageSize) {
    error = "its glyphs need " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels, more than a texture page of " + std::to_string(game.textures.pageSize);
    return false;
  }

  TextureImageDescription image;
  image.name = "__font_" + source.name;
  image.group = source.group;
  image.width = width;
  image.height = height;
  // White everywhere, so filtering at a glyph's edge blends towards white, not black.
  image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
  for (const RenderedGlyph& glyph : glyphs) {
    if (glyph.record.width <= 0 || glyph.record.height <= 0) continue;
    for (int32_t r = 0; r < glyph.bitmapRows; ++r)
      for (int32_t x = 0; x < glyph.bitmapWidth; ++x) {
        const size_t at = (static_cast<size_t>(glyph.record.y + glyph.top + r) * width + glyph.record.x + x) * 4;
        image.rgba[at + 3] = glyph.alpha[static_cast<size_t>(r) * glyph.bitmapWidth + x];
      }
  }
  game.textures.images.push_back(std::move(image));

  FontDescription font;
  font.assetName = source.name;
  font.displayName = face->family_name ? face->family_name : source.name;
  font.size = source.size;
  font.bold = source.bold;
  font.italic = source.italic;
  font.first = static_cast<uint16_t>(*codes.begin());
  font.last = static_cast<int32_t>(*codes.rbegin());
  font.antialias = source.antialias ? 4 : 1;  // the level (3 or 0) plus one
  font.image = "__font_" + source.name;
  font.ascender = static_cast<int32_t>(CeilPixels(face->size->metrics.ascender));
  font.lineHeight = static_cast<int32_t>(CeilPixels(face->size->metrics.height));
  font.sdfSpread = source.sdfSpread;
  for (RenderedGlyph& glyph : glyphs) font.glyphs.push_back(std::move(glyph.record));
  game.fonts.push_back(std::move(font));
  return true;
}

}  // namespace

bool RasteriseFonts(GameDescription& game, const std::string& directory, std::string& error) {
  if (game.fontSources.empty()) return true;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    error = "FreeType did not start";
    return false;
  }
  struct LibraryCloser {
    FT_Library library;
    ~LibraryCloser() { FT_Done_FreeType(library); }
  } closer{library};
  for (const FontSourceDescription& source : game.fontSources)
    if (!RasteriseFont(library, source, directory, game, error)) {
      error = "fonts: \"" + source.name + "\": " + error;
      return false;
    }
  return true;
}

}  // namespace datafile
