// Stored texture images: the encoded byte blocks that texture pages, sprite frames loaded
// at run time and the program's own images live in until a device texture is made. The
// first four bytes say the kind; this file reads them and hands a block to its decoder.
//
//   "RAW "        raw pixels: u32 magic, width, height, layout (1: 16 bits a pixel,
//                 texture format 11; else 32 bits, format 6); pixels from byte 16
//   89 "PNG"      PNG (png_image.h)
//   "GIF8"        GIF, first image (gif_image.h)
//   FF D8 FF ..   JPEG (jpeg_image.h)
//   "fioq"        QOI-style image; "2zoq" the same compressed with bzip2 (qoi_image.h)
//   "DDS "        DirectDraw Surface, block-compressed (dds_image.h)
//   13 AB A1 5C   a kind only the sprite loader reads: width in bytes 7-9, height in
//                 bytes 10-12, each 24-bit little-endian
#pragma once

#include <cstddef>
#include <cstdint>

enum class TextureImageKind {
  Unknown,
  Raw,
  Png,
  Gif,
  Jpeg,
  Qoi,
  QoiCompressed,
  Dds,
  SpriteOnly,
};

constexpr uint32_t kRawImage_Magic = 0x20574152;  // "RAW "
constexpr size_t kRawImage_HeaderSize = 16;

// The kind its first bytes name; Unknown for fewer than four bytes.
TextureImageKind TextureImage_GetKind(const uint8_t* image, size_t size);
const char* TextureImageKind_Name(TextureImageKind kind);

// A "RAW " block: its size and texture format (11 for 16-bit pixels, else 6). False when
// the block is shorter than its header, names a zero or oversized side, or holds fewer
// pixel bytes than its size needs.
bool RawImage_ReadHeader(const uint8_t* image, size_t size, int32_t* width, int32_t* height, int32_t* format);
// The size a sprite-only block names; false when it is shorter than 13 bytes.
bool SpriteImage_ReadSize(const uint8_t* image, size_t size, int32_t* width, int32_t* height);

// The size of any kind from its header alone (the decoders' own header readers); false
// when it cannot be read or the kind has no size reader here.
bool TextureImage_ReadSize(const uint8_t* image, size_t size, int32_t* width, int32_t* height);

// Decodes a PNG, GIF (with colour bleeding), JPEG, "fioq" or "2zoq" image, or copies the
// pixels of a 32-bit "RAW " image, into four bytes a pixel (red, green, blue, alpha) in a
// block of its own: free it with TextureImage_FreePixels. Null, with width and height -1,
// for other kinds (DDS stays block-compressed, 16-bit raw pixels are not 32-bit) and for
// data the decoder refuses. Unlike Png_DecodeImage it needs no shared reader, so any
// thread may call it. With `scale` a PNG is halved by the global texture scale, as PNG
// pages are (image_scale.h); the other kinds never are.
uint8_t* TextureImage_Decode(const uint8_t* image, size_t size, int32_t* width, int32_t* height, bool scale);
void TextureImage_FreePixels(uint8_t* pixels);
