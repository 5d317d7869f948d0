// Bitmap loaders: one block of 32-bit pixels that hands out TBitmap frames of it.
#pragma once

#include <cstdint>
#include <memory>

#include "runner/texture/tbitmap.h"

class IBitmapLoader {
 public:
  virtual ~IBitmapLoader() = default;
  virtual bool IsAnimated() const = 0;
  virtual int32_t FrameCount() const = 0;
  // A new bitmap of frame `index`, owned by the caller; null past the last frame.
  virtual std::unique_ptr<TBitmap> CreateFrame(int32_t index) const = 0;
};

class BitmapLoader final : public IBitmapLoader {
 public:
  ~BitmapLoader() override;
  bool IsAnimated() const override { return false; }
  int32_t FrameCount() const override { return frameCount_; }
  // Every frame is a format-7 bitmap holding a copy of the same block.
  std::unique_ptr<TBitmap> CreateFrame(int32_t index) const override;

 private:
  friend std::unique_ptr<BitmapLoader> BitmapLoader_New(const uint32_t* pixels, int32_t width, int32_t height);
  BitmapLoader() = default;

  uint8_t* block_ = nullptr;  // header and pixels
  int32_t blockSize_ = 0;
  int32_t frameCount_ = 1;
};

// A loader whose block holds a copy of width x height 32-bit pixels (0xAARRGGBB, rows top
// to bottom) behind a header that describes them; null for a negative size or one whose
// block would not fit 32 bits.
std::unique_ptr<BitmapLoader> BitmapLoader_New(const uint32_t* pixels, int32_t width, int32_t height);
