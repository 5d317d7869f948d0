// Global variables of the classic counters and their display: transition_kind ..
// health, and cursor_sprite .. caption_health.
#include "runner/script/builtin_variable_rows.h"
#include "runner/script/runner_globals.h"
#include "runner/base/console.h"

namespace {

using namespace bvar;

// The "no more lives" and "no more health" events of the other-events group.
constexpr int32_t kEventOther = 7;
constexpr int32_t kEventNoMoreLives = 6;
constexpr int32_t kEventNoMoreHealth = 9;

// [SECTION] Room transition

bool Get_transition_kind(BkObjectBase*, int32_t, BkValue* out) { return SetReal(out, ClassicGame_State().transitionKind); }
bool Set_transition_kind(BkObjectBase*, int32_t, BkValue*) {
  DebugConsole_Printf(
      "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn SV_TransitionKind() .\n");
  ClassicGame_State().transitionKind = 0;
  return true;
}
bool Get_transition_steps(BkObjectBase*, int32_t, BkValue* out) { return SetReal(out, 0.0); }
bool Set_transition_steps(BkObjectBase*, int32_t, BkValue*) { return true; }

// [SECTION] Score, lives and health

bool Get_score(BkObjectBase*, int32_t, BkValue* out) { return SetReal(out, ClassicGame_State().score); }
bool Set_score(BkObjectBase*, int32_t, BkValue* value) {
  ClassicGame_State().score = RoundToInt(Number(value));
  return true;
}

bool Get_lives(BkObjectBase*, int32_t, BkValue* out) { return SetReal(out, ClassicGame_State().lives); }
bool Set_lives(BkObjectBase*, int32_t, BkValue* value) {
  ClassicGameState& state = ClassicGame_State();
  const int32_t before = state.lives;
  state.lives = RoundToInt(Number(value));
  if (before > 0 && state.lives <= 0) Room_PerformEventOnAll(kEventOther, kEventNoMoreLives);
  return true;
}

bool Get_health(BkObjectBase*, int32_t, BkValue* out) { return SetReal(out, ClassicGame_State().health); }
bool Set_health(BkObjectBase*, int32_t, BkValue* value) {
  ClassicGameState& state = ClassicGame_State();
  const double before = state.health;
  state.health = Number(value);
  if (before > 0 && state.health <= 0) Room_PerformEventOnAll(kEventOther, kEventNoMoreHealth);
  return true;
}

// [SECTION] Cursor and the display of the counters

bool Get_cursor_sprite(BkObjectBase*, int32_t, BkValue* out) { return SetReal(out, ClassicGame_State().cursorSprite); }
bool Set_cursor_sprite(BkObjectBase*, int32_t, BkValue* value) {
  ClassicGame_State().cursorSprite = RoundToInt(Number(value));
  return true;
}

template <bool ClassicGameState::*Flag>
bool GetShow(BkObjectBase*, int32_t, BkValue* out) {
  return SetReal(out, ClassicGame_State().*Flag ? 1.0 : 0.0);
}
template <bool ClassicGameState::*Flag>
bool SetShow(BkObjectBase*, int32_t, BkValue* value) {
  ClassicGame_State().*Flag = AtLeastOneRule(Number(value));
  if constexpr (Flag == &ClassicGameState::showScore) ClassicGame_State().showScoreWasSet = true;
  return true;
}

template <SharedString* ClassicGameState::*Caption>
bool GetCaption(BkObjectBase*, int32_t, BkValue* out) {
  return SetSharedString(out, ClassicGame_State().*Caption);
}
template <SharedString* ClassicGameState::*Caption>
bool SetCaption(BkObjectBase*, int32_t, BkValue* value) {
  StoreSharedString(ClassicGame_State().*Caption, value);
  return true;
}

constexpr Row kCounterRows[] = {
    {"transition_kind", Get_transition_kind, Set_transition_kind},
    {"transition_steps", Get_transition_steps, Set_transition_steps},
    {"score", Get_score, Set_score},
    {"lives", Get_lives, Set_lives},
    {"health", Get_health, Set_health},
};

constexpr Row kDisplayRows[] = {
    {"cursor_sprite", Get_cursor_sprite, Set_cursor_sprite},
    {"show_score", GetShow<&ClassicGameState::showScore>, SetShow<&ClassicGameState::showScore>},
    {"show_lives", GetShow<&ClassicGameState::showLives>, SetShow<&ClassicGameState::showLives>},
    {"show_health", GetShow<&ClassicGameState::showHealth>, SetShow<&ClassicGameState::showHealth>},
    {"caption_score", GetCaption<&ClassicGameState::captionScore>, SetCaption<&ClassicGameState::captionScore>},
    {"caption_lives", GetCaption<&ClassicGameState::captionLives>, SetCaption<&ClassicGameState::captionLives>},
    {"caption_health", GetCaption<&ClassicGameState::captionHealth>, SetCaption<&ClassicGameState::captionHealth>},
};

}  // namespace

bvar::Rows bvar::GlobalCounterRows() { return kCounterRows; }
bvar::Rows bvar::GlobalDisplayCounterRows() { return kDisplayRows; }
