// 32-bit images in memory.
#include "runner/texture/bitmap.h"

#include <algorithm>
#include <cstring>

#include "runner/texture/image_limits.h"
#include "runner/texture/tbitmap.h"

namespace {

constexpr uint32_t kAlphaMask = 0xFF000000;
constexpr uint32_t kColourMask = 0x00FFFFFF;
constexpr uint32_t kSmoothStep = 0x20;

bool IsOpaque(uint32_t pixel) { return (pixel & kAlphaMask) != 0; }

// Sides that an image may have here: not negative, and no more pixels than the limit.
bool SidesFit(int32_t width, int32_t height) {
  return width >= 0 && height >= 0 && (width == 0 || height == 0 || Image_SizeFits(width, height));
}

}  // namespace

CBitmap32::CBitmap32(int32_t width, int32_t height, uint32_t pixel) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (!SidesFit(width, height)) return;
  valid_ = true;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), pixel);
}

CBitmap32 CBitmap32::FromColour(int32_t width, int32_t height, uint32_t colour) {
  const uint32_t pixel = kAlphaMask | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
  return CBitmap32(std::max(width, 1), std::max(height, 1), pixel);
}

CBitmap32::CBitmap32(IBitmap* bitmap, bool removeBack, bool smooth, bool keepAlpha) {
  if (!bitmap) return;
  // Formats other than 24- and 32-bit are first copied into a new bitmap, which keeps
  // them only when its header says 24 or 32 bits.
  std::unique_ptr<TBitmap> copy;
  const int32_t format = bitmap->Format();
  if (!keepAlpha && format != TBITMAP_24BIT && format != TBITMAP_32BIT) {
    auto* source = dynamic_cast<TBitmap*>(bitmap);
    if (!source) return;
    copy.reset(TBitmap_New());
    copy->CopyFrom(*source);
    bitmap = copy.get();
  }
  const int32_t sourceFormat = bitmap->Format();
  if (keepAlpha ? sourceFormat != TBITMAP_32BIT : sourceFormat != TBITMAP_24BIT && sourceFormat != TBITMAP_32BIT)
    return;
  const int32_t width = bitmap->Width(), height = bitmap->Height();
  if (!SidesFit(width, height)) return;
  int32_t stride = 0;
  uint8_t* first = width > 0 && height > 0 ? bitmap->LockPixels(0, nullptr, &stride) : nullptr;
  if (width > 0 && height > 0 && !first) return;
  valid_ = true;
  width_ = width;
  height_ = height;
  pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  const int32_t bytesPerPixel = sourceFormat == TBITMAP_24BIT ? 3 : 4;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = first + static_cast<ptrdiff_t>(y) * stride;
    uint32_t* out = pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    if (keepAlpha) {
      std::memcpy(out, row, static_cast<size_t>(width) * 4);
      continue;
    }
    for (int32_t x = 0; x < width; ++x, row += bytesPerPixel)
      out[x] = kAlphaMask | uint32_t{row[2]} << 16 | uint32_t{row[1]} << 8 | row[0];
  }
  if (width > 0 && height > 0) bitmap->UnlockPixels();
  if (removeBack) RemoveBackground(smooth);
}

CBitmap32::CBitmap32(const CBitmap32& other, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!other.valid_ || x < 0 || y < 0 || width < 0 || height < 0 || int64_t{x} + width > other.width_ ||
      int64_t{y} + height > other.height_)
    return;
  valid_ = true;
  width_ = width;
  height_ = height;
  pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t row = 0; row < height; ++row)
    std::memcpy(pixels_.data() + static_cast<size_t>(row) * static_cast<size_t>(width),
                other.pixels_.data() + static_cast<size_t>(y + row) * static_cast<size_t>(other.width_) +
                    static_cast<size_t>(x),
                static_cast<size_t>(width) * 4);
}

