// The runner's plain in-memory bitmap (TBitmap) and its interface (IBitmap).
//
// A bitmap's pixels live in one block laid out like a Windows bitmap file without its
// "BM" signature: bytes 0-7 unused, 8-11 the offset of the pixels, then a 40-byte
// information header (size 40, width, height, planes 1, bits per pixel, compression 0,
// the rest unused) and the pixels, rows top to bottom. Blocks the runner makes put the
// pixels right after the header, at byte 52, and keep the header true to the bitmap, so
// a copied block describes itself.
//
// Pixel formats, with the row stride in bytes (divisions truncate):
//   1: 1 bit (width / 8)   2: 4 bits (width / 2)   3: 8 bits (width)
//   4: 15 bits, 5: 16 bits (width x 2)   6: 24 bits (width x 3)
//   7, and any other number: 32 bits (width x 4), blue, green, red, alpha in memory
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kBitmapBlock_PixelOffset = 52;
// Block header fields, as byte offsets.
constexpr size_t kBitmapBlock_OffsetField = 8;
constexpr size_t kBitmapBlock_InfoSizeField = 12;
constexpr size_t kBitmapBlock_WidthField = 16;
constexpr size_t kBitmapBlock_HeightField = 20;
constexpr size_t kBitmapBlock_PlanesField = 24;
constexpr size_t kBitmapBlock_BitsField = 26;

enum TBitmapFormat : int32_t {
  TBITMAP_1BIT = 1,
  TBITMAP_4BIT = 2,
  TBITMAP_8BIT = 3,
  TBITMAP_15BIT = 4,
  TBITMAP_16BIT = 5,
  TBITMAP_24BIT = 6,
  TBITMAP_32BIT = 7,
};

// The stride of a row of `width` pixels in a format.
int32_t TBitmap_Stride(int32_t format, int32_t width);
// Writes a block header that describes width x height pixels of a format (pixel offset 52).
void BitmapBlock_WriteHeader(uint8_t* block, int32_t width, int32_t height, int32_t format);

class TBitmap;

// Callers hold bitmaps through this interface and destroy them through it.
class IBitmap {
 public:
  virtual ~IBitmap() = default;
  // Each setter counts a change, stores the value and returns the new stride.
  virtual int32_t SetWidth(int32_t width) = 0;
  virtual int32_t Width() const = 0;
  virtual int32_t SetHeight(int32_t height) = 0;
  virtual int32_t Height() const = 0;
  virtual int32_t SetFormat(int32_t format) = 0;
  virtual int32_t Format() const = 0;
  // The first pixel; `rowPointer` gets the start of `row` and `stride` the stride when
  // asked. Null when the bitmap's size does not fit a block.
  virtual uint8_t* LockPixels(int32_t row, uint8_t** rowPointer, int32_t* stride) = 0;
  virtual void UnlockPixels() = 0;
  virtual void CopyFrom(const TBitmap& source) = 0;
  virtual void FreePixels() = 0;
  virtual void* Data() = 0;
  virtual int32_t Attach(uint8_t* block, int32_t size) = 0;
};

class TBitmap final : public IBitmap {
 public:
  TBitmap() = default;
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int32_t SetWidth(int32_t width) override;
  int32_t Width() const override { return width_; }
  int32_t SetHeight(int32_t height) override;
  int32_t Height() const override { return height_; }
  int32_t SetFormat(int32_t format) override;
  int32_t Format() const override { return format_; }
  // Makes the block on first use (stride x height + 52 bytes, cleared, its header filled
  // in), and makes it again, cleared, when a later size or format no longer fits it;
  // otherwise the block and the first-pixel pointer stay as they are.
  uint8_t* LockPixels(int32_t row, uint8_t** rowPointer, int32_t* stride) override;
  void UnlockPixels() override {}
  // Frees its own block and takes the source's width and height; when the source has a
  // block, copies it whole and takes the first pixel, size and format (from its bits per
  // pixel: 1, 4, 8, 15, 16, 24, else 32) from the copy's header. A copied header that
  // puts the pixels outside the block leaves the copy without pixels.
  void CopyFrom(const TBitmap& source) override;
  void FreePixels() override;
  // A second data pointer that nothing sets: always null.
  void* Data() override { return nullptr; }
  // Adopts a block of `size` bytes from the memory manager (the bitmap frees it): first
  // pixel at the stored offset, size from the header, format 7, stride width x 4; the
  // stride. A block whose header does not fit it (pixels past its end, a negative size)
  // is freed and the bitmap left empty, stride 0.
  int32_t Attach(uint8_t* block, int32_t size) override;

  // Counts every change of size, format or pixels, from -1.
  int32_t ChangeCount() const { return changes_; }
  int32_t Stride() const { return stride_; }
  // The whole block and its size in bytes (null and 0 without one).
  const uint8_t* Block() const { return block_; }
  int32_t BlockSize() const { return blockSize_; }

 private:
  void Release();
  void DescribeBlock();
  void RefreshStride() { stride_ = TBitmap_Stride(format_, width_); }

  uint8_t* block_ = nullptr;
  uint8_t* firstPixel_ = nullptr;
  int32_t blockSize_ = 0;
  int32_t format_ = TBITMAP_32BIT;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t stride_ = 0;
  int32_t changes_ = -1;
};

// An empty bitmap: no block, format 7, size and stride 0, change count -1.
TBitmap* TBitmap_New();
