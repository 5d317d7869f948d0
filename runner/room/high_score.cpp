// The high-score table.
#include "runner/room/high_score.h"

#include <array>

namespace {

struct HighScoreEntry {
  std::string name = "<nobody>";
  int32_t score = 0;
};

struct HighScoreTable {
  std::array<HighScoreEntry, kHighScoreEntries> entries{};
  bool loaded = false;
};

HighScoreTable& Table() {
  static HighScoreTable table;
  return table;
}

bool IsRank(int32_t rank) { return rank >= 1 && rank <= kHighScoreEntries; }

}  // namespace

void HighScore_Clear() { Table().entries.fill(HighScoreEntry{}); }

void HighScore_Add(const char* name, int32_t score) {
  auto& entries = Table().entries;
  size_t slot = 0;
  while (slot < entries.size() && entries[slot].score >= score) ++slot;
  if (slot == entries.size()) return;
  for (size_t i = entries.size() - 1; i > slot; --i) entries[i] = entries[i - 1];
  entries[slot] = HighScoreEntry{name ? name : "", score};
}

const std::string& HighScore_GetName(int32_t rank) {
  static const std::string none;
  return IsRank(rank) ? Table().entries[static_cast<size_t>(rank - 1)].name : none;
}

int32_t HighScore_GetValue(int32_t rank) {
  return IsRank(rank) ? Table().entries[static_cast<size_t>(rank - 1)].score : 0;
}

void HighScore_EnsureLoaded() {
  // Reading the stored table waits for the file layer; until then the entries stay.
  Table().loaded = true;
}

void HighScore_MarkLoaded() { Table().loaded = true; }

void HighScore_Reset() { Table() = HighScoreTable{}; }
