// Stored texture images by their first bytes: the kind, the header readers, the decode
// front that hands each kind to its decoder, and raw pixel blocks.
#include <gtest/gtest.h>

#include "image_test_support.h"
#include "runner/texture/image_scale.h"

namespace {

using namespace imagetest;

constexpr int32_t kWidth = 12, kHeight = 7;

struct Stored {
  const char* name;
  TextureImageKind kind;
  Bytes bytes;
  bool exact;  // decodes to the very pixels written (not JPEG)
};

// One small image of every kind, all of the same picture where the kind holds pixels.
std::vector<Stored> EveryKind() {
  const Bytes rgba = Varied(kWidth, kHeight);
  Bytes opaque = rgba;
  for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
  Bytes rgb;
  for (size_t i = 0; i < opaque.size(); i += 4) rgb.insert(rgb.end(), {opaque[i], opaque[i + 1], opaque[i + 2]});
  images::GifLayout gif;
  gif.screenWidth = gif.width = kWidth;
  gif.screenHeight = gif.height = kHeight;
  gif.colours = {{1, 2, 3}, {4, 5, 6}};
  gif.indices.assign(kWidth * kHeight, 1);
  return {
      {"raw", TextureImageKind::Raw, images::WriteRaw(rgba.data(), kWidth, kHeight, 0), true},
      {"png", TextureImageKind::Png, images::WritePng(rgba.data(), kWidth, kHeight), true},
      {"gif", TextureImageKind::Gif, images::WriteGif(gif), false},
      {"jpeg", TextureImageKind::Jpeg, images::WriteJpeg(rgb.data(), kWidth, kHeight, 3, 90, false), false},
      {"fioq", TextureImageKind::Qoi, images::WriteQoi(rgba.data(), kWidth, kHeight), true},
      {"2zoq", TextureImageKind::QoiCompressed, images::WriteQoiCompressed(rgba.data(), kWidth, kHeight), true},
      {"dds", TextureImageKind::Dds, images::WriteDds("DXT5", kWidth, kHeight, 1, Bytes(3 * 2 * 16)), false},
      {"sprite-only", TextureImageKind::SpriteOnly,
       {0x13, 0xAB, 0xA1, 0x5C, 0, 0, 0, kWidth, 0, 0, kHeight, 0, 0}, false},
  };
}

TEST(TextureImage, TheFirstBytesNameTheKindAndItsHeaderGivesTheSize) {
  for (const Stored& stored : EveryKind()) {
    SCOPED_TRACE(stored.name);
    EXPECT_EQ(TextureImage_GetKind(stored.bytes.data(), stored.bytes.size()), stored.kind);
    int32_t width = 0, height = 0;
    ASSERT_TRUE(TextureImage_ReadSize(stored.bytes.data(), stored.bytes.size(), &width, &height));
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
  }
  const Bytes jpegOtherFourth = {0xFF, 0xD8, 0xFF, 0x42};
  EXPECT_EQ(TextureImage_GetKind(jpegOtherFourth.data(), 4), TextureImageKind::Jpeg) << "any fourth byte";
  EXPECT_EQ(TextureImage_GetKind(jpegOtherFourth.data(), 3), TextureImageKind::Unknown) << "fewer than four bytes";
  const Bytes text = {'t', 'e', 'x', 't'};
  EXPECT_EQ(TextureImage_GetKind(text.data(), 4), TextureImageKind::Unknown);
}

TEST(TextureImage, TheDecodeFrontGivesEachKindWithPixelsToItsDecoder) {
  const Bytes rgba = Varied(kWidth, kHeight);
  for (const Stored& stored : EveryKind()) {
    SCOPED_TRACE(stored.name);
    int32_t width = 0, height = 0;
    uint8_t* pixels = TextureImage_Decode(stored.bytes.data(), stored.bytes.size(), &width, &height, false);
    Decoded decoded(pixels, width, height, TextureImage_FreePixels);
    const bool holdsPixels = stored.kind != TextureImageKind::Dds && stored.kind != TextureImageKind::SpriteOnly;
    if (!holdsPixels) {
      EXPECT_EQ(pixels, nullptr) << "kept block-compressed or read elsewhere";
      EXPECT_EQ(width, -1);
      continue;
    }
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    if (stored.exact) {
      EXPECT_EQ(decoded.Copy(), rgba);
    }
  }
}

TEST(TextureImage, OnlyPngImagesAreHalvedByTheTextureScale) {
  const int32_t saved = Texture_GlobalScale;
  Texture_GlobalScale = 2;
  for (const Stored& stored : EveryKind()) {
    int32_t width = 0, height = 0;
    Decoded decoded(TextureImage_Decode(stored.bytes.data(), stored.bytes.size(), &width, &height, true), width,
                    height, TextureImage_FreePixels);
    if (!decoded.pixels) continue;
    EXPECT_EQ(width, stored.kind == TextureImageKind::Png ? kWidth / 2 : kWidth) << stored.name;
  }
  Texture_GlobalScale = saved;
}

TEST(RawImage, TheLayoutWordChoosesSixteenOrThirtyTwoBitPixels) {
  const Bytes pixels(4 * 3 * 4, 0x7E);
  int32_t width = 0, height = 0, format = 0;
  const Bytes wide = images::WriteRaw(pixels.data(), 4, 3, 0);
  ASSERT_TRUE(RawImage_ReadHeader(wide.data(), wide.size(), &width, &height, &format));
  EXPECT_EQ(format, 6);
  const Bytes narrow = images::WriteRaw(pixels.data(), 4, 3, 1);
  ASSERT_TRUE(RawImage_ReadHeader(narrow.data(), narrow.size(), &width, &height, &format));
  EXPECT_EQ(format, 11);
  EXPECT_EQ(narrow.size(), 16u + 4 * 3 * 2);
  int32_t w = 0, h = 0;
  EXPECT_EQ(TextureImage_Decode(narrow.data(), narrow.size(), &w, &h, false), nullptr) << "16-bit pixels stay as stored";
}

TEST(RawImage, BlocksThatDoNotHoldTheirPixelsAreRefused) {
  const Bytes pixels(4 * 3 * 4, 0x7E);
  const Bytes raw = images::WriteRaw(pixels.data(), 4, 3, 0);
  const std::vector<Damage> damages = {
      {"a header cut short", Truncated(raw, 15)},
      {"one pixel byte missing", Truncated(raw, raw.size() - 1)},
      {"a width the pixels do not cover", WithU32(raw, 4, 5)},
      {"zero height", WithU32(raw, 8, 0)},
      {"65536 x 65536 claimed", WithU32(WithU32(raw, 4, 65536), 8, 65536)},
      {"a width whose pixel bytes overflow 32 bits", WithU32(WithU32(raw, 4, 0x40000001), 8, 1)},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    int32_t width = 0, height = 0, format = 0;
    EXPECT_FALSE(RawImage_ReadHeader(damage.bytes.data(), damage.bytes.size(), &width, &height, &format));
    EXPECT_EQ(TextureImage_Decode(damage.bytes.data(), damage.bytes.size(), &width, &height, false), nullptr);
    EXPECT_EQ(width, -1);
  }
}

TEST(TextureImage, EveryKindCutShortIsRefusedByTheFront) {
  for (const Stored& stored : EveryKind()) {
    SCOPED_TRACE(stored.name);
    for (size_t length : {size_t{0}, size_t{3}, size_t{4}, size_t{11}, stored.bytes.size() / 2}) {
      DebugLines quiet;
      int32_t width = 0, height = 0;
      const Bytes cut = Truncated(stored.bytes, length);
      uint8_t* pixels = TextureImage_Decode(cut.data(), cut.size(), &width, &height, false);
      // A JPEG cut short decodes what it has (libjpeg fills the rest); every other kind
      // must hold its whole image.
      if (stored.kind == TextureImageKind::Jpeg && pixels) {
        EXPECT_EQ(width, kWidth);
        TextureImage_FreePixels(pixels);
        continue;
      }
      EXPECT_EQ(pixels, nullptr) << "length " << length;
    }
  }
}

}  // namespace
