// GIF fixtures through giflib, written to memory.
#include <gif_lib.h>

#include "tools/images/image_writers.h"

namespace images {

namespace {

int OnWrite(GifFileType* gif, const GifByteType* data, int length) {
  auto* bytes = static_cast<Bytes*>(gif->UserData);
  bytes->insert(bytes->end(), data, data + length);
  return length;
}

ColorMapObject* MakeColours(const GifLayout& layout) {
  std::vector<GifColorType> colours;
  for (const auto& c : layout.colours) colours.push_back({c[0], c[1], c[2]});
  return GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
}

// Rows in the order an interlaced image stores them.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> order;
  if (!interlaced) {
    for (int y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass]) order.push_back(y);
  return order;
}

void PutImage(GifFileType* gif, const GifLayout& layout, ColorMapObject* local) {
  if (layout.transparent >= 0) {
    const GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(layout.transparent)};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
  }
  EGifPutImageDesc(gif, layout.left, layout.top, layout.width, layout.height, layout.interlaced, local);
  for (int y : RowOrder(layout.height, layout.interlaced))
    EGifPutLine(gif, const_cast<GifPixelType*>(layout.indices.data()) + static_cast<size_t>(y) * layout.width,
                layout.width);
}

}  // namespace

Bytes WriteGif(const GifLayout& layout) {
  Bytes bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, OnWrite, &error);
  if (!gif) return {};
  EGifSetGifVersion(gif, true);
  ColorMapObject* global = layout.localColours || layout.noColours ? nullptr : MakeColours(layout);
  ColorMapObject* local = layout.localColours && !layout.noColours ? MakeColours(layout) : nullptr;
  EGifPutScreenDesc(gif, layout.screenWidth, layout.screenHeight, 8, 0, global);
  for (int frame = 0; frame <= layout.extraFrames; ++frame) PutImage(gif, layout, local);
  EGifCloseFile(gif, &error);
  GifFreeMapObject(global);
  GifFreeMapObject(local);
  return bytes;
}

}  // namespace images
