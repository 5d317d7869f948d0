// The high-score table in memory (see high_score.h).
#include "runner/room/high_score.h"
#include "runner/room/high_score_state.h"

namespace {

struct HighScoreState {
  HighScoreTableEntries entries{};
  bool dirty = false;
  bool loaded = false;
};

bool IsPosition(int32_t position) { return position >= 1 && position <= kHighScoreEntries; }

HighScoreState& HighScoreTable() {
  static HighScoreState state;
  return state;
}

}  // namespace

HighScoreTableEntries& HighScore_Entries() { return HighScoreTable().entries; }
void HighScore_SetDirty(bool dirty) { HighScoreTable().dirty = dirty; }

void HighScore_Init() { HighScoreTable().entries.fill(HighScoreEntry{}); }

void HighScore_Add(const char* name, int32_t score) {
  auto& entries = HighScoreTable().entries;
  size_t place = 0;
  while (place < entries.size() && entries[place].score >= score) ++place;
  if (place == entries.size()) return;
  for (size_t i = entries.size() - 1; i > place; --i) entries[i] = std::move(entries[i - 1]);
  entries[place] = HighScoreEntry{name ? name : "", true, score};
  HighScoreTable().dirty = true;
}

const char* HighScore_GetName(int32_t position) {
  if (!IsPosition(position)) return "";
  const HighScoreEntry& entry = HighScoreTable().entries[static_cast<size_t>(position - 1)];
  return entry.named ? entry.name.c_str() : "";
}

int32_t HighScore_GetScore(int32_t position) {
  return IsPosition(position) ? HighScoreTable().entries[static_cast<size_t>(position - 1)].score : 0;
}

bool HighScore_IsDirty() { return HighScoreTable().dirty; }

void HighScore_EnsureLoaded() {
  if (HighScoreTable().loaded) return;
  HighScoreTable().loaded = true;
  HighScore_Load();
}

void HighScore_MarkLoaded() { HighScoreTable().loaded = true; }

void HighScore_Reset() {
  HighScoreTable() = HighScoreState{};
  HighScore_Init();
}
