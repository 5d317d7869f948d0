// Signed-distance-field fonts: the shader each pass picks, the uniform values it gets,
// and the colours the SDF shaders draw over a hand-made distance texture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render_world.h"
#include "runner/draw/font_sdf.h"
#include "runner/draw/shader_build.h"
#include "runner/draw/shader_current.h"
#include "runner/draw/shader_table.h"
#include "runner/render/device.h"
#include "runner/render/gl_api.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/render_target.h"
#include "runner/render/shader_program.h"
#include "runner/render/vertex_batch.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/text_draw.h"
#include "support/console_recorder.h"
#include "tools/datafile/game_description.h"
#include "tools/datafile/sdf_shaders.h"

namespace {

const char* const kPlainVertex = "#version 330 core\nin vec3 in_Position;\nvoid main() { gl_Position = vec4(in_Position, 1.0); }\n";
const char* const kPlainFragment = "#version 330 core\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n";

class FontSdf : public RenderWorld {
 protected:
  static void SetUpTestSuite() {
    SetUpTestSuiteWith([](datafile::GameDescription& game) {
      game.shaders = datafile::SdfShaderDescriptions();
      datafile::ShaderDescription own;
      own.name = "shOwn";
      own.vertexSource = kPlainVertex;
      own.fragmentSource = kPlainFragment;
      game.shaders.push_back(own);
    });
  }
  void SetUp() override {
    RenderWorld::SetUp();
    pageSized_.width = pageSized_.height = 1024;
    font_.name = "fntTest";
    font_.texture = &pageSized_;
    font_.sdf = true;
    font_.spread = 8;
    font_.effects = &effects_;
  }
  void TearDown() override {
    FontSdf_End();
    Shader_Reset();
  }

  static float Uniform(const char* shader, const char* name, size_t index) {
    const ShaderRecord* record = Shader_GetByIndex(Shader_FindByName(shader));
    const int32_t uniform = Shader_GetUniformIndex(record, name);
    EXPECT_GE(uniform, 0) << name;
    if (uniform < 0) return -1.0f;
    float value = 0;
    std::memcpy(&value, ShaderProgram_Get(record->program)->uniforms[static_cast<size_t>(uniform)].address + index * 4, 4);
    return value;
  }
  static const char* CurrentName() { return Shader_Current() ? Shader_Current()->name.c_str() : "none"; }

