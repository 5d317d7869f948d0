// Halving decoded images with the 2 x 2 box filter.
#include <gtest/gtest.h>

#include "image_test_support.h"
#include "runner/texture/image_scale.h"

namespace {

using namespace imagetest;

// A pixel that names its place: red x, green y, blue x + y, alpha 200 + x.
Bytes PlaceImage(int32_t width, int32_t height) {
  Bytes rgba;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      rgba.insert(rgba.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x + y),
                               static_cast<uint8_t>(200 + x)});
  return rgba;
}

uint32_t PixelOf(const Bytes& rgba, int32_t width, int32_t x, int32_t y) {
  uint32_t v;
  std::memcpy(&v, rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4, 4);
  return v;
}

TEST(ImageHalving, EachPixelIsTheTruncatedAverageOfItsTwoByTwoBlock) {
  Bytes rgba = {10, 20, 30, 40, 11, 21, 31, 41, 12, 22, 32, 42, 13, 23, 33, 43};
  Image_HalveInPlace(1, 1, rgba.data(), 2, 2, rgba.data());
  // 46 / 4, 86 / 4, 126 / 4, 166 / 4, truncated.
  EXPECT_EQ(PixelOf(rgba, 1, 0, 0), 0x291F150Bu);
}

TEST(ImageHalving, OddSizesStepInFixedPointOverTheSource) {
  // 5 -> 2 steps by 2.5: the second column and row start at source 2.
  Bytes rgba = PlaceImage(5, 5);
  Image_HalveInPlace(2, 2, rgba.data(), 5, 5, rgba.data());
  const auto expect = [](int x, int y) {
    // The block at (x, y): red x + 0.5, green y + 0.5, blue x + y + 1, alpha 200 + x + 0.5, truncated.
    return static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x + y + 1) << 16 |
           static_cast<uint32_t>(200 + x) << 24;
  };
  EXPECT_EQ(PixelOf(rgba, 2, 0, 0), expect(0, 0));
  EXPECT_EQ(PixelOf(rgba, 2, 1, 0), expect(2, 0));
  EXPECT_EQ(PixelOf(rgba, 2, 0, 1), expect(0, 2));
  EXPECT_EQ(PixelOf(rgba, 2, 1, 1), expect(2, 2));
}

TEST(ImageHalving, InPlaceGivesWhatASeparateDestinationGets) {
  for (auto [width, height] : {std::pair{64, 64}, {33, 17}, {2, 9}, {101, 3}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const Bytes source = Varied(width, height);
    Bytes separate(static_cast<size_t>(width / 2) * static_cast<size_t>(height / 2) * 4);
    Image_HalveInPlace(width / 2, height / 2, separate.data(), width, height, source.data());
    Bytes inPlace = source;
    Image_HalveInPlace(width / 2, height / 2, inPlace.data(), width, height, inPlace.data());
    inPlace.resize(separate.size());
    EXPECT_EQ(inPlace, separate);
  }
}

TEST(ImageHalving, TheTextureScaleHalvesWhileBothSidesAreAtLeastTwo) {
  struct Case {
    int32_t scale, width, height, expectedWidth, expectedHeight;
  };
  const int32_t saved = Texture_GlobalScale;
  for (const Case& c : {Case{4, 256, 256, 64, 64}, Case{4, 3, 1, 3, 1}, Case{2, 5, 5, 2, 2}, Case{16, 8, 2, 4, 1},
                        Case{1, 4, 4, 4, 4}}) {
    Texture_GlobalScale = c.scale;
    Bytes rgba = Varied(c.width, c.height);
    int32_t width = c.width, height = c.height;
    Image_ApplyTextureScale(rgba.data(), &width, &height);
    EXPECT_EQ(width, c.expectedWidth) << c.scale << " on " << c.width << "x" << c.height;
    EXPECT_EQ(height, c.expectedHeight) << c.scale << " on " << c.width << "x" << c.height;
  }
  Texture_GlobalScale = saved;
}

}  // namespace
