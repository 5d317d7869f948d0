#include "fuzz/image_harness.h"

#include <cstring>
#include <memory>

#include "runner/base/console.h"
#include "runner/script/error_handler.h"
#include "runner/texture/bitmap.h"
#include "runner/texture/bitmap_loader.h"
#include "runner/texture/dds_image.h"
#include "runner/texture/gif_image.h"
#include "runner/texture/image_limits.h"
#include "runner/texture/image_scale.h"
#include "runner/texture/jpeg_image.h"
#include "runner/texture/png_image.h"
#include "runner/texture/qoi_image.h"
#include "runner/texture/texture_image.h"

namespace {

// 512 x 512, 1 MB of pixels: an input that claims more is refused like a huge image, and
// the fuzzer's time goes to the decoders rather than to filling large outputs.
constexpr int64_t kHarnessMaxPixels = int64_t{512} * 512;
// Results up to this many pixels also go through the bitmap layer.
constexpr int64_t kBitmapPixels = 64 * 64;

class Quiet {
 public:
  Quiet() : saved_(RuntimeError_Settings()), maxPixels_(Image_GetMaxPixels()), scale_(Texture_GlobalScale) {
    RuntimeError_Settings().reportOnly = true;
    RuntimeError_Settings().showErrors = false;
    Image_SetMaxPixels(kHarnessMaxPixels);
  }
  ~Quiet() {
    DebugConsole_Set(debug_);
    ReleaseConsole_Set(release_);
    RuntimeError_Settings() = saved_;
    Image_SetMaxPixels(maxPixels_);
    Texture_GlobalScale = scale_;
  }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

 private:
  RuntimeErrorSettings saved_;
  int64_t maxPixels_;
  int32_t scale_;
  DummyConsole console_;
  tagIConsole* release_ = ReleaseConsole_Set(&console_);
  tagIConsole* debug_ = DebugConsole_Set(&console_);
};

// Reads every byte a decoder said it made, so that a result shorter than its size is a
// sanitizer report here rather than in a texture upload.
uint32_t Touch(const uint8_t* pixels, int32_t width, int32_t height) {
  uint32_t sum = 0;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  for (size_t i = 0; i < bytes; i += 61) sum += pixels[i];
  return sum + (bytes ? pixels[bytes - 1] : 0);
}

// Small results through the bitmap layer, as a sprite made from a file takes them.
void ThroughBitmaps(const uint8_t* pixels, int32_t width, int32_t height) {
  if (int64_t{width} * height > kBitmapPixels) return;
  std::unique_ptr<BitmapLoader> loader =
      BitmapLoader_New(reinterpret_cast<const uint32_t*>(pixels), width, height);
  if (!loader) return;
  std::unique_ptr<TBitmap> frame = loader->CreateFrame(0);
  if (!frame) return;
  CBitmap32 bitmap(frame.get(), true, true, (width & 1) != 0);
  float left, top, right, bottom;
  bitmap.GetOpaqueBounds(&left, &top, &right, &bottom);
  bitmap.Resize(height, width);
}

bool Check(uint8_t* pixels, int32_t width, int32_t height, void (*release)(uint8_t*)) {
  if (!pixels) return false;
  volatile uint32_t sink = Touch(pixels, width, height);
  (void)sink;
  ThroughBitmaps(pixels, width, height);
  if (release) release(pixels);
  return true;
}

}  // namespace

bool ImageHarness_Decode(const uint8_t* data, size_t size) {
  Quiet quiet;
  bool decoded = false;
  int32_t width = -1, height = -1, format = 6, levels = 0;
  uint32_t extra1 = 0, extra2 = 0;
  // Kinds without 32-bit pixels (16-bit raw, sprite-only) count as read by their headers.
  decoded |= TextureImage_ReadSize(data, size, &width, &height);
  decoded |= RawImage_ReadHeader(data, size, &width, &height, &format);
  decoded |= SpriteImage_ReadSize(data, size, &width, &height);

  // Each decoder runs before its result is checked (arguments have no order).
  const auto run = [&](uint8_t* (*decode)(const uint8_t*, size_t, int32_t*, int32_t*), void (*release)(uint8_t*)) {
    width = height = -1;
    uint8_t* pixels = decode(data, size, &width, &height);
    decoded |= Check(pixels, width, height, release);
  };
  run(QoiImage::Decode, Qoi_FreePixels);
  run([](const uint8_t* d, size_t n, int32_t* w, int32_t* h) { return ReadGIF(d, n, w, h, false, true); },
      Gif_FreePixels);
  run(Jpeg_Decode, Jpeg_FreePixels);
  run([](const uint8_t* d, size_t n, int32_t* w, int32_t* h) { return TextureImage_Decode(d, n, w, h, false); },
      TextureImage_FreePixels);
  // The shared reader, halving by a texture scale of 2 when the input's last byte is odd;
  // its pixels are the reader's until it is freed.
  Texture_GlobalScale = size > 0 && (data[size - 1] & 1) ? 2 : 1;
  run([](const uint8_t* d, size_t n, int32_t* w, int32_t* h) { return Png_DecodeImage(d, n, w, h, true); }, nullptr);
  Png_FreeDecoder();

  if (Dds_ParseHeader(data, size, &width, &height, &levels, &format, &extra1, &extra2)) {
    size_t payload = 0;
    uint8_t* block = Dds_CopyPixelData(data, size, &payload);
    if (block && payload) {
      volatile uint8_t last = block[payload - 1];
      (void)last;
    }
    Dds_FreePixelData(block);
    decoded = true;
  }
  return decoded;
}
