// Image files read into bitmaps, whatever stored form they hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "image_test_support.h"
#include "runner/texture/bitmap.h"
#include "runner/texture/image_file.h"

namespace {

using namespace imagetest;

class ImageFile : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const auto& file : files_) std::filesystem::remove(file);
  }
  std::string Write(const char* name, const Bytes& bytes) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / (std::string("zv_image_") + name);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    files_.push_back(file);
    return file.string();
  }

 private:
  std::vector<std::filesystem::path> files_;
};

TEST_F(ImageFile, EveryFormWithADecoderBecomesA32BitBitmap) {
  // Red 0x11, green 0x22, blue 0x33 and alpha 0x80, then opaque white.
  const Bytes rgba = {0x11, 0x22, 0x33, 0x80, 0xFF, 0xFF, 0xFF, 0xFF};
  images::GifLayout gif;
  gif.screenWidth = gif.width = 2;
  gif.screenHeight = gif.height = 1;
  gif.colours = {{0x11, 0x22, 0x33}, {0xFF, 0xFF, 0xFF}};
  gif.indices = {0, 1};
  struct Case {
    const char* name;
    Bytes bytes;
    uint32_t first;
  };
  for (const Case& c : {Case{"image.png", images::WritePng(rgba.data(), 2, 1), 0x80112233},
                        Case{"image.qoi", images::WriteQoiCompressed(rgba.data(), 2, 1), 0x80112233},
                        Case{"image.raw", images::WriteRaw(rgba.data(), 2, 1, 0), 0x80112233},
                        Case{"image.gif", images::WriteGif(gif), 0xFF112233}}) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CBitmap32> bitmap = Image_ReadFile(Write(c.name, c.bytes).c_str());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(bitmap->IsValid());
    EXPECT_EQ(bitmap->GetWidth(), 2);
    EXPECT_EQ(bitmap->PixelAt(0, 0), c.first);
    EXPECT_EQ(bitmap->PixelAt(1, 0), 0xFFFFFFFFu);
  }
}

TEST_F(ImageFile, FilesThatAreNoImageGiveNothing) {
  DebugLines quiet;
  EXPECT_EQ(Image_ReadFile("/nonexistent/image.png"), nullptr);
  EXPECT_EQ(Image_ReadFile(nullptr), nullptr);
  EXPECT_EQ(Image_ReadFile(Write("empty.png", {}).c_str()), nullptr);
  EXPECT_EQ(Image_ReadFile(Write("text.png", {'h', 'e', 'l', 'l', 'o'}).c_str()), nullptr);
  EXPECT_EQ(Image_ReadFile(::testing::TempDir().c_str()), nullptr) << "a folder";
}

}  // namespace
