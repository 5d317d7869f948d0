// The SDF seam of text drawing (see font_sdf.h).
#include "runner/texture/font_sdf.h"

namespace {
FontSdfOperations g_Operations;
}  // namespace

void FontSdf_Install(const FontSdfOperations& operations) { g_Operations = operations; }

bool FontSdf_NeedsShadowPass(const CFontZV& font, const FontEffectParams* effects) {
  return g_Operations.needsShadowPass && g_Operations.needsShadowPass(font, effects);
}

void FontSdf_ShadowOffset(const CFontZV& font, const FontEffectParams* effects, float* x, float* y) {
  *x = *y = 0.0f;
  if (g_Operations.shadowOffset) g_Operations.shadowOffset(font, effects, x, y);
}

void FontSdf_Begin(CFontZV& font, bool shadow, const FontEffectParams* effects) {
  if (g_Operations.begin) g_Operations.begin(font, shadow, effects);
}

void FontSdf_End() {
  if (g_Operations.end) g_Operations.end();
}
