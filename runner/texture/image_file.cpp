// Reading image files into bitmaps.
#include "runner/texture/image_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "runner/texture/bitmap.h"
#include "runner/texture/texture_image.h"

namespace {

// A folder opens like a file here and reports a length of its own, so only regular files
// are read.
bool ReadWholeFile(const char* fileName, std::vector<uint8_t>& bytes) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) return false;
  const uintmax_t length = std::filesystem::file_size(fileName, error);
  if (error || length == 0) return false;
  FILE* file = std::fopen(fileName, "rb");
  if (!file) return false;
  bytes.resize(static_cast<size_t>(length));
  const bool read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  std::fclose(file);
  return read;
}

}  // namespace

std::unique_ptr<CBitmap32> Image_ReadFile(const char* fileName) {
  std::vector<uint8_t> bytes;
  if (!fileName || !ReadWholeFile(fileName, bytes)) return nullptr;
  int32_t width = 0, height = 0;
  uint8_t* rgba = TextureImage_Decode(bytes.data(), bytes.size(), &width, &height, false);
  if (!rgba) return nullptr;
  auto bitmap = std::make_unique<CBitmap32>(width, height, 0);
  uint32_t* out = bitmap->GetPixelBuffer();
  for (size_t i = 0, n = static_cast<size_t>(width) * static_cast<size_t>(height); i < n; ++i) {
    const uint8_t* p = rgba + i * 4;
    out[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  }
  TextureImage_FreePixels(rgba);
  return bitmap;
}
