// Device textures drawn through the real device: uploads, formats, mip levels, region
// updates, copies with edge repetition, refused sizes and survival of a device loss.
#include <cstring>
#include <string>
#include <vector>

#include "render_world.h"
#include "runner/render/device.h"
#include "runner/render/device_report.h"
#include "runner/render/gl_api.h"
#include "runner/render/display_reset.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/texture_upload.h"
#include "runner/value/platform_services.h"
#include "tests/support/console_recorder.h"

namespace {

class DeviceTextures : public RenderWorld {
 protected:
  void TearDown() override {
    for (GpuTexture* texture : made) GpuTexture_Free(texture);
  }
  // A 4 x 4 RGBA8 texture: red, green, blue and white quadrants of 2 x 2.
  GpuTexture* Quadrants() {
    std::vector<uint32_t> pixels(16);
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 4; ++x)
        pixels[static_cast<size_t>(y * 4 + x)] = y < 2 ? (x < 2 ? Rgba(255, 0, 0) : Rgba(0, 255, 0))
                                                       : (x < 2 ? Rgba(0, 0, 255) : Rgba(255, 255, 255));
    return Keep(GpuTexture_CreateFromPixels(reinterpret_cast<const uint8_t*>(pixels.data()), 64, 4, 4, nullptr,
                                            kSurfaceFormatRGBA8Unorm, 0));
  }
  GpuTexture* Keep(GpuTexture* texture) {
    made.push_back(texture);
    return texture;
  }
  std::vector<GpuTexture*> made;
};

