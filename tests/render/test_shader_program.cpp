// Game shaders from the data file on the device: drawing with uniforms and samplers set
// from code, the built-in values, compile failures, uniform layouts and device loss.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render_world.h"
#include "runner/draw/shader_build.h"
#include "runner/draw/shader_current.h"
#include "runner/draw/shader_table.h"
#include "runner/render/device.h"
#include "runner/render/display_reset.h"
#include "runner/render/gl_api.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/render_target.h"
#include "runner/render/shader_program.h"
#include "runner/render/vertex_format.h"
#include "support/error_capture.h"
#include "tools/datafile/game_description.h"
#include "tools/datafile/shaders_chunk.h"

namespace {

const char* const kPositionVertex = R"(#version 330 core
uniform mat4 zv_Matrices[5];
in vec3 in_Position;
in vec4 in_Colour;
out vec4 v_Colour;
void main() {
  gl_Position = ZV_ToDevice(vec4(in_Position, 1.0) * zv_Matrices[4]);
  v_Colour = in_Colour;
}
)";

const char* const kTintFragment = R"(#version 330 core
uniform vec4 u_Tint;
uniform float zv_AlphaRefValue;
in vec4 v_Colour;
out vec4 out_Colour;
void main() { out_Colour = v_Colour * u_Tint; }
)";

// Samples the texture on a second stage at the middle of it.
const char* const kSecondStageFragment = R"(#version 330 core
uniform sampler2D zv_BaseTexture;
uniform sampler2D u_Second;
in vec4 v_Colour;
out vec4 out_Colour;
void main() { out_Colour = texture(u_Second, vec2(0.5, 0.5)) + 0.0 * texture(zv_BaseTexture, vec2(0.0)); }
)";

const char* const kBrokenFragment = R"(#version 330 core
out vec4 out_Colour;
void main() { out_Colour = vec4(1.0) + undeclaredThing; }
)";

// Uniform layouts: a short-vector array, a matrix, an array of floats, with a leading
// underscore and a sampler in the "sampler__" form.
const char* const kLayoutFragment = R"(#version 330 core
uniform vec3 u_Points[4];
uniform mat4 u_Matrix;
uniform float u_Weights[3];
uniform float _u_Leading;
uniform sampler2D sampler__u_Tex;
out vec4 out_Colour;
void main() {
  out_Colour = vec4(u_Points[3], u_Weights[2]) + u_Matrix[0] + vec4(_u_Leading) + texture(sampler__u_Tex, vec2(0.0));
}
)";

datafile::ShaderDescription Shader(const char* name, const char* vertex, const char* fragment) {
  datafile::ShaderDescription shader;
  shader.name = name;
  shader.vertexSource = vertex;
  shader.fragmentSource = fragment;
  return shader;
}

class GameShader : public RenderWorld {
 protected:
  static void SetUpTestSuite() {
    SetUpTestSuiteWith([](datafile::GameDescription& game) {
      game.shaders.push_back(Shader("shTint", kPositionVertex, kTintFragment));
      game.shaders.push_back(Shader("shSecondStage", kPositionVertex, kSecondStageFragment));
      game.shaders.push_back(Shader("shBroken", kPositionVertex, kBrokenFragment));
      game.shaders.push_back(Shader("shLayout", kPositionVertex, kLayoutFragment));
      datafile::ShaderDescription failed;
      failed.name = "shFailedToBuild";
      failed.buildError = "the asset's own build failed";
      failed.buildErrorStage = 1;
      game.shaders.push_back(failed);
    });
  }
  void TearDown() override { Shader_Reset(); }

  static ShaderRecord* Find(const char* name) { return Shader_GetByIndex(Shader_FindByName(name)); }
  static ShaderProgram* ProgramOf(const char* name) { return ShaderProgram_Get(Find(name)->program); }
  static float FloatAt(const ShaderProgram* program, int32_t uniform, size_t index) {
    float value = 0;
    std::memcpy(&value, program->uniforms[static_cast<size_t>(uniform)].address + index * 4, 4);
    return value;
  }
};

