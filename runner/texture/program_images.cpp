// The program's own images (see program_images.h). The pixels are drawn here, once, into
// one block that lives for the process: particle shapes as soft white masks, and a
// checker for the overlay.
#include "runner/texture/program_images.h"

#include <png.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "runner/texture/texture_device.h"
#include "runner/texture/texture_image.h"

namespace {

const uint8_t* g_Table = nullptr;
size_t g_Extent = 0;  // bytes from the table's start to the end of its last image

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) { std::memcpy(out.data() + at, &value, 4); }

std::vector<uint8_t> Raw(int32_t width, int32_t height, uint8_t (*alphaAt)(double dx, double dy, int shape),
                         int shape) {
  std::vector<uint8_t> image(kRawImage_HeaderSize + static_cast<size_t>(width) * height * 4);
  PutU32(image, 0, kRawImage_Magic);
  PutU32(image, 4, static_cast<uint32_t>(width));
  PutU32(image, 8, static_cast<uint32_t>(height));
  PutU32(image, 12, 0);
  uint8_t* pixel = image.data() + kRawImage_HeaderSize;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x, pixel += 4) {
      const double dx = (x + 0.5) / width * 2.0 - 1.0, dy = (y + 0.5) / height * 2.0 - 1.0;
      pixel[0] = pixel[1] = pixel[2] = 255;
      pixel[3] = alphaAt(dx, dy, shape);
    }
  return image;
}

uint8_t ShapeAlpha(double dx, double dy, int shape) {
  const double r = std::sqrt(dx * dx + dy * dy);
  auto clamp = [](double v) { return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : std::lround(v * 255)); };
  switch (shape % 8) {
    case 0: return std::fabs(dx) < 0.05 && std::fabs(dy) < 0.05 ? 255 : 0;  // pixel
    case 1: return r < 1.0 ? 255 : 0;                                        // disk
    case 2: return 255;                                                      // square
    case 3: return clamp(1.0 - std::fabs(dy) * 8.0);                         // line
    case 4: return clamp(1.0 - std::fabs(dx * dy) * 12.0 - r * 0.3);         // star
    case 5: return clamp(1.0 - std::fabs(r - 0.8) * 8.0);                    // ring
    case 6: return clamp(1.0 - r);                                           // sphere
    default: return clamp((1.0 - r) * (1.0 - r));                           // flare
  }
}

uint8_t Checker(double dx, double dy, int) { return ((dx > 0) != (dy > 0)) ? 255 : 96; }

std::vector<uint8_t> Png(int32_t width, int32_t height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int32_t i = 0; i < width * height; ++i) {
    const double dx = (i % width + 0.5) / width * 2 - 1, dy = (i / width + 0.5) / height * 2 - 1;
    rgba[static_cast<size_t>(i) * 4] = rgba[static_cast<size_t>(i) * 4 + 1] = rgba[static_cast<size_t>(i) * 4 + 2] = 255;
    rgba[static_cast<size_t>(i) * 4 + 3] = ShapeAlpha(dx, dy, 7);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  if (size == 0 || !png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) out.clear();
  out.resize(size);
  return out;
}

const uint8_t* BuildTable() {
  std::vector<std::vector<uint8_t>> images;
  for (int shape = 0; shape < 15; ++shape) images.push_back(Raw(64, 64, ShapeAlpha, shape));
  images.push_back(Raw(256, 128, Checker, 0));
  images.push_back(Png(64, 64));
  const size_t header = 4 + images.size() * 8;
  size_t total = header;
  for (const auto& image : images) total += image.size();
  // Lives for the process: image data in it are never freed.
  static auto* table = new std::vector<uint8_t>(total);
  PutU32(*table, 0, static_cast<uint32_t>(images.size()));
  size_t at = header;
  for (size_t i = 0; i < images.size(); ++i) {
    PutU32(*table, 4 + i * 8, static_cast<uint32_t>(images[i].size()));
    PutU32(*table, 8 + i * 8, static_cast<uint32_t>(at));
    std::memcpy(table->data() + at, images[i].data(), images[i].size());
    at += images[i].size();
  }
  return table->data();
}

uint32_t U32At(const uint8_t* at) {
  uint32_t value = 0;
  std::memcpy(&value, at, 4);
  return value;
}

}  // namespace

const uint8_t* ProgramImages_Table() {
  static const uint8_t* table = BuildTable();
  return table;
}

void ProgramImages_Register(const uint8_t* table) {
  g_Table = table ? table : ProgramImages_Table();
  const uint32_t count = U32At(g_Table);
  g_Extent = 4 + size_t{count} * 8;
  for (uint32_t i = 0; i < count; ++i) g_Extent += U32At(g_Table + 4 + i * 8);
}

GpuTexture* EmbeddedImage_Decode(int32_t n) {
  if (!g_Table || n < 0 || static_cast<uint32_t>(n) >= U32At(g_Table)) return nullptr;
  const uint32_t size = U32At(g_Table + 4 + n * 8), offset = U32At(g_Table + 8 + n * 8);
  return TextureDevice_CreateFromImage(g_Table + offset, size, false, true);
}

bool ProgramImages_Contains(const void* address) {
  const auto* p = static_cast<const uint8_t*>(address);
  return g_Table && p >= g_Table && p < g_Table + g_Extent;
}
