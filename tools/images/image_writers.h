// Writers of every stored image form the runner reads: PNG (libpng), JPEG (libjpeg), GIF
// (giflib), and the forms that are ours ("RAW ", "fioq", "2zoq", DDS headers). Tests make
// their fixtures with them, the image fuzz seeds and benchmark pages come from them, and
// the data builder can store texture pages with them.
//
// Pixels are four bytes, red, green, blue, alpha, rows top to bottom, unless a writer says
// otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace images {

using Bytes = std::vector<uint8_t>;

// ---- PNG -----------------------------------------------------------------------------------
// An 8-bit RGBA PNG.
Bytes WritePng(const uint8_t* rgba, int32_t width, int32_t height);

// Any PNG layout: `rows` holds the packed samples of every row as PNG stores them
// (height rows of png_get_rowbytes bytes, no filter byte), in the colour type and bit
// depth given; a palette of RGB triples for palette images, and the transparency chunk's
// bytes (alpha per palette entry, or the 2-byte samples of the keyed grey or RGB colour)
// when not empty.
struct PngLayout {
  int32_t width = 0;
  int32_t height = 0;
  int colourType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  int bitDepth = 8;
  bool interlaced = false;
  Bytes rows;
  std::vector<std::array<uint8_t, 3>> palette;
  Bytes transparency;
};
Bytes WritePngLayout(const PngLayout& layout);

// ---- JPEG ----------------------------------------------------------------------------------
// `samples` holds `components` bytes a pixel (1 grey, 3 RGB or 4 CMYK).
Bytes WriteJpeg(const uint8_t* samples, int32_t width, int32_t height, int components, int quality,
                bool progressive);

// ---- GIF -----------------------------------------------------------------------------------
struct GifLayout {
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  int32_t left = 0, top = 0, width = 0, height = 0;  // the first image on the screen
  Bytes indices;                                      // width x height colour indices
  std::vector<std::array<uint8_t, 3>> colours;        // a power of two entries, 2 to 256
  bool localColours = false;                          // the image's own map, no global one
  bool noColours = false;                             // neither map
  int transparent = -1;                               // a graphic control extension when >= 0
  bool interlaced = false;
  int extraFrames = 0;  // copies of the first image after it
};
Bytes WriteGif(const GifLayout& layout);

// ---- Our own forms -------------------------------------------------------------------------
// "RAW ": 32-bit pixels (layout 0), or 16-bit ones (layout 1: `rgba` holds 2 bytes a
// pixel then).
Bytes WriteRaw(const uint8_t* pixels, int32_t width, int32_t height, uint32_t layout);
// "fioq": the QOI-style operation stream, using every kind of operation where it fits.
Bytes WriteQoi(const uint8_t* rgba, int32_t width, int32_t height);
// "2zoq": a "fioq" image compressed with bzip2.
Bytes WriteQoiCompressed(const uint8_t* rgba, int32_t width, int32_t height);
// A DDS: the 128-byte header with the four-character code (and the DX10 extension with
// `dxgiFormat` when the code is "DX10"), then the payload as given.
Bytes WriteDds(const char fourCC[4], int32_t width, int32_t height, uint32_t mipCount, const Bytes& payload,
               uint32_t dxgiFormat = 98);

}  // namespace images
