// What text drawing asks of the signed-distance-field effects: whether a drop-shadow pass
// comes first, its offset, and the shader switch around each pass of an SDF font.
//
// The effect records and the SDF shaders belong to the font effects; they install their
// operations here. Until they do, no font asks for a shadow pass and SDF fonts draw with
// the built-in shaders (their glyphs then show the raw distance field).
#pragma once

class CFontZV;
struct FontEffectParams;

struct FontSdfOperations {
  bool (*needsShadowPass)(const CFontZV& font, const FontEffectParams* effects) = nullptr;
  void (*shadowOffset)(const CFontZV& font, const FontEffectParams* effects, float* x, float* y) = nullptr;
  void (*begin)(CFontZV& font, bool shadow, const FontEffectParams* effects) = nullptr;
  void (*end)() = nullptr;
};
// Installs the effects' operations (null members keep the plain behaviour).
void FontSdf_Install(const FontSdfOperations& operations);

// `effects` null: the font's own record.
bool FontSdf_NeedsShadowPass(const CFontZV& font, const FontEffectParams* effects);
void FontSdf_ShadowOffset(const CFontZV& font, const FontEffectParams* effects, float* x, float* y);
void FontSdf_Begin(CFontZV& font, bool shadow, const FontEffectParams* effects);
void FontSdf_End();
