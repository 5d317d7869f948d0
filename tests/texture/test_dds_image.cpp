// DDS headers: the formats the runner takes, the ones it refuses, and payloads that do
// not hold what the header names.
#include <gtest/gtest.h>

#include "image_test_support.h"
#include "runner/texture/dds_image.h"

namespace {

using namespace imagetest;

struct Parsed {
  bool ok = false;
  int32_t width = 0, height = 0, levels = 0, format = 6;
  uint32_t extra1 = 0, extra2 = 0;
};

Parsed Parse(const Bytes& dds, int32_t defaultFormat = 6) {
  Parsed p;
  p.format = defaultFormat;
  p.ok = Dds_ParseHeader(dds.data(), dds.size(), &p.width, &p.height, &p.levels, &p.format, &p.extra1, &p.extra2);
  return p;
}

TEST(DdsImage, TheFourCharacterCodeChoosesTheFormat) {
  // 8 x 4 in blocks of 4 x 4: two blocks, 32 bytes a level.
  const Parsed dxt5 = Parse(images::WriteDds("DXT5", 8, 4, 1, Bytes(32)));
  ASSERT_TRUE(dxt5.ok);
  EXPECT_EQ(dxt5.format, 5);
  EXPECT_EQ(dxt5.width, 8);
  EXPECT_EQ(dxt5.height, 4);
  EXPECT_EQ(dxt5.levels, 1);

  const Parsed bc7 = Parse(images::WriteDds("DX10", 8, 4, 1, Bytes(32), 98));
  ASSERT_TRUE(bc7.ok);
  EXPECT_EQ(bc7.format, 16);

  const Parsed otherDxgi = Parse(images::WriteDds("DX10", 2, 2, 1, Bytes(16), 28), 6);
  ASSERT_TRUE(otherDxgi.ok);
  EXPECT_EQ(otherDxgi.format, 6) << "another DXGI format leaves the caller's";

  Bytes allBits = images::WriteDds("\xFF\xFF\xFF\xFF", 4, 4, 1, Bytes(3));
  allBits = WithU32(WithU32(allBits, 32, 0x1234), 36, 0x5678);
  const Parsed extra = Parse(allBits);
  ASSERT_TRUE(extra.ok);
  EXPECT_EQ(extra.format, 17);
  EXPECT_EQ(extra.extra1, 0x1234u);
  EXPECT_EQ(extra.extra2, 0x5678u);
}

TEST(DdsImage, StoredLevelsAreCountedAndTheirPayloadChecked) {
  // 16 x 8 with 5 levels: 8, 2, 1, 1 and 1 blocks.
  const Bytes payload(13 * 16, 0x44);
  const Parsed levels = Parse(images::WriteDds("DXT5", 16, 8, 5, payload));
  ASSERT_TRUE(levels.ok);
  EXPECT_EQ(levels.levels, 5);
  EXPECT_FALSE(Parse(images::WriteDds("DXT5", 16, 8, 5, Bytes(12 * 16))).ok) << "one block short";
  EXPECT_FALSE(Parse(images::WriteDds("DXT5", 16, 8, 6, Bytes(14 * 16))).ok) << "more levels than halving gives";
}

TEST(DdsImage, ThePayloadIsCopiedFromAfterTheHeader) {
  Bytes payload(32);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7);
  for (const char* code : {"DXT5", "DX10"}) {
    SCOPED_TRACE(code);
    const Bytes dds = images::WriteDds(code, 8, 4, 1, payload, 98);
    size_t length = 0;
    uint8_t* block = Dds_CopyPixelData(dds.data(), dds.size(), &length);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Bytes(block, block + length), payload);
    Dds_FreePixelData(block);
  }
}

TEST(DdsImage, HeadersTheRunnerDoesNotTakeAreRefused) {
  const Bytes dxt5 = images::WriteDds("DXT5", 8, 8, 1, Bytes(64));
  const std::vector<Damage> damages = {
      {"a DXT1 page", images::WriteDds("DXT1", 8, 8, 1, Bytes(64))},
      {"pixel format flags 5", WithU32(dxt5, 80, 5)},
      {"a header size other than 124", WithU32(dxt5, 4, 128)},
      {"a pixel format block of another size", WithU32(dxt5, 76, 24)},
      {"a header cut short", Truncated(dxt5, 100)},
      {"a DX10 header without its extension", Truncated(images::WriteDds("DX10", 4, 4, 1, {}), 140)},
      {"zero width", WithU32(dxt5, 16, 0)},
      {"a side of four billion", WithU32(dxt5, 12, 0xFFFFFFFF)},
      {"a payload shorter than its one level", Truncated(dxt5, dxt5.size() - 1)},
      {"a mip count of four billion", WithU32(dxt5, 28, 0xFFFFFFFF)},
      {"another magic", WithByte(dxt5, 3, 'X')},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    EXPECT_FALSE(Parse(damage.bytes).ok);
    size_t length = 99;
    EXPECT_EQ(Dds_CopyPixelData(damage.bytes.data(), damage.bytes.size(), &length), nullptr);
    EXPECT_EQ(length, 99u);
  }
}

}  // namespace
