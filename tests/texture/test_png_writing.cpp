// Writing PNG images: to files (their folders made first), into data buffers, and the
// messages of each failing step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "image_test_support.h"
#include "runner/texture/bitmap.h"
#include "runner/texture/png_file.h"
#include "runner/texture/png_image.h"

namespace {

using namespace imagetest;

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Decoded DecodeWritten(const Bytes& png) {
  int32_t width = -1, height = -1;
  uint8_t* pixels = Png_Decode(png.data(), png.size(), &width, &height);
  return Decoded(pixels, width, height, Png_FreePixels);
}

// Data buffers as the buffer layer lends them: bytes written at a position that advances.
struct FakeBuffer {
  Bytes bytes;
  size_t position = 0;
  size_t capacity = SIZE_MAX;  // a fixed-size buffer refuses writes past its end
};
std::map<int32_t, FakeBuffer> g_Buffers;

bool WriteToBuffer(int32_t index, const void* data, size_t length) {
  auto found = g_Buffers.find(index);
  if (found == g_Buffers.end()) return false;
  FakeBuffer& buffer = found->second;
  if (buffer.position + length > buffer.capacity) return false;
  if (buffer.bytes.size() < buffer.position + length) buffer.bytes.resize(buffer.position + length);
  std::memcpy(buffer.bytes.data() + buffer.position, data, length);
  buffer.position += length;
  return true;
}

class PngWriting : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::path(::testing::TempDir()) /
              ("zv_png_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    PngFile_SetBufferWriter(WriteToBuffer);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    PngFile_SetBufferWriter(nullptr);
    g_Buffers.clear();
  }
  std::filesystem::path folder_;
};

TEST_F(PngWriting, AFileReadsBackAsTheSamePixels) {
  const Bytes rgba = Varied(17, 9);
  const std::filesystem::path file = folder_ / "image.png";
  ASSERT_TRUE(write_png_file(file.c_str(), rgba.data(), 17, 9, -1));
  Decoded decoded = DecodeWritten(ReadFile(file));
  ASSERT_NE(decoded.pixels, nullptr);
  EXPECT_EQ(decoded.width, 17);
  EXPECT_EQ(decoded.Copy(), rgba);
}

TEST_F(PngWriting, OnePixelIsAValidImage) {
  const Bytes pixel = {9, 8, 7, 6};
  const std::filesystem::path file = folder_ / "one.png";
  ASSERT_TRUE(write_png_file(file.c_str(), pixel.data(), 1, 1, -1));
  Decoded decoded = DecodeWritten(ReadFile(file));
  ASSERT_NE(decoded.pixels, nullptr);
  EXPECT_EQ(decoded.At(0, 0), 0x06070809u);
}

TEST_F(PngWriting, TheFoldersOfTheFileAreMadeFirst) {
  const Bytes rgba = Varied(2, 2);
  const std::filesystem::path file = folder_ / "new" / "deeper" / "image.png";
  ASSERT_TRUE(write_png_file(file.c_str(), rgba.data(), 2, 2, -1));
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(PngWriting, WithoutAFileNameTheImageGoesIntoTheBufferAtItsPosition) {
  g_Buffers[3].bytes = {0xAA, 0xBB};
  g_Buffers[3].position = 2;
  const Bytes rgba = Varied(5, 4);
  ASSERT_TRUE(write_png_file(nullptr, rgba.data(), 5, 4, 3));
  const Bytes& buffer = g_Buffers[3].bytes;
  ASSERT_GT(buffer.size(), 2u);
  EXPECT_EQ(buffer[0], 0xAA) << "what was before the position stays";
  EXPECT_EQ(g_Buffers[3].position, buffer.size());
  Decoded decoded = DecodeWritten(Bytes(buffer.begin() + 2, buffer.end()));
  ASSERT_NE(decoded.pixels, nullptr);
  EXPECT_EQ(decoded.Copy(), rgba);
}

// A buffer that could not take the bytes was once reported as written.
TEST_F(PngWriting, AWriteTheOutputRefusesFailsWithTheStepsMessage) {
  // Large enough that the compressed rows leave libpng before the end of the image.
  const Bytes rgba = Varied(256, 256);
  struct Row {
    const char* name;
    int32_t buffer;
    size_t capacity;
    const char* message;
  };
  const std::vector<Row> rows = {
      {"no such buffer", 9, 0, "[write_png_file] Error during writing header\n"},
      {"a buffer full after the header", 4, 60, "[write_png_file] Error during writing bytes"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_Buffers.clear();
    g_Buffers[4].capacity = row.capacity;
    DebugLines console;
    EXPECT_FALSE(write_png_file(nullptr, rgba.data(), 256, 256, row.buffer));
    EXPECT_EQ(console.text(), row.message);
  }
}

TEST_F(PngWriting, WithoutBuffersWritingIntoOneFailsAtInitIo) {
  PngFile_SetBufferWriter(nullptr);
  const Bytes rgba = Varied(2, 2);
  DebugLines console;
  EXPECT_FALSE(write_png_file(nullptr, rgba.data(), 2, 2, 0));
  EXPECT_EQ(console.text(), "[write_png_file] Error during init_io\n");
}

TEST_F(PngWriting, AnImageWithoutPixelsFailsAtTheHeaderAndTheFileStays) {
  const Bytes rgba = Varied(2, 2);
  const std::filesystem::path file = folder_ / "empty.png";
  DebugLines console;
  EXPECT_FALSE(write_png_file(file.c_str(), rgba.data(), 0, 2, -1));
  EXPECT_EQ(console.text(), "[write_png_file] Error during writing header\n");
  EXPECT_TRUE(std::filesystem::exists(file)) << "a partly written file is closed and stays";
}

TEST_F(PngWriting, AFileThatCannotBeOpenedFailsWithoutAMessage) {
  const Bytes rgba = Varied(2, 2);
  std::filesystem::create_directories(folder_ / "taken");
  DebugLines console;
  EXPECT_FALSE(write_png_file((folder_ / "taken").c_str(), rgba.data(), 2, 2, -1)) << "a folder is in the way";
  EXPECT_FALSE(write_png_file((folder_ / "x.png").c_str(), nullptr, 2, 2, -1)) << "no pixels";
  EXPECT_EQ(console.text(), "");
}

TEST_F(PngWriting, ABitmapIsWrittenWithItsColoursInTheirPlaces) {
  CBitmap32 bitmap(2, 1, 0x80112233);
  bitmap.GetPixelBuffer()[1] = 0xFFAABBCC;
  const std::filesystem::path file = folder_ / "bitmap.png";
  ASSERT_TRUE(Bitmap32_WritePngFile(file.c_str(), bitmap));
  Decoded decoded = DecodeWritten(ReadFile(file));
  ASSERT_NE(decoded.pixels, nullptr);
  EXPECT_EQ(decoded.At(0, 0), 0x80332211u) << "red 0x11, green 0x22, blue 0x33, alpha 0x80";
  EXPECT_EQ(decoded.At(1, 0), 0xFFCCBBAAu);
  EXPECT_FALSE(Bitmap32_WritePngFile((folder_ / "invalid.png").c_str(), CBitmap32()));
}

}  // namespace
