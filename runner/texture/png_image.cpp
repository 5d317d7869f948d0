// Reading PNG images through libpng.
//
// libpng reports errors by longjmp to the point its jump buffer was set, so every call
// into it happens in a small function that sets the buffer and keeps no C++ object alive
// across the call: all state lives in PngReader::State, reached through a pointer.
#include "runner/texture/png_image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "runner/base/console.h"
#include "runner/texture/image_limits.h"
#include "runner/texture/image_scale.h"
#include "runner/value/memory.h"

struct PngReader::State {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t cursor = 0;
  png_bytep* rows = nullptr;  // the row table of the image being read
};

namespace {

constexpr size_t kSignatureSize = 8;

[[noreturn]] void OnError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
// Warnings (unknown chunks, benign CRC notes) do not stop a read and are not shown.
void OnWarning(png_structp, png_const_charp) {}

// Serves libpng from the block; a read past its end is an error, never a read outside it.
void OnRead(png_structp png, png_bytep out, png_size_t length) {
  auto* state = static_cast<PngReader::State*>(png_get_io_ptr(png));
  if (length > state->size - state->cursor) png_error(png, "read past the end of the data");
  std::memcpy(out, state->data + state->cursor, length);
  state->cursor += length;
}

// Reads the header and sets the transforms that make every image 8-bit RGBA. False on
// any libpng error, and for a size beyond the image limit.
bool ReadInfo(PngReader::State* s, uint32_t* width, uint32_t* height) {
  s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!s->png) return false;
  s->info = png_create_info_struct(s->png);
  if (!s->info) return false;
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_set_read_fn(s->png, s, OnRead);
  // The signature was checked by the caller and counts as read.
  png_set_sig_bytes(s->png, kSignatureSize);
  s->cursor = kSignatureSize;
  const auto side = static_cast<png_uint_32>(std::min<int64_t>(Image_GetMaxPixels(), 0x7FFFFFFF));
  png_set_user_limits(s->png, side, side);
  png_read_info(s->png, s->info);

  const int colourType = png_get_color_type(s->png, s->info);
  const int bitDepth = png_get_bit_depth(s->png, s->info);
  const bool hasTransparency = png_get_valid(s->png, s->info, PNG_INFO_tRNS) != 0;
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s->png);
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(s->png);
  // A keyed colour of a grey or RGB image becomes alpha too: without it such rows would
  // be three bytes a pixel and the caller would read past them.
  if (hasTransparency) png_set_tRNS_to_alpha(s->png);
  if (bitDepth == 16) png_set_strip_16(s->png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s->png);
  if (!(colourType & PNG_COLOR_MASK_ALPHA) && !hasTransparency) png_set_filler(s->png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(s->png);
  png_read_update_info(s->png, s->info);

  *width = png_get_image_width(s->png, s->info);
  *height = png_get_image_height(s->png, s->info);
  return Image_SizeFits(*width, *height) && png_get_rowbytes(s->png, s->info) == size_t{*width} * 4;
}

bool ReadRows(PngReader::State* s) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_read_image(s->png, s->rows);
  return true;
}

void DestroyState(PngReader::State* s) {
  if (!s) return;
  if (s->png) png_destroy_read_struct(&s->png, s->info ? &s->info : nullptr, nullptr);
  ZV_FREE(s->rows);
  delete s;
}

}  // namespace

PngReader::~PngReader() { Reset(); }

void PngReader::Reset() {
  DestroyState(state_);
  state_ = nullptr;
  ZV_FREE(ownPixels_);
  ownPixels_ = nullptr;
  width_ = height_ = -1;
}

bool PngReader::ReadHeader(const uint8_t* data, size_t size) {
  Reset();
  if (!data || size < kSignatureSize || png_sig_cmp(data, 0, kSignatureSize) != 0) {
    DebugConsole_Printf("Not a PNG\n");
    return false;
  }
  state_ = new State;
  state_->data = data;
  state_->size = size;
  uint32_t width = 0, height = 0;
  if (!ReadInfo(state_, &width, &height)) {
    DebugConsole_Printf("ReadPNG :: a PNG error occured\n");
    Reset();
    return false;
  }
  width_ = static_cast<int32_t>(width);
  height_ = static_cast<int32_t>(height);
  return true;
}

