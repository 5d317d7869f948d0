// Reading GIF images: the first image on the logical screen, its colours and transparent
// index, colour bleeding, and damaged files.
#include <gtest/gtest.h>

#include "image_test_support.h"
#include "runner/texture/gif_image.h"
#include "runner/texture/image_limits.h"

namespace {

using namespace imagetest;

constexpr uint32_t kBlack = 0xFF000000, kGifWhite = 0xFFFFFFFF, kGifRed = 0xFF0000FF, kGreen = 0xFF00FF00;

// A 4 x 2 image of black, white, red and green, indices 0..3, filling its screen.
images::GifLayout Layout() {
  images::GifLayout layout;
  layout.screenWidth = layout.width = 4;
  layout.screenHeight = layout.height = 2;
  layout.colours = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}};
  layout.indices = {0, 1, 2, 3, 3, 2, 1, 0};
  return layout;
}

Decoded Read(const Bytes& gif, bool bleed = false) {
  int32_t width = -1, height = -1;
  uint8_t* pixels = ReadGIF(gif.data(), gif.size(), &width, &height, false, bleed);
  return Decoded(pixels, width, height, Gif_FreePixels);
}

std::vector<uint32_t> Row(const Decoded& decoded, int32_t y) {
  std::vector<uint32_t> row;
  for (int32_t x = 0; x < decoded.width; ++x) row.push_back(decoded.At(x, y));
  return row;
}

TEST(GifImage, AGifWithoutAControlExtensionIsOpaque) {
  Decoded decoded = Read(images::WriteGif(Layout()));
  ASSERT_NE(decoded.pixels, nullptr);
  EXPECT_EQ(decoded.width, 4);
  EXPECT_EQ(decoded.height, 2);
  EXPECT_EQ(Row(decoded, 0), (std::vector<uint32_t>{kBlack, kGifWhite, kGifRed, kGreen}));
  EXPECT_EQ(Row(decoded, 1), (std::vector<uint32_t>{kGreen, kGifRed, kGifWhite, kBlack}));
}

TEST(GifImage, TheTransparentIndexHasAlphaZero) {
  images::GifLayout layout = Layout();
  layout.transparent = 2;
  Decoded decoded = Read(images::WriteGif(layout));
  ASSERT_NE(decoded.pixels, nullptr);
  EXPECT_EQ(Row(decoded, 0), (std::vector<uint32_t>{kBlack, kGifWhite, kGifRed & 0x00FFFFFF, kGreen}));
}

TEST(GifImage, BleedingGivesTransparentPixelsTheAverageOfTheirOpaqueNeighbours) {
  images::GifLayout layout = Layout();
  layout.indices = {2, 0, 0, 3, 2, 0, 0, 3};
  layout.transparent = 0;
  Decoded decoded = Read(images::WriteGif(layout), true);
  ASSERT_NE(decoded.pixels, nullptr);
  // (1, 0) sees red at (0, 0) and (0, 1); (2, 0) sees green at (3, 0) and (3, 1).
  EXPECT_EQ(decoded.At(1, 0), 0x000000FFu);
  EXPECT_EQ(decoded.At(2, 0), 0x0000FF00u);
  EXPECT_EQ(decoded.At(0, 0), kGifRed) << "opaque pixels keep their colour";
  Decoded plain = Read(images::WriteGif(layout), false);
  EXPECT_EQ(plain.At(1, 0), 0x00000000u) << "without bleeding the colour map's colour stays";
}

TEST(GifImage, BleedingReachesExactlyTheNeighboursOfAnOpaquePixelOnAWideScreen) {
  images::GifLayout layout = Layout();
  layout.screenWidth = layout.width = 20;
  layout.screenHeight = layout.height = 5;
  layout.indices.assign(100, 0);
  layout.indices[2 * 20 + 10] = 2;
  layout.transparent = 0;
  Decoded decoded = Read(images::WriteGif(layout), true);
  ASSERT_NE(decoded.pixels, nullptr);
  for (int32_t y = 0; y < 5; ++y) {
    for (int32_t x = 0; x < 20; ++x) {
      const bool centre = x == 10 && y == 2;
      const bool near = x >= 9 && x <= 11 && y >= 1 && y <= 3;
      EXPECT_EQ(decoded.At(x, y), centre ? kGifRed : near ? 0x000000FFu : 0u) << x << "," << y;
    }
  }
}

TEST(GifImage, AnImageOffTheScreensCornerIsDrawnAtItsPlace) {
  images::GifLayout layout = Layout();
  layout.screenWidth = 6;
  layout.screenHeight = 3;
  layout.left = 2;
  layout.top = 1;
  Decoded decoded = Read(images::WriteGif(layout));
  ASSERT_NE(decoded.pixels, nullptr);
  EXPECT_EQ(decoded.width, 6);
  EXPECT_EQ(decoded.height, 3);
  EXPECT_EQ(Row(decoded, 0), std::vector<uint32_t>(6, 0u)) << "the screen outside the image is transparent black";
  EXPECT_EQ(Row(decoded, 1), (std::vector<uint32_t>{0, 0, kBlack, kGifWhite, kGifRed, kGreen}));
}

