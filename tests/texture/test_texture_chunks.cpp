// Damaged texture chunks of the game data file: every offset and size is checked, so a
// corrupt page list, page entry, group list or embedded-image list stops the load with a
// message that names the chunk, never a read outside the file.
#include <gtest/gtest.h>

#include <cstring>

#include "runner/app/runner_session.h"
#include "runner/base/console.h"
#include "support/console_recorder.h"
#include "texture_page_world.h"

namespace {

// The file offset of a chunk's body, 0 when the file has none.
size_t ChunkBody(const std::vector<uint8_t>& bytes, const char tag[4]) {
  size_t at = 8;
  while (at + 8 <= bytes.size()) {
    uint32_t length = 0;
    std::memcpy(&length, &bytes[at + 4], 4);
    if (std::memcmp(&bytes[at], tag, 4) == 0) return at + 8;
    at += 8 + length;
  }
  return 0;
}

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, &bytes[at], 4);
  return value;
}

void SetWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }

struct ChunkDamage {
  const char* what;
  const char* chunk;
  // Damages the file given the chunk's body offset.
  void (*apply)(std::vector<uint8_t>& bytes, size_t body);
  const char* message;  // part of the load's report
};

TEST(TextureChunks, DamagedChunksStopTheLoadWithAClearMessage) {
  const std::vector<uint8_t> good = datafile::BuildGameData(TexturePageWorld::Game());
  const ChunkDamage cases[] = {
      {"a page list longer than its chunk", "TXTR", [](auto& b, size_t body) { SetWord(b, body, 0x10000000u); },
       "TXTR"},
      {"a page record outside the file", "TXTR", [](auto& b, size_t body) { SetWord(b, body + 4, 0xFFFFFFF0u); },
       "lies outside the file"},
      {"a page image running off the file", "TXTR",
       [](auto& b, size_t body) { SetWord(b, WordAt(b, body + 4) + 8, 0x7FFFFFFFu); }, "lies outside the file"},
      {"a page of no pixels", "TXTR", [](auto& b, size_t body) { SetWord(b, WordAt(b, body + 4) + 12, 0); },
       "is not 1 to 32767 pixels"},
      {"a huge page", "TXTR", [](auto& b, size_t body) { SetWord(b, WordAt(b, body + 4) + 16, 100000); },
       "is not 1 to 32767 pixels"},
      {"a page entry outside the file", "TPAG", [](auto& b, size_t body) { SetWord(b, body + 4, 0xFFFFFFF0u); },
       "lies outside the file"},
      {"a page entry at an odd offset", "TPAG",
       [](auto& b, size_t body) { SetWord(b, body + 4, WordAt(b, body + 4) + 1); }, "2-byte boundary"},
      {"a group list of a newer version", "TGIN", [](auto& b, size_t body) { SetWord(b, body, 2); },
       "newer than 1"},
      {"a group record outside the file", "TGIN", [](auto& b, size_t body) { SetWord(b, body + 8, 0xFFFFFF00u); },
       "lies outside the file"},
      {"a group of an unknown kind", "TGIN",
       [](auto& b, size_t body) { SetWord(b, WordAt(b, body + 8) + 12, 7); }, "kind 7"},
      {"a group's texture list running off the file", "TGIN",
       [](auto& b, size_t body) { SetWord(b, WordAt(b, WordAt(b, body + 8) + 16), 0x40000000u); },
       "runs past the end of the file"},
      {"an embedded image list of another version", "EMBI", [](auto& b, size_t body) { SetWord(b, body, 0); },
       "version 0 is not 1"},
      {"an embedded image's name outside the file", "EMBI",
       [](auto& b, size_t body) { SetWord(b, body + 8, 0xFFFFFFF0u); }, "names no text"},
  };
  for (const ChunkDamage& c : cases) {
    std::vector<uint8_t> bytes = good;
    const size_t body = ChunkBody(bytes, c.chunk);
    ASSERT_NE(body, 0u) << c.chunk;
    c.apply(bytes, body);
    ConsoleText release;
    tagIConsole* previous = ReleaseConsole_Set(&release);
    testing::internal::CaptureStderr();
    const bool started = Runner_StartFromMemory(bytes.data(), bytes.size(), RunnerSessionOptions{});
    testing::internal::GetCapturedStderr();
    Runner_Shutdown();
    ReleaseConsole_Set(previous);
    EXPECT_FALSE(started) << c.what;
    EXPECT_TRUE(release.Has(c.chunk)) << c.what << ": " << release.text;
    EXPECT_TRUE(release.Has(c.message)) << c.what << ": " << release.text;
  }
}

TEST(TextureChunks, AnUndamagedFileStartsWithoutAWindowToo) {
  const std::vector<uint8_t> good = datafile::BuildGameData(TexturePageWorld::Game());
  ASSERT_TRUE(Runner_StartFromMemory(good.data(), good.size(), RunnerSessionOptions{}));
  EXPECT_EQ(Runner_RunFrames(3), 3);
  Runner_Shutdown();
}

}  // namespace
