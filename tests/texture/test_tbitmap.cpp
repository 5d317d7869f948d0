// The plain in-memory bitmap: strides per format, its pixel block, copies and adopted
// blocks, and the change counter.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "runner/texture/tbitmap.h"
#include "runner/value/memory.h"

namespace {

uint32_t HeaderWord(const TBitmap& bitmap, size_t at) {
  uint32_t v;
  std::memcpy(&v, bitmap.Block() + at, 4);
  return v;
}

TEST(TBitmap, StartsEmptyAsA32BitBitmap) {
  std::unique_ptr<TBitmap> bitmap(TBitmap_New());
  EXPECT_EQ(bitmap->Format(), TBITMAP_32BIT);
  EXPECT_EQ(bitmap->Width(), 0);
  EXPECT_EQ(bitmap->Height(), 0);
  EXPECT_EQ(bitmap->Stride(), 0);
  EXPECT_EQ(bitmap->ChangeCount(), -1);
  EXPECT_EQ(bitmap->Block(), nullptr);
  EXPECT_EQ(bitmap->Data(), nullptr);
}

TEST(TBitmap, TheStrideFollowsTheFormatWithTruncatingDivisions) {
  struct Case {
    int32_t format, stride;
  };
  for (const Case& c : {Case{TBITMAP_1BIT, 1}, Case{TBITMAP_4BIT, 5}, Case{TBITMAP_8BIT, 10}, Case{TBITMAP_15BIT, 20},
                        Case{TBITMAP_16BIT, 20}, Case{TBITMAP_24BIT, 30}, Case{TBITMAP_32BIT, 40}, Case{99, 40}}) {
    TBitmap bitmap;
    bitmap.SetFormat(c.format);
    EXPECT_EQ(bitmap.SetWidth(10), c.stride) << "format " << c.format;
  }
}

TEST(TBitmap, EverySetterCountsAChange) {
  TBitmap bitmap;
  bitmap.SetWidth(3);
  bitmap.SetHeight(2);
  bitmap.SetFormat(TBITMAP_24BIT);
  EXPECT_EQ(bitmap.ChangeCount(), 2);
  bitmap.LockPixels(0, nullptr, nullptr);
  bitmap.FreePixels();
  EXPECT_EQ(bitmap.ChangeCount(), 3);
}

TEST(TBitmap, LockingMakesABlockWhoseHeaderDescribesIt) {
  TBitmap bitmap;
  bitmap.SetWidth(5);
  bitmap.SetHeight(3);
  uint8_t* row = nullptr;
  int32_t stride = 0;
  uint8_t* first = bitmap.LockPixels(2, &row, &stride);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(stride, 20);
  EXPECT_EQ(row, first + 40);
  EXPECT_EQ(first, bitmap.Block() + 52);
  EXPECT_EQ(bitmap.BlockSize(), 5 * 3 * 4 + 52);
  EXPECT_EQ(HeaderWord(bitmap, 8), 52u);
  EXPECT_EQ(HeaderWord(bitmap, 12), 40u);
  EXPECT_EQ(HeaderWord(bitmap, 16), 5u);
  EXPECT_EQ(HeaderWord(bitmap, 20), 3u);
  EXPECT_EQ(HeaderWord(bitmap, 24), 1u | 32u << 16) << "one plane, 32 bits a pixel";
  std::memset(first, 0x5A, 60);
  EXPECT_EQ(bitmap.LockPixels(0, nullptr, nullptr), first) << "a second lock keeps the block";
  EXPECT_EQ(first[59], 0x5A);
}

// A block made for a small size was written past its end after the bitmap grew.
TEST(TBitmap, ABitmapThatGrewAfterLockingGetsABlockLargeEnough) {
  TBitmap bitmap;
  bitmap.SetWidth(2);
  bitmap.SetHeight(2);
  ASSERT_NE(bitmap.LockPixels(0, nullptr, nullptr), nullptr);
  bitmap.SetWidth(40);
  uint8_t* row = nullptr;
  ASSERT_NE(bitmap.LockPixels(1, &row, nullptr), nullptr);
  EXPECT_GE(bitmap.BlockSize(), 40 * 2 * 4 + 52);
  std::memset(row, 1, 160);
}

TEST(TBitmap, ASizeWhoseBlockWouldNotFitThirtyTwoBitsCannotBeLocked) {
  TBitmap bitmap;
  bitmap.SetWidth(100000);
  bitmap.SetHeight(100000);
  EXPECT_EQ(bitmap.LockPixels(0, nullptr, nullptr), nullptr);
  bitmap.SetWidth(-4);
  EXPECT_EQ(bitmap.LockPixels(0, nullptr, nullptr), nullptr);
}

TEST(TBitmap, ACopyHoldsTheSameBlockAndReadsItsSizeAndFormatFromIt) {
  TBitmap source;
  source.SetFormat(TBITMAP_24BIT);
  source.SetWidth(4);
  source.SetHeight(2);
  uint8_t* pixels = source.LockPixels(0, nullptr, nullptr);
  for (int i = 0; i < 24; ++i) pixels[i] = static_cast<uint8_t>(i);
  TBitmap copy;
  copy.CopyFrom(source);
  EXPECT_EQ(copy.Width(), 4);
  EXPECT_EQ(copy.Height(), 2);
  EXPECT_EQ(copy.Format(), TBITMAP_24BIT);
  EXPECT_EQ(copy.Stride(), 12);
  uint8_t* copied = copy.LockPixels(0, nullptr, nullptr);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, pixels);
  EXPECT_EQ(std::memcmp(copied, pixels, 24), 0);
}

