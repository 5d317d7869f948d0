// Decoding the QOI-style stored images.
//
// The decoder keeps a current pixel (starting as opaque black) and a table of 64 pixels
// (starting all zero) indexed by (red ^ green ^ blue ^ alpha) % 64. Each operation byte
// b1, with b2 and b3 after it, writes the current pixel once; a run writes it again `run`
// more times. Differences are two's-complement fields added modulo 256:
//
//   00xxxxxx           index     the pixel becomes table[b1 & 63]
//   010xxxxx           run       run = b1 & 31
//   011xxxxx b2        long run  run = (b1 & 31) * 256 + b2 + 32
//   10rrggbb           diff      red, green, blue += 2-bit fields (-2..1)
//   110rrrrr b2        diff      red += 5 bits (-16..15); b2: green, blue += 4 bits each
//   1110.... b2 b3     diff      24 bits: red, green, blue, alpha += 5 bits each
//   1111rgba ...       colour    a byte follows for each channel whose bit is set
//
// After a difference or colour operation the pixel goes into the table at its hash.
#include "runner/texture/qoi_image.h"

#include <bzlib.h>

#include <climits>
#include <cstring>

#include "runner/texture/image_limits.h"
#include "runner/value/memory.h"

namespace {

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint32_t ReadU16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }

// The sign-extended value of the `bits`-wide field of `word` that starts at bit `shift`.
inline int32_t Field(uint32_t word, int shift, int bits) {
  const uint32_t value = (word >> shift) & ((1u << bits) - 1);
  return static_cast<int32_t>(value ^ (1u << (bits - 1))) - (1 << (bits - 1));
}

// The most pixels two stream bytes can write (a long run of the largest count): a stream
// shorter than pixels / this per byte cannot be complete, whatever it holds.
constexpr uint64_t kMostPixelsPerByte = (1 + 31 * 256 + 255 + 32) / 2;
// The most bytes one pixel can take (a colour operation with all four channels): a
// "2zoq" image that says its stream is longer than this cannot be one.
constexpr uint64_t kMostBytesPerPixel = 5;

// Runs the operations of `stream` into `out` until `count` pixels are written; false when
// the stream ends first.
bool DecodeOperations(const uint8_t* stream, const uint8_t* end, uint32_t* out, size_t count) {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  uint32_t table[64] = {};
  size_t written = 0;
  const auto pack = [&] { return uint32_t{r} | uint32_t{g} << 8 | uint32_t{b} << 16 | uint32_t{a} << 24; };
  const auto store = [&] { table[(r ^ g ^ b ^ a) & 63] = pack(); };
  while (written < count) {
    if (stream >= end) return false;
    const uint8_t b1 = *stream++;
    size_t run = 0;
    if (b1 < 0x40) {
      const uint32_t pixel = table[b1];
      r = static_cast<uint8_t>(pixel);
      g = static_cast<uint8_t>(pixel >> 8);
      b = static_cast<uint8_t>(pixel >> 16);
      a = static_cast<uint8_t>(pixel >> 24);
    } else if (b1 < 0x60) {
      run = b1 & 31;
    } else if (b1 < 0x80) {
      if (stream >= end) return false;
      run = (size_t{b1 & 31u} << 8 | *stream++) + 32;
    } else if (b1 < 0xC0) {
      r = static_cast<uint8_t>(r + Field(b1, 4, 2));
      g = static_cast<uint8_t>(g + Field(b1, 2, 2));
      b = static_cast<uint8_t>(b + Field(b1, 0, 2));
      store();
    } else if (b1 < 0xE0) {
      if (stream >= end) return false;
      const uint8_t b2 = *stream++;
      r = static_cast<uint8_t>(r + Field(b1, 0, 5));
      g = static_cast<uint8_t>(g + Field(b2, 4, 4));
      b = static_cast<uint8_t>(b + Field(b2, 0, 4));
      store();
    } else if (b1 < 0xF0) {
      if (end - stream < 2) return false;
      const uint32_t word = uint32_t{b1} << 16 | uint32_t{stream[0]} << 8 | stream[1];
      stream += 2;
      r = static_cast<uint8_t>(r + Field(word, 15, 5));
      g = static_cast<uint8_t>(g + Field(word, 10, 5));
      b = static_cast<uint8_t>(b + Field(word, 5, 5));
      a = static_cast<uint8_t>(a + Field(word, 0, 5));
      store();
    } else {
      const int bytes = ((b1 >> 3) & 1) + ((b1 >> 2) & 1) + ((b1 >> 1) & 1) + (b1 & 1);
      if (end - stream < bytes) return false;
      if (b1 & 8) r = *stream++;
      if (b1 & 4) g = *stream++;
      if (b1 & 2) b = *stream++;
      if (b1 & 1) a = *stream++;
      store();
    }
    // The operation's own pixel and its run, cut at the last pixel.
    size_t n = run + 1;
    if (n > count - written) n = count - written;
    const uint32_t pixel = pack();
    for (uint32_t *p = out + written, *stop = p + n; p != stop; ++p) *p = pixel;
    written += n;
  }
  return true;
}

