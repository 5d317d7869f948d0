// Device textures of stored images: every stored form drawn through the device, DDS pages
// with their own levels, and images that do not read.
#include <cstring>
#include <string>
#include <vector>

#include "render_world.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/render_state_manager.h"
#include "runner/texture/texture_image_device.h"
#include "tests/support/console_recorder.h"
#include "tools/images/image_writers.h"

namespace {

constexpr int32_t kSide = 16;  // quadrants of 8 x 8, aligned to JPEG's blocks

struct Quadrant {
  int32_t x, y;
  Pixel colour;
};
const Quadrant kQuadrants[] = {
    {8, 8, {255, 0, 0, 255}}, {24, 8, {0, 255, 0, 255}}, {8, 24, {0, 0, 255, 255}}, {24, 24, {255, 255, 255, 255}}};

// Red, green, blue and white quadrants; each pixel's palette index in `indices`.
std::vector<uint8_t> QuadrantPixels(std::vector<uint8_t>* indices = nullptr) {
  std::vector<uint8_t> rgba;
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) {
      const int32_t index = (y < 8 ? 0 : 2) + (x < 8 ? 0 : 1);
      const Pixel& c = kQuadrants[index].colour;
      rgba.insert(rgba.end(), {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), 255});
      if (indices) indices->push_back(static_cast<uint8_t>(index));
    }
  return rgba;
}

images::Bytes QuadrantGif() {
  images::GifLayout layout;
  layout.screenWidth = layout.width = kSide;
  layout.screenHeight = layout.height = kSide;
  QuadrantPixels(&layout.indices);
  layout.colours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  return images::WriteGif(layout);
}

// One DXT5 block of a single colour: both end colours the same 5:6:5 value, opaque alpha.
void AppendSolidBlock(images::Bytes& out, uint16_t rgb565) {
  const uint8_t block[16] = {255, 255, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(rgb565), static_cast<uint8_t>(rgb565 >> 8),
                             static_cast<uint8_t>(rgb565), static_cast<uint8_t>(rgb565 >> 8), 0, 0, 0, 0};
  out.insert(out.end(), block, block + 16);
}

class StoredImages : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    TextureImage_RegisterDeviceReader();
  }
  void TearDown() override {
    for (GpuTexture* texture : made) GpuTexture_Free(texture);
  }
  GpuTexture* Make(const images::Bytes& image, GpuImageInfo* info = nullptr) {
    kept.push_back(image);
    GpuTexture* texture = TextureImage_CreateGpuTexture(kept.back().data(), kept.back().size(), info, false);
    if (texture) made.push_back(texture);
    return texture;
  }
  std::vector<images::Bytes> kept;
  std::vector<GpuTexture*> made;
};

TEST_F(StoredImages, EveryStoredFormIsDrawnWithItsPixels) {
  const std::vector<uint8_t> rgba = QuadrantPixels();
  std::vector<uint8_t> rgb;
  for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
  struct Case {
    const char* name;
    images::Bytes image;
    int tolerance;  // JPEG is lossy
  };
  const Case cases[] = {
      {"RAW", images::WriteRaw(rgba.data(), kSide, kSide, 0), 2},
      {"PNG", images::WritePng(rgba.data(), kSide, kSide), 2},
      {"fioq", images::WriteQoi(rgba.data(), kSide, kSide), 2},
      {"2zoq", images::WriteQoiCompressed(rgba.data(), kSide, kSide), 2},
      {"GIF", QuadrantGif(), 2},
      {"JPEG", images::WriteJpeg(rgb.data(), kSide, kSide, 3, 100, false), 40},
  };
  for (const Case& c : cases) {
    GpuImageInfo info;
    GpuTexture* texture = Make(c.image, &info);
    ASSERT_NE(texture, nullptr) << c.name;
    EXPECT_EQ(info.width, kSide) << c.name;
    EXPECT_EQ(info.height, kSide) << c.name;
    EXPECT_FALSE(texture->device) << c.name << ": nothing is decoded until it is drawn";
    DrawFrame([&] { DrawTexturedRect(texture, 0, 0, 32, 32); });
    for (const Quadrant& q : kQuadrants)
      EXPECT_TRUE(PixelNear(PixelAt(q.x, q.y), q.colour, c.tolerance)) << c.name << " at " << q.x << ", " << q.y;
  }
}

