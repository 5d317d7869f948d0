// Frozen vertex buffers: one draw call from a device buffer of their own, the same pixels
// as the batch, and their edge cases.
#include <cstring>
#include <vector>

#include "render_world.h"
#include "runner/render/device.h"
#include "runner/render/display_reset.h"
#include "runner/render/frozen_vertex_buffer.h"
#include "runner/render/vertex_batch.h"
#include "runner/render/vertex_format.h"
#include "tests/support/console_recorder.h"

namespace {

struct ColourVertex {
  float x, y, z;
  uint32_t colour;
};

// Two rectangles as triangle lists: a red one and a half-transparent green one over it.
std::vector<ColourVertex> TwoRectangles() {
  std::vector<ColourVertex> v;
  auto rect = [&](float x, float y, float w, float h, uint32_t c) {
    v.insert(v.end(), {{x, y, 0, c}, {x + w, y, 0, c}, {x, y + h, 0, c}, {x + w, y, 0, c}, {x + w, y + h, 0, c}, {x, y + h, 0, c}});
  };
  rect(4, 4, 30, 20, Rgba(255, 0, 0));
  rect(20, 10, 30, 30, Rgba(0, 255, 0, 128));
  return v;
}

class FrozenBuffers : public RenderWorld {
 protected:
  void TearDown() override { GpuVertexBuffer_Release(&buffer); }
  GpuVertexBuffer buffer;
};

TEST_F(FrozenBuffers, AFrozenBufferDrawsThePixelsOfTheBatchItWasMadeFromInOneCall) {
  const std::vector<ColourVertex> vertices = TwoRectangles();
  DrawFrame([&] {
    auto* out = Batch_AllocVertices(PRIM_TRIANGLELIST, nullptr, kVertexFormatColour, static_cast<int32_t>(vertices.size()));
    std::memcpy(out, vertices.data(), vertices.size() * sizeof(ColourVertex));
  });
  const std::vector<uint32_t> batched = ReadFrame();

  ASSERT_TRUE(buffer.Create(kVertexFormatColour, static_cast<int32_t>(vertices.size()), 0));
  EXPECT_EQ(buffer.stride, 16);
  EXPECT_EQ(buffer.totalBytes, static_cast<int32_t>(vertices.size()) * 16);
  buffer.Upload(vertices.data(), static_cast<int32_t>(vertices.size() * sizeof(ColourVertex)));
  int32_t calls = -1;
  DrawFrame([&] {
    const int32_t before = Batch_Stats().drawCallsThisFrame;
    Graphics_DrawVertexBuffer(PRIM_TRIANGLELIST, static_cast<int32_t>(vertices.size()), 0, kVertexFormatColour, nullptr,
                              &buffer);
    calls = Batch_Stats().drawCallsThisFrame - before;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ReadFrame(), batched);
}

TEST_F(FrozenBuffers, DrawingFromAVertexDrawsFromItsByteOffset) {
  const std::vector<ColourVertex> vertices = TwoRectangles();
  buffer.Create(kVertexFormatColour, static_cast<int32_t>(vertices.size()), 0);
  buffer.Upload(vertices.data(), static_cast<int32_t>(vertices.size() * sizeof(ColourVertex)));
  // Vertices 6 on: only the green rectangle.
  DrawFrame([&] { Graphics_DrawVertexBuffer(PRIM_TRIANGLELIST, 6, 6 * buffer.stride, kVertexFormatColour, nullptr, &buffer); });
  EXPECT_TRUE(PixelNear(PixelAt(8, 8), {0, 0, 0, 255})) << "the red rectangle is not drawn";
  EXPECT_TRUE(PixelNear(PixelAt(40, 30), {0, 128, 0, 191}, 3)) << "half green over black";
}

TEST_F(FrozenBuffers, AnUploadLargerThanTheBufferFillsItAndIgnoresTheRest) {
  const std::vector<ColourVertex> vertices = TwoRectangles();
  buffer.Create(kVertexFormatColour, 6, 0);
  buffer.Upload(vertices.data(), static_cast<int32_t>(vertices.size() * sizeof(ColourVertex)));
  ASSERT_EQ(buffer.uploaded.size(), 96u);
  EXPECT_EQ(std::memcmp(buffer.uploaded.data(), vertices.data(), 96), 0);
  DrawFrame([&] { Graphics_DrawVertexBuffer(PRIM_TRIANGLELIST, 6, 0, kVertexFormatColour, nullptr, &buffer); });
  EXPECT_TRUE(PixelNear(PixelAt(8, 8), {255, 0, 0, 255}));
}

TEST_F(FrozenBuffers, ACustomFormatWithoutARecordHasStrideOne) {
  DebugConsoleRecorder console;
  buffer.Create(kVertexFormatCustomBit | 0x7777, 30, kVertexBufferDynamic);
  EXPECT_EQ(console.text, "Invalid vertex format: 0x1007777\n");
  EXPECT_EQ(buffer.stride, 1);
  EXPECT_EQ(buffer.totalBytes, 30);
  EXPECT_FALSE(GpuVertexBuffer_SupportsPrimitive(PRIM_TRIANGLEFAN));
  EXPECT_TRUE(GpuVertexBuffer_SupportsPrimitive(PRIM_TRIANGLESTRIP));
  Graphics_DrawVertexBuffer(PRIM_TRIANGLELIST, 3, 0, kVertexFormatColour, nullptr, nullptr);  // no buffer: nothing
}

TEST_F(FrozenBuffers, AFrozenBufferDrawsTheSameAfterTheDeviceIsLost) {
  const std::vector<ColourVertex> vertices = TwoRectangles();
  buffer.Create(kVertexFormatColour, static_cast<int32_t>(vertices.size()), 0);
  buffer.Upload(vertices.data(), static_cast<int32_t>(vertices.size() * sizeof(ColourVertex)));
  auto draw = [&] {
    Graphics_DrawVertexBuffer(PRIM_TRIANGLELIST, static_cast<int32_t>(vertices.size()), 0, kVertexFormatColour, nullptr,
                              &buffer);
  };
  DrawFrame(draw);
  const std::vector<uint32_t> before = ReadFrame();
  Graphics_SimulateDeviceLoss();
  DrawFrame(draw);  // its present finds the device lost
  EXPECT_TRUE(buffer.IsUsable());
  DrawFrame(draw);
  EXPECT_EQ(ReadFrame(), before);
}

}  // namespace
