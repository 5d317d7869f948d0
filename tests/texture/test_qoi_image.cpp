// The QOI-style stored images: "fioq" streams and their bzip2-compressed "2zoq" form.
#include <bzlib.h>
#include <gtest/gtest.h>

#include "image_test_support.h"
#include "runner/texture/image_limits.h"
#include "runner/texture/qoi_image.h"

namespace {

using namespace imagetest;

Bytes Header(const char* magic, uint16_t width, uint16_t height) {
  Bytes bytes(magic, magic + 4);
  bytes.insert(bytes.end(), {static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                             static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), 0, 0, 0, 0});
  return bytes;
}

Decoded DecodeQoi(const Bytes& bytes) {
  int32_t width = -1, height = -1;
  uint8_t* pixels = QoiImage::Decode(bytes.data(), bytes.size(), &width, &height);
  return Decoded(pixels, width, height, Qoi_FreePixels);
}

TEST(QoiImage, WrittenImagesDecodeToTheSamePixels) {
  for (auto [width, height] : {std::pair{1, 1}, {7, 3}, {64, 40}, {300, 2}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const Bytes rgba = Varied(width, height);
    for (const Bytes& image : {images::WriteQoi(rgba.data(), width, height),
                               images::WriteQoiCompressed(rgba.data(), width, height)}) {
      Decoded decoded = DecodeQoi(image);
      ASSERT_NE(decoded.pixels, nullptr);
      EXPECT_EQ(decoded.width, width);
      EXPECT_EQ(decoded.height, height);
      EXPECT_EQ(decoded.Copy(), rgba);
    }
  }
}

TEST(QoiImage, TheSizeComesFromTheOuterHeaderWithoutDecoding) {
  const Bytes rgba = Varied(9, 4);
  int32_t width = 0, height = 0;
  const Bytes packed = images::WriteQoiCompressed(rgba.data(), 9, 4);
  ASSERT_TRUE(QoiImage::GetSize(packed.data(), packed.size(), &width, &height));
  EXPECT_EQ(width, 9);
  EXPECT_EQ(height, 4);
  EXPECT_FALSE(QoiImage::GetSize(packed.data(), 11, &width, &height)) << "shorter than a header";
  const Bytes png = images::WritePng(rgba.data(), 9, 4);
  EXPECT_FALSE(QoiImage::GetSize(png.data(), png.size(), &width, &height));
}

// Each row: operation bytes after a header, and the pixels (0xAABBGGRR) they write.
struct OperationCase {
  const char* name;
  uint16_t width;
  Bytes stream;
  std::vector<uint32_t> pixels;
};

TEST(QoiImage, OperationsWriteThePixelsTheyDescribe) {
  const std::vector<OperationCase> cases = {
      // The fields are two's complement, so 0x80 adds 0 to each channel.
      {"a zero small difference repeats the start pixel", 1, {0x80}, {0xFF000000}},
      {"small differences of +1, then -2, +1, -2", 2, {0x95, 0xA6}, {0xFF010101, 0xFFFF02FF}},
      {"an index of an entry never written is transparent black", 1, {0x05}, {0x00000000}},
      {"the colour operation sets only the channels it names", 2, {0xFA, 0x11, 0x33, 0xF5, 0x22, 0x44},
       {0xFF330011, 0x44332211}},
      {"a medium difference: red -16, green +7, blue -8", 1, {0xD0, 0x78}, {0xFFF807F0}},
      {"a large difference changes alpha too", 1, {0xE0, 0x00, 0x1F}, {0xFE000000}},
      {"an index finds a pixel a difference stored", 3, {0xF8, 0x40, 0xF8, 0x41, 0x00 | ((0x40 ^ 0xFF) & 63)},
       {0xFF000040, 0xFF000041, 0xFF000040}},
      {"a short run writes the pixel once and then run more times", 5, {0xF8, 0x09, 0x43},
       {0xFF000009, 0xFF000009, 0xFF000009, 0xFF000009, 0xFF000009}},
  };
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes image = Concat(Header("fioq", c.width, 1), c.stream);
    Decoded decoded = DecodeQoi(image);
    ASSERT_NE(decoded.pixels, nullptr);
    ASSERT_EQ(decoded.width, c.width);
    for (size_t i = 0; i < c.pixels.size(); ++i) EXPECT_EQ(decoded.At(static_cast<int32_t>(i), 0), c.pixels[i]) << i;
  }
}