// The decompressed "fioq" image of a "2zoq" block, in a memory-manager block of `*length`
// bytes; null when the stream does not decompress or its stated size cannot be an image
// of the outer header's size.
uint8_t* Decompress(const uint8_t* image, size_t size, uint64_t pixels, size_t* length) {
  const uint64_t stated = ReadU32(image + 8);
  if (stated < kQoiImage_HeaderSize || stated > kQoiImage_HeaderSize + kMostBytesPerPixel * pixels) return nullptr;
  if (size - kQoiImage_HeaderSize > UINT_MAX) return nullptr;
  auto* inner = static_cast<uint8_t*>(ZV_ALLOC_UNZEROED(static_cast<size_t>(stated)));
  if (!inner) return nullptr;
  unsigned int innerLength = static_cast<unsigned int>(stated);
  // Small-memory mode: pages decode on several job workers at once.
  const int result =
      BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(inner), &innerLength,
                                 const_cast<char*>(reinterpret_cast<const char*>(image + kQoiImage_HeaderSize)),
                                 static_cast<unsigned int>(size - kQoiImage_HeaderSize), 1, 0);
  if (result != BZ_OK) {
    ZV_FREE(inner);
    return nullptr;
  }
  *length = innerLength;
  return inner;
}

}  // namespace

bool QoiImage::GetSize(const uint8_t* image, size_t size, int32_t* width, int32_t* height) {
  if (!image || size < kQoiImage_HeaderSize) return false;
  const uint32_t magic = ReadU32(image);
  if (magic != kQoiImage_Magic && magic != kQoiImage_CompressedMagic) return false;
  if (width) *width = static_cast<int32_t>(ReadU16(image + 4));
  if (height) *height = static_cast<int32_t>(ReadU16(image + 6));
  return true;
}

uint8_t* QoiImage::Decode(const uint8_t* image, size_t size, int32_t* width, int32_t* height) {
  int32_t outerWidth = 0, outerHeight = 0;
  if (!GetSize(image, size, &outerWidth, &outerHeight)) return nullptr;
  if (!Image_SizeFits(outerWidth, outerHeight)) return nullptr;
  const uint64_t pixels = static_cast<uint64_t>(outerWidth) * static_cast<uint64_t>(outerHeight);

  const uint8_t* inner = image;
  size_t innerLength = size;
  uint8_t* decompressed = nullptr;
  if (ReadU32(image) == kQoiImage_CompressedMagic) {
    decompressed = Decompress(image, size, pixels, &innerLength);
    if (!decompressed) return nullptr;
    inner = decompressed;
  }
  // The output is sized by the outer header, so the inner one must agree with it.
  const bool innerFits = innerLength >= kQoiImage_HeaderSize && ReadU32(inner) == kQoiImage_Magic &&
                         static_cast<int32_t>(ReadU16(inner + 4)) == outerWidth &&
                         static_cast<int32_t>(ReadU16(inner + 6)) == outerHeight &&
                         (innerLength - kQoiImage_HeaderSize) * kMostPixelsPerByte >= pixels;
  uint8_t* out = innerFits ? static_cast<uint8_t*>(ZV_ALLOC_UNZEROED(Image_ByteSize(outerWidth, outerHeight))) : nullptr;
  const bool complete = out && DecodeOperations(inner + kQoiImage_HeaderSize, inner + innerLength,
                                                reinterpret_cast<uint32_t*>(out), static_cast<size_t>(pixels));
  ZV_FREE(decompressed);
  if (!complete) {
    ZV_FREE(out);
    return nullptr;
  }
  if (width) *width = outerWidth;
  if (height) *height = outerHeight;
  return out;
}

void Qoi_FreePixels(uint8_t* pixels) { ZV_FREE(pixels); }