bool PngReader::ReadImage(const uint8_t* data, size_t size, uint8_t* pixels) {
  // A header read for these data is continued; anything else starts over.
  const bool continuing = state_ && state_->data == data && state_->size == size && !state_->rows;
  if (!continuing && !ReadHeader(data, size)) return false;
  uint8_t* out = pixels;
  if (!out) {
    ownPixels_ = static_cast<uint8_t*>(ZV_ALLOC_UNZEROED(Image_ByteSize(width_, height_)));
    out = ownPixels_;
  }
  state_->rows = static_cast<png_bytep*>(ZV_ALLOC_UNZEROED(sizeof(png_bytep) * static_cast<size_t>(height_)));
  if (!out || !state_->rows) {
    Reset();
    return false;
  }
  const size_t rowBytes = static_cast<size_t>(width_) * 4;
  for (int32_t y = 0; y < height_; ++y) state_->rows[y] = out + static_cast<size_t>(y) * rowBytes;
  if (!ReadRows(state_)) {
    DebugConsole_Printf("ReadPNG :: a PNG error occured\n");
    Reset();
    return false;
  }
  return true;
}

uint8_t* PngReader::TakePixels() {
  uint8_t* pixels = ownPixels_;
  ownPixels_ = nullptr;
  return pixels;
}

// ---- The shared reader of the main thread ---------------------------------------------

namespace {

struct SharedDecode {
  PngReader* reader = nullptr;
  const uint8_t* data = nullptr;
  size_t size = 0;
  uint8_t* pixels = nullptr;
  int32_t width = -1;
  int32_t height = -1;
};
SharedDecode g_Shared;

void Fail(int32_t* width, int32_t* height) {
  if (width) *width = -1;
  if (height) *height = -1;
}

}  // namespace

uint8_t* Png_DecodeImage(const uint8_t* data, size_t size, int32_t* width, int32_t* height, bool scale) {
  if (g_Shared.pixels) {
    if (g_Shared.data != data || g_Shared.size != size) {
      DebugConsole_Printf("Png_DecodeImage :: the previous image was not freed\n");
      Fail(width, height);
      return nullptr;
    }
    if (width) *width = g_Shared.width;
    if (height) *height = g_Shared.height;
    return g_Shared.pixels;
  }
  Png_FreeDecoder();
  g_Shared.reader = new PngReader;
  if (!g_Shared.reader->ReadImage(data, size, nullptr)) {
    Png_FreeDecoder();
    Fail(width, height);
    return nullptr;
  }
  g_Shared.data = data;
  g_Shared.size = size;
  g_Shared.pixels = g_Shared.reader->TakePixels();
  g_Shared.width = g_Shared.reader->Width();
  g_Shared.height = g_Shared.reader->Height();
  if (scale) Image_ApplyTextureScale(g_Shared.pixels, &g_Shared.width, &g_Shared.height);
  if (width) *width = g_Shared.width;
  if (height) *height = g_Shared.height;
  return g_Shared.pixels;
}

void Png_FreeDecoder() {
  delete g_Shared.reader;
  ZV_FREE(g_Shared.pixels);
  g_Shared = SharedDecode{};
}

bool Png_ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
  PngReader reader;
  if (!reader.ReadHeader(data, size)) return false;
  if (width) *width = reader.Width();
  if (height) *height = reader.Height();
  return true;
}

uint8_t* Png_Decode(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
  PngReader reader;
  if (!reader.ReadImage(data, size, nullptr)) return nullptr;
  if (width) *width = reader.Width();
  if (height) *height = reader.Height();
  return reader.TakePixels();
}

void Png_FreePixels(uint8_t* pixels) { ZV_FREE(pixels); }
