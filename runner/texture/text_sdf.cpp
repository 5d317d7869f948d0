// The SDF seam of text drawing (see text_sdf.h).
#include "runner/texture/text_sdf.h"

namespace {
TextSdfOperations g_Operations;
}  // namespace

void TextSdf_Install(const TextSdfOperations& operations) { g_Operations = operations; }

bool TextSdf_NeedsShadowPass(const CFontZV& font, const FontEffectParams* effects) {
  return g_Operations.needsShadowPass && g_Operations.needsShadowPass(font, effects);
}

void TextSdf_ShadowOffset(const CFontZV& font, const FontEffectParams* effects, float* x, float* y) {
  *x = *y = 0.0f;
  if (g_Operations.shadowOffset) g_Operations.shadowOffset(font, effects, x, y);
}

void TextSdf_Begin(CFontZV& font, bool shadow, const FontEffectParams* effects) {
  if (g_Operations.begin) g_Operations.begin(font, shadow, effects);
}

void TextSdf_End() {
  if (g_Operations.end) g_Operations.end();
}
