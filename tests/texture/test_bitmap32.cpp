// 32-bit bitmaps: how they are made (colour, bitmaps of each format, copies, rectangles),
// the background treatment, opaque bounds, resizing and alpha from another bitmap.
#include <gtest/gtest.h>

#include <cstring>

#include "runner/texture/bitmap.h"
#include "runner/texture/bitmap_loader.h"
#include "runner/texture/tbitmap.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

std::vector<uint32_t> Pixels(const CBitmap32& bitmap) {
  return {bitmap.GetPixelBuffer(), bitmap.GetPixelBuffer() + bitmap.GetWidth() * bitmap.GetHeight()};
}

CBitmap32 FromRows(int32_t width, const std::vector<uint32_t>& pixels) {
  CBitmap32 bitmap(width, static_cast<int32_t>(pixels.size()) / width, 0);
  std::memcpy(bitmap.GetPixelBuffer(), pixels.data(), pixels.size() * 4);
  return bitmap;
}

// A bitmap of a format, its rows filled from bytes as they lie in memory.
std::unique_ptr<TBitmap> Bitmap(int32_t format, int32_t width, int32_t height, const std::vector<uint8_t>& bytes) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetFormat(format);
  bitmap->SetWidth(width);
  bitmap->SetHeight(height);
  uint8_t* first = bitmap->LockPixels(0, nullptr, nullptr);
  std::memcpy(first, bytes.data(), bytes.size());
  return bitmap;
}

TEST(Bitmap32, AColourBitmapIsOpaqueWithRedInTheThirdByte) {
  const CBitmap32 red = CBitmap32::FromColour(2, 3, 0x0000FF);
  EXPECT_TRUE(red.IsValid());
  EXPECT_EQ(Pixels(red), std::vector<uint32_t>(6, kRed));
  EXPECT_EQ(red.GetByteSize(), 24);
  const CBitmap32 tiny = CBitmap32::FromColour(0, -5, 0xFF0000);
  EXPECT_EQ(tiny.GetWidth(), 1);
  EXPECT_EQ(tiny.GetHeight(), 1);
  EXPECT_EQ(tiny.PixelAt(0, 0), kBlue);
}

TEST(Bitmap32, BitmapsOf24And32BitsGiveOpaquePixels) {
  const auto from24 = Bitmap(TBITMAP_24BIT, 2, 1, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60});
  const CBitmap32 opaque24(from24.get(), false, false);
  ASSERT_TRUE(opaque24.IsValid());
  EXPECT_EQ(Pixels(opaque24), (std::vector<uint32_t>{0xFF302010, 0xFF605040}));
  const auto from32 = Bitmap(TBITMAP_32BIT, 1, 1, {0x10, 0x20, 0x30, 0x00});
  EXPECT_EQ(CBitmap32(from32.get(), false, false).PixelAt(0, 0), 0xFF302010u) << "alpha 255 without keepAlpha";
  EXPECT_EQ(CBitmap32(from32.get(), false, false, true).PixelAt(0, 0), 0x00302010u) << "alpha kept";
}

TEST(Bitmap32, BitmapsItCannotTakeGiveAnInvalidBitmap) {
  const auto eightBit = Bitmap(TBITMAP_8BIT, 4, 1, {1, 2, 3, 4});
  const auto from24 = Bitmap(TBITMAP_24BIT, 1, 1, {1, 2, 3});
  struct Case {
    const char* name;
    IBitmap* bitmap;
    bool keepAlpha;
  };
  for (const Case& c : {Case{"no bitmap", nullptr, false}, Case{"an 8-bit bitmap", eightBit.get(), false},
                        Case{"24 bits with alpha asked for", from24.get(), true}}) {
    const CBitmap32 bitmap(c.bitmap, true, true, c.keepAlpha);
    EXPECT_FALSE(bitmap.IsValid()) << c.name;
    EXPECT_EQ(bitmap.GetWidth(), 0) << c.name;
    EXPECT_EQ(bitmap.ToTBitmap(), nullptr) << c.name;
  }
}

