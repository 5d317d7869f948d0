// Bitmap loaders.
#include "runner/texture/bitmap_loader.h"

#include <climits>
#include <cstring>

#include "runner/value/memory.h"

BitmapLoader::~BitmapLoader() { ZV_FREE(block_); }

std::unique_ptr<TBitmap> BitmapLoader::CreateFrame(int32_t index) const {
  if (index < 0 || index >= frameCount_ || !block_) return nullptr;
  auto* copy = static_cast<uint8_t*>(ZV_ALLOC_UNZEROED(static_cast<size_t>(blockSize_)));
  if (!copy) return nullptr;
  std::memcpy(copy, block_, static_cast<size_t>(blockSize_));
  auto frame = std::make_unique<TBitmap>();
  frame->Attach(copy, blockSize_);
  return frame;
}

std::unique_ptr<BitmapLoader> BitmapLoader_New(const uint32_t* pixels, int32_t width, int32_t height) {
  if (width < 0 || height < 0) return nullptr;
  const int64_t pixelBytes = int64_t{width} * height * 4;
  if (pixelBytes > INT32_MAX - kBitmapBlock_PixelOffset) return nullptr;
  std::unique_ptr<BitmapLoader> loader(new BitmapLoader);
  loader->blockSize_ = static_cast<int32_t>(pixelBytes) + kBitmapBlock_PixelOffset;
  loader->block_ = static_cast<uint8_t*>(ZV_ALLOC(static_cast<size_t>(loader->blockSize_)));
  if (!loader->block_) return nullptr;
  BitmapBlock_WriteHeader(loader->block_, width, height, TBITMAP_32BIT);
  if (pixels && pixelBytes > 0)
    std::memcpy(loader->block_ + kBitmapBlock_PixelOffset, pixels, static_cast<size_t>(pixelBytes));
  return loader;
}
