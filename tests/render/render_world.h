// A game window with its graphics device, made through the real start-up (offscreen
// where there is no display), and helpers that draw frames and read them back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "runner/render/matrix.h"

namespace datafile {
struct GameDescription;
}

constexpr int32_t kWorldWidth = 64;
constexpr int32_t kWorldHeight = 48;

// Packed colours: red in the lowest byte, alpha in the highest.
constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) { return r | g << 8 | b << 16 | a << 24; }

struct Pixel {
  int r, g, b, a;
};

// One game session for the whole suite: the device is made once per test program.
class RenderWorld : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  // The same session with a game that `extend` adds to (shaders, assets) first.
  static void SetUpTestSuiteWith(const std::function<void(datafile::GameDescription&)>& extend);
  static void TearDownTestSuite();
  // Default states, the default view of the window, stage textures and the frame target.
  void SetUp() override;

 public:
  // One presented frame: the scene is opened, `draw` runs, the frame ends with a present.
  static void DrawFrame(const std::function<void()>& draw);
  // The frame render target, top row first, one packed colour per pixel.
  static std::vector<uint32_t> ReadFrame();
  static Pixel PixelAt(int32_t x, int32_t y);
};

// Draws an axis-aligned rectangle in room units as a triangle list of the 16-byte format.
void FillRect(float x, float y, float width, float height, uint32_t colour, float depth = 0.0f);
::testing::AssertionResult PixelNear(const Pixel& actual, const Pixel& expected, int tolerance = 2);

struct GpuTexture;
// Draws a texture (null: the white stage texture) over an axis-aligned rectangle as a
// triangle list of the 24-byte textured format, tinted by `colour`.
void DrawTexturedRect(GpuTexture* texture, float x, float y, float width, float height, uint32_t colour = 0xFFFFFFFF);
