// PNG files through libpng's simplified interface. A pixel word 0xAARRGGBB lies in memory
// (little-endian) as the bytes B, G, R, A, which is libpng's BGRA format, so rows pass
// through unconverted.
#include "runner/texture/png_file.h"

#include <png.h>

#include <cstring>

#include "runner/texture/bitmap.h"

bool write_png_file(const char* fileName, const uint32_t* pixels, int32_t width, int32_t height, int32_t stride) {
  if (!fileName || !pixels || width <= 0 || height <= 0) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  const png_int_32 rowStride = (stride < 0 ? width : stride) * 4;
  const int written = png_image_write_to_file(&image, fileName, 0, pixels, rowStride, nullptr);
  png_image_free(&image);
  return written != 0;
}

std::unique_ptr<CBitmap32> Image_ReadPngFile(const char* fileName) {
  if (!fileName) return nullptr;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, fileName)) return nullptr;
  image.format = PNG_FORMAT_BGRA;
  auto bitmap = std::make_unique<CBitmap32>(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height), 0);
  if (!png_image_finish_read(&image, nullptr, bitmap->GetPixelBuffer(), 0, nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  return bitmap;
}
