// The high-score table and its builtins.
#include "runner/builtins/interaction_highscore.h"

#include <array>

#include "runner/builtins/interaction_builtins.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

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

int32_t RankArgument(int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  return BkGI32(a.data(), 0);
}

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

ZV_INTERACTION_BUILTIN(highscore_clear) {
  (void)result, (void)self, (void)other, (void)argc, (void)args;
  HighScore_MarkLoaded();
  HighScore_Clear();
}

ZV_INTERACTION_BUILTIN(highscore_add) {
  (void)result, (void)self, (void)other;
  FixedArguments<2> a(argc, args);
  HighScore_EnsureLoaded();
  const std::string name = BkGS(a.data(), 0);
  HighScore_Add(name.c_str(), BkGI32(a.data(), 1));
}

ZV_INTERACTION_BUILTIN(highscore_value) {
  (void)self, (void)other;
  BkValue_AssignReal(result, 0);
  HighScore_EnsureLoaded();
  BkValue_AssignReal(result, HighScore_GetValue(RankArgument(argc, args)));
}

ZV_INTERACTION_BUILTIN(highscore_name) {
  (void)self, (void)other;
  BkValue_AssignCString(result, "");
  HighScore_EnsureLoaded();
  BkValue_AssignCString(result, HighScore_GetName(RankArgument(argc, args)).c_str());
}

// Drawing waits for the text renderer; the arguments are read as a draw would read them.
ZV_INTERACTION_BUILTIN(draw_highscore) {
  (void)result, (void)self, (void)other;
  FixedArguments<4> a(argc, args);
  HighScore_EnsureLoaded();
  for (int i = 0; i < 4; ++i) (void)BkGR(a.data(), i);
}