TEST(GifImage, AnImageLargerThanTheScreenIsClipped) {
  images::GifLayout layout = Layout();
  layout.screenWidth = 3;
  layout.screenHeight = 1;
  Decoded decoded = Read(images::WriteGif(layout));
  ASSERT_NE(decoded.pixels, nullptr);
  EXPECT_EQ(Row(decoded, 0), (std::vector<uint32_t>{kBlack, kGifWhite, kGifRed}));
}

TEST(GifImage, AScreenOfZeroSizeTakesTheImagesExtent) {
  images::GifLayout layout = Layout();
  layout.screenWidth = layout.screenHeight = 0;
  layout.left = 1;
  int32_t width = 0, height = 0;
  const Bytes gif = images::WriteGif(layout);
  ASSERT_TRUE(Gif_ReadSize(gif.data(), gif.size(), &width, &height));
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 2);
  Decoded decoded = Read(gif);
  ASSERT_NE(decoded.pixels, nullptr);
  EXPECT_EQ(decoded.width, 5);
}

TEST(GifImage, ColoursComeFromTheImagesOwnMapAndInterlacedRowsFindTheirPlace) {
  images::GifLayout layout = Layout();
  layout.localColours = true;
  layout.interlaced = true;
  layout.height = layout.screenHeight = 10;
  layout.width = layout.screenWidth = 1;
  layout.indices = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1};
  Decoded decoded = Read(images::WriteGif(layout));
  ASSERT_NE(decoded.pixels, nullptr);
  const uint32_t colours[] = {kBlack, kGifWhite, kGifRed, kGreen};
  for (int32_t y = 0; y < 10; ++y) EXPECT_EQ(decoded.At(0, y), colours[y % 4]) << "row " << y;
}

TEST(GifImage, OnlyTheFirstFrameIsRead) {
  images::GifLayout layout = Layout();
  layout.extraFrames = 3;
  Bytes gif = images::WriteGif(layout);
  const Bytes single = images::WriteGif(Layout());
  // The frames after the first are cut off: what the first needs is all there.
  Decoded decoded = Read(Truncated(gif, single.size() - 1 + 5));
  ASSERT_NE(decoded.pixels, nullptr);
  EXPECT_EQ(Row(decoded, 0), (std::vector<uint32_t>{kBlack, kGifWhite, kGifRed, kGreen}));
}

TEST(GifImage, AnIndexBeyondTheColourMapIsBlack) {
  images::GifLayout layout = Layout();
  layout.colours.resize(2);
  Decoded decoded = Read(images::WriteGif(layout));
  ASSERT_NE(decoded.pixels, nullptr);
  EXPECT_EQ(Row(decoded, 0), (std::vector<uint32_t>{kBlack, kGifWhite, kBlack, kBlack}));
}

TEST(GifImage, DamagedFilesAreRefused) {
  const Bytes gif = images::WriteGif(Layout());
  images::GifLayout noColours = Layout();
  noColours.noColours = true;
  images::GifLayout huge = Layout();
  huge.screenWidth = huge.screenHeight = 65535;
  struct Row {
    Damage damage;
    const char* message;
  };
  const std::vector<Row> rows = {
      // Data that are not a GIF at all fail without a message.
      {{"another signature", WithByte(gif, 0, 'J')}, ""},
      {{"a screen descriptor cut short", Truncated(gif, 9)}, ""},
      {{"image data cut short", Truncated(gif, gif.size() - 4)}, "ReadGIF :: a GIF error occured\n"},
      {{"no image before the end", Concat(Truncated(gif, 13 + 12), {0x3B})}, "ReadGIF :: a GIF error occured\n"},
      {{"no colour map at all", images::WriteGif(noColours)}, "ReadGIF :: a GIF error occured\n"},
      {{"a 65535 x 65535 screen", images::WriteGif(huge)}, "ReadGIF :: a GIF error occured\n"},
      // Header and screen (13 bytes), four colours (12), the image descriptor (10): the
      // code size follows.
      {{"an LZW code size beyond 12 bits", WithByte(gif, 35, 13)}, "ReadGIF :: a GIF error occured\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.damage.name);
    DebugLines console;
    int32_t width = 7, height = 7;
    EXPECT_EQ(ReadGIF(row.damage.bytes.data(), row.damage.bytes.size(), &width, &height, false, true), nullptr);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(console.text(), row.message);
  }
}

}  // namespace