TEST(Bitmap32, ConvertsBackIntoA32BitBitmapByteForByte) {
  const CBitmap32 bitmap = FromRows(2, {0x80112233, 0x00445566, 0xFF778899, 0x01AABBCC});
  std::unique_ptr<TBitmap> converted = bitmap.ToTBitmap();
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->Format(), TBITMAP_32BIT);
  EXPECT_EQ(converted->Width(), 2);
  EXPECT_EQ(converted->Height(), 2);
  EXPECT_EQ(std::memcmp(converted->LockPixels(0, nullptr, nullptr), bitmap.GetPixelBuffer(), 16), 0);
  EXPECT_EQ(Pixels(CBitmap32(converted.get(), false, false, true)), Pixels(bitmap)) << "and back again";
}

TEST(Bitmap32, AFrameOfALoaderBecomesTheLoadersPixels) {
  const uint32_t pixels[4] = {0x10203040, 0xFF000000, 0x00FFFFFF, 0x7F7F7F7F};
  std::unique_ptr<BitmapLoader> loader = BitmapLoader_New(pixels, 2, 2);
  std::unique_ptr<TBitmap> frame = loader->CreateFrame(0);
  EXPECT_EQ(Pixels(CBitmap32(frame.get(), false, false, true)), std::vector<uint32_t>(pixels, pixels + 4));
}

TEST(Bitmap32, ARectangleMustLieInsideTheSource) {
  const CBitmap32 source = FromRows(3, {1, 2, 3, 4, 5, 6});
  const CBitmap32 inside(source, 1, 0, 2, 2);
  ASSERT_TRUE(inside.IsValid());
  EXPECT_EQ(Pixels(inside), (std::vector<uint32_t>{2, 3, 5, 6}));
  struct Case {
    int32_t x, y, width, height;
  };
  for (const Case& c : {Case{2, 0, 2, 1}, Case{0, 1, 1, 2}, Case{-1, 0, 1, 1}, Case{0, 0, -1, 1}}) {
    const CBitmap32 outside(source, c.x, c.y, c.width, c.height);
    EXPECT_FALSE(outside.IsValid()) << c.x << "," << c.y << " " << c.width << "x" << c.height;
    EXPECT_EQ(outside.GetWidth(), 0);
  }
  EXPECT_FALSE(CBitmap32(CBitmap32(), 0, 0, 0, 0).IsValid()) << "an invalid source";
}

TEST(Bitmap32, RemovingTheBackgroundClearsEveryPixelOfTheBottomLeftColour) {
  // White at the bottom left: the white in the middle of the red goes too.
  CBitmap32 bitmap = FromRows(3, {kRed, kWhite, kRed,  //
                                  kRed, kRed, kRed,    //
                                  kWhite, kRed, kBlue});
  bitmap.RemoveBackground(false);
  // Cleared pixels take the colour of an opaque neighbour (left, right, above, below).
  EXPECT_EQ(Pixels(bitmap), (std::vector<uint32_t>{kRed, 0x00FF0000, kRed,  //
                                                   kRed, kRed, kRed,        //
                                                   0x00FF0000, kRed, kBlue}));
}

TEST(Bitmap32, AnAlphaBackgroundMatchesOnColourAlone) {
  const auto bitmap = Bitmap(TBITMAP_32BIT, 2, 1, {0x11, 0x22, 0x33, 0x80, 0x11, 0x22, 0x33, 0xFF});
  const CBitmap32 cleared(bitmap.get(), true, false, true);
  EXPECT_EQ(Pixels(cleared), (std::vector<uint32_t>{0x00332211, 0x00332211}));
}

