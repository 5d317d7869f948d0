// Background elements on their way to the sprite drawing: what is handed to the tiled
// draw, and sprites a background refuses.
#include <gtest/gtest.h>

#include "room/room_world.h"
#include "runner/draw/shader_current.h"
#include "runner/draw/shader_table.h"
#include "runner/room/layer_draw.h"
#include "runner/sprite/nine_slice.h"
#include "runner/sprite/sprite.h"
#include "support/error_capture.h"

namespace layer_draw_tests {

int g_TiledDraws = 0;
int32_t g_TiledSprite = -1;
const ShaderRecord* g_ShaderWhileTiling = nullptr;

void CountTiled(int32_t sprite, float, float, float, float, float, bool, bool, float, float, float, float, uint32_t,
                float) {
  ++g_TiledDraws;
  g_TiledSprite = sprite;
  g_ShaderWhileTiling = Shader_Current();
}

class BackgroundDraw : public RoomWorld {
 protected:
  void SetUp() override {
    RoomWorld::SetUp();
    saved_ = SpriteDraw_Services();
    SpriteDraw_Services().drawTiled = CountTiled;
    g_TiledDraws = 0;
    g_TiledSprite = -1;
    g_ShaderWhileTiling = nullptr;
    sprite = Sprite_Add("sBack", 16, 16, 1);
    element.type = LAYER_ELEMENT_BACKGROUND;
    element.visible = true;
    element.spriteIndex = sprite->index;
  }
  void TearDown() override {
    SpriteDraw_Services() = saved_;
    Shader_ForgetCurrent();
    Shaders_FreeAll();
    Sprites_FreeAll();
    RoomWorld::TearDown();
  }
  // Gives the sprite a nine-slice struct whose "enabled" member is `enabled`.
  void SetNineSlice(bool enabled) {
    BkObjectBase* settings = CNineSliceData_Create();
    settings->SetMemberBool("enabled", enabled, 7);
    sprite->SetNineSlice(settings);
  }

  CSprite* sprite = nullptr;
  RoomLayer layer;
  LayerElement element;

 private:
  SpriteDrawServices saved_;
};

TEST_F(BackgroundDraw, ASpriteBackgroundDrawsTiledEvenWithANineSliceStructSwitchedOff) {
  ErrorCapture errors;
  SetNineSlice(false);
  BackgroundElement_Draw(layer, element);
  EXPECT_EQ(g_TiledDraws, 1);
  EXPECT_EQ(g_TiledSprite, sprite->index);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(BackgroundDraw, ANineSliceSpriteIsReportedAndNotDrawn) {
  // A nine-slice sprite used to be tiled as if it were a plain one.
  ErrorCapture errors;
  SetNineSlice(true);
  BackgroundElement_Draw(layer, element);
  EXPECT_EQ(g_TiledDraws, 0);
  EXPECT_EQ(errors.only(), "Background can't draw sprites that have nine-slice drawing enabled\n");
}

TEST_F(BackgroundDraw, ALayersShaderIsCurrentForItsElementsAndResetAfterTheLayer) {
  // Layer shaders were once stored but never set while the layer drew.
  const int32_t shader = Shader_Add("shLayer");
  RoomLayer* shaded = run->CreateLayer(100, "shaded", 1);
  ASSERT_NE(shaded, nullptr);
  shaded->shaderIndex = shader;
  run->AddLayerElement(shaded, element);
  Layers_Draw(1);
  EXPECT_EQ(g_TiledDraws, 1);
  EXPECT_EQ(g_ShaderWhileTiling, Shader_GetByIndex(shader));
  EXPECT_EQ(Shader_Current(), nullptr);
}

TEST_F(BackgroundDraw, ALayerWithoutAShaderDrawsWithTheShaderInForce) {
  const int32_t shader = Shader_Add("shScript");
  run->AddLayerElement(run->CreateLayer(100, "plain", 1), element);
  Shader_Set(shader);
  Layers_Draw(1);
  EXPECT_EQ(g_ShaderWhileTiling, Shader_GetByIndex(shader));
  EXPECT_EQ(Shader_Current(), Shader_GetByIndex(shader));
}

}  // namespace layer_draw_tests
