// Runner-wide state that the builtin variables read and write.
//
// The classic counters (score, lives, health, the captions, the last error) belong to
// the builtin variables themselves. Everything else here is a STAND-IN: the least of a
// subsystem that does not exist yet (interpreter, game loading, main loop, events), kept
// as plain records behind the operation names those subsystems will provide, so that
// they can take over the insides without the builtin variables changing. The records of
// existing subsystems live with them: input (runner/input/input_state.h), the room's
// extras (runner/room/room_state.h), the display (runner/draw/display_state.h), the
// audio buses (runner/audio/audio_bus.h), instance bodies (runner/instance/instance_physics.h).
//
// Index:
//   [SECTION] Classic counters and captions (owned here)
//   [SECTION] Script arguments of running bytecode (stand-in: interpreter)
//   [SECTION] Game identity and folders (stand-in: game loading, platform)
//   [SECTION] Clock, game speed and frame counters (stand-in: main loop)
//   [SECTION] Current event and asynchronous maps (stand-in: events, data structures)
//   [SECTION] Events on every instance of the room
//   [SECTION] Start values
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "runner/base/timing.h"
#include "runner/script/game_speed.h"
#include "runner/value/value.h"

class CObjInstance;
struct SharedString;

// [SECTION] Classic counters and captions (owned here) ----------------------------------

struct ClassicGameState {
  int32_t score = 0;
  int32_t lives = -1;
  double health = 100.0;
  bool showScore = true;
  bool showScoreWasSet = false;
  bool showLives = false;
  bool showHealth = false;
  // Counted string records; null until RunnerGlobals_Init.
  SharedString* captionScore = nullptr;
  SharedString* captionLives = nullptr;
  SharedString* captionHealth = nullptr;
  int32_t cursorSprite = -1;
  int32_t cursorSpriteFrame = 0;  // the cursor sprite's frame counter
  int32_t transitionKind = 0;
  SharedString* lastError = nullptr;  // null: nothing stored, error_last reads the handler's text
  bool errorOccurred = false;
};
ClassicGameState& RunnerGlobals();
// Keeps a shown runtime error as the text error_last reads (the error display calls it).
void RunnerGlobals_SetLastError(const char* text);

// [SECTION] Script arguments of running bytecode (stand-in: interpreter) ---------------
// The interpreter's current argument area and count. Compiled functions receive their
// arguments directly, so only bytecode sets these; `capacity` is the larger of the passed
// and the declared count (writes beyond it have no target and are dropped).
struct ScriptArgumentState {
  BkValue* values = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  bool relative = false;  // the argument-relative flag
};
ScriptArgumentState& ScriptArguments();

// [SECTION] Game identity and folders (stand-in: game loading, platform) ---------------
struct GameIdentity {
  int32_t gameId = 0;
  std::string displayName = "Made with Zorvane";
  std::string projectName;
  uint32_t headerFlags = 1;  // bit 0 clear: a debug build (debug_mode reads 1)
  std::string gameFilePath;  // the game data file, known once loading starts
  std::string savePrefix;    // LoadSave_GetSavePrefix
  std::string tempDirectory;  // empty: not set up
  std::string cacheDirectory;  // empty: could not be made
};
GameIdentity& Game_Identity();
const char* LoadSave_GetSavePrefix();
// Null when the folder has not been set up.
const char* TempDirectory_Get();
const char* CacheDirectory_Get();
// The executable's own path (UTF-8), computed on the first call and kept.
const char* ProgramPath_Get();
// A new memory-manager text holding the directory part of `path` up to its last slash or
// backslash, with the separator when `withSeparator`; empty when there is none.
char* Path_GetDirectory(const char* path, bool withSeparator);

// [SECTION] Clock, game speed and frame counters (stand-in: main loop) ----------------
struct FrameCounters {
  int32_t fps = 0;                 // frames counted in the last second
  float fpsReal = 0.0f;            // measured frame rate
  int64_t deltaTime = 0;           // microseconds between the last two frames
  int64_t measuredFrameMicros = 0;  // the frame clock's measured time per frame
  int64_t frameClockStart = 0;     // when the frame clock (re)started
  int32_t displayAA = 0;           // anti-aliasing levels the display offers (bit mask)
};
FrameCounters& Frame_Counters();
// Frames the loop has run since the run started. The frame pacing counts them and lends
// the count; 0 until it does. Answers true, so it can lend it in a static initialiser.
int64_t Frame_TotalCount();
bool Frame_SetTotalCountSource(int64_t (*source)());
// The wall clock and the time zone of date reads (local unless the date builtins say UTC).
using WallClock = time_t (*)();
void Date_SetWallClock(WallClock clock);  // null restores the system clock
extern bool g_DateUseLocalTime;
// The current calendar time broken down in the date time zone.
struct tm Date_NowTm();

// [SECTION] Current event and asynchronous maps (stand-in: events, data structures) ---
struct CurrentEventState {
  int32_t type = -1;
  int32_t number = -1;
  int32_t action = -1;
  int32_t objectIndex = -1;
};
CurrentEventState& CurrentEvent();
struct AsyncEventMapState {
  int32_t asyncLoadMap = -1;  // map of the asynchronous event being performed
  int32_t eventDataMap = -1;  // current event-data map
};
AsyncEventMapState& AsyncEventMaps();

// [SECTION] Events on every instance of the room --------------------------------------
// Performs event (type, number) on every active instance of the current room, through
// the handler the event system installs (none: nothing happens). The instance layer
// lends the walk over the room's instances (none: nothing happens).
using RoomEventHandler = void (*)(CObjInstance* instance, int32_t type, int32_t number);
void Room_SetEventHandler(RoomEventHandler handler);
void Room_PerformEventOnAll(int32_t type, int32_t number);
using RoomInstanceWalk = void (*)(int32_t type, int32_t number, RoomEventHandler handler);
// Answers true, so the instance layer can lend it in a static initialiser.
bool Room_SetInstanceWalk(RoomInstanceWalk walk);

// [SECTION] Start values ----------------------------------------------------------------
// The runner's global initialisation: score 0, lives -1, health 100, show_score 1,
// captions "Score: '", "Lives: ", "Health: ", transition kind 0 (stand-in records keep
// their own defaults).
void RunnerGlobals_Init();
// Releases the counted texts and puts every record here back to its start value, and the
// records that other layers registered (the application surface back to none, -1 by -1,
// drawn automatically; the input record; the room's extras).
void RunnerGlobals_Free();
// Registers the reset of a record another layer keeps for the runner; answers true, so an
// owner can register in a static initialiser. At most 16.
bool RunnerGlobals_AddResetHook(void (*reset)());
