// Bitmap loaders: one block of pixels handed out as bitmap frames.
#include <gtest/gtest.h>

#include <cstring>

#include "runner/texture/bitmap_loader.h"

namespace {

TEST(BitmapLoader, EveryFrameIsACopyOfTheSamePixels) {
  const uint32_t pixels[6] = {0xFF000001, 0xFF000002, 0xFF000003, 0x00000004, 0x80000005, 0xFF000006};
  std::unique_ptr<BitmapLoader> loader = BitmapLoader_New(pixels, 3, 2);
  ASSERT_NE(loader, nullptr);
  EXPECT_FALSE(loader->IsAnimated());
  EXPECT_EQ(loader->FrameCount(), 1);
  std::unique_ptr<TBitmap> first = loader->CreateFrame(0);
  std::unique_ptr<TBitmap> second = loader->CreateFrame(0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Format(), TBITMAP_32BIT);
  EXPECT_EQ(first->Width(), 3);
  EXPECT_EQ(first->Height(), 2);
  uint8_t* a = first->LockPixels(0, nullptr, nullptr);
  uint8_t* b = second->LockPixels(0, nullptr, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(std::memcmp(a, pixels, sizeof pixels), 0);
  EXPECT_EQ(std::memcmp(b, pixels, sizeof pixels), 0);
}

TEST(BitmapLoader, ThereIsNoFramePastTheLast) {
  const uint32_t pixel = 0xFFFFFFFF;
  std::unique_ptr<BitmapLoader> loader = BitmapLoader_New(&pixel, 1, 1);
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->CreateFrame(1), nullptr);
  EXPECT_EQ(loader->CreateFrame(-1), nullptr);
}

TEST(BitmapLoader, ASizeWithoutABlockIsRefused) {
  EXPECT_EQ(BitmapLoader_New(nullptr, -1, 4), nullptr);
  EXPECT_EQ(BitmapLoader_New(nullptr, 40000, 40000), nullptr);
}

}  // namespace
