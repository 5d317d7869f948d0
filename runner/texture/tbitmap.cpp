// The plain in-memory bitmap.
#include "runner/texture/tbitmap.h"

#include <climits>
#include <cstring>

#include "runner/value/memory.h"

namespace {

void WriteU32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
void WriteU16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
uint32_t ReadU32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint16_t ReadU16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

int32_t BitsPerPixel(int32_t format) {
  switch (format) {
    case TBITMAP_1BIT: return 1;
    case TBITMAP_4BIT: return 4;
    case TBITMAP_8BIT: return 8;
    case TBITMAP_15BIT: return 15;
    case TBITMAP_16BIT: return 16;
    case TBITMAP_24BIT: return 24;
    default: return 32;
  }
}

int32_t FormatOfBits(uint16_t bits) {
  switch (bits) {
    case 1: return TBITMAP_1BIT;
    case 4: return TBITMAP_4BIT;
    case 8: return TBITMAP_8BIT;
    case 15: return TBITMAP_15BIT;
    case 16: return TBITMAP_16BIT;
    case 24: return TBITMAP_24BIT;
    default: return TBITMAP_32BIT;
  }
}

// Bytes a block of `stride` x `height` needs after its header, -1 past a 32-bit size.
int64_t BlockBytes(int32_t stride, int32_t height) {
  if (stride < 0 || height < 0) return -1;
  const int64_t bytes = int64_t{stride} * height + kBitmapBlock_PixelOffset;
  return bytes > INT32_MAX ? -1 : bytes;
}

}  // namespace

int32_t TBitmap_Stride(int32_t format, int32_t width) {
  int64_t stride;
  switch (format) {
    case TBITMAP_1BIT: stride = width / 8; break;
    case TBITMAP_4BIT: stride = width / 2; break;
    case TBITMAP_8BIT: stride = width; break;
    case TBITMAP_15BIT:
    case TBITMAP_16BIT: stride = int64_t{width} * 2; break;
    case TBITMAP_24BIT: stride = int64_t{width} * 3; break;
    default: stride = int64_t{width} * 4; break;
  }
  // A width whose row does not fit 32 bits has no usable stride.
  return stride > INT32_MAX || stride < INT32_MIN ? -1 : static_cast<int32_t>(stride);
}

void BitmapBlock_WriteHeader(uint8_t* block, int32_t width, int32_t height, int32_t format) {
  WriteU32(block + kBitmapBlock_OffsetField, kBitmapBlock_PixelOffset);
  WriteU32(block + kBitmapBlock_InfoSizeField, 40);
  WriteU32(block + kBitmapBlock_WidthField, static_cast<uint32_t>(width));
  WriteU32(block + kBitmapBlock_HeightField, static_cast<uint32_t>(height));
  WriteU16(block + kBitmapBlock_PlanesField, 1);
  WriteU16(block + kBitmapBlock_BitsField, static_cast<uint16_t>(BitsPerPixel(format)));
  WriteU32(block + 28, 0);  // no compression
}

TBitmap* TBitmap_New() { return new TBitmap; }

TBitmap::~TBitmap() {
  Release();
  ++changes_;
}

// The header follows the bitmap's size and format, so that a copy of the block describes
// the bitmap it came from.
void TBitmap::DescribeBlock() {
  if (!block_) return;
  WriteU32(block_ + kBitmapBlock_WidthField, static_cast<uint32_t>(width_));
  WriteU32(block_ + kBitmapBlock_HeightField, static_cast<uint32_t>(height_));
  WriteU16(block_ + kBitmapBlock_BitsField, static_cast<uint16_t>(BitsPerPixel(format_)));
}

void TBitmap::Release() {
  ZV_FREE(block_);
  block_ = firstPixel_ = nullptr;
  blockSize_ = 0;
}

int32_t TBitmap::SetWidth(int32_t width) {
  ++changes_;
  width_ = width;
  RefreshStride();
  DescribeBlock();
  return stride_;
}

int32_t TBitmap::SetHeight(int32_t height) {
  ++changes_;
  height_ = height;
  RefreshStride();
  DescribeBlock();
  return stride_;
}

int32_t TBitmap::SetFormat(int32_t format) {
  ++changes_;
  format_ = format;
  RefreshStride();
  DescribeBlock();
  return stride_;
}

uint8_t* TBitmap::LockPixels(int32_t row, uint8_t** rowPointer, int32_t* stride) {
  const int64_t needed = BlockBytes(stride_, height_);
  if (needed < 0) return nullptr;
  // A block made for a smaller size would be written past its end.
  if (!block_ || (firstPixel_ - block_) + int64_t{stride_} * height_ > blockSize_) {
    Release();
    block_ = static_cast<uint8_t*>(ZV_ALLOC(static_cast<size_t>(needed)));
    if (!block_) return nullptr;
    blockSize_ = static_cast<int32_t>(needed);
    BitmapBlock_WriteHeader(block_, width_, height_, format_);
    firstPixel_ = block_ + kBitmapBlock_PixelOffset;
  }
  if (stride) *stride = stride_;
  if (rowPointer) *rowPointer = firstPixel_ + static_cast<ptrdiff_t>(row) * stride_;
  return firstPixel_;
}

void TBitmap::CopyFrom(const TBitmap& source) {
  Release();
  width_ = source.Width();
  height_ = source.Height();
  if (!source.block_) {
    ++changes_;
    return;
  }
  block_ = static_cast<uint8_t*>(ZV_ALLOC_UNZEROED(static_cast<size_t>(source.blockSize_)));
  if (block_) {
    std::memcpy(block_, source.block_, static_cast<size_t>(source.blockSize_));
    blockSize_ = source.blockSize_;
    const uint32_t offset = ReadU32(block_ + kBitmapBlock_OffsetField);
    width_ = static_cast<int32_t>(ReadU32(block_ + kBitmapBlock_WidthField));
    height_ = static_cast<int32_t>(ReadU32(block_ + kBitmapBlock_HeightField));
    format_ = FormatOfBits(ReadU16(block_ + kBitmapBlock_BitsField));
    RefreshStride();
    if (width_ < 0 || height_ < 0 || offset < kBitmapBlock_PixelOffset ||
        int64_t{offset} + int64_t{stride_} * height_ > blockSize_) {
      Release();
      width_ = height_ = 0;
      RefreshStride();
    } else {
      firstPixel_ = block_ + offset;
    }
  }
  RefreshStride();
  ++changes_;
}

void TBitmap::FreePixels() {
  Release();
  ++changes_;
}

int32_t TBitmap::Attach(uint8_t* block, int32_t size) {
  Release();
  ++changes_;
  format_ = TBITMAP_32BIT;
  width_ = height_ = 0;
  RefreshStride();
  if (!block) return 0;
  const bool headerFits = size >= kBitmapBlock_PixelOffset;
  const uint32_t offset = headerFits ? ReadU32(block + kBitmapBlock_OffsetField) : 0;
  const int64_t width = headerFits ? static_cast<int32_t>(ReadU32(block + kBitmapBlock_WidthField)) : -1;
  const int64_t height = headerFits ? static_cast<int32_t>(ReadU32(block + kBitmapBlock_HeightField)) : -1;
  if (width < 0 || height < 0 || offset < kBitmapBlock_PixelOffset || int64_t{offset} + width * height * 4 > size) {
    ZV_FREE(block);
    return 0;
  }
  block_ = block;
  blockSize_ = size;
  firstPixel_ = block + offset;
  width_ = static_cast<int32_t>(width);
  height_ = static_cast<int32_t>(height);
  RefreshStride();
  return stride_;
}
