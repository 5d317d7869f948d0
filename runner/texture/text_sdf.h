// What text drawing asks of the signed-distance-field effects: whether a drop-shadow pass
// comes first, its offset, and the shader switch around each pass of an SDF font.
//
// The SDF shaders belong to the drawing layer above this one (runner/draw/font_sdf.h),
// which installs its operations here. Until it does, no font asks for a shadow pass and
// SDF fonts draw with the built-in shaders (their glyphs then show the raw distance field).
#pragma once

class CFontZV;
struct FontEffectParams;

struct TextSdfOperations {
  bool (*needsShadowPass)(const CFontZV& font, const FontEffectParams* effects) = nullptr;
  void (*shadowOffset)(const CFontZV& font, const FontEffectParams* effects, float* x, float* y) = nullptr;
  void (*begin)(CFontZV& font, bool shadow, const FontEffectParams* effects) = nullptr;
  void (*end)() = nullptr;
};
// Installs the effects' operations (null members keep the plain behaviour).
void TextSdf_Install(const TextSdfOperations& operations);

// `effects` null: the font's own record.
bool TextSdf_NeedsShadowPass(const CFontZV& font, const FontEffectParams* effects);
void TextSdf_ShadowOffset(const CFontZV& font, const FontEffectParams* effects, float* x, float* y);
void TextSdf_Begin(CFontZV& font, bool shadow, const FontEffectParams* effects);
void TextSdf_End();