// A 1x1 texture of one colour, on the device.
struct OnePixelTexture {
  GpuTexture* texture;
  explicit OnePixelTexture(uint32_t colour) {
    GpuImageInfo info;
    texture = GpuTexture_CreateFromPixels(reinterpret_cast<const uint8_t*>(&colour), 4, 1, 1, &info,
                                          kSurfaceFormatRGBA8Unorm, kGpuCreateVerbatim);
    GpuTexture_EnsureReady(texture);
  }
  ~OnePixelTexture() {
    RenderStates().ForgetTexture(texture);
    Graphics_ResetStageTextures();
    GpuTexture_Free(texture);
  }
};

TEST_F(GameShader, EveryShaderOfTheDataFileIsInTheTableAndTheGoodOnesHaveAProgram) {
  for (const char* name : {"shTint", "shSecondStage", "shLayout"}) {
    ASSERT_NE(Find(name), nullptr) << name;
    EXPECT_GE(Find(name)->program, 0) << name;
    EXPECT_FALSE(Find(name)->hasError) << name;
    EXPECT_NE(ProgramOf(name)->program, 0u) << name;
  }
}

TEST_F(GameShader, DrawsWithAUniformSetFromCode) {
  ShaderRecord* shader = Find("shTint");
  const int32_t tint = Shader_GetUniformIndex(shader, "u_Tint");
  ASSERT_GE(tint, 0);
  DrawFrame([&] {
    Shader_Set(Shader_FindByName("shTint"));
    EXPECT_TRUE(Shader_SetUniformF(tint, 4, 1.0, 0.5, 0.0, 1.0));
    FillRect(8, 8, 16, 16, Rgba(255, 255, 255));
    Shader_Reset();
    FillRect(40, 8, 16, 16, Rgba(255, 255, 255));
  });
  EXPECT_TRUE(PixelNear(PixelAt(16, 16), {255, 128, 0, 255})) << "tinted by the game shader";
  EXPECT_TRUE(PixelNear(PixelAt(48, 16), {255, 255, 255, 255})) << "the built-in set after the reset";
  EXPECT_TRUE(PixelNear(PixelAt(2, 2), {0, 0, 0, 255})) << "the shader's matrices put the quad in place";
}

TEST_F(GameShader, SettersRefuseWithoutACurrentShaderOrABadIndex) {
  const int32_t tint = Shader_GetUniformIndex(Find("shTint"), "u_Tint");
  EXPECT_FALSE(Shader_SetUniformF(tint, 4, 1, 1, 1, 1)) << "no shader is current";
  Shader_Set(Shader_FindByName("shTint"));
  EXPECT_FALSE(Shader_SetUniformF(-1, 1, 1, 0, 0, 0));
  EXPECT_FALSE(Shader_SetUniformF(static_cast<int32_t>(ProgramOf("shTint")->uniforms.size()), 1, 1, 0, 0, 0));
  EXPECT_TRUE(Shader_SetUniformF(tint, 9, 0.25, 0.5, 0.75, 1.0)) << "more than four values are taken as four";
  EXPECT_FLOAT_EQ(FloatAt(ProgramOf("shTint"), tint, 3), 1.0f);
  {
    // Regression: the byte count of a huge count wrapped to a few bytes.
    ErrorCapture errors;
    const float four[4] = {0.5f, 0.25f, 0.125f, 1.0f};
    EXPECT_TRUE(Shader_SetUniformFArray(tint, 0x40000001, four));
    EXPECT_EQ(errors.only(), "shader_set_uniform_f_array: Array too large for shader");
    EXPECT_FLOAT_EQ(FloatAt(ProgramOf("shTint"), tint, 2), 0.125f) << "the whole uniform written, no more read";
  }
  EXPECT_EQ(Shader_GetUniformIndex(Find("shTint"), "u_Missing"), -1);
  EXPECT_EQ(Shader_GetUniformIndex(nullptr, "u_Tint"), -1);
}

TEST_F(GameShader, ATextureBoundToTheSamplersStageIsWhatTheShaderSamples) {
  ShaderRecord* shader = Find("shSecondStage");
  EXPECT_EQ(shader->handles.baseTexture, 0);
  const int32_t stage = Shader_GetSamplerIndex(shader, "u_Second");
  ASSERT_EQ(stage, 1) << "a sampler's index is its register, the stage its texture is bound to";
  OnePixelTexture texture(Rgba(30, 200, 90));
  DrawFrame([&] {
    Shader_Set(Shader_FindByName("shSecondStage"));
    Graphics_SetStageTexture(stage, texture.texture);
    FillRect(8, 8, 16, 16, Rgba(255, 255, 255));
    Shader_Reset();
  });
  EXPECT_TRUE(PixelNear(PixelAt(16, 16), {30, 200, 90, 255}));
}

