// Reference-counted strings: literals, owned records, appending and concatenation, and
// the release of the last count.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runner/value/memory.h"
#include "runner/value/memory_internal.h"
#include "runner/value/operators.h"
#include "runner/value/shared_string.h"

namespace {

class SharedStringTest : public ::testing::Test {
 protected:
  void SetUp() override { MemoryManager_EnablePools(); }

  static BkValue Text(const char* text) {
    BkValue v;
    v.flags = 0;
    BkValue_ConstructCString(v, text);
    return v;
  }
  static BkValue Literal(const char* text) {
    BkValue v;
    v.flags = 0;
    BkValue_MakeConstantString(v, text);
    return v;
  }
  static std::string TextOf(const BkValue& v) { return BkValue_StringText(v); }
};

TEST_F(SharedStringTest, ALiteralIsNotOwnedAndAppendingGivesANewOwnedRecord) {
  static const char kAbc[] = "abc";
  BkValue abc = Literal(kAbc);
  ASSERT_EQ(abc.str->text, kAbc) << "the literal's own text, not a copy";
  EXPECT_EQ(abc.str->length, 3 | SHARED_STRING_NOT_OWNED);
  EXPECT_EQ(SharedString_Length(abc.str), 3);

  BkValue joined;
  BkValue_InitCopy(joined, abc);
  ASSERT_EQ(abc.str->refCount, 2);
  BkValue d = Text("d");
  BkValue_AppendString(joined, d);
  EXPECT_EQ(TextOf(joined), "abcd");
  EXPECT_EQ(joined.str->length, 4) << "owned";
  EXPECT_EQ(abc.str->refCount, 1) << "the literal's record lost the appended value's count";
  EXPECT_STREQ(abc.str->text, "abc");

  BkValue_Free(joined);
  BkValue_Free(d);
  BkValue_Free(abc);  // the last count frees the record and leaves the literal's text
  EXPECT_STREQ(kAbc, "abc");
}

struct JoinCase {
  const char* left;   // null: a string value whose record has no text
  const char* right;
  const char* joined;
};

TEST_F(SharedStringTest, ConcatenationJoinsTheTextsAndLeavesTheOperandsAlone) {
  const JoinCase cases[] = {
      {"0123456789abcdef", "fedcba9876543210", "0123456789abcdeffedcba9876543210"},
      {"", "", ""},
      {"ore", "", "ore"},
      {"", "gold", "gold"},
      {nullptr, "gold", "gold"},
      {"ore", nullptr, "ore"},
      {nullptr, nullptr, ""},
  };
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(std::string(c.left ? c.left : "(null)") + " + " + (c.right ? c.right : "(null)"));
    BkValue left = Text(c.left);
    BkValue right = Text(c.right);
    BkValue result;
    BkValue_Add(result, left, right);
    ASSERT_EQ(BkValue_Kind(result), uint32_t(KIND_STRING));
    EXPECT_EQ(TextOf(result), c.joined);
    EXPECT_EQ(result.str->length, int32_t(std::strlen(c.joined))) << "an owned record";
    EXPECT_NE(result.str, left.str);
    EXPECT_EQ(left.str->refCount, 1);
    EXPECT_EQ(right.str->refCount, 1);
    BkValue_Free(result);
    BkValue_Free(left);
    BkValue_Free(right);
  }
}

TEST_F(SharedStringTest, AStringJoinedWithItselfReadsTwice) {
  BkValue s = Text("dig");
  BkValue doubled;
  BkValue_Add(doubled, s, s);
  EXPECT_EQ(TextOf(doubled), "digdig");
  BkValue_AppendString(s, s);  // `s += s`: the old record goes only after it was read
  EXPECT_EQ(TextOf(s), "digdig");
  EXPECT_EQ(s.str->refCount, 1);
  BkValue_Free(doubled);
  BkValue_Free(s);
}

// An owned text lies in its record's block: making a string takes one pool element, and
// releasing it gives that one back.
TEST_F(SharedStringTest, AnOwnedStringIsOneBlockWithItsText) {
  BkValue warm = Text("0123456789abcdef0123456789abcdef");  // the 64-byte pool has a free element now
  BkValue_Free(warm);
  const int64_t freeBefore = MemoryManager_PoolFreeBytes();
  BkValue s = Text("0123456789abcdef0123456789abcdef");  // 16 + 32 + 1 bytes
  EXPECT_EQ(MemoryManager_PoolFreeBytes(), freeBefore - 64);
  EXPECT_EQ(s.str->text, reinterpret_cast<char*>(s.str + 1));
  BkValue_Free(s);
  EXPECT_EQ(MemoryManager_PoolFreeBytes(), freeBefore);
}

TEST_F(SharedStringTest, ANullTextReadsAsEmptyAndCopiesAsEmpty) {
  BkValue none = Text(nullptr);
  EXPECT_EQ(none.str->text, nullptr);
  EXPECT_EQ(none.str->length, 0);
  EXPECT_EQ(TextOf(none), "");
  BkValue copy;
  copy.flags = 0;
  BkValue_ConstructUndefined(copy);
  BkValue_AssignStringRecordCopy(copy, none.str);
  EXPECT_EQ(TextOf(copy), "");
  EXPECT_NE(copy.str, none.str);
  BkValue_Free(copy);
  BkValue_Free(none);
}

TEST_F(SharedStringTest, BoundedLengthStopsAtTheFirstZeroOrTheBound) {
  const char bytes[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  EXPECT_EQ(BoundedStringLength(bytes, 8), 8);
  EXPECT_EQ(BoundedStringLength("abc\0def", 7), 3);
  EXPECT_EQ(DuplicateCString(nullptr), nullptr);
}

}  // namespace