TEST_F(StoredImages, ADdsPageUploadsItsOwnLevels) {
  ASSERT_TRUE(SurfaceFormat_DeviceSupports(kSurfaceFormatBC3)) << "the driver offers no block compression";
  // 8 x 8 in four levels (8, 4, 2, 1): four blocks, then one block a level. Level 0 is
  // pure red, the smaller levels pure green, so sampling a small copy shows the levels.
  images::Bytes payload;
  for (int i = 0; i < 4; ++i) AppendSolidBlock(payload, 0xF800);
  for (int level = 1; level < 4; ++level) AppendSolidBlock(payload, 0x07E0);
  GpuImageInfo info;
  GpuTexture* texture = Make(images::WriteDds("DXT5", 8, 8, 4, payload), &info);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->format, kSurfaceFormatBC3);
  EXPECT_EQ(info.mipCount, 4);
  EXPECT_TRUE(texture->flags & kGpuTextureStoredMips);
  DrawFrame([&] { DrawTexturedRect(texture, 0, 0, 16, 16); });
  ASSERT_TRUE(texture->device);
  EXPECT_EQ(texture->device->levels, 4);
  EXPECT_TRUE(PixelNear(PixelAt(8, 8), {255, 0, 0, 255})) << "drawn larger: level 0";
  RenderStates().SetSamplerState(0, SS_MIPFILTER, 0);
  RenderStates().SetSamplerState(0, SS_MINFILTER, 0);
  DrawFrame([&] { DrawTexturedRect(texture, 0, 0, 2, 2); });
  EXPECT_TRUE(PixelNear(PixelAt(0, 0), {0, 255, 0, 255})) << "drawn at a quarter: a stored smaller level";
}

TEST_F(StoredImages, AnImageThatDoesNotReadSamplesWhiteAndNeverReadsOutsideItself) {
  const std::vector<uint8_t> rgba = QuadrantPixels();
  images::Bytes png = images::WritePng(rgba.data(), kSide, kSide);
  images::Bytes raw = images::WriteRaw(rgba.data(), kSide, kSide, 0);
  images::Bytes hugeRaw = raw;
  hugeRaw[5] = 0x7F;  // width about 2 million: far more pixels than the block holds
  const images::Bytes qoi = images::WriteQoi(rgba.data(), kSide, kSide);
  images::Bytes badDeflate = png;
  for (size_t i = 60; i < badDeflate.size() - 20; ++i) badDeflate[i] ^= 0x5A;
  struct Case {
    const char* name;
    images::Bytes image;
  };
  const Case cases[] = {
      {"a truncated PNG", images::Bytes(png.begin(), png.begin() + 40)},
      {"a PNG whose data does not inflate", badDeflate},
      {"a RAW block shorter than its size", images::Bytes(raw.begin(), raw.begin() + 100)},
      {"a RAW block naming huge dimensions", hugeRaw},
      {"a DDS whose payload is short", images::WriteDds("DXT5", 64, 64, 1, images::Bytes(32))},
      {"a QOI image cut short", images::Bytes(qoi.begin(), qoi.begin() + 20)},
  };
  for (const Case& c : cases) {
    GpuTexture* texture = Make(c.image);
    ASSERT_NE(texture, nullptr) << c.name;
    DrawFrame([&] { DrawTexturedRect(texture, 0, 0, 8, 8, Rgba(255, 255, 255)); });
    EXPECT_TRUE(PixelNear(PixelAt(4, 4), {255, 255, 255, 255})) << c.name;
  }
}

TEST_F(StoredImages, AHeaderThatDoesNotReadGivesAOnePixelRecordAndAnUnknownKindNone) {
  DebugConsoleRecorder console;
  const images::Bytes broken = {0x89, 'P', 'N', 'G', 1, 2, 3};
  GpuImageInfo info;
  GpuTexture* texture = Make(broken, &info);
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(console.Has("an error occured")) << console.text;
  EXPECT_EQ(info.width, 1);
  EXPECT_EQ(info.height, 1);
  EXPECT_EQ(Make(images::Bytes{'Z', 'Z', 'Z', 'Z', 0, 0}), nullptr);
  EXPECT_EQ(Make(images::Bytes{'R', 'A'}), nullptr) << "too short for a kind";
}

}  // namespace