  GpuTexture pageSized_;  // no device texture: enough for the uniforms
  FontEffectParams effects_;
  FontSdfSource font_;
};

TEST_F(FontSdf, EachPassPicksItsShader) {
  struct Case {
    const char* what;
    bool enabled, dropShadow, shadowPass;
    const char* shader;
    FontSdfMode mode;
  };
  const Case cases[] = {
      {"effects off", false, false, false, "__bk_sdf_shader", FONT_SDF_PLAIN},
      {"effects off, shadow pass", false, true, true, "__bk_sdf_shader", FONT_SDF_PLAIN},
      {"effects on", true, false, false, "__bk_sdf_effect_shader", FONT_SDF_EFFECT},
      {"shadow pass without a shadow", true, false, true, "__bk_sdf_effect_shader", FONT_SDF_EFFECT},
      {"shadow pass", true, true, true, "__bk_sdf_blur_shader", FONT_SDF_BLUR},
      {"text pass after the shadow", true, true, false, "__bk_sdf_effect_shader", FONT_SDF_EFFECT},
  };
  for (const Case& c : cases) {
    effects_.enabled = c.enabled;
    effects_.dropShadowEnable = c.dropShadow;
    FontSdf_Begin(&font_, c.shadowPass, nullptr);
    EXPECT_STREQ(CurrentName(), c.shader) << c.what;
    EXPECT_EQ(FontSdf_ActiveMode(), c.mode) << c.what;
    FontSdf_End();
    EXPECT_EQ(Shader_Current(), nullptr) << c.what << ": back to the default drawing";
    EXPECT_EQ(FontSdf_ActiveMode(), FONT_SDF_NONE);
  }
}

TEST_F(FontSdf, ATextElementsOwnEffectsReplaceTheFonts) {
  FontEffectParams own;
  own.enabled = true;
  FontSdf_Begin(&font_, false, &own);
  EXPECT_STREQ(CurrentName(), "__bk_sdf_effect_shader");
}

TEST_F(FontSdf, TheUniformsFollowTheSpreadTheTextureAndTheSettings) {
  effects_.enabled = true;
  FontSdf_Begin(&font_, false, nullptr);
  EXPECT_FLOAT_EQ(Uniform("__bk_sdf_effect_shader", "zv_SDF_Dist_UV", 0), 51.2f) << "spread 8, 1024 wide";
  EXPECT_FLOAT_EQ(Uniform("__bk_sdf_effect_shader", "zv_SDF_Dist_UV", 1), 51.2f);
  EXPECT_FLOAT_EQ(Uniform("__bk_sdf_effect_shader", "zv_SDF_Core_Thresh", 0), 0.5f) << "thickness 0";
  EXPECT_FLOAT_EQ(Uniform("__bk_sdf_effect_shader", "zv_SDF_DrawGlow", 0), 0.0f);
  EXPECT_FLOAT_EQ(Uniform("__bk_sdf_effect_shader", "zv_SDF_Core_Col", 3), 1.0f);
  FontSdf_End();
  effects_.dropShadowEnable = true;
  effects_.dropShadowColour = 0x00FF0000;  // blue
  effects_.dropShadowAlpha = 0.5f;
  FontSdf_Begin(&font_, true, nullptr);
  EXPECT_FLOAT_EQ(Uniform("__bk_sdf_blur_shader", "zv_SDF_Blur_MinMax", 0), 0.5f) << "softness 0: equal ends";
  EXPECT_FLOAT_EQ(Uniform("__bk_sdf_blur_shader", "zv_SDF_Blur_MinMax", 1), 0.5f);
  EXPECT_FLOAT_EQ(Uniform("__bk_sdf_blur_shader", "zv_SDF_Blur_Col", 2), 1.0f);
  EXPECT_FLOAT_EQ(Uniform("__bk_sdf_blur_shader", "zv_SDF_Blur_Col", 3), 0.5f);
  FontSdf_End();
  // Thresholds keep inside 0.001..0.9999 however thick the text.
  effects_.thickness = -32.0f;
  FontSdf_Begin(&font_, false, nullptr);
  EXPECT_FLOAT_EQ(Uniform("__bk_sdf_effect_shader", "zv_SDF_Core_Thresh", 0), 0.9999f);
}

TEST_F(FontSdf, BeginWhileAModeIsActiveChangesNothingAndEndRestoresTheFilters) {
  RenderStates().SetSamplerState(0, SS_MINFILTER, 0);
  RenderStates().SetSamplerState(0, SS_MAGFILTER, 0);
  FontSdf_Begin(&font_, false, nullptr);
  EXPECT_EQ(RenderStates().GetSamplerState(0, SS_MINFILTER), 1) << "distances are sampled linearly";
  EXPECT_EQ(RenderStates().GetSamplerState(0, SS_MAGFILTER), 1);
  effects_.enabled = true;
  FontSdf_Begin(&font_, false, nullptr);
  EXPECT_STREQ(CurrentName(), "__bk_sdf_shader");
  FontSdf_End();
  EXPECT_EQ(RenderStates().GetSamplerState(0, SS_MINFILTER), 0);
  EXPECT_EQ(RenderStates().GetSamplerState(0, SS_MAGFILTER), 0);
  FontSdf_End();  // nothing active: nothing happens
  EXPECT_EQ(Shader_Current(), nullptr);
}

TEST_F(FontSdf, WithAGameShaderSetTheTextIsDrawnWithItAndGetsNoShadowPass) {
  effects_.enabled = true;
  effects_.dropShadowEnable = true;
  EXPECT_TRUE(FontSdf_NeedsShadowPass(&font_, nullptr));
  Shader_Set(Shader_FindByName("shOwn"));
  EXPECT_FALSE(FontSdf_NeedsShadowPass(&font_, nullptr));
  FontSdf_Begin(&font_, true, nullptr);
  EXPECT_STREQ(CurrentName(), "shOwn");
  EXPECT_EQ(FontSdf_ActiveMode(), FONT_SDF_NONE);
}

TEST_F(FontSdf, OnlyAnSdfFontWithTheShadowOnNeedsAShadowPass) {
  EXPECT_FALSE(FontSdf_NeedsShadowPass(nullptr, nullptr));
  effects_.enabled = true;
  EXPECT_FALSE(FontSdf_NeedsShadowPass(&font_, nullptr)) << "no shadow";
  effects_.dropShadowEnable = true;
  font_.sdf = false;
  EXPECT_FALSE(FontSdf_NeedsShadowPass(&font_, nullptr)) << "not an SDF font";
  font_.sdf = true;
  FontEffectParams none;
  EXPECT_FALSE(FontSdf_NeedsShadowPass(&font_, &none)) << "the element's own settings decide";
}

bool g_RefuseSpread = false;
int32_t g_SpreadAsked = 0;
bool SetSpread(int32_t spread) {
  g_SpreadAsked = spread;
  return !g_RefuseSpread;
}

TEST_F(FontSdf, ARasterisedFontSetsTheLibrarySpreadAndARefusalIsReported) {
  const FontSdfSpreadSetter installed = FontSdf_SetSpreadSetter(SetSpread);
  font_.freeType = true;
  font_.spread = 12;
  g_RefuseSpread = false;
  FontSdf_Begin(&font_, false, nullptr);
  FontSdf_End();
  EXPECT_EQ(g_SpreadAsked, 12);
  EXPECT_EQ(FontSdf_LibrarySpread(), 12);
  ConsoleText console;
  tagIConsole* previous = DebugConsole_Set(&console);
  g_RefuseSpread = true;
  font_.spread = 5;
  FontSdf_Begin(&font_, false, nullptr);
  FontSdf_End();
  DebugConsole_Set(previous);
  FontSdf_SetSpreadSetter(installed);
  EXPECT_TRUE(console.Has("Could not set spread value of 5 for SDF rendering of font fntTest")) << console.text;
  EXPECT_EQ(FontSdf_LibrarySpread(), 12) << "the previous spread stays";
}

// A 64 x 1 texture whose alpha is the distance, rising from 0 at the left to 1 at the
// right, drawn over the whole width: column x reads a distance of about x / 64.
struct DistanceRamp {
  GpuTexture* texture;
  DistanceRamp() {
    uint8_t pixels[64 * 4];
    for (int x = 0; x < 64; ++x) {
      pixels[x * 4 + 0] = pixels[x * 4 + 1] = pixels[x * 4 + 2] = 255;
      pixels[x * 4 + 3] = static_cast<uint8_t>(x * 255 / 63);
    }
    GpuImageInfo info;
    texture = GpuTexture_CreateFromPixels(pixels, sizeof(pixels), 64, 1, &info, kSurfaceFormatRGBA8Unorm, kGpuCreateVerbatim);
    GpuTexture_EnsureReady(texture);
  }
  ~DistanceRamp() {
    RenderStates().ForgetTexture(texture);
    Graphics_ResetStageTextures();
    GpuTexture_Free(texture);
  }
  // The quad across the frame, rows 16 to 32, in the vertex colour.
  void Draw(uint32_t colour) {
    struct Vertex {
      float u, v;
      uint32_t colour;
      float x, y, z;
    };
    auto* v = reinterpret_cast<Vertex*>(Batch_AllocVertices(PRIM_TRIANGLELIST, texture, kVertexFormatTextured, 6));
    const float w = static_cast<float>(kWorldWidth);
    v[0] = {0, 0, colour, 0, 16, 0};
    v[1] = {1, 0, colour, w, 16, 0};
    v[2] = {0, 1, colour, 0, 32, 0};
    v[3] = {1, 0, colour, w, 16, 0};
    v[4] = {1, 1, colour, w, 32, 0};
    v[5] = {0, 1, colour, 0, 32, 0};
  }
};

TEST_F(FontSdf, TheEffectShaderDrawsCoreOutlineAndGlowAtTheirDistances) {
  DistanceRamp ramp;
  font_.texture = ramp.texture;
  // Spread 8: a glyph pixel moves the distance by 1/16. The core covers distances above
  // 0.5, the outline 4 pixels further out (above 0.25), the glow from 6 pixels out
  // (0.125, nothing) to 5 pixels out (0.1875, full).
  effects_.enabled = true;
  effects_.coreColour = 0x0000FF;  // red
  effects_.outlineEnable = true;
  effects_.outlineDistance = 4;
  effects_.outlineColour = 0x00FF00;  // green
  effects_.glowEnable = true;
  effects_.glowStart = 5;
  effects_.glowEnd = 6;
  effects_.glowColour = 0xFF0000;  // blue
  DrawFrame([&] {
    RenderStates().SetRenderState(RS_ALPHABLENDENABLE, 1);
    FontSdf_Begin(&font_, false, nullptr);
    ramp.Draw(Rgba(255, 255, 255));
    FontSdf_End();
  });
  EXPECT_TRUE(PixelNear(PixelAt(56, 24), {255, 0, 0, 255}, 4)) << "core, distance 0.88";
  EXPECT_TRUE(PixelNear(PixelAt(36, 24), {255, 0, 0, 255}, 4)) << "core, distance 0.57";
  EXPECT_TRUE(PixelNear(PixelAt(24, 24), {0, 255, 0, 255}, 4)) << "outline, distance 0.38";
  EXPECT_TRUE(PixelNear(PixelAt(13, 24), {0, 0, 255, 255}, 4)) << "glow, distance 0.21";
  EXPECT_TRUE(PixelNear(PixelAt(3, 24), {0, 0, 0, 255}, 4)) << "outside the glow, distance 0.05";
  EXPECT_TRUE(PixelNear(PixelAt(56, 8), {0, 0, 0, 255}, 4)) << "above the quad";
}

TEST_F(FontSdf, ThePlainShaderAndTheShadowPassCoverTheGlyphAlone) {
  DistanceRamp ramp;
  font_.texture = ramp.texture;
  effects_.dropShadowEnable = true;
  effects_.dropShadowColour = 0x808080;
  DrawFrame([&] {
    RenderStates().SetRenderState(RS_ALPHABLENDENABLE, 1);
    FontSdf_Begin(&font_, false, nullptr);  // effects off: the plain shader in the vertex colour
    ramp.Draw(Rgba(255, 255, 0));
    FontSdf_End();
  });
  EXPECT_TRUE(PixelNear(PixelAt(48, 24), {255, 255, 0, 255}, 4));
  EXPECT_TRUE(PixelNear(PixelAt(24, 24), {0, 0, 0, 255}, 4)) << "outside the glyph";
  effects_.enabled = true;
  DrawFrame([&] {
    RenderStates().SetRenderState(RS_ALPHABLENDENABLE, 1);
    FontSdf_Begin(&font_, true, nullptr);
    ramp.Draw(Rgba(255, 255, 255));
    FontSdf_End();
  });
  EXPECT_TRUE(PixelNear(PixelAt(48, 24), {128, 128, 128, 255}, 4)) << "the shadow colour over the glyph";
  EXPECT_TRUE(PixelNear(PixelAt(24, 24), {0, 0, 0, 255}, 4)) << "softness 0: no shadow outside it";
}

// Regression guard: nothing set FreeType's spread when a rasterised font had its own, so
// its glyphs kept FreeType's default field while the shader thresholds assumed the font's
// spread, and an outline came out at the width times default / spread.
TEST_F(FontSdf, ARasterisedFontsOutlineIsAsWideAsAskedWhateverItsSpread) {
  const int32_t index = Font_AddFromFile("DejaVuSans.ttf", 20, false, false, 32, 127);
  ASSERT_GE(index, 0);
  CFontZV* font = Font_GetByIndex(index);
  font->SetSdfEnabled(true);
  font->effects.enabled = true;
  font->effects.coreColour = 0x0000FF;  // red
  font->effects.outlineEnable = true;
  font->effects.outlineDistance = 5;
  font->effects.outlineColour = 0x00FF00;  // green
  for (int32_t spread : {16, 8, 12}) {
    font->SetSdfSpread(spread);
    DrawFrame([&] {
      RenderStates().SetRenderState(RS_ALPHABLENDENABLE, 1);
      Font_SetCurrent(index);
      Text_Draw(24, 8, "I", -1, -1);
    });
    // The row through the middle of the stem: green, then the red core, then green.
    const std::vector<uint32_t> frame = ReadFrame();
    const int32_t row = 8 + font->GetLineHeight() / 2;
    int32_t green = 0, red = 0;
    for (int32_t x = 0; x < kWorldWidth; ++x) {
      const uint32_t p = frame[static_cast<size_t>(row * kWorldWidth + x)];
      const int r = p & 0xFF, g = (p >> 8) & 0xFF;
      if (g > 128 && r < 128) ++green;
      if (r > 128 && g < 128) ++red;
    }
    EXPECT_GT(red, 0) << "spread " << spread << ": the core shows";
    EXPECT_NEAR(green, 2 * 5, 2) << "spread " << spread << ": an outline of 5 pixels on each side";
    EXPECT_EQ(FontSdf_LibrarySpread(), spread);
  }
  Font_Delete(index);
  Text_ResetState();
}

}  // namespace
