// Runner-wide state that the builtin variables read and write.
//
// The classic counters (score, lives, health, the captions, the last error) belong to
// the builtin variables themselves. The other records here are written by higher layers
// (the instance layer's events, the builtins, the application's loading and frame loop)
// and read by the builtin variables of this layer, which cannot call up to them; each
// section says which layer writes its record. State that a layer at or below its readers
// owns lives with that owner and nowhere else: input (runner/input/input_state.h), the
// current room, its views and its change requests (runner/room/room.h, room_state.h), the
// display and the application surface (runner/draw/display_state.h), the audio buses
// (runner/audio/audio_bus.h), instance bodies (runner/instance/instance_physics.h).
//
// Index:
//   [SECTION] Classic counters and captions (owned here)
//   [SECTION] Script arguments (written by event handlers and script calls)
//   [SECTION] Game identity and folders (written by game data loading)
//   [SECTION] Clock, game speed and frame counters (written by the frame loop)
//   [SECTION] Current event and asynchronous maps (written by event dispatch)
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
ClassicGameState& ClassicGame_State();
// Keeps a shown runtime error as the text error_last reads (the error display calls it).
void RunnerGlobals_SetLastError(const char* text);

// [SECTION] Script arguments (written by event handlers and script calls) ---------------
// The current argument area and count of running bytecode. Compiled functions receive
// their arguments directly; the instance layer clears `relative` around an event handler
// and script_execute (the builtins) sets `count` around its call. `capacity` is the
// larger of the passed and the declared count (writes beyond it have no target and are
// dropped).
struct ScriptArgumentState {
  BkValue* values = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  bool relative = false;  // the argument-relative flag
};
ScriptArgumentState& Script_Arguments();

// [SECTION] Game identity and folders (written by game data loading) -------------------
// The application writes the identity when it reads the game data header and the path
// when it reads the file; the command line clears the save prefix and the display name
// for the next game. No layer sets up the save area or the temp and cache folders yet:
// they read empty. Whether the game is a debug build is the header's own
// (RunnerGame_DebugOff, runner/script/runner_services.h).
struct GameIdentity {
  int32_t gameId = 0;
  std::string displayName = "Made with Zorvane";  // until a header names one
  std::string projectName;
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

// [SECTION] Clock, game speed and frame counters (written by the frame loop) -----------
// The application's frame pacing writes fps, fpsReal, deltaTime and measuredFrameMicros
// each frame and the run start sets frameClockStart; the game speed (this layer) restarts
// the clock. No display reports displayAA yet: it reads 0.
struct FrameCounters {
  int32_t fps = 0;                 // frames counted in the last second
  float fpsReal = 0.0f;            // the rate the last frame's work allows (no wait)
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

// [SECTION] Current event and asynchronous maps (written by event dispatch) ------------
// The instance layer's event dispatch sets the current event around each handler it
// runs, and the application around the events of a room start. The asynchronous maps
// have no writer yet (no asynchronous event carries a map): both read -1.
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
// captions "Score: '", "Lives: ", "Health: ", transition kind 0 (the records written by
// other layers keep their own defaults).
void RunnerGlobals_Init();
// Releases the counted texts and puts every record here back to its start value, and the
// records that other layers registered (the application surface back to none, -1 by -1,
// drawn automatically; the input record; the room's extras).
void RunnerGlobals_Free();
// Registers the reset of a record another layer keeps for the runner; answers true, so an
// owner can register in a static initialiser. At most 16.
bool RunnerGlobals_AddResetHook(void (*reset)());
