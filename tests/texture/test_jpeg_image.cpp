// Reading JPEG images: colour, grey and four-component images, damaged data reported as
// runtime errors, and data that end early.
#include <gtest/gtest.h>

#include <cstdlib>

#include "image_test_support.h"
#include "runner/texture/jpeg_image.h"
#include "support/error_capture.h"

namespace {

using namespace imagetest;

// Soft gradients, which JPEG keeps within a few levels at high quality.
Bytes Samples(int32_t width, int32_t height, int components) {
  Bytes samples;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      for (int c = 0; c < components; ++c) samples.push_back(static_cast<uint8_t>(40 + x * 3 + y * 2 + c * 30));
  return samples;
}

Decoded DecodeJpeg(const Bytes& jpeg) {
  int32_t width = -1, height = -1;
  uint8_t* pixels = Jpeg_Decode(jpeg.data(), jpeg.size(), &width, &height);
  return Decoded(pixels, width, height, Jpeg_FreePixels);
}

// The byte offset of the frame header's height (after FF C0 or FF C2, length, precision).
size_t FrameSizeOffset(const Bytes& jpeg) {
  for (size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) return i + 5;
  return 0;
}

struct ComponentCase {
  const char* name;
  int components;
  bool progressive;
};

TEST(JpegImage, EachComponentCountBecomesRgba) {
  constexpr int32_t kWidth = 24, kHeight = 16;
  for (const ComponentCase& c : {ComponentCase{"colour", 3, false}, ComponentCase{"progressive colour", 3, true},
                                 ComponentCase{"grey", 1, false}, ComponentCase{"four components", 4, false}}) {
    SCOPED_TRACE(c.name);
    const Bytes samples = Samples(kWidth, kHeight, c.components);
    Decoded decoded = DecodeJpeg(images::WriteJpeg(samples.data(), kWidth, kHeight, c.components, 98, c.progressive));
    ASSERT_NE(decoded.pixels, nullptr);
    ASSERT_EQ(decoded.width, kWidth);
    ASSERT_EQ(decoded.height, kHeight);
    int worst = 0;
    for (int32_t i = 0; i < kWidth * kHeight; ++i) {
      const uint8_t* out = decoded.pixels + static_cast<size_t>(i) * 4;
      const uint8_t* in = samples.data() + static_cast<size_t>(i) * static_cast<size_t>(c.components);
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(out[k] - in[c.components == 1 ? 0 : k]));
      if (c.components == 4) worst = std::max(worst, std::abs(out[3] - in[3]));
      else EXPECT_EQ(out[3], 255);
    }
    EXPECT_LE(worst, 6);
  }
}

TEST(JpegImage, TheSizeIsReadFromTheHeaderAlone) {
  const Bytes samples = Samples(33, 7, 3);
  const Bytes jpeg = images::WriteJpeg(samples.data(), 33, 7, 3, 80, false);
  int32_t width = 0, height = 0;
  ASSERT_TRUE(Jpeg_ReadSize(jpeg.data(), jpeg.size(), &width, &height));
  EXPECT_EQ(width, 33);
  EXPECT_EQ(height, 7);
}

// The memory source once supplied nothing when libjpeg asked for more, and libjpeg read on
// past the block.
TEST(JpegImage, DataThatEndEarlyDecodeWithAWarningAndNoReadPastThem) {
  const Bytes samples = Samples(64, 64, 3);
  const Bytes jpeg = images::WriteJpeg(samples.data(), 64, 64, 3, 90, false);
  DebugLines console;
  ErrorCapture errors;
  Decoded decoded = DecodeJpeg(Truncated(jpeg, jpeg.size() * 2 / 3));
  ASSERT_NE(decoded.pixels, nullptr);
  EXPECT_EQ(decoded.width, 64);
  EXPECT_TRUE(errors.empty()) << errors.only();
  EXPECT_NE(console.text().find("Jpeg_Decode :: Premature end of JPEG file"), std::string::npos) << console.text();
}

TEST(JpegImage, DamagedDataAreReportedAsRuntimeErrorsWithLibjpegsMessage) {
  const Bytes samples = Samples(16, 16, 3);
  const Bytes jpeg = images::WriteJpeg(samples.data(), 16, 16, 3, 90, false);
  const size_t size = FrameSizeOffset(jpeg);
  ASSERT_NE(size, 0u);
  struct Row {
    Damage damage;
    const char* message;
  };
  const std::vector<Row> rows = {
      {{"a lossless frame", WithByte(jpeg, size - 4, 0xC3)}, "Unsupported JPEG process: SOF type 0xc3"},
      {{"a header cut before the frame", Truncated(jpeg, size - 4)}, "JPEG datastream contains no image"},
      {{"zero height", WithByte(WithByte(jpeg, size, 0), size + 1, 0)}, "Empty JPEG image (DNL not supported)"},
      {{"65000 x 65000 claimed",
        WithByte(WithByte(WithByte(WithByte(jpeg, size, 0xFD), size + 1, 0xE8), size + 2, 0xFD), size + 3, 0xE8)},
       "Image of 65000 x 65000 is larger than the texture limit"},
      {{"three bytes of start marker alone", Truncated(jpeg, 3)}, "JPEG datastream contains no image"},
      {{"another marker first", WithByte(Truncated(jpeg, 40), 1, 0xD9)}, "Not a JPEG file: starts with 0xff 0xd9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.damage.name);
    DebugLines console;
    ErrorCapture errors;
    int32_t width = 5, height = 5;
    EXPECT_EQ(Jpeg_Decode(row.damage.bytes.data(), row.damage.bytes.size(), &width, &height), nullptr);
    EXPECT_EQ(width, 5);
    ASSERT_EQ(errors.messages().size(), 1u);
    EXPECT_NE(errors.messages()[0].find(row.message), std::string::npos) << errors.messages()[0];
  }
}

}  // namespace
