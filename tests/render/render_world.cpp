// The render test world (see render_world.h).
#include "render_world.h"

#include <cstdlib>
#include <cstring>

#include "runner/app/runner_session.h"
#include "runner/render/device.h"
#include "runner/render/device_state.h"
#include "runner/render/graphics_core.h"
#include "runner/render/readback.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/render_target.h"
#include "runner/render/transform.h"
#include "runner/render/vertex_batch.h"
#include "tools/datafile/game_description.h"

namespace {
std::vector<uint8_t>& GameBytes() {
  static std::vector<uint8_t> bytes;
  return bytes;
}
}  // namespace

void RenderWorld::SetUpTestSuite() { SetUpTestSuiteWith(nullptr); }

void RenderWorld::SetUpTestSuiteWith(const std::function<void(datafile::GameDescription&)>& extend) {
  datafile::GameDescription game;
  game.header.windowWidth = kWorldWidth;
  game.header.windowHeight = kWorldHeight;
  datafile::RoomDescription room;
  room.name = "rmRender";
  room.width = kWorldWidth;
  room.height = kWorldHeight;
  game.rooms.push_back(room);
  if (extend) extend(game);
  GameBytes() = datafile::BuildGameData(game);
  RunnerSessionOptions options;
  options.window = true;
  ASSERT_TRUE(Runner_StartFromMemory(GameBytes().data(), GameBytes().size(), options));
}

void RenderWorld::TearDownTestSuite() { Runner_Shutdown(); }

void RenderWorld::SetUp() {
  ASSERT_TRUE(Graphics_DeviceReady()) << "no graphics device: the offscreen driver's OpenGL is missing";
  RenderStates().Reset();
  // The blend operations keep their values through a reset.
  RenderStates().SetRenderState(RS_BLENDOP, BLENDOP_ADD);
  RenderStates().SetRenderState(RS_BLENDOPALPHA, BLENDOP_ADD);
  RenderStates().ApplyAll();
  Matrix4 identity;
  Matrix_Identity(identity);
  Matrix_Set(MATRIX_WORLD, identity);
  Graphics_SetDeviceViewport(0, 0, kWorldWidth, kWorldHeight);
  Graphics_SetupView(0, 0, kWorldWidth, kWorldHeight, 0);
}

void RenderWorld::DrawFrame(const std::function<void()>& draw) {
  ASSERT_TRUE(Graphics_StartFrame());
  Graphics_Clear(Rgba(0, 0, 0), 1.0f, 0, kClearColour | kClearDepth | kClearStencil);
  draw();
  ASSERT_TRUE(Graphics_EndFrame(true));
}

std::vector<uint32_t> RenderWorld::ReadFrame() {
  int32_t format = -1;
  std::unique_ptr<uint8_t[]> bytes = Graphics_ReadScreenRect(0, 0, kWorldWidth, kWorldHeight, &format);
  std::vector<uint32_t> pixels(static_cast<size_t>(kWorldWidth * kWorldHeight));
  if (bytes) std::memcpy(pixels.data(), bytes.get(), pixels.size() * 4);
  return pixels;
}

Pixel RenderWorld::PixelAt(int32_t x, int32_t y) {
  const uint32_t value = ReadFrame()[static_cast<size_t>(y * kWorldWidth + x)];
  return {static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF), static_cast<int>((value >> 16) & 0xFF),
          static_cast<int>(value >> 24)};
}

void FillRect(float x, float y, float width, float height, uint32_t colour, float depth) {
  struct Vertex {
    float x, y, z;
    uint32_t colour;
  };
  auto* v = reinterpret_cast<Vertex*>(Batch_AllocVertices(PRIM_TRIANGLELIST, nullptr, kVertexFormatColour, 6));
  const float right = x + width, bottom = y + height;
  v[0] = {x, y, depth, colour};
  v[1] = {right, y, depth, colour};
  v[2] = {x, bottom, depth, colour};
  v[3] = {right, y, depth, colour};
  v[4] = {right, bottom, depth, colour};
  v[5] = {x, bottom, depth, colour};
}

::testing::AssertionResult PixelNear(const Pixel& actual, const Pixel& expected, int tolerance) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                       << actual.a << ") expected (" << expected.r << ", " << expected.g << ", "
                                       << expected.b << ", " << expected.a << ")";
}

void DrawTexturedRect(GpuTexture* texture, float x, float y, float width, float height, uint32_t colour) {
  struct Vertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
  };
  static_assert(sizeof(Vertex) == 24);
  auto* v = reinterpret_cast<Vertex*>(Batch_AllocVertices(PRIM_TRIANGLELIST, texture, kVertexFormatTextured, 6));
  const float right = x + width, bottom = y + height;
  v[0] = {0, 0, colour, x, y, 0};
  v[1] = {1, 0, colour, right, y, 0};
  v[2] = {0, 1, colour, x, bottom, 0};
  v[3] = {1, 0, colour, right, y, 0};
  v[4] = {1, 1, colour, right, bottom, 0};
  v[5] = {0, 1, colour, x, bottom, 0};
}
