// The builtin table as start-up fills it. A builtin's call index is a contract with
// compiled code: a game links each builtin name to the index it had when the game was
// built, so the whole registration order (name, index, argument count, flag, and which
// earlier builtin shares the native function) is pinned against a committed list. A
// registration that moves, drops, renames, rewires or re-flags a builtin fails here.
// A new builtin goes at its place in its group's table and into this list at the same
// index; nothing after it may move.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "runner/app/core_startup.h"
#include "runner/value/builtin_table.h"
#include "support/error_capture.h"

namespace {

struct PinnedBuiltin {
  int32_t index;
  const char* name;
  int32_t argumentCount;
  bool pure;
  const char* sharesFunctionWith;  // the first earlier builtin with the same native function
};

constexpr PinnedBuiltin kPinnedOrder[] = {
#include "builtins/builtin_registration_order.inc"
};

// The first earlier builtin registered with the same native function, or null.
const char* FirstSharingName(int32_t index) {
  for (int32_t earlier = 0; earlier < index; ++earlier)
    if (g_BuiltinEntries[earlier].function == g_BuiltinEntries[index].function) return g_BuiltinEntries[earlier].name;
  return nullptr;
}

std::string Describe(int32_t index, const char* name, int32_t argumentCount, bool pure, const char* shares) {
  return std::to_string(index) + " " + name + "/" + std::to_string(argumentCount) + (pure ? " pure" : "") +
         (shares ? std::string(" shares ") + shares : std::string());
}

class BuiltinGroups : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CoreRuntime_Start()); }
  void TearDown() override { CoreRuntime_Stop(); }
  ErrorCapture errors;
};

TEST_F(BuiltinGroups, StartUpRegistersEveryBuiltinAtItsPinnedIndex) {
  EXPECT_TRUE(errors.empty()) << "a builtin name registered twice: " << errors.only();
  const int32_t pinned = static_cast<int32_t>(std::size(kPinnedOrder));
  EXPECT_EQ(g_BuiltinCount, pinned);
  // One failure lists every differing row, so a shifted block reads as one diff.
  std::string differences;
  for (int32_t i = 0; i < std::max(g_BuiltinCount, pinned); ++i) {
    const std::string want =
        i < pinned ? Describe(kPinnedOrder[i].index, kPinnedOrder[i].name, kPinnedOrder[i].argumentCount,
                              kPinnedOrder[i].pure, kPinnedOrder[i].sharesFunctionWith)
                   : "<none>";
    const std::string got = i < g_BuiltinCount ? Describe(i, g_BuiltinEntries[i].name, g_BuiltinEntries[i].argumentCount,
                                                          g_BuiltinEntries[i].pure, FirstSharingName(i))
                                               : "<none>";
    if (want != got) differences += "\n  pinned " + want + "\n  got    " + got;
  }
  EXPECT_TRUE(differences.empty()) << differences;
}

TEST_F(BuiltinGroups, EveryPinnedNameResolvesToItsIndex) {
  for (const PinnedBuiltin& builtin : kPinnedOrder) {
    int32_t index = -1;
    EXPECT_TRUE(Function_IndexFromName(builtin.name, &index)) << builtin.name;
    EXPECT_EQ(index, builtin.index) << builtin.name;
  }
}

}  // namespace