TEST_F(DeviceTextures, AnUploadedTextureDrawnShowsItsPixels) {
  GpuTexture* texture = Quadrants();
  DrawFrame([&] { DrawTexturedRect(texture, 0, 0, 32, 32); });
  EXPECT_TRUE(PixelNear(PixelAt(4, 4), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(27, 4), {0, 255, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(4, 27), {0, 0, 255, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(27, 27), {255, 255, 255, 255}));
  EXPECT_TRUE(GpuTexture_IsReady(texture)) << "drawing made it resident";
}

TEST_F(DeviceTextures, EveryRunnerFormatMapsToItsDeviceFormat) {
  struct Case {
    int32_t format;
    uint32_t device;
    int32_t bytesPerPixel;
  };
  const Case cases[] = {
      {1, 0x83F1, 0},        {2, 0x83F1, 0},           {3, 0x83F2, 0},           {4, 0x83F2, 0},
      {5, 0x83F3, 0},        {6, GL_RGBA8, 4},         {7, 0, 1},                {8, GL_DEPTH24_STENCIL8, 4},
      {9, GL_R16F, 2},       {10, GL_R32F, 4},         {11, GL_RGBA4, 2},        {12, GL_R8, 1},
      {13, GL_RG8, 2},       {14, GL_RGBA16F, 8},      {15, GL_RGBA32F, 16},     {16, 0x8E8C, 0},
      {0, 0, 1},             {17, 0, 1},               {-3, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SurfaceFormat_ToDxgi(c.format), c.device) << "format " << c.format;
    EXPECT_EQ(SurfaceFormat_BytesPerPixel(c.format), c.bytesPerPixel) << "format " << c.format;
  }
  // Rows of 4 x 4 blocks: 16 bytes a block (8 for block-compressed 1), partial blocks whole.
  EXPECT_EQ(SurfaceFormat_ImageBytes(kSurfaceFormatBC3, 10, 8), 3u * 16u * 2u);
  EXPECT_EQ(SurfaceFormat_ImageBytes(kSurfaceFormatBC1, 4, 6), 8u * 2u);
}

TEST_F(DeviceTextures, EachUncompressedFormatIsMadeOnTheDeviceWithItsPixels) {
  // One 2 x 2 texture of every format with a device format the driver always has.
  for (int32_t format : {6, 9, 10, 11, 12, 13, 14, 15}) {
    const size_t bytes = static_cast<size_t>(SurfaceFormat_BytesPerPixel(format)) * 4;
    std::vector<uint8_t> pixels(bytes, 0x3C);
    GpuTexture* texture = Keep(GpuTexture_CreateFromPixels(pixels.data(), bytes, 2, 2, nullptr, format, 0));
    ASSERT_NE(texture, nullptr) << "format " << format;
    DeviceReport_SetSink(+[](const char*) { ADD_FAILURE() << "a device call failed"; });
    GpuTexture_Prepare(texture, true, kMipModeOff);
    DeviceReport_SetSink(nullptr);
    ASSERT_TRUE(texture->device) << "format " << format;
    EXPECT_NE(texture->device->texture, 0u) << "format " << format;
  }
}

TEST_F(DeviceTextures, MipLevelsFollowTheModeAndTheLimit) {
  GpuTexture* texture = Keep(GpuTexture_Create(300, 200, 0, 0, kSurfaceFormatRGBA8Unorm));
  std::memset(texture->pixels.get(), 0x80, texture->pixelBytes);
  GpuTexture_Prepare(texture, true, kMipModeOn);
  ASSERT_TRUE(texture->device);
  EXPECT_EQ(texture->device->levels, 9) << "300, 150, 75, 37, 18, 9, 4, 2, 1 wide";
  EXPECT_TRUE(texture->flags & kGpuTextureHasMips);
  GpuTexture_Prepare(texture, true, kMipModeOff);
  EXPECT_EQ(texture->device->levels, 1) << "made again with one level in mode 0";
  GpuTexture_Prepare(texture, true, kMipModeWanted);
  EXPECT_EQ(texture->device->levels, 1) << "mode 2 gives levels only to textures that want them";

  GpuTexture* limited = Keep(GpuTexture_Create(300, 200, 3, kGpuCreateWantMips, kSurfaceFormatRGBA8Unorm));
  std::memset(limited->pixels.get(), 0x80, limited->pixelBytes);
  GpuTexture_Prepare(limited, true, kMipModeWanted);
  ASSERT_TRUE(limited->device);
  EXPECT_EQ(limited->device->levels, 4);
}

TEST_F(DeviceTextures, AGeneratedLevelAveragesItsSourcePixels) {
  // A row of four: each new pixel is the average of a pair.
  const uint8_t row[16] = {0, 10, 200, 255, 100, 30, 100, 255, 7, 8, 9, 1, 9, 8, 7, 3};
  uint8_t half[8] = {};
  TextureUpload_HalveLevel(row, 4, 1, half);
  const uint8_t expectedRow[8] = {50, 20, 150, 255, 8, 8, 8, 2};
  EXPECT_EQ(std::memcmp(half, expectedRow, 8), 0);
  // A 2 x 2 block: one pixel, each channel the sum of four shifted right by two.
  const uint8_t block[16] = {0, 0, 0, 0, 255, 255, 255, 255, 1, 2, 3, 4, 5, 6, 7, 8};
  uint8_t one[4] = {};
  TextureUpload_HalveLevel(block, 2, 2, one);
  const uint8_t expectedBlock[4] = {65, 65, 66, 66};
  EXPECT_EQ(std::memcmp(one, expectedBlock, 4), 0);
}

TEST_F(DeviceTextures, ARegionUpdateChangesOnlyThatRegion) {
  GpuTexture* texture = Quadrants();
  DrawFrame([&] { DrawTexturedRect(texture, 0, 0, 32, 32); });
  // The top-left red quadrant turns yellow in the copy; only its rectangle is uploaded,
  // so a change to the copy outside it stays off the device.
  auto* pixels = reinterpret_cast<uint32_t*>(texture->pixels.get());
  pixels[0] = pixels[1] = pixels[4] = pixels[5] = Rgba(255, 255, 0);
  pixels[15] = Rgba(0, 0, 0);
  EXPECT_TRUE(GpuTexture_UploadRect(texture, 0, 0, 2, 2));
  DrawFrame([&] { DrawTexturedRect(texture, 0, 0, 32, 32); });
  EXPECT_TRUE(PixelNear(PixelAt(4, 4), {255, 255, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(27, 4), {0, 255, 0, 255}));
  EXPECT_TRUE(PixelNear(PixelAt(27, 27), {255, 255, 255, 255})) << "outside the region";
  // Rectangles wholly outside, or empty, change nothing and are not failures.
  const int32_t outside[][4] = {{-5, 0, 4, 4}, {4, 0, 2, 2}, {0, 0, 0, 3}};
  for (const auto& r : outside) EXPECT_TRUE(GpuTexture_UploadRect(texture, r[0], r[1], r[2], r[3]));
  EXPECT_FALSE(GpuTexture_UploadRect(nullptr, 0, 0, 1, 1));
}

TEST_F(DeviceTextures, CopyingASmallerImageRepeatsItsLastColumnAndRow) {
  GpuTexture* texture = Keep(GpuTexture_Create(16, 16, 0, 0, kSurfaceFormatRGBA8Unorm));
  std::memset(texture->pixels.get(), 0, texture->pixelBytes);
  std::vector<uint32_t> image(100);
  for (int32_t i = 0; i < 100; ++i) image[static_cast<size_t>(i)] = static_cast<uint32_t>(i + 1);
  ASSERT_TRUE(Graphics_CopySurface(texture, 10, 10, reinterpret_cast<const uint8_t*>(image.data()), 400,
                                   kSurfaceFormatRGBA8Unorm));
  const auto* copy = reinterpret_cast<const uint32_t*>(texture->pixels.get());
  auto at = [&](int x, int y) { return copy[y * 16 + x]; };
  EXPECT_EQ(at(9, 3), image[39]);
  EXPECT_EQ(at(10, 3), at(9, 3)) << "column 10 repeats column 9";
  EXPECT_EQ(at(4, 10), at(4, 9)) << "row 10 repeats row 9";
  EXPECT_EQ(at(10, 10), at(9, 9));
  EXPECT_EQ(at(11, 3), 0u) << "only one column is repeated";
}

TEST_F(DeviceTextures, ACopyOfAnotherFormatOrTooFewBytesIsRefusedWithItsMessage) {
  GpuTexture* texture = Keep(GpuTexture_Create(4, 4, 0, 0, kSurfaceFormatRGBA8Unorm));
  const std::vector<uint8_t> bytes(64, 1);
  DebugConsoleRecorder console;
  EXPECT_FALSE(Graphics_CopySurface(texture, 4, 4, bytes.data(), 64, kSurfaceFormatR8Unorm));
  EXPECT_FALSE(Graphics_CopySurface(texture, 4, 4, bytes.data(), 63, kSurfaceFormatRGBA8Unorm));
  EXPECT_EQ(console.text,
            "Graphics::CopySurface - source buffer does not match format of destination texture\n"
            "Graphics::CopySurface - source buffer does not have enough data for specified width/height\n");
  EXPECT_EQ(GpuTexture_CreateFromPixels(bytes.data(), 10, 4, 4, nullptr, kSurfaceFormatRGBA8Unorm, 0), nullptr)
      << "a record that cannot be filled is not handed out";
}

// Regression guard: freeing a record a table holds by value must not delete it.
TEST_F(DeviceTextures, FreeingARecordMadeElsewhereOnlyDropsItsDeviceObjects) {
  GpuTexture held;
  held.width = held.height = 2;
  GpuTexture_Prepare(&held, true, kMipModeOff);
  ASSERT_TRUE(held.device);
  EXPECT_TRUE(GpuTexture_Free(&held));
  EXPECT_FALSE(held.device);
  EXPECT_FALSE(GpuTexture_IsReady(&held));
}

std::string g_Boxed;
TEST_F(DeviceTextures, ATextureAboveTheLargestSizeIsRefusedAndSamplesWhite) {
  GpuTexture* texture = Keep(GpuTexture_Create(20000, 10, 0, kGpuCreateRenderTarget, kSurfaceFormatRGBA8Unorm));
  g_Boxed.clear();
  MessageBox_SetHandler(+[](const char* text) { g_Boxed += text; });
  GpuTexture_Prepare(texture, true, kMipModeOff);
  MessageBox_SetHandler(nullptr);
  EXPECT_EQ(g_Boxed,
            "Attempting to create a texture of size 20000 x 10 in SetupD3DTexture, this is bigger than the maximum "
            "allowable dimension (16384)\n");
  EXPECT_FALSE(texture->device);
  MessageBox_SetHandler(+[](const char*) {});
  DrawFrame([&] { DrawTexturedRect(texture, 0, 0, 8, 8, Rgba(255, 255, 255)); });
  MessageBox_SetHandler(nullptr);
  EXPECT_TRUE(PixelNear(PixelAt(3, 3), {255, 255, 255, 255}));
}

TEST_F(DeviceTextures, ATextureComesBackWithItsPixelsAfterTheDeviceIsLost) {
  GpuTexture* texture = Quadrants();
  GpuTexture* mipped = Keep(GpuTexture_Create(8, 8, 0, kGpuCreateWantMips, kSurfaceFormatRGBA8Unorm));
  for (size_t i = 0; i < 64; ++i) reinterpret_cast<uint32_t*>(mipped->pixels.get())[i] = Rgba(0, 128, 255);
  auto scene = [&] {
    DrawTexturedRect(texture, 0, 0, 32, 32);
    DrawTexturedRect(mipped, 40, 0, 8, 8);
  };
  DrawFrame(scene);
  const std::vector<uint32_t> before = ReadFrame();
  const int32_t generation = Graphics_Device().generation;
  Graphics_SimulateDeviceLoss();
  DrawFrame(scene);  // its present finds the device lost
  ASSERT_EQ(Graphics_Device().generation, generation + 1);
  EXPECT_FALSE(texture->device) << "device objects of the lost device are dropped";
  DrawFrame(scene);
  EXPECT_EQ(ReadFrame(), before);
}

}  // namespace
