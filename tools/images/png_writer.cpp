// PNG fixtures through libpng, written to memory.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "tools/images/image_writers.h"

namespace images {

namespace {

struct Output {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Bytes bytes;
  std::vector<png_bytep> rows;
};

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Output*>(png_get_io_ptr(png));
  out->bytes.insert(out->bytes.end(), data, data + length);
}
void OnFlush(png_structp) {}

bool Write(Output* out, const PngLayout* layout) {
  if (setjmp(png_jmpbuf(out->png))) return false;
  png_set_write_fn(out->png, out, OnWrite, OnFlush);
  png_set_IHDR(out->png, out->info, static_cast<png_uint_32>(layout->width), static_cast<png_uint_32>(layout->height),
               layout->bitDepth, layout->colourType,
               layout->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  for (const auto& entry : layout->palette) palette.push_back({entry[0], entry[1], entry[2]});
  if (!palette.empty()) png_set_PLTE(out->png, out->info, palette.data(), static_cast<int>(palette.size()));
  if (!layout->transparency.empty()) {
    if (layout->colourType == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(out->png, out->info, layout->transparency.data(), static_cast<int>(layout->transparency.size()),
                   nullptr);
    } else {
      // The keyed colour: 16-bit samples, grey alone or red, green, blue.
      const auto sample = [&](size_t i) {
        return static_cast<png_uint_16>(layout->transparency[i * 2] << 8 | layout->transparency[i * 2 + 1]);
      };
      png_color_16 key{};
      if (layout->colourType == PNG_COLOR_TYPE_GRAY) {
        key.gray = sample(0);
      } else {
        key.red = sample(0);
        key.green = sample(1);
        key.blue = sample(2);
      }
      png_set_tRNS(out->png, out->info, nullptr, 0, &key);
    }
  }
  png_write_info(out->png, out->info);
  png_write_image(out->png, out->rows.data());
  png_write_end(out->png, nullptr);
  return true;
}

}  // namespace

Bytes WritePngLayout(const PngLayout& layout) {
  Output out;
  out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  out.info = png_create_info_struct(out.png);
  const size_t rowBytes = layout.height > 0 ? layout.rows.size() / static_cast<size_t>(layout.height) : 0;
  for (int32_t y = 0; y < layout.height; ++y)
    out.rows.push_back(const_cast<png_bytep>(layout.rows.data()) + static_cast<size_t>(y) * rowBytes);
  const bool written = Write(&out, &layout);
  png_destroy_write_struct(&out.png, &out.info);
  return written ? std::move(out.bytes) : Bytes{};
}

Bytes WritePng(const uint8_t* rgba, int32_t width, int32_t height) {
  PngLayout layout;
  layout.width = width;
  layout.height = height;
  layout.rows.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  return WritePngLayout(layout);
}

}  // namespace images
