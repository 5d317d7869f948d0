// A game started through the real start-up whose data file carries texture pages made by
// the data builder: solid and four-coloured images on pages of the file, a damaged page,
// a dynamic group whose page file lies in a folder of its own, and the fallback image.
// Frames are drawn offscreen and read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/datafile/game_description.h"

struct TexturePageEntry;

constexpr int32_t kPageWorldWidth = 64;
constexpr int32_t kPageWorldHeight = 48;

struct Rgb {
  int r, g, b;
};
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kMagenta{255, 0, 255},
    kBlack{0, 0, 0};

class TexturePageWorld : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

 public:
  // The game the suite runs: images "red", "green" (4 x 4), "quads" (4 x 4: red, green,
  // blue and yellow 2 x 2 quarters, reading order), "fallback" (2 x 2 magenta, the
  // embedded "fallbacktexture"), "broken" (a page whose PNG is cut short) and "blue" in
  // the dynamic group "Level1".
  static datafile::GameDescription Game();
  // The page entry of an image, by its position in Game().textures.images.
  static TexturePageEntry* Entry(const std::string& image);
  static int32_t GroupIndex(const std::string& name);
  static void DrawFrame(const std::function<void()>& draw);
  static Rgb PixelAt(int32_t x, int32_t y);
  static const std::string& PageFolder();
};

::testing::AssertionResult ColourNear(const Rgb& actual, const Rgb& expected, int tolerance = 2);
