// The error-text console: what one write may add, where each write lands, how the text
// grows, and text arriving through the console interface.
#include <gtest/gtest.h>

#include <string>

#include "runner/script/err_stream_console.h"

namespace {

constexpr uint32_t kInitialCapacity = 102400;
constexpr size_t kMaxPerWrite = 16383;

TEST(ErrStreamConsole, StartsEmptyAndReturnsWhereEachWriteLands) {
  TErrStreamConsole console;
  EXPECT_TRUE(console.IsOpen());
  EXPECT_STREQ(console.Text(), "");
  EXPECT_EQ(console.Capacity(), kInitialCapacity);
  EXPECT_EQ(console.Output("%s (line %d)", "zvk_Script_dig", 4), 0);
  EXPECT_EQ(console.Output("|%d|", 12), 23);
  EXPECT_EQ(console.Output("%s", ""), 27);
  EXPECT_STREQ(console.Text(), "zvk_Script_dig (line 4)|12|");
}

TEST(ErrStreamConsole, OneWriteAddsAtMost16383Characters) {
  TErrStreamConsole console;
  const std::string longText(20000, 'x');
  console.Output("%s", longText.c_str());
  EXPECT_EQ(std::string(console.Text()), std::string(kMaxPerWrite, 'x'));
  // The next write goes on after the cut text.
  EXPECT_EQ(console.Output("end"), static_cast<int32_t>(kMaxPerWrite));
}

TEST(ErrStreamConsole, GrowsByTheWriteSizePlus1024WhenFull) {
  TErrStreamConsole console;
  const std::string chunk(kMaxPerWrite, 'a');
  for (int i = 0; i < 6; ++i) console.Output("%s", chunk.c_str());
  EXPECT_EQ(console.Capacity(), kInitialCapacity) << "98298 bytes fit the first block";
  // 98298 + 16383 + 2 reaches the capacity: it grows by 16383 + 1024.
  console.Output("%s", chunk.c_str());
  EXPECT_EQ(console.Capacity(), kInitialCapacity + kMaxPerWrite + 1024);
  const std::string text = console.Text();
  EXPECT_EQ(text.size(), 7 * kMaxPerWrite);
  EXPECT_EQ(text.find_first_not_of('a'), std::string::npos);
}

TEST(ErrStreamConsole, TextThroughTheConsoleInterfaceIsAppendedUnchanged) {
  TErrStreamConsole console;
  console.Output("head;");
  tagIConsole& asInterface = console;
  asInterface.Output("%s:%d;", "frame", 3);
  asInterface.Write("100% done");
  EXPECT_STREQ(console.Text(), "head;frame:3;100% done");
}

}  // namespace