TEST(TBitmap, ACopyOfABitmapWithoutABlockHasNoneButTheSourcesSize) {
  TBitmap source;
  source.SetWidth(6);
  source.SetHeight(7);
  TBitmap copy;
  copy.SetWidth(1);
  copy.LockPixels(0, nullptr, nullptr);
  const int32_t changes = copy.ChangeCount();
  copy.CopyFrom(source);
  EXPECT_EQ(copy.Block(), nullptr);
  EXPECT_EQ(copy.Width(), 6);
  EXPECT_EQ(copy.Height(), 7);
  EXPECT_EQ(copy.ChangeCount(), changes + 1);
}

uint8_t* Block(int32_t width, int32_t height, uint32_t offset, size_t size) {
  auto* block = static_cast<uint8_t*>(ZV_ALLOC(size));
  BitmapBlock_WriteHeader(block, width, height, TBITMAP_32BIT);
  std::memcpy(block + 8, &offset, 4);
  return block;
}

TEST(TBitmap, AnAdoptedBlockIsRead32BitsAPixelFromItsStoredOffset) {
  TBitmap bitmap;
  uint8_t* block = Block(3, 2, 56, 56 + 24);
  block[56] = 0x77;
  EXPECT_EQ(bitmap.Attach(block, 56 + 24), 12);
  EXPECT_EQ(bitmap.Format(), TBITMAP_32BIT);
  EXPECT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(bitmap.Height(), 2);
  EXPECT_EQ(bitmap.LockPixels(0, nullptr, nullptr), block + 56);
  EXPECT_EQ(*bitmap.LockPixels(0, nullptr, nullptr), 0x77);
}

TEST(TBitmap, AnAdoptedBlockWhoseHeaderDoesNotFitItIsFreed) {
  struct Case {
    const char* name;
    int32_t width, height;
    uint32_t offset;
    int32_t size;
  };
  for (const Case& c : {Case{"pixels past the end", 3, 2, 52, 52 + 23}, Case{"an offset past the end", 1, 1, 4000, 56},
                        Case{"an offset inside the header", 1, 1, 8, 60}, Case{"a negative width", -1, 1, 52, 60}}) {
    SCOPED_TRACE(c.name);
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Attach(Block(c.width, c.height, c.offset, static_cast<size_t>(std::max(c.size, 52))), c.size), 0);
    EXPECT_EQ(bitmap.Block(), nullptr);
    EXPECT_EQ(bitmap.Width(), 0);
  }
}

}  // namespace