TEST_F(GameShader, AShaderThatFailsToCompileReportsTheLogAndDrawingFallsBackToTheBuiltInSet) {
  ShaderRecord* broken = Find("shBroken");
  EXPECT_EQ(broken->program, -1);
  EXPECT_TRUE(broken->hasError);
  EXPECT_EQ(broken->errorStage, 1);
  EXPECT_EQ(broken->errorText.rfind("Pixel shader not compatible with this device\n", 0), 0u) << broken->errorText;
  EXPECT_NE(broken->errorText.find("undeclaredThing"), std::string::npos) << "the compiler's log: " << broken->errorText;
  ErrorCapture errors;
  DrawFrame([&] {
    Shader_Set(Shader_FindByName("shBroken"));
    FillRect(8, 8, 16, 16, Rgba(0, 0, 255));
    Shader_Reset();
  });
  ASSERT_EQ(errors.messages().size(), 1u);
  EXPECT_NE(errors.messages()[0].find("Fragment shader \"shBroken\""), std::string::npos) << errors.only();
  EXPECT_NE(errors.messages()[0].find("undeclaredThing"), std::string::npos) << errors.only();
  EXPECT_TRUE(PixelNear(PixelAt(16, 16), {0, 0, 255, 255})) << "drawn by the built-in set";
}

TEST_F(GameShader, AShaderCarryingItsBuildErrorKeepsThatTextAndTheStage) {
  ShaderRecord* failed = Find("shFailedToBuild");
  EXPECT_EQ(failed->program, -1);
  EXPECT_EQ(failed->errorText, "the asset's own build failed");
  EXPECT_EQ(failed->errorStage, 1);
  ErrorCapture errors;
  Shader_Set(Shader_FindByName("shFailedToBuild"));
  EXPECT_NE(errors.only().find("the asset's own build failed"), std::string::npos) << errors.only();
}

TEST_F(GameShader, UniformsAndSamplersAreFoundByTheirPlainNames) {
  ShaderRecord* shader = Find("shLayout");
  const int32_t leading = Shader_GetUniformIndex(shader, "u_Leading");
  ASSERT_GE(leading, 0) << "declared as \"_u_Leading\"";
  EXPECT_EQ(ProgramOf("shLayout")->uniforms[static_cast<size_t>(leading)].name, "_u_Leading");
  EXPECT_EQ(Shader_GetSamplerIndex(shader, "u_Tex"), 0) << "declared as \"sampler__u_Tex\"";
  EXPECT_EQ(Shader_GetSamplerIndex(shader, "u_Nothing"), -1);
}

TEST_F(GameShader, AShortVectorArrayTakesOneRegisterPerElementAndRefusesTooMuchOrTooLittle) {
  Shader_Set(Shader_FindByName("shLayout"));
  ShaderProgram* program = ProgramOf("shLayout");
  const int32_t points = Shader_GetUniformIndex(Find("shLayout"), "u_Points");
  ASSERT_GE(points, 0);
  ASSERT_EQ(program->uniforms[static_cast<size_t>(points)].size, 60u);
  float values[15];
  for (int i = 0; i < 15; ++i) values[i] = static_cast<float>(i + 1);
  EXPECT_TRUE(Shader_SetUniformFArray(points, 12, values));
  // Registers at 0, 16, 32 and 48 hold three values each; the fourth float of each stays 0.
  const float expected[15] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12};
  for (size_t i = 0; i < 15; ++i) EXPECT_FLOAT_EQ(FloatAt(program, points, i), expected[i]) << i;
  std::vector<float> before(15);
  for (size_t i = 0; i < 15; ++i) before[i] = FloatAt(program, points, i);
  const float other[15] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  ErrorCapture errors;
  EXPECT_TRUE(Shader_SetUniformFArray(points, 15, other)) << "five elements";
  EXPECT_EQ(errors.only(), "shader_set_uniform_f_array: Array too large for shader");
  for (size_t i = 0; i < 15; ++i) EXPECT_FLOAT_EQ(FloatAt(program, points, i), before[i]) << "too much: unchanged";
  EXPECT_TRUE(Shader_SetUniformFArray(points, 2, other));
  for (size_t i = 0; i < 15; ++i) EXPECT_FLOAT_EQ(FloatAt(program, points, i), before[i]) << "too little: unchanged";
  errors.clear();
  EXPECT_TRUE(Shader_SetUniformFArray(points, 13, values)) << "four elements and a value too many";
  EXPECT_EQ(errors.only(), "shader_set_uniform_f_array: Array too large for shader");
  for (size_t i = 0; i < 15; ++i) EXPECT_FLOAT_EQ(FloatAt(program, points, i), expected[i]) << "the rest dropped";
}

