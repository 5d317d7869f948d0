// The text hash: MurmurHash3, x86 32-bit, against its published test vectors.
#include <gtest/gtest.h>

#include <string>

#include "runner/value/text_hash.h"

namespace {

struct HashVector {
  std::string bytes;
  uint32_t seed;
  uint32_t expected;
};

TEST(TextHashTest, MatchesTheReferenceVectors) {
  const HashVector vectors[] = {
      {"", 0, 0},
      {"", 1, 0x514E28B7},
      {"", 0xFFFFFFFF, 0x81F16F39},
      {std::string("\0\0\0\0", 4), 0, 0x2362F9DE},
      {"\xFF\xFF\xFF\xFF", 0, 0x76293B50},
      {"\x21\x43\x65\x87", 0, 0xF55B516B},
      {"\x21\x43\x65\x87", 0x5082EDEE, 0x2362F9DE},
      {"\x21\x43\x65", 0, 0x7E4A8634},
      {"\x21\x43", 0, 0xA0F7B07A},
      {"\x21", 0, 0x72661CF4},
      {"aaaa", 0x9747B28C, 0x5A97808A},
      {"aaa", 0x9747B28C, 0x283E0130},
      {"aa", 0x9747B28C, 0x5D211726},
      {"a", 0x9747B28C, 0x7FA09EA6},
      {"abcd", 0x9747B28C, 0xF0478627},
      {"abc", 0x9747B28C, 0xC84A62DD},
      {"ab", 0x9747B28C, 0x74875592},
      {"Hello, world!", 0x9747B28C, 0x24884CBA},
      {"The quick brown fox jumps over the lazy dog", 0x9747B28C, 0x2FA826CD},
  };
  for (const HashVector& v : vectors) {
    SCOPED_TRACE(::testing::Message() << '"' << v.bytes << "\" seed " << v.seed);
    EXPECT_EQ(HashBytes(v.bytes.data(), v.bytes.size(), v.seed), v.expected);
  }
}

TEST(TextHashTest, HashCStringHashesTheTextWithoutTerminatorAndSeedZero) {
  EXPECT_EQ(HashCString(""), 0u);
  EXPECT_EQ(HashCString("hello"), 0x248BFA47u);
  EXPECT_EQ(HashCString("foo"), 0xF6A5C420u);
  // Unaligned text: the block reads may not assume alignment.
  const char buffer[] = "xhello";
  EXPECT_EQ(HashCString(buffer + 1), 0x248BFA47u);
}

TEST(TextHashTest, CStringEqualsComparesBytes) {
  const char a[] = "image_index";
  const char b[] = "image_index";
  EXPECT_TRUE(CStringEquals(a, b));
  EXPECT_TRUE(CStringEquals(a, a));
  EXPECT_FALSE(CStringEquals("image_index", "image_inde"));
  EXPECT_FALSE(CStringEquals("image_inde", "image_index"));
  EXPECT_FALSE(CStringEquals("x", "X"));
  EXPECT_TRUE(CStringEquals("", ""));
}

}  // namespace
