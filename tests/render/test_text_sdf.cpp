// Text drawing reaches the SDF font shaders through the operations the drawing layer
// lends it: shadow passes and their offsets follow the font's own effects or the ones
// a text element passes, and only signed-distance-field fonts ask for them.
#include <gtest/gtest.h>

#include "runner/draw/shader_current.h"
#include "runner/texture/font.h"
#include "runner/texture/text_sdf.h"

namespace {

// An SDF font whose own effects carry a drop shadow.
struct ShadowedSdfFont : CFontZV {
  ShadowedSdfFont() {
    sdfEnabled = true;
    effects.enabled = true;
    effects.dropShadowEnable = true;
    effects.dropShadowOffsetX = 3.0f;
    effects.dropShadowOffsetY = -2.0f;
  }
};

TEST(TextSdf, AnSdfFontWithItsShadowOnGetsAShadowPassAtItsOffset) {
  ASSERT_FALSE(Shader_IsSet());
  const ShadowedSdfFont font;
  EXPECT_TRUE(TextSdf_NeedsShadowPass(font, nullptr)) << "the drawing layer's operations are installed";
  float x = 0.0f, y = 0.0f;
  TextSdf_ShadowOffset(font, nullptr, &x, &y);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(y, -2.0f);
}

TEST(TextSdf, ATextElementsOwnEffectsDecideInsteadOfTheFonts) {
  const ShadowedSdfFont font;
  FontEffectParams element;
  element.enabled = true;
  element.dropShadowEnable = true;
  element.dropShadowOffsetX = 7.0f;
  float x = 0.0f, y = 0.0f;
  TextSdf_ShadowOffset(font, &element, &x, &y);
  EXPECT_EQ(x, 7.0f);
  EXPECT_EQ(y, 0.0f);
  element.dropShadowEnable = false;
  EXPECT_FALSE(TextSdf_NeedsShadowPass(font, &element));
}

TEST(TextSdf, AFontThatIsNotAnSdfFontGetsNoShadowPass) {
  ShadowedSdfFont font;
  font.sdfEnabled = false;
  EXPECT_FALSE(TextSdf_NeedsShadowPass(font, nullptr));
}

}  // namespace
