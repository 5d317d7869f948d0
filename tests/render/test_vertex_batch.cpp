// The vertex batch: what is drawn, and how many draw calls it takes.
#include <cstring>

#include "render_world.h"
#include "runner/render/device_state.h"
#include "runner/render/graphics_core.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/render_target.h"
#include "runner/render/vertex_batch.h"

namespace {

class VertexBatch : public RenderWorld {};

int32_t DrawCallsOf(const std::function<void()>& draw) {
  int32_t calls = 0;
  RenderWorld::DrawFrame([&] {
    Batch_Flush();
    const int32_t before = Batch_Stats().drawCallsThisFrame;
    draw();
    Batch_Flush();
    calls = Batch_Stats().drawCallsThisFrame - before;
  });
  return calls;
}

struct TexturedVertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};

void Point(float x, float y, uint32_t colour) {
  struct Vertex {
    float x, y, z;
    uint32_t colour;
  };
  auto* v = reinterpret_cast<Vertex*>(Batch_AllocVertices(PRIM_POINTLIST, nullptr, kVertexFormatColour, 1));
  *v = {x, y, 0.0f, colour};
}

}  // namespace

TEST_F(VertexBatch, ATriangleListIsDrawnWhereItsRoomCoordinatesAreWithTheTopRowFirst) {
  DrawFrame([] { FillRect(0, 0, 16, 8, Rgba(255, 0, 0)); });
  EXPECT_TRUE(PixelNear(PixelAt(0, 0), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(15, 7), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(16, 0), {0, 0, 0, 255})) << "right of the rectangle";
  EXPECT_TRUE(PixelNear(PixelAt(0, 8), {0, 0, 0, 255})) << "below the rectangle";
  EXPECT_TRUE(PixelNear(PixelAt(kWorldWidth - 1, kWorldHeight - 1), {0, 0, 0, 255}));
}

TEST_F(VertexBatch, ReservationsWithOneKeyShareADrawCallAndAChangedKeyOrStateSubmitsFirst) {
  struct Case {
    const char* name;
    std::function<void()> between;  // runs between two rectangles of the same key
    int32_t calls;
  };
  const Case cases[] = {
      // Regression: a store sized to the first rectangle alone split the second one off
      // into a draw call of its own when this ran first in a session.
      {"same key", [] {}, 1},
      {"a render state changed", [] { RenderStates().SetRenderState(RS_ALPHABLENDENABLE, 0); }, 2},
      {"a state changed and changed back", [] {
         RenderStates().SetRenderState(RS_ALPHABLENDENABLE, 0);
         RenderStates().SetRenderState(RS_ALPHABLENDENABLE, 1);
       }, 1},
      {"another kind", [] { Point(40, 40, Rgba(0, 255, 0)); }, 3},
  };
  // The store starts small and grows to fit a run that outgrew it: one run first, so the
  // cases do not depend on what earlier tests drew. Regression guard: the store's vertex
  // capacity follows the stride of the key, so a store sized by a wider format before
  // does not flush a run of this narrower one that fits.
  DrawCallsOf([] {
    FillRect(0, 0, 8, 8, Rgba(255, 0, 0));
    FillRect(10, 0, 8, 8, Rgba(255, 0, 0));
  });
  for (const Case& c : cases) {
    SetUp();
    const int32_t calls = DrawCallsOf([&] {
      FillRect(0, 0, 8, 8, Rgba(255, 0, 0));
      c.between();
      FillRect(10, 0, 8, 8, Rgba(255, 0, 0));
    });
    EXPECT_EQ(calls, c.calls) << c.name;
  }
}

TEST_F(VertexBatch, EveryStripAndFanIsADrawCallOfItsOwn) {
  const int32_t calls = DrawCallsOf([] {
    for (int i = 0; i < 3; ++i) {
      struct Vertex {
        float x, y, z;
        uint32_t colour;
      };
      auto* v = reinterpret_cast<Vertex*>(Batch_AllocVertices(PRIM_TRIANGLESTRIP, nullptr, kVertexFormatColour, 4));
      const float x = static_cast<float>(i * 10);
      v[0] = {x, 0, 0, Rgba(0, 255, 0)};
      v[1] = {x + 8, 0, 0, Rgba(0, 255, 0)};
      v[2] = {x, 8, 0, Rgba(0, 255, 0)};
      v[3] = {x + 8, 8, 0, Rgba(0, 255, 0)};
    }
  });
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(PixelNear(PixelAt(24, 4), {0, 255, 0, 255}));
}

