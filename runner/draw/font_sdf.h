// Drawing signed-distance-field (SDF) fonts through the three SDF shaders of the game
// data file: plain ("__bk_sdf_shader"), with effects ("__bk_sdf_effect_shader": glow,
// outline and a coloured core) and the drop shadow ("__bk_sdf_blur_shader", drawn in a
// pass before the text).
//
// Text drawing calls FontSdf_Begin and FontSdf_End around each pass of an SDF font, and
// FontSdf_NeedsShadowPass to decide whether a shadow pass comes first. One mode at most
// is active; Begin while one is active changes nothing. Main thread only.
#pragma once

#include <cstdint>

#include "runner/texture/font_effects.h"

struct GpuTexture;

// What SDF drawing needs of a font: the font registry lends it for each drawing.
struct FontSdfSource {
  const char* name = nullptr;
  GpuTexture* texture = nullptr;  // the page entry's texture, or the glyph cache's
  bool sdf = false;               // glyphs are distance fields
  bool freeType = false;          // glyphs are rasterised at run time
  int32_t spread = 0;             // the distance, in glyph pixels, the field covers
  FontEffectParams* effects = nullptr;
};

enum FontSdfMode : int32_t { FONT_SDF_NONE = -1, FONT_SDF_PLAIN = 0, FONT_SDF_EFFECT = 1, FONT_SDF_BLUR = 2 };

// Lends text drawing (which lies below this layer) the operations above for its SDF
// fonts; done once when this layer is linked in.
bool FontSdf_InstallTextOperations();

// Finds the three shaders and their uniforms; after every chunk of the game data file.
void FontSdf_LoadShaders();
// A drop-shadow pass first: a font, no game shader current, an SDF font, and effects
// (these, or the font's own when null) with the shadow on.
bool FontSdf_NeedsShadowPass(const FontSdfSource* font, const FontEffectParams* effects);
void FontSdf_Begin(const FontSdfSource* font, bool shadowPass, const FontEffectParams* effects);
void FontSdf_End();
FontSdfMode FontSdf_ActiveMode();

// The glyph rasteriser's library-wide spread: a rasterised font whose spread differs sets
// it before its glyphs are drawn (and so rendered), so its distance fields span the
// spread its shader uniforms assume. The font registry's FreeType setter is installed
// with the text operations; the setter is false when the library refuses. Returns the
// setter it replaces.
using FontSdfSpreadSetter = bool (*)(int32_t spread);
FontSdfSpreadSetter FontSdf_SetSpreadSetter(FontSdfSpreadSetter setter);
// The spread last set; 0 after a game data load, until a rasterised SDF font sets it
// (the library may have been started again with its own default).
int32_t FontSdf_LibrarySpread();
