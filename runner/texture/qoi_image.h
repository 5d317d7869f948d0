// The QOI-style stored images: "fioq" (a header and an operation stream) and "2zoq" (a
// "fioq" image compressed with bzip2). Texture pages are stored this way because one pass
// over the stream decodes them, with no allocation besides the output.
//
// Header (little-endian): bytes 0-3 the magic, 4-5 width, 6-7 height (unsigned 16-bit),
// 8-11 the size of what follows ("fioq": not read) or of the uncompressed image ("2zoq").
// The operations are listed in qoi_image.cpp, where they are decoded.
#pragma once

#include <cstddef>
#include <cstdint>

// "fioq" and "2zoq" as their first four bytes read as a little-endian 32-bit value.
constexpr uint32_t kQoiImage_Magic = 0x716F6966;            // "fioq"
constexpr uint32_t kQoiImage_CompressedMagic = 0x716F7A32;  // "2zoq"
constexpr size_t kQoiImage_HeaderSize = 12;

struct QoiImage {
  // Width and height from the (outer) header, without decoding; false for a block too
  // short for a header or of another magic.
  static bool GetSize(const uint8_t* image, size_t size, int32_t* width, int32_t* height);
  // Pixels of four bytes (red, green, blue, alpha), rows top to bottom, in a block of
  // the memory manager that Qoi_FreePixels frees; null, with width and height untouched,
  // when the block is not a complete image: a bad magic or header, a zero or oversized
  // side, a "2zoq" stream that does not decompress or whose image differs in size from
  // its outer header, or operations that end before the last pixel. A run that would go
  // past the last pixel stops there, and bytes after the last pixel are ignored.
  static uint8_t* Decode(const uint8_t* image, size_t size, int32_t* width, int32_t* height);
};

void Qoi_FreePixels(uint8_t* pixels);
