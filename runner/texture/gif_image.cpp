// Reading GIF images through giflib, record by record up to the first image, so that no
// frame is held in memory whole and a damaged later frame does not matter.
#include "runner/texture/gif_image.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "runner/base/console.h"
#include "runner/texture/image_limits.h"
#include "runner/value/memory.h"

namespace {

constexpr int kGraphicControlCode = 0xF9;

struct MemorySource {
  const uint8_t* data;
  size_t size;
  size_t cursor;
};

// Copies only when every requested byte is there; a short read is giflib's read error.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* source = static_cast<MemorySource*>(gif->UserData);
  if (length < 0 || static_cast<size_t>(length) > source->size - source->cursor) return 0;
  std::memcpy(out, source->data + source->cursor, static_cast<size_t>(length));
  source->cursor += static_cast<size_t>(length);
  return length;
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

GifHandle Open(MemorySource& source) {
  int error = 0;
  return GifHandle(DGifOpen(&source, ReadFromMemory, &error));
}

// Reads the records before the first image and that image's descriptor; the transparent
// index the last graphic control extension named goes to `transparent` (-1 for none).
bool ReachFirstImage(GifFileType* gif, int* transparent) {
  *transparent = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
    if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) != GIF_ERROR;
    if (type == TERMINATE_RECORD_TYPE) return false;
    if (type != EXTENSION_RECORD_TYPE) continue;
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    // Only the extension's first data block carries the control fields.
    if (code == kGraphicControlCode && block && block[0] == 4) *transparent = (block[1] & 1) ? block[4] : -1;
    while (block)
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
}

void OutputSize(const GifFileType* gif, int32_t* width, int32_t* height) {
  const GifImageDesc& image = gif->Image;
  *width = gif->SWidth > 0 ? gif->SWidth : image.Left + image.Width;
  *height = gif->SHeight > 0 ? gif->SHeight : image.Top + image.Height;
}

// Rows of an interlaced image arrive in four passes.
int RowOfLine(int line, int height, bool interlaced) {
  if (!interlaced) return line;
  static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    const int rows = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
    if (line < rows) return kStart[pass] + line * kStep[pass];
    line -= rows;
  }
  return -1;
}

// Draws the first image's lines into the screen-sized output.
bool DrawImage(GifFileType* gif, const ColorMapObject* colours, int transparent, uint8_t* out, int32_t outWidth,
               int32_t outHeight) {
  const GifImageDesc& image = gif->Image;
  std::vector<GifPixelType> line(static_cast<size_t>(image.Width));
  for (int i = 0; i < image.Height; ++i) {
    if (DGifGetLine(gif, line.data(), image.Width) == GIF_ERROR) return false;
    const int y = image.Top + RowOfLine(i, image.Height, image.Interlace);
    if (y < 0 || y >= outHeight) continue;
    for (int x = 0; x < image.Width; ++x) {
      const int column = image.Left + x;
      if (column < 0 || column >= outWidth) continue;
      uint8_t* pixel = out + (static_cast<size_t>(y) * static_cast<size_t>(outWidth) + static_cast<size_t>(column)) * 4;
      const int index = line[static_cast<size_t>(x)];
      if (index < colours->ColorCount) {
        const GifColorType& colour = colours->Colors[index];
        pixel[0] = colour.Red;
        pixel[1] = colour.Green;
        pixel[2] = colour.Blue;
      } else {
        pixel[0] = pixel[1] = pixel[2] = 0;
      }
      pixel[3] = index == transparent ? 0 : 255;
    }
  }
  return true;
}

void Bleed(uint8_t* pixels, int32_t width, int32_t height) {
  const size_t pitch = static_cast<size_t>(width) * 4;
  // The first and last opaque column of each row: only pixels within one of them, in a row
  // within one, have anything to take, so a large screen around a small image costs one
  // pass over its alpha.
  std::vector<std::pair<int32_t, int32_t>> opaqueSpan(static_cast<size_t>(height), {width, -1});
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
    auto& span = opaqueSpan[static_cast<size_t>(y)];
    for (int32_t x = 0; x < width; ++x) {
      if (row[static_cast<size_t>(x) * 4 + 3] == 0) continue;
      span.first = std::min(span.first, x);
      span.second = x;
    }
  }
  for (int32_t y = 0; y < height; ++y) {
    const int32_t top = std::max(y - 1, 0), bottom = std::min(y + 1, height - 1);
    int32_t from = width, to = -1;
    for (int32_t ny = top; ny <= bottom; ++ny) {
      from = std::min(from, opaqueSpan[static_cast<size_t>(ny)].first - 1);
      to = std::max(to, opaqueSpan[static_cast<size_t>(ny)].second + 1);
    }
    for (int32_t x = std::max(from, 0); x <= std::min(to, width - 1); ++x) {
      uint8_t* pixel = pixels + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4;
      if (pixel[3] != 0) continue;
      uint32_t r = 0, g = 0, b = 0, count = 0;
      for (int32_t ny = top; ny <= bottom; ++ny) {
        for (int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx) {
          const uint8_t* n = pixels + static_cast<size_t>(ny) * pitch + static_cast<size_t>(nx) * 4;
          if (n[3] == 0) continue;
          r += n[0];
          g += n[1];
          b += n[2];
          ++count;
        }
      }
      if (count == 0) continue;
      pixel[0] = static_cast<uint8_t>(r / count);
      pixel[1] = static_cast<uint8_t>(g / count);
      pixel[2] = static_cast<uint8_t>(b / count);
    }
  }
}

}  // namespace

bool Gif_ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
  if (!data) return false;
  MemorySource source{data, size, 0};
  GifHandle gif = Open(source);
  int transparent = -1;
  if (!gif || !ReachFirstImage(gif.get(), &transparent)) return false;
  int32_t w = 0, h = 0;
  OutputSize(gif.get(), &w, &h);
  if (width) *width = w;
  if (height) *height = h;
  return true;
}

uint8_t* ReadGIF(const uint8_t* data, size_t size, int32_t* width, int32_t* height, bool /*ignored*/, bool bleed) {
  if (!data) return nullptr;
  MemorySource source{data, size, 0};
  GifHandle gif = Open(source);
  if (!gif) return nullptr;
  int transparent = -1;
  int32_t outWidth = 0, outHeight = 0;
  const ColorMapObject* colours = nullptr;
  uint8_t* out = nullptr;
  bool read = ReachFirstImage(gif.get(), &transparent);
  if (read) {
    OutputSize(gif.get(), &outWidth, &outHeight);
    colours = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    read = colours && Image_SizeFits(outWidth, outHeight);
  }
  if (read) {
    out = static_cast<uint8_t*>(ZV_ALLOC(Image_ByteSize(outWidth, outHeight)));
    read = out && DrawImage(gif.get(), colours, transparent, out, outWidth, outHeight);
  }
  if (!read) {
    DebugConsole_Printf("ReadGIF :: a GIF error occured\n");
    ZV_FREE(out);
    return nullptr;
  }
  if (bleed) Bleed(out, outWidth, outHeight);
  if (width) *width = outWidth;
  if (height) *height = outHeight;
  return out;
}

void Gif_FreePixels(uint8_t* pixels) { ZV_FREE(pixels); }