TEST(QoiImage, ALongRunOfZeroWritesThePixelThirtyThreeTimes) {
  Decoded exact = DecodeQoi(Concat(Header("fioq", 33, 1), {0x60, 0x00}));
  ASSERT_NE(exact.pixels, nullptr);
  for (int32_t x = 0; x < 33; ++x) EXPECT_EQ(exact.At(x, 0), 0xFF000000u);
  // One pixel more than the run gives: the stream ends before the image does.
  EXPECT_EQ(DecodeQoi(Concat(Header("fioq", 34, 1), {0x60, 0x00})).pixels, nullptr);
}

TEST(QoiImage, ARunPastTheLastPixelStopsThereAndTrailingBytesAreIgnored) {
  Decoded decoded = DecodeQoi(Concat(Header("fioq", 2, 2), {0xF8, 0x77, 0x7F, 0xFF, 0xF8, 0x01, 0x02}));
  ASSERT_NE(decoded.pixels, nullptr);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(decoded.At(i % 2, i / 2), 0xFF000077u);
}

// A "2zoq" image of the outer size given around any inner bytes.
Bytes Compressed(const Bytes& inner, uint16_t width, uint16_t height) {
  unsigned int length = static_cast<unsigned int>(inner.size() + 600);
  Bytes stream(length);
  BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(stream.data()), &length,
                           const_cast<char*>(reinterpret_cast<const char*>(inner.data())),
                           static_cast<unsigned int>(inner.size()), 9, 0, 0);
  stream.resize(length);
  return Concat(WithU32(Header("2zoq", width, height), 8, static_cast<uint32_t>(inner.size())), stream);
}

TEST(QoiImage, DamagedImagesAreRefusedAndTheSizeOutputsStayUntouched) {
  const Bytes rgba = Varied(16, 8);
  const Bytes fioq = images::WriteQoi(rgba.data(), 16, 8);
  const Bytes zoq = images::WriteQoiCompressed(rgba.data(), 16, 8);
  const std::vector<Damage> damages = {
      {"a header cut short", Truncated(fioq, 11)},
      {"a stream that ends before the last pixel", Truncated(fioq, fioq.size() - 3)},
      {"an operation whose bytes are missing", Concat(Header("fioq", 2, 1), {0xF8, 0x01, 0xFF})},
      {"zero width", WithU16(fioq, 4, 0)},
      {"zero height", WithU16(fioq, 6, 0)},
      {"65535 x 65535 claimed by a few bytes", WithU16(WithU16(fioq, 4, 0xFFFF), 6, 0xFFFF)},
      {"another magic", WithByte(fioq, 0, 'x')},
      {"a compressed image cut short", Truncated(zoq, zoq.size() - 5)},
      {"a compressed stream that is not bzip2", WithU32(zoq, 12, 0x12345678)},
      {"an uncompressed size too small for the image", WithU32(zoq, 8, 20)},
      {"an uncompressed size no image of this size has", WithU32(zoq, 8, 0xFFFFFFF0)},
      {"an outer width the inner image does not have", WithU16(zoq, 4, 17)},
      // The output is sized by the outer header: a larger inner image must not write past it.
      {"an inner image larger than the outer header", Compressed(images::WriteQoi(Varied(32, 8).data(), 32, 8), 16, 8)},
      {"an inner image of zero width", Compressed(Concat(Header("fioq", 0, 8), {0x5F}), 16, 8)},
      {"an inner image of another magic", Compressed(Concat(Header("2zoq", 16, 8), {0x5F}), 16, 8)},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    int32_t width = 123, height = 456;
    EXPECT_EQ(QoiImage::Decode(damage.bytes.data(), damage.bytes.size(), &width, &height), nullptr);
    EXPECT_EQ(width, 123);
    EXPECT_EQ(height, 456);
  }
}

TEST(QoiImage, AnImageBeyondTheSizeLimitIsRefused) {
  const Bytes rgba = Varied(64, 64);
  const Bytes fioq = images::WriteQoi(rgba.data(), 64, 64);
  const int64_t saved = Image_GetMaxPixels();
  Image_SetMaxPixels(64 * 63);
  EXPECT_EQ(DecodeQoi(fioq).pixels, nullptr);
  Image_SetMaxPixels(64 * 64);
  EXPECT_NE(DecodeQoi(fioq).pixels, nullptr);
  Image_SetMaxPixels(saved);
}

}  // namespace
