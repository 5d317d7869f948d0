// The "3D.." builtins change what is drawn: a blend mode, a scissor, colour writes, a
// world matrix and a lit light as the frame shows them, and the current matrices as
// matrix_get and matrix_set read and write them on a real device.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "render_world.h"
#include "runner/render/device.h"
#include "runner/render/display_reset.h"
#include "runner/render/graphics_core.h"
#include "runner/render/lights.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/transform.h"
#include "runner/render/vertex_batch.h"
#include "runner/render/vertex_format.h"
#include "runner/script/calls.h"
#include "runner/value/array.h"
#include "runner/value/builtin_table.h"
#include "support/error_capture.h"
#include "support/test_values.h"

using tv::Real;

namespace {

class Graphics3DDrawing : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    Lights_Reset();
  }
  void TearDown() override {
    kept_.Release();
    Lights_Reset();
    Matrix4 identity;
    Matrix_Identity(identity);
    Matrix_Set(MATRIX_WORLD, identity);
  }

  // Calls a builtin by name as compiled code does.
  tv::Owned Call(const char* name, std::initializer_list<BkValue> arguments) {
    int32_t index = -1;
    EXPECT_TRUE(Function_IndexFromName(name, &index)) << name;
    std::vector<BkValue> values(arguments);
    std::vector<BkValue*> pointers;
    for (BkValue& v : values) pointers.push_back(&v);
    tv::Owned result;
    CallBuiltinByIndex(nullptr, nullptr, &result.v, static_cast<int>(values.size()), index, pointers.data());
    return result;
  }
  // A 16-number array the test keeps.
  BkValue MatrixValue(const Matrix4& m) {
    BkValue v = kept_.Array({});
    for (float e : m.m) BkValue_ArrayAppend(v, Real(e));
    return v;
  }
  static std::vector<float> Floats(const BkValue& v) {
    std::vector<float> out;
    if (BkValue_Kind(v) != KIND_ARRAY || !v.arr) return out;
    for (int32_t i = 0; i < v.arr->length; ++i) out.push_back(static_cast<float>(v.arr->elements[i].real));
    return out;
  }
  static std::vector<float> Floats(const Matrix4& m) { return std::vector<float>(m.m, m.m + 16); }

  ErrorCapture errors;

 private:
  tv::ValueKeeper kept_;
};

// A quad of the full vertex format facing the camera (normal towards -z).
void FillLitRect(float x, float y, float width, float height, uint32_t colour) {
  struct Vertex {
    float x, y, z, nx, ny, nz;
    uint32_t colour;
    float u, v;
  };
  static_assert(sizeof(Vertex) == 36);
  auto* v = reinterpret_cast<Vertex*>(Batch_AllocVertices(PRIM_TRIANGLELIST, nullptr, kVertexFormatFull, 6));
  const float right = x + width, bottom = y + height;
  v[0] = {x, y, 0, 0, 0, -1, colour, 0, 0};
  v[1] = {right, y, 0, 0, 0, -1, colour, 1, 0};
  v[2] = {x, bottom, 0, 0, 0, -1, colour, 0, 1};
  v[3] = {right, y, 0, 0, 0, -1, colour, 1, 0};
  v[4] = {right, bottom, 0, 0, 0, -1, colour, 1, 1};
  v[5] = {x, bottom, 0, 0, 0, -1, colour, 0, 1};
}