TEST_F(GameShader, OnlyLanguageKindOneStoresItsSquareMatricesTransposed) {
  float values[16];
  for (int i = 0; i < 16; ++i) values[i] = static_cast<float>(i);
  Shader_Set(Shader_FindByName("shLayout"));
  ShaderProgram* program = ProgramOf("shLayout");
  const int32_t matrix = Shader_GetUniformIndex(Find("shLayout"), "u_Matrix");
  ASSERT_GE(matrix, 0);
  for (int32_t kind : {2, 1}) {
    program->languageKind = kind;
    EXPECT_TRUE(Shader_SetUniformMatrix(matrix, 1, values));
    for (size_t i = 0; i < 16; ++i) {
      const float expected = kind == 1 ? static_cast<float>((i % 4) * 4 + i / 4) : static_cast<float>(i);
      EXPECT_FLOAT_EQ(FloatAt(program, matrix, i), expected) << "kind " << kind << " value " << i;
    }
  }
  program->languageKind = 2;
}

TEST_F(GameShader, ABuiltInValueIsUploadedWhenTheShaderBecomesCurrent) {
  RenderStates().SetRenderState(RS_ALPHAREF, 51);
  Shader_Set(Shader_FindByName("shTint"));
  const ShaderRecord* shader = Find("shTint");
  ASSERT_GE(shader->handles.alphaReference, 0);
  EXPECT_EQ(shader->handles.matrices, Shader_GetUniformIndex(shader, "zv_Matrices"));
  EXPECT_EQ(shader->handles.fogColour, -1) << "not declared";
  EXPECT_FLOAT_EQ(FloatAt(ProgramOf("shTint"), shader->handles.alphaReference, 0), 0.2f);
}

TEST_F(GameShader, TheVertexInputsTakeTheUsagesOfTheirSemantics) {
  const ShaderProgram* program = ProgramOf("shTint");
  ASSERT_EQ(program->inputs.size(), 2u);
  EXPECT_EQ(program->inputs[0].usage, VU_POSITION);
  EXPECT_EQ(program->inputs[1].usage, VU_COLOR);
  EXPECT_EQ(program->inputs[1].location, 1u);
}

TEST_F(GameShader, AUniformSetBeforeADeviceLossHoldsItsValueOnTheNewDevice) {
  const int32_t tint = Shader_GetUniformIndex(Find("shTint"), "u_Tint");
  auto scene = [&] {
    Shader_Set(Shader_FindByName("shTint"));
    FillRect(8, 8, 16, 16, Rgba(255, 255, 255));
    Shader_Reset();
  };
  Shader_Set(Shader_FindByName("shTint"));
  Shader_SetUniformF(tint, 4, 0.0, 0.5, 1.0, 1.0);
  Shader_Reset();
  DrawFrame(scene);
  const std::vector<uint32_t> before = ReadFrame();
  const int32_t recreated = GraphicsReset_State().devicesRecreated;
  Graphics_SimulateDeviceLoss();
  DrawFrame(scene);  // its present finds the device removed
  ASSERT_EQ(GraphicsReset_State().devicesRecreated, recreated + 1);
  EXPECT_NE(ProgramOf("shTint")->program, 0u);
  EXPECT_EQ(Shader_GetUniformIndex(Find("shTint"), "u_Tint"), tint) << "indices held by scripts stay valid";
  DrawFrame(scene);
  EXPECT_EQ(ReadFrame(), before);
  EXPECT_TRUE(PixelNear(PixelAt(16, 16), {0, 128, 255, 255}));
}

}  // namespace
