// The runner's font object: one class for the fonts of the game data file, the built-in
// default font, outline fonts added at run time from TrueType/OpenType files (rasterised
// on demand into a glyph cache) and fonts whose glyphs are the frames of a sprite.
//
// A font keeps a glyph table sorted by code point; measuring reads it, drawing
// (font_draw.cpp) also asks outline glyphs into the cache. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/texture/font_effects.h"
#include "runner/texture/glyph_cache.h"

struct TexturePageEntry;

// A kerning pair: `amount` pixels are added to the pen before the glyph when the glyph
// before it has the code `previous`.
struct FontKerningPair {
  uint16_t previous = 0;  // unsigned, so codes above 0x7FFF keep the ascending order
  int16_t amount = 0;
};

struct FontGlyph {
  uint16_t code = 0;
  int16_t cacheX = -1;  // left edge in the texture (page-relative); -1 while an outline glyph is uncached
  int16_t cacheY = -1;
  int16_t width = 0;    // in a sprite font: the frame index
  int16_t height = 0;   // measured from the top of the line
  int16_t advance = 0;
  int16_t xOffset = 0;
  int16_t yOffset = 0;  // from the top of the line; negative above the ascender
  std::vector<FontKerningPair> kerning;  // ascending by previous code
};

// The code drawn for a character a font does not have (white vertical rectangle).
constexpr int32_t kMissingGlyphCode = 0x25AF;

class CFontZV {
 public:
  CFontZV();
  virtual ~CFontZV();
  CFontZV(const CFontZV&) = delete;
  CFontZV& operator=(const CFontZV&) = delete;

  // An outline font from a font file (the face is opened at once; IsValid tells).
  static std::unique_ptr<CFontZV> FromFile(const char* fileName, float size, bool bold, bool italic, int32_t first,
                                           int32_t last);

  // Back to the empty font: frees name, face, glyphs, slots and the cache texture.
  void Reset();
  // Releases the cache texture only (the registry's shutdown).
  void ReleaseTexture();

  // The glyph of a code, or of U+25AF when the font lacks it, or null. With `cache`, an
  // outline glyph is rasterised into the glyph cache when not there yet.
  FontGlyph* FindGlyph(int32_t code, bool cache);

  int32_t GetCharAdvance(int32_t code);
  int32_t GetKernedAdvance(int32_t previous, int32_t code);
  // The kerning amount stored on `glyph` for the code before it (0 when none).
  static int32_t GetKerning(const FontGlyph& glyph, int32_t previous);
  int32_t GetLineHeight() const { return static_cast<int32_t>(static_cast<float>(lineHeight) * scaleY); }
  // Width of a zero-terminated code-point string, truncated after every character.
  int32_t GetTextWidth(const int32_t* codes, float spacing);
  // Width of at most `count` code points (stops at a 0), without truncation.
  float MeasureRun(const int32_t* codes, int32_t count, float spacing);

  const char* GetName() const { return name.c_str(); }
  float GetSize() const { return size; }
  bool GetBold() const { return bold; }
  bool GetItalic() const { return italic; }
  int32_t GetFirst() const { return first; }
  int32_t GetLast() const { return last; }
  int32_t GetSdfSpread() const { return sdfSpread; }
  bool IsSdf() const { return sdfEnabled; }
  bool IsFreeType() const { return !slotTable.empty() || cache.HasFace(); }
  bool IsValid() const { return valid; }

  // Drawing one line of code points (font_draw.cpp). Colours are packed (red lowest);
  // the four-colour forms take top-left, top-right, bottom-right and bottom-left.
  void DrawText(float x, float y, const int32_t* codes, uint32_t colour, float alpha);
  void DrawTextColour(float x, float y, const int32_t* codes, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                      float alpha);
  // xscale and yscale already include the font's scales; angle in degrees, counter-clockwise.
  void DrawTextTransformed(float x, float y, const int32_t* codes, float xscale, float yscale, float angle,
                           uint32_t colour, float alpha);
  void DrawTextTransformedColour(float x, float y, const int32_t* codes, float xscale, float yscale, float angle,
                                 uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
  // The text-element form: character spacing after every code, word spacing after every
  // space; `raised` lifts the line by the space below the ascender.
  void DrawTextSpaced(float x, float y, const int32_t* codes, uint32_t colour, float alpha, float characterSpacing,
                      float wordSpacing, const FontEffectParams* effects, bool raised);

  // SDF switches of outline fonts (others ignore them); both rebuild the cache when its
  // rendering changes.
  void SetSdfEnabled(bool on);
  void SetSdfSpread(int32_t spread);

  // The texture glyph quads read: the page entry's texture, else the cache texture (-1).
  int32_t DrawTextureIndex() const;

  // ---- Data model (read by drawing, layout, the registry and the font builtins) ----
  std::string name;
  const TexturePageEntry* pageEntry = nullptr;  // not owned
  std::vector<FontGlyph> glyphs;                // sorted ascending by code
  std::vector<uint8_t> fileBytes;               // outline fonts: the whole font file
  GlyphCache cache;
  std::vector<GlyphCacheSlot*> slotTable;       // outline fonts: the slot holding each glyph
  float size = 12.0f;
  int32_t ascenderOffset = 0;
  int32_t ascender = 0;
  int32_t sdfSpread = 8;
  int32_t charset = 0;
  int32_t antialias = 0;
  int32_t first = 32;
  int32_t last = 128;
  int32_t spriteIndex = -1;
  int32_t lineHeight = 0;
  int32_t textureIndex = -1;  // the glyph cache texture of an outline font
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  bool bold = false;
  bool italic = false;
  bool valid = true;
  bool sdfEnabled = false;
  // Signed-distance-field drawing: the effects scripts set.
  FontEffectParams effects;

  // Opens the face of an outline font (font_face.cpp): name, size, range and
  // antialias level set first; leaves the font valid with glyphs and cache, or invalid.
  void OpenFace();

 private:
  int32_t FindIndex(int32_t code) const;
  // The one glyph-quad loop behind every drawing member (font_draw.cpp).
  void DrawRun(const int32_t* codes, const struct GlyphRunStyle& style);
  // The same walk for a sprite font: each character a frame of the sprite.
  void DrawSpriteRun(const int32_t* codes, const struct GlyphRunStyle& style);
};

// The runner-wide setting for anti-aliasing fonts added at run time (font_add_enable_aa).
extern bool FontAddAntiAlias;
// The current frame number glyph slots are stamped with (the drawn-frame count).
int64_t Font_CurrentFrame();
