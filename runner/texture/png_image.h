// Reading PNG images through libpng, into 32-bit pixels.
//
// Every PNG becomes four bytes per pixel, red, green, blue, alpha, rows top to bottom:
// palettes are expanded, grey becomes RGB (samples of fewer than 8 bits widened first),
// a transparency chunk becomes alpha (per palette entry, or for the one keyed colour of a
// grey or RGB image), images without alpha get 255, 16-bit samples keep their high byte,
// and interlaced images are read whole.
#pragma once

#include <cstddef>
#include <cstdint>

// One read of one PNG: its header (and the transforms above), then its pixels. A reader
// is used by one thread; the decode jobs make their own.
class PngReader {
 public:
  PngReader() = default;
  ~PngReader();
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  // Reads up to the updated header: false, with "Not a PNG\n" or "ReadPNG :: a PNG error
  // occured\n" on the debug console, when the data are not a PNG or its header is broken
  // or names a size beyond the image limit (image_limits.h).
  bool ReadHeader(const uint8_t* data, size_t size);
  // Reads the whole image (the header first when ReadHeader was not called for these
  // data) into `pixels` (Width() x Height() x 4 bytes), or into a block of its own when
  // `pixels` is null; false, with the message above, when the data end early or are
  // damaged.
  bool ReadImage(const uint8_t* data, size_t size, uint8_t* pixels);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // The block ReadImage allocated (null when the caller supplied one); the reader no
  // longer owns it. Free it with Png_FreePixels.
  uint8_t* TakePixels();

  struct State;  // libpng's structures and the read cursor (png_image.cpp)

 private:
  void Reset();

  State* state_ = nullptr;
  int32_t width_ = -1;
  int32_t height_ = -1;
  uint8_t* ownPixels_ = nullptr;
};

// Decodes through the one shared reader of the main thread, which holds the pixels until
// Png_FreeDecoder; with `scale` the result is halved by the global texture scale
// (image_scale.h). Width and height are -1, -1 on failure. Asked again for the same data
// while it holds them, it returns the held pixels; asked for other data, it refuses
// (null, -1, -1, and a message) rather than hand back a different image or free pixels a
// caller may still be using.
uint8_t* Png_DecodeImage(const uint8_t* data, size_t size, int32_t* width, int32_t* height, bool scale);
// Frees the shared reader, its pixels and its rows.
void Png_FreeDecoder();
// The size from the header alone; false when it cannot be read.
bool Png_ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);

// Decodes into a block the caller owns (Png_FreePixels), for any thread; null on failure.
uint8_t* Png_Decode(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
void Png_FreePixels(uint8_t* pixels);
