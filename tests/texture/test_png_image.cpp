// Reading PNG images: every layout becomes 8-bit RGBA; the shared reader of the main
// thread; the texture scale; damaged files.
#include <gtest/gtest.h>

#include "image_test_support.h"
#include "runner/texture/image_scale.h"
#include "runner/texture/png_image.h"

namespace {

using namespace imagetest;

// The CRC of a PNG chunk, over its type and data.
uint32_t ChunkCrc(const uint8_t* bytes, size_t length) {
  uint32_t crc = 0xFFFFFFFF;
  for (size_t i = 0; i < length; ++i) {
    crc ^= bytes[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void PutBigEndian(Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// The header chunk's data start at byte 16 and its CRC at byte 29; an edit keeps the CRC
// right, so that only the edited field is wrong.
Bytes WithHeaderField(Bytes png, size_t at, const Bytes& value) {
  std::copy(value.begin(), value.end(), png.begin() + static_cast<ptrdiff_t>(16 + at));
  PutBigEndian(png, 29, ChunkCrc(png.data() + 12, 17));
  return png;
}

Decoded DecodePng(const Bytes& png) {
  int32_t width = -1, height = -1;
  uint8_t* pixels = Png_Decode(png.data(), png.size(), &width, &height);
  return Decoded(pixels, width, height, Png_FreePixels);
}

struct LayoutCase {
  const char* name;
  images::PngLayout layout;
  std::vector<uint32_t> pixels;  // 0xAABBGGRR, row by row
};

images::PngLayout Layout(int32_t width, int32_t height, int colourType, int bitDepth, Bytes rows) {
  images::PngLayout layout;
  layout.width = width;
  layout.height = height;
  layout.colourType = colourType;
  layout.bitDepth = bitDepth;
  layout.rows = std::move(rows);
  return layout;
}

std::vector<LayoutCase> LayoutCases() {
  std::vector<LayoutCase> cases;
  cases.push_back({"RGBA as it is", Layout(2, 1, 6, 8, {1, 2, 3, 4, 250, 251, 252, 0}), {0x04030201, 0x00FCFBFA}});
  cases.push_back({"RGB gets alpha 255", Layout(2, 1, 2, 8, {1, 2, 3, 9, 8, 7}), {0xFF030201, 0xFF070809}});
  cases.push_back({"grey is copied into red, green and blue", Layout(2, 1, 0, 8, {0x10, 0xEE}), {0xFF101010, 0xFFEEEEEE}});
  cases.push_back({"grey of one bit is widened", Layout(3, 1, 0, 1, {0xA0}), {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}});
  cases.push_back({"grey and alpha", Layout(1, 1, 4, 8, {0x40, 0x80}), {0x80404040}});
  cases.push_back({"16-bit samples keep their high byte", Layout(1, 1, 6, 16, {0x12, 0xFF, 0x34, 0x00, 0x56, 0x80, 0x78, 0x01}),
                   {0x78563412}});
  LayoutCase palette{"a palette without transparency is opaque", Layout(3, 1, 3, 8, {2, 0, 1}),
                     {0xFF0000FF, 0xFF332211, 0xFF00FF00}};
  palette.layout.palette = {{0x11, 0x22, 0x33}, {0, 255, 0}, {255, 0, 0}};
  cases.push_back(palette);
  LayoutCase transparentPalette = palette;
  transparentPalette.name = "a palette with transparency keeps each entry's alpha (entries past the chunk opaque)";
  transparentPalette.layout.transparency = {0x80, 0x00};
  transparentPalette.pixels = {0xFF0000FF, 0x80332211, 0x0000FF00};
  cases.push_back(transparentPalette);
  // A keyed colour of an RGB image used to leave rows of three bytes a pixel, which the
  // caller read as four: the key now becomes alpha.
  LayoutCase keyedRgb{"the keyed colour of an RGB image is transparent", Layout(2, 1, 2, 8, {1, 2, 3, 4, 5, 6}),
                      {0x00030201, 0xFF060504}};
  keyedRgb.layout.transparency = {0, 1, 0, 2, 0, 3};
  cases.push_back(keyedRgb);
  LayoutCase keyedGrey{"the keyed grey of a grey image is transparent", Layout(2, 1, 0, 8, {7, 8}),
                       {0xFF070707, 0x00080808}};
  keyedGrey.layout.transparency = {0, 8};
  cases.push_back(keyedGrey);
  return cases;
}

TEST(PngImage, EveryLayoutBecomesEightBitRgba) {
  for (const LayoutCase& c : LayoutCases()) {
    SCOPED_TRACE(c.name);
    const Bytes png = images::WritePngLayout(c.layout);
    ASSERT_FALSE(png.empty());
    Decoded decoded = DecodePng(png);
    ASSERT_NE(decoded.pixels, nullptr);
    ASSERT_EQ(decoded.width, c.layout.width);
    ASSERT_EQ(decoded.height, c.layout.height);
    for (int32_t i = 0; i < c.layout.width * c.layout.height; ++i)
      EXPECT_EQ(decoded.At(i % c.layout.width, i / c.layout.width), c.pixels[static_cast<size_t>(i)]) << "pixel " << i;
  }
}

TEST(PngImage, AnInterlacedImageReadsLikeAPlainOne) {
  const Bytes rgba = Varied(13, 11);
  images::PngLayout layout = Layout(13, 11, 6, 8, rgba);
  layout.interlaced = true;
  Decoded decoded = DecodePng(images::WritePngLayout(layout));
  ASSERT_NE(decoded.pixels, nullptr);
  EXPECT_EQ(decoded.Copy(), rgba);
}

TEST(PngImage, TheSizeIsReadFromTheHeaderAlone) {
  const Bytes rgba = Varied(21, 6);
  const Bytes png = images::WritePng(rgba.data(), 21, 6);
  int32_t width = 0, height = 0;
  // The header chunk ends at byte 33 and the image data's chunk header at 41: none of the
  // image data is needed.
  ASSERT_TRUE(Png_ReadSize(png.data(), 41, &width, &height));
  EXPECT_EQ(width, 21);
  EXPECT_EQ(height, 6);
  PngReader reader;
  ASSERT_TRUE(reader.ReadHeader(png.data(), png.size()));
  Bytes pixels(21 * 6 * 4);
  ASSERT_TRUE(reader.ReadImage(png.data(), png.size(), pixels.data()));
  EXPECT_EQ(pixels, rgba) << "the header read is continued into the caller's block";
  EXPECT_EQ(reader.TakePixels(), nullptr) << "the caller's block stays the caller's";
}

class SharedPngReader : public ::testing::Test {
 protected:
  void TearDown() override {
    Png_FreeDecoder();
    Texture_GlobalScale = 1;
  }
  const Bytes first = Varied(6, 5);
  const Bytes firstPng = images::WritePng(first.data(), 6, 5);
  const Bytes secondPng = images::WritePng(Varied(3, 3).data(), 3, 3);
};

TEST_F(SharedPngReader, HoldsItsResultUntilFreed) {
  int32_t width = 0, height = 0;
  uint8_t* pixels = Png_DecodeImage(firstPng.data(), firstPng.size(), &width, &height, false);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(Bytes(pixels, pixels + first.size()), first);
  int32_t againWidth = 0, againHeight = 0;
  EXPECT_EQ(Png_DecodeImage(firstPng.data(), firstPng.size(), &againWidth, &againHeight, false), pixels);
  EXPECT_EQ(againWidth, 6);
  EXPECT_EQ(againHeight, 5);
  Png_FreeDecoder();
  uint8_t* second = Png_DecodeImage(secondPng.data(), secondPng.size(), &width, &height, false);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(width, 3);
}

// Handing back the held image for other data drew one texture with another's pixels.
TEST_F(SharedPngReader, RefusesOtherDataWhileItHoldsAResult) {
  int32_t width = 0, height = 0;
  ASSERT_NE(Png_DecodeImage(firstPng.data(), firstPng.size(), &width, &height, false), nullptr);
  DebugLines console;
  EXPECT_EQ(Png_DecodeImage(secondPng.data(), secondPng.size(), &width, &height, false), nullptr);
  EXPECT_EQ(width, -1);
  EXPECT_EQ(height, -1);
  EXPECT_EQ(console.text(), "Png_DecodeImage :: the previous image was not freed\n");
}

TEST_F(SharedPngReader, HalvesByTheGlobalTextureScaleWhenAsked) {
  struct ScaleCase {
    int32_t scale, width, height, expectedWidth, expectedHeight;
  };
  for (const ScaleCase& c : {ScaleCase{2, 5, 5, 2, 2}, ScaleCase{4, 256, 256, 64, 64}, ScaleCase{4, 3, 1, 3, 1},
                             ScaleCase{8, 16, 4, 4, 1}, ScaleCase{1, 9, 9, 9, 9}}) {
    SCOPED_TRACE(std::to_string(c.scale) + ": " + std::to_string(c.width) + "x" + std::to_string(c.height));
    Texture_GlobalScale = c.scale;
    const Bytes png = images::WritePng(Varied(c.width, c.height).data(), c.width, c.height);
    int32_t width = 0, height = 0;
    ASSERT_NE(Png_DecodeImage(png.data(), png.size(), &width, &height, true), nullptr);
    EXPECT_EQ(width, c.expectedWidth);
    EXPECT_EQ(height, c.expectedHeight);
    Png_FreeDecoder();
    ASSERT_NE(Png_DecodeImage(png.data(), png.size(), &width, &height, false), nullptr);
    EXPECT_EQ(width, c.width) << "without the switch the image stays whole";
    Png_FreeDecoder();
  }
}

TEST(PngImage, DamagedFilesAreRefusedWithThePngMessages) {
  const Bytes rgba = Varied(40, 30);
  const Bytes png = images::WritePng(rgba.data(), 40, 30);
  struct Row {
    Damage damage;
    const char* message;
  };
  const std::vector<Row> rows = {
      {{"another signature", WithByte(png, 1, 'Q')}, "Not a PNG\n"},
      {{"fewer bytes than a signature", Truncated(png, 5)}, "Not a PNG\n"},
      {{"a header cut short", Truncated(png, 20)}, "ReadPNG :: a PNG error occured\n"},
      {{"the image data cut short", Truncated(png, png.size() / 2)}, "ReadPNG :: a PNG error occured\n"},
      {{"a header whose CRC is wrong", WithByte(png, 30, png[30] ^ 0x55)}, "ReadPNG :: a PNG error occured\n"},
      {{"zero width", WithHeaderField(png, 0, {0, 0, 0, 0})}, "ReadPNG :: a PNG error occured\n"},
      {{"100000 x 100000 claimed", WithHeaderField(png, 0, {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0})},
       "ReadPNG :: a PNG error occured\n"},
      {{"a bit depth of 3", WithHeaderField(png, 8, {3})}, "ReadPNG :: a PNG error occured\n"},
      {{"image data that do not inflate", WithByte(png, 45, png[45] ^ 0xFF)}, "ReadPNG :: a PNG error occured\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.damage.name);
    DebugLines console;
    int32_t width = 0, height = 0;
    EXPECT_EQ(Png_DecodeImage(row.damage.bytes.data(), row.damage.bytes.size(), &width, &height, false), nullptr);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    EXPECT_EQ(console.text(), row.message);
    Png_FreeDecoder();
    EXPECT_EQ(DecodePng(row.damage.bytes).pixels, nullptr);
  }
}

}  // namespace
