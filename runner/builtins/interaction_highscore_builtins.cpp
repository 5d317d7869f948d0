// The high-score builtins over the table of runner/room/high_score.h.
#include "runner/builtins/interaction_builtins.h"
#include "runner/room/high_score.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

int32_t RankArgument(int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  return BkGI32(a.data(), 0);
}

}  // namespace

ZV_INTERACTION_BUILTIN(highscore_clear) {
  (void)result, (void)self, (void)other, (void)argc, (void)args;
  HighScore_MarkLoaded();
  HighScore_Init();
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
  BkValue_AssignReal(result, HighScore_GetScore(RankArgument(argc, args)));
}

ZV_INTERACTION_BUILTIN(highscore_name) {
  (void)self, (void)other;
  BkValue_AssignCString(result, "");
  HighScore_EnsureLoaded();
  BkValue_AssignCString(result, HighScore_GetName(RankArgument(argc, args)));
}

// Drawing waits for the text renderer; the arguments are read as a draw would read them.
ZV_INTERACTION_BUILTIN(draw_highscore) {
  (void)result, (void)self, (void)other;
  FixedArguments<4> a(argc, args);
  HighScore_EnsureLoaded();
  for (int i = 0; i < 4; ++i) (void)BkGR(a.data(), i);
}
