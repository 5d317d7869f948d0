// The plain byte buffer of the debugger link.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "runner/value/byte_buffer.h"

namespace {

struct BufferGrowCase {
  size_t size;
  size_t used;
  size_t extra;
  size_t expectedSize;
};

TEST(ByteBufferTest, GrowsByHalfOrToFitTheRequest) {
  const BufferGrowCase cases[] = {
      {0, 0, 100, 150},   // empty: 3/2 of the request
      {100, 90, 5, 150},  // 3/2 of the size
      {100, 90, 50, 210}, // 3/2 of used + extra, which is more
      {64, 0, 1, 96},
  };
  for (const BufferGrowCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size << "/" << c.used << " + " << c.extra);
    ByteBuffer buffer;
    buffer.bytes = static_cast<uint8_t*>(std::malloc(c.size));
    buffer.size = c.size;
    buffer.used = c.used;
    for (size_t i = 0; i < c.size; ++i) buffer.bytes[i] = uint8_t(i);
    ASSERT_TRUE(ByteBuffer_Grow(buffer, c.extra));
    EXPECT_EQ(buffer.size, c.expectedSize);
    for (size_t i = 0; i < c.size; ++i) ASSERT_EQ(buffer.bytes[i], uint8_t(i)) << i;
    std::memset(buffer.bytes, 0, buffer.size);  // all of it is usable
    ByteBuffer_Free(buffer);
    EXPECT_EQ(buffer.bytes, nullptr);
  }
}

}  // namespace