TEST_F(VertexBatch, AFanOfFiveVerticesDrawsThreeTrianglesAndAFanOfTwoDrawsNothing) {
  struct Vertex {
    float x, y, z;
    uint32_t colour;
  };
  DrawFrame([] {
    // A pentagon-like fan around (0, 0): (0,0) (32,0) (32,16) (16,32) (0,32).
    auto* v = reinterpret_cast<Vertex*>(Batch_AllocVertices(PRIM_TRIANGLEFAN, nullptr, kVertexFormatColour, 5));
    const uint32_t blue = Rgba(0, 0, 255);
    v[0] = {0, 0, 0, blue};
    v[1] = {32, 0, 0, blue};
    v[2] = {32, 16, 0, blue};
    v[3] = {16, 32, 0, blue};
    v[4] = {0, 32, 0, blue};
    auto* two = reinterpret_cast<Vertex*>(Batch_AllocVertices(PRIM_TRIANGLEFAN, nullptr, kVertexFormatColour, 2));
    two[0] = {40, 40, 0, Rgba(255, 255, 255)};
    two[1] = {60, 46, 0, Rgba(255, 255, 255)};
  });
  EXPECT_TRUE(PixelNear(PixelAt(30, 2), {0, 0, 255, 255})) << "triangle (0, 1, 2)";
  EXPECT_TRUE(PixelNear(PixelAt(20, 20), {0, 0, 255, 255})) << "triangle (0, 2, 3)";
  EXPECT_TRUE(PixelNear(PixelAt(2, 30), {0, 0, 255, 255})) << "triangle (0, 3, 4)";
  EXPECT_TRUE(PixelNear(PixelAt(30, 30), {0, 0, 0, 255})) << "outside the fan";
}

TEST_F(VertexBatch, ATexturedVertexIsDrawnAtItsPositionWithItsColourAndTheWhiteTextureWhenItHasNone) {
  DrawFrame([] {
    auto* v = reinterpret_cast<TexturedVertex*>(Batch_AllocVertices(PRIM_TRIANGLELIST, nullptr, kVertexFormatTextured, 3));
    const uint32_t yellow = Rgba(255, 255, 0);
    v[0] = {0.0f, 0.0f, yellow, 32, 24, 0};
    v[1] = {1.0f, 0.0f, yellow, 64, 24, 0};
    v[2] = {0.0f, 1.0f, yellow, 32, 48, 0};
  });
  EXPECT_TRUE(PixelNear(PixelAt(34, 26), {255, 255, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(30, 26), {0, 0, 0, 255}));
}

TEST_F(VertexBatch, ABatchLargerThanTheSmallestRingBufferIsDrawnWhole) {
  // 30,000 vertices of 24 bytes: more than one ring buffer's worth of a batch.
  constexpr int32_t kQuads = 5000;
  DrawFrame([] {
    auto* v = reinterpret_cast<TexturedVertex*>(
        Batch_AllocVertices(PRIM_TRIANGLELIST, nullptr, kVertexFormatTextured, kQuads * 6));
    for (int32_t i = 0; i < kQuads; ++i) {
      const float x = static_cast<float>(i % kWorldWidth), y = static_cast<float>((i / kWorldWidth) % kWorldHeight);
      const uint32_t colour = Rgba(0, 128, 255);
      TexturedVertex* q = v + i * 6;
      q[0] = {0, 0, colour, x, y, 0};
      q[1] = {1, 0, colour, x + 1, y, 0};
      q[2] = {0, 1, colour, x, y + 1, 0};
      q[3] = {1, 0, colour, x + 1, y, 0};
      q[4] = {1, 1, colour, x + 1, y + 1, 0};
      q[5] = {0, 1, colour, x, y + 1, 0};
    }
  });
  EXPECT_TRUE(PixelNear(PixelAt(0, 0), {0, 128, 255, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(7, 78 % kWorldHeight), {0, 128, 255, 255})) << "quad 4999 lies at (7, 30)";
  EXPECT_GE(Batch_Stats().largestBatch, kQuads * 6);
}

TEST_F(VertexBatch, UnallocatedVerticesAreNotDrawn) {
  DrawFrame([] {
    FillRect(0, 0, 8, 8, Rgba(255, 0, 0));
    FillRect(20, 20, 8, 8, Rgba(255, 0, 0));
    Batch_UnallocVertices(6);
  });
  EXPECT_TRUE(PixelNear(PixelAt(4, 4), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(24, 24), {0, 0, 0, 255}));
}

TEST_F(VertexBatch, ACustomFormatWithoutARecordDrawsNothing) {
  DrawFrame([] {
    uint8_t* v = Batch_AllocVertices(PRIM_TRIANGLELIST, nullptr, kVertexFormatCustomBit | 0xABCD, 3);
    std::memset(v, 0xFF, 3);
  });
  EXPECT_TRUE(PixelNear(PixelAt(0, 0), {0, 0, 0, 255}));
}

TEST_F(VertexBatch, ACustomFormatOfPositionAndColourDrawsWithTheColourShader) {
  const uint32_t format = VertexFormat_Register({{0, VET_COLOUR, VU_COLOR, 0}, {0, VET_FLOAT2, VU_POSITION, 0}});
  DrawFrame([&] {
    struct Vertex {
      uint32_t colour;
      float x, y;
    };
    auto* v = reinterpret_cast<Vertex*>(Batch_AllocVertices(PRIM_TRIANGLELIST, nullptr, format, 3));
    v[0] = {Rgba(255, 0, 255), 0, 0};
    v[1] = {Rgba(255, 0, 255), 30, 0};
    v[2] = {Rgba(255, 0, 255), 0, 30};
  });
  EXPECT_TRUE(PixelNear(PixelAt(2, 2), {255, 0, 255, 255}));
}
