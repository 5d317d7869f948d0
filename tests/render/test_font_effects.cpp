// Font effect settings as scripts set and read them: a struct in, a struct out. (In the
// render suite because structs need a running game.)
#include <gtest/gtest.h>

#include <string>

#include "render_world.h"
#include "runner/texture/font.h"
#include "runner/texture/font_effects.h"
#include "runner/value/arguments.h"
#include "runner/value/object.h"
#include "support/error_capture.h"
#include "support/test_values.h"

namespace {

using namespace tv;

class FontEffects : public RenderWorld {};

TEST_F(FontEffects, AStructSetsOnlyTheKeysItHasClampedToTheirRanges) {
  FontEffectParams p;
  p.glowStart = 3.0f;
  BkObjectBase* settings = NewStandardStruct({
      {"thickness", Real(100)},
      {"coreAlpha", Real(-1)},
      {"glowEnd", Real(kNaN)},
      {"glowEnable", Bool(true)},
      {"outlineDistance", Real(70)},
      {"dropShadowOffsetX", Real(-500)},
      {"coreColor", Real(0x123456)},
      {"outlineColour", Real(0xABCDEF)},
      {"outlineColor", Real(0x111111)},
  });
  FontEffects_ApplyStruct(p, settings);
  EXPECT_FLOAT_EQ(p.thickness, 32.0f);
  EXPECT_FLOAT_EQ(p.coreAlpha, 0.0f);
  EXPECT_FLOAT_EQ(p.glowEnd, 64.0f) << "not a number takes the range's top";
  EXPECT_TRUE(p.glowEnable);
  EXPECT_FLOAT_EQ(p.outlineDistance, 64.0f);
  EXPECT_FLOAT_EQ(p.dropShadowOffsetX, -500.0f) << "offsets are not clamped";
  EXPECT_EQ(p.coreColour, 0x123456u) << "the spelling without u";
  EXPECT_EQ(p.outlineColour, 0xABCDEFu) << "\"outlineColour\" is tried first";
  EXPECT_FLOAT_EQ(p.glowStart, 3.0f) << "absent: unchanged";
  EXPECT_EQ(p.dropShadowColour, 0xFF000000u);
  FontEffects_ApplyStruct(p, nullptr);
  EXPECT_FLOAT_EQ(p.thickness, 32.0f) << "a null struct changes nothing";
}

TEST_F(FontEffects, TheStructFormHasEveryKeyWithTheEnablesAsBooleans) {
  FontEffectParams p;
  p.outlineEnable = true;
  p.dropShadowOffsetY = 2.5f;
  BkValue out;
  FontEffects_ToStruct(p, out);
  ASSERT_EQ(out.kind, KIND_STRUCT);
  const char* const keys[] = {"thickness", "coreColour", "coreAlpha", "glowEnable", "glowStart", "glowEnd",
                              "glowColour", "glowAlpha", "outlineEnable", "outlineDistance", "outlineColour",
                              "outlineAlpha", "dropShadowEnable", "dropShadowSoftness", "dropShadowOffsetX",
                              "dropShadowOffsetY", "dropShadowColour", "dropShadowAlpha"};
  EXPECT_EQ(out.obj->MemberCount(), static_cast<int32_t>(std::size(keys)));
  for (const char* key : keys) EXPECT_TRUE(out.obj->HasMember(key)) << key;
  EXPECT_EQ(out.obj->FindMemberByName("outlineEnable")->kind, KIND_BOOL);
  EXPECT_DOUBLE_EQ(out.obj->FindMemberByName("dropShadowOffsetY")->real, 2.5);
  EXPECT_DOUBLE_EQ(out.obj->FindMemberByName("dropShadowColour")->real, 4278190080.0) << "unsigned";
  // What goes out comes back in unchanged.
  FontEffectParams back;
  back.glowEnd = 1.0f;
  FontEffects_ApplyStruct(back, out.obj);
  EXPECT_TRUE(back.outlineEnable);
  EXPECT_FLOAT_EQ(back.glowEnd, 32.0f);
  EXPECT_EQ(back.dropShadowColour, 0xFF000000u);
}

TEST_F(FontEffects, EnablingSetsTheSwitchAndAppliesAStructWhenOneIsGiven) {
  FontEffectParams p;
  FontEffects_Enable(p, true, nullptr);
  EXPECT_TRUE(p.enabled);
  EXPECT_FALSE(p.outlineEnable);
  FontEffects_Enable(p, false, NewStandardStruct({{"outlineEnable", Bool(true)}}));
  EXPECT_FALSE(p.enabled);
  EXPECT_TRUE(p.outlineEnable);
}

// Guards the fault where a reset font kept the outline colour scripts had set.
TEST_F(FontEffects, ResettingAFontWhitensItsOutlineAndKeepsItsOtherEffects) {
  CFontZV font;
  EXPECT_EQ(font.effects.outlineColour, 0xFFFFFFFFu) << "a new font outlines in white";
  font.effects.outlineColour = 0x00112233;
  font.effects.outlineEnable = true;
  font.effects.glowEnable = true;
  font.effects.coreColour = 0x00445566;
  font.Reset();
  EXPECT_EQ(font.effects.outlineColour, 0xFFFFFFFFu);
  EXPECT_TRUE(font.effects.outlineEnable);
  EXPECT_TRUE(font.effects.glowEnable);
  EXPECT_EQ(font.effects.coreColour, 0x00445566u);
}

}  // namespace