TEST_F(Graphics3DDrawing, TheAdditiveBlendModeAddsHalfRedToBlue) {
  DrawFrame([&] {
    FillRect(0, 0, kWorldWidth, kWorldHeight, Rgba(0, 0, 255));
    Call("gpu_set_blendenable", {Real(1)});
    Call("gpu_set_blendmode", {Real(1)});
    FillRect(8, 8, 16, 16, Rgba(255, 0, 0, 128));
  });
  EXPECT_TRUE(PixelNear(PixelAt(12, 12), {128, 0, 255, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(40, 40), {0, 0, 255, 255}));
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(Graphics3DDrawing, TheScissorBuiltinLimitsDrawingToItsRectangle) {
  DrawFrame([&] {
    Call("gpu_set_scissor", {Real(10), Real(5), Real(20), Real(10)});
    FillRect(0, 0, kWorldWidth, kWorldHeight, Rgba(0, 255, 0));
  });
  EXPECT_TRUE(PixelNear(PixelAt(10, 5), {0, 255, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(29, 14), {0, 255, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(9, 5), {0, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(30, 14), {0, 0, 0, 255}));
  Graphics_SetDeviceViewport(0, 0, kWorldWidth, kWorldHeight);
}

TEST_F(Graphics3DDrawing, ColourWritesKeepTheChannelsThatAreSwitchedOff) {
  DrawFrame([&] {
    FillRect(0, 0, kWorldWidth, kWorldHeight, Rgba(0, 0, 255));
    Call("gpu_set_colourwriteenable", {Real(1), Real(0), Real(0), Real(1)});
    FillRect(0, 0, 16, 16, Rgba(255, 255, 0));
  });
  EXPECT_TRUE(PixelNear(PixelAt(4, 4), {255, 0, 255, 255})) << "red written, blue kept";
}

TEST_F(Graphics3DDrawing, AStencilMaskWrittenThroughTheBuiltinsLimitsTheNextDraw) {
  DrawFrame([&] {
    Call("gpu_set_stencil_enable", {tv::Bool(true)});
    Call("gpu_set_stencil_func", {Real(CMP_ALWAYS)});
    Call("gpu_set_stencil_ref", {Real(1)});
    Call("gpu_set_stencil_pass", {Real(STENCILOP_REPLACE)});
    Call("gpu_set_colourwriteenable", {Real(0), Real(0), Real(0), Real(0)});
    FillRect(8, 8, 16, 16, Rgba(255, 0, 0));
    Call("gpu_set_colourwriteenable", {Real(1), Real(1), Real(1), Real(1)});
    Call("gpu_set_stencil_func", {Real(CMP_EQUAL)});
    Call("gpu_set_stencil_pass", {Real(STENCILOP_KEEP)});
    FillRect(0, 0, kWorldWidth, kWorldHeight, Rgba(0, 255, 0));
  });
  EXPECT_TRUE(PixelNear(PixelAt(12, 12), {0, 255, 0, 255})) << "inside the mask";
  EXPECT_TRUE(PixelNear(PixelAt(40, 40), {0, 0, 0, 255})) << "outside the mask";
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(Graphics3DDrawing, AWorldMatrixSetFromAScriptMovesWhatIsDrawn) {
  Matrix4 moved;
  Matrix_BuildTransform(moved, 20, 10, 0, 0, 0, 0, 1, 1, 1);
  DrawFrame([&] {
    Call("matrix_set", {Real(MATRIX_WORLD), MatrixValue(moved)});
    FillRect(0, 0, 8, 8, Rgba(0, 255, 0));
  });
  EXPECT_TRUE(PixelNear(PixelAt(24, 14), {0, 255, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(4, 4), {0, 0, 0, 255}));
  tv::Owned world = Call("matrix_get", {Real(MATRIX_WORLD)});
  EXPECT_EQ(Floats(world.v), Floats(moved));
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(Graphics3DDrawing, SettingTheViewLeavesTheProjectionAndGetWritesIntoAnArray) {
  Matrix4 projection;
  Matrix_Get(MATRIX_PROJECTION, projection);
  Matrix4 view;
  Matrix_BuildTransform(view, -3, -4, 0, 0, 0, 0, 1, 1, 1);
  Call("matrix_set", {Real(MATRIX_VIEW), MatrixValue(view)});
  Matrix4 after;
  Matrix_Get(MATRIX_PROJECTION, after);
  EXPECT_EQ(Floats(after), Floats(projection));
  Matrix4 zeros{};
  BkValue target = MatrixValue(zeros);
  tv::Owned r = Call("matrix_get", {Real(MATRIX_VIEW), target});
  EXPECT_EQ(r.kind(), KIND_UNDEFINED);
  EXPECT_EQ(Floats(target), Floats(view));
  // Put the default 2D view back for the tests that follow.
  Graphics_SetupView(0, 0, kWorldWidth, kWorldHeight, 0);
}

TEST_F(Graphics3DDrawing, AnEnabledDirectionLightColoursLitDrawing) {
  struct Case {
    const char* name;
    bool enable;
    Pixel expected;
  };
  const Case cases[] = {{"enabled red light on a white quad", true, {255, 0, 0, 255}},
                        {"a disabled light adds nothing", false, {0, 0, 0, 255}}};
  for (const Case& c : cases) {
    SetUp();
    DrawFrame([&] {
      Call("draw_set_lighting", {tv::Bool(true)});
      Call("draw_light_define_direction", {Real(0), Real(0), Real(0), Real(1), Real(0x0000FF)});
      Call("draw_light_enable", {Real(0), tv::Bool(c.enable)});
      FillLitRect(0, 0, 16, 16, Rgba(255, 255, 255));
    });
    EXPECT_TRUE(PixelNear(PixelAt(8, 8), c.expected)) << c.name;
  }
  SetUp();
  DrawFrame([&] {
    Call("draw_set_lighting", {tv::Bool(true)});
    Call("draw_light_define_ambient", {Real(Rgba(0, 128, 0))});
    FillLitRect(0, 0, 16, 16, Rgba(255, 255, 255));
  });
  EXPECT_TRUE(PixelNear(PixelAt(8, 8), {0, 128, 0, 255})) << "the ambient colour alone";
  Call("draw_set_lighting", {tv::Bool(false)});
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(Graphics3DDrawing, LightsDefinedOnceSurviveADeviceLoss) {
  Call("draw_light_define_point", {Real(1), Real(8), Real(8), Real(-4), Real(100), Real(Rgba(0, 0, 255))});
  Call("draw_light_enable", {Real(1), tv::Bool(true)});
  Call("draw_light_define_ambient", {Real(Rgba(64, 0, 0))});
  const auto scene = [&] {
    Call("draw_set_lighting", {tv::Bool(true)});
    FillLitRect(0, 0, 16, 16, Rgba(255, 255, 255));
  };
  DrawFrame(scene);
  const std::vector<uint32_t> before = ReadFrame();
  // Lit per vertex: every corner sees the light 12 away at a cosine of 1/3.
  EXPECT_TRUE(PixelNear(PixelAt(8, 8), {64, 0, 85, 255}));
  Graphics_SimulateDeviceLoss();
  DrawFrame(scene);  // its present finds the device removed
  ASSERT_TRUE(Graphics_DeviceReady());
  DrawFrame(scene);
  EXPECT_EQ(ReadFrame(), before);
  Call("draw_set_lighting", {tv::Bool(false)});
}

}  // namespace