TEST(Bitmap32, BleedingPrefersLeftThenRightThenAboveThenBelow) {
  const uint32_t a = 0xFF0000AA, b = 0xFF0000BB, c = 0xFF0000CC, bg = 0xFF123456;
  CBitmap32 bitmap = FromRows(3, {bg, c, bg,   //
                                  a, bg, b,    //
                                  bg, bg, bg});
  bitmap.RemoveBackground(false);
  EXPECT_EQ(bitmap.PixelAt(1, 1), 0x000000AAu) << "left";
  EXPECT_EQ(bitmap.PixelAt(0, 0), 0x000000CCu) << "right";
  EXPECT_EQ(bitmap.PixelAt(2, 0), 0x000000CCu) << "left";
  EXPECT_EQ(bitmap.PixelAt(0, 2), 0x000000AAu) << "above";
  EXPECT_EQ(bitmap.PixelAt(2, 2), 0x000000BBu) << "above";
  EXPECT_EQ(bitmap.PixelAt(1, 2), 0x00123456u) << "no opaque neighbour: its own colour";
}

TEST(Bitmap32, SmoothingTakesAlphaFromPixelsNextToTransparentOnes) {
  // A single opaque pixel among eight background ones: seven take 0x20 each, the eighth
  // finds less than 0x20 left.
  const uint32_t bg = 0xFF000000;
  CBitmap32 single = FromRows(3, {bg, bg, bg, bg, kRed, bg, bg, bg, bg});
  single.RemoveBackground(true);
  EXPECT_EQ(single.PixelAt(1, 1) >> 24, 0x1Fu);
  // Without smoothing the pixel stays opaque.
  CBitmap32 sharp = FromRows(3, {bg, bg, bg, bg, kRed, bg, bg, bg, bg});
  sharp.RemoveBackground(false);
  EXPECT_EQ(sharp.PixelAt(1, 1), kRed);
}

TEST(Bitmap32, OpaqueBoundsAreTheLastOpaqueColumnAndRowInclusive) {
  const CBitmap32 bitmap = FromRows(4, {0, 0, 0, 0,           //
                                        0, 0x01000000, 0, 0,  //
                                        0, 0, 0xFF000000, 0});
  float left, top, right, bottom;
  bitmap.GetOpaqueBounds(&left, &top, &right, &bottom);
  EXPECT_EQ(left, 1.0f);
  EXPECT_EQ(top, 1.0f);
  EXPECT_EQ(right, 2.0f);
  EXPECT_EQ(bottom, 2.0f);
  for (const CBitmap32& none : {CBitmap32(3, 3, 0x00FFFFFF), CBitmap32(), CBitmap32(0, 5, kRed)}) {
    left = top = right = bottom = 9;
    none.GetOpaqueBounds(&left, &top, &right, &bottom);
    EXPECT_EQ(left + top + right + bottom, 0.0f);
  }
}

TEST(Bitmap32, ResizingPicksTheNearestPixel) {
  CBitmap32 bitmap = FromRows(2, {1, 2, 3, 4});
  bitmap.Resize(4, 4);
  EXPECT_EQ(Pixels(bitmap), (std::vector<uint32_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
  bitmap.Resize(3, 1);
  EXPECT_EQ(Pixels(bitmap), (std::vector<uint32_t>{1, 1, 2}));
  bitmap.Resize(0, 7);
  EXPECT_EQ(bitmap.GetWidth(), 3) << "a side below 1 changes nothing";
  CBitmap32 invalid;
  invalid.Resize(2, 2);
  EXPECT_FALSE(invalid.IsValid());
}

TEST(Bitmap32, AlphaFromAnotherBitmapIsTheMeanOfItsColoursWhereLower) {
  CBitmap32 target = FromRows(3, {0xFF102030, 0x10102030, 0xFF102030});
  const CBitmap32 mask = FromRows(2, {0xFF3C5A78, 0xFFFFFFFF});
  target.SetAlphaFromBitmap(&mask);
  // (0x3C + 0x5A + 0x78) / 3 = 0x5A; the second keeps its lower 0x10; the third is outside.
  EXPECT_EQ(Pixels(target), (std::vector<uint32_t>{0x5A102030, 0x10102030, 0xFF102030}));
  target.SetAlphaFromBitmap(nullptr);
  EXPECT_EQ(target.PixelAt(0, 0), 0x5A102030u);
}

}  // namespace
