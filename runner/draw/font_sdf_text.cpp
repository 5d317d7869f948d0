// Text drawing's SDF operations (runner/texture/text_sdf.h), carried out by the SDF font
// shaders of this layer: text drawing lies below it and reaches them through these.
#include "runner/draw/font_sdf.h"
#include "runner/texture/font.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/text_sdf.h"
#include "runner/texture/texture_table.h"

namespace {

FontSdfSource SourceOf(const CFontZV& font) {
  FontSdfSource source;
  source.name = font.GetName();
  source.texture = Texture_GetGpuTexture(font.DrawTextureIndex());
  source.sdf = font.IsSdf();
  source.freeType = font.IsFreeType();
  source.spread = font.GetSdfSpread();
  // Read only: the shaders take their uniforms from it.
  source.effects = const_cast<FontEffectParams*>(&font.effects);
  return source;
}

bool NeedsShadowPass(const CFontZV& font, const FontEffectParams* effects) {
  const FontSdfSource source = SourceOf(font);
  return FontSdf_NeedsShadowPass(&source, effects);
}

void ShadowOffset(const CFontZV& font, const FontEffectParams* effects, float* x, float* y) {
  const FontEffectParams& params = effects ? *effects : font.effects;
  *x = params.dropShadowOffsetX;
  *y = params.dropShadowOffsetY;
}

void Begin(CFontZV& font, bool shadow, const FontEffectParams* effects) {
  const FontSdfSource source = SourceOf(font);
  FontSdf_Begin(&source, shadow, effects);
}

}  // namespace

bool FontSdf_InstallTextOperations() {
  TextSdfOperations operations;
  operations.needsShadowPass = NeedsShadowPass;
  operations.shadowOffset = ShadowOffset;
  operations.begin = Begin;
  operations.end = FontSdf_End;
  TextSdf_Install(operations);
  FontSdf_SetSpreadSetter(Font_SetFreeTypeSpread);
  return true;
}