void CBitmap32::GetOpaqueBounds(float* left, float* top, float* right, float* bottom) const {
  int32_t minX = width_, minY = height_, maxX = -1, maxY = -1;
  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) {
      if (!IsOpaque(PixelAt(x, y))) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  const bool any = valid_ && maxX >= 0;
  if (left) *left = any ? static_cast<float>(minX) : 0.0f;
  if (top) *top = any ? static_cast<float>(minY) : 0.0f;
  if (right) *right = any ? static_cast<float>(maxX) : 0.0f;
  if (bottom) *bottom = any ? static_cast<float>(maxY) : 0.0f;
}

std::unique_ptr<TBitmap> CBitmap32::ToTBitmap() const {
  if (!valid_) return nullptr;
  std::unique_ptr<TBitmap> bitmap(TBitmap_New());
  bitmap->SetFormat(TBITMAP_32BIT);
  bitmap->SetWidth(width_);
  bitmap->SetHeight(height_);
  for (int32_t y = 0; y < height_; ++y) {
    uint8_t* row = nullptr;
    if (!bitmap->LockPixels(y, &row, nullptr)) return nullptr;
    std::memcpy(row, pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_),
                static_cast<size_t>(width_) * 4);
    bitmap->UnlockPixels();
  }
  return bitmap;
}

void CBitmap32::SetAlphaFromBitmap(const CBitmap32* other) {
  if (!valid_ || !other) return;
  const int32_t width = std::min(width_, other->width_);
  const int32_t height = std::min(height_, other->height_);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t from = other->PixelAt(x, y);
      const uint32_t mean = (((from >> 16) & 0xFF) + ((from >> 8) & 0xFF) + (from & 0xFF)) / 3;
      uint32_t& pixel = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
      pixel = (pixel & kColourMask) | std::min(pixel >> 24, mean) << 24;
    }
  }
}

void CBitmap32::Resize(int32_t width, int32_t height) {
  if (!valid_ || (width == width_ && height == height_) || width < 1 || height < 1 || !SidesFit(width, height))
    return;
  std::vector<uint32_t> resized(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  for (int32_t y = 0; y < height; ++y) {
    const int64_t sy = int64_t{y} * height_ / height;
    for (int32_t x = 0; x < width; ++x) {
      const int64_t sx = int64_t{x} * width_ / width;
      if (sx < width_ && sy < height_)
        resized[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
            PixelAt(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
    }
  }
  pixels_ = std::move(resized);
  width_ = width;
  height_ = height;
}

void CBitmap32::RemoveBackground(bool smooth) {
  if (!valid_ || pixels_.empty()) return;
  const auto at = [&](int32_t x, int32_t y) -> uint32_t& {
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  };
  const uint32_t background = at(0, height_ - 1) & kColourMask;
  for (uint32_t& pixel : pixels_)
    if ((pixel & kColourMask) == background) pixel &= kColourMask;

  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) {
      uint32_t& pixel = at(x, y);
      if (IsOpaque(pixel)) continue;
      const uint32_t* donor = nullptr;
      if (x > 0 && IsOpaque(at(x - 1, y)))
        donor = &at(x - 1, y);
      else if (x + 1 < width_ && IsOpaque(at(x + 1, y)))
        donor = &at(x + 1, y);
      else if (y > 0 && IsOpaque(at(x, y - 1)))
        donor = &at(x, y - 1);
      else if (y + 1 < height_ && IsOpaque(at(x, y + 1)))
        donor = &at(x, y + 1);
      if (donor) pixel = (pixel & kAlphaMask) | (*donor & kColourMask);
    }
  }
  if (!smooth) return;

  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) {
      if (IsOpaque(at(x, y))) continue;
      for (int32_t ny = std::max(y - 1, 0); ny <= std::min(y + 1, height_ - 1); ++ny) {
        for (int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, width_ - 1); ++nx) {
          uint32_t& neighbour = at(nx, ny);
          const uint32_t alpha = neighbour >> 24;
          if (alpha >= kSmoothStep) neighbour = (neighbour & kColourMask) | (alpha - kSmoothStep) << 24;
        }
      }
    }
  }
}
