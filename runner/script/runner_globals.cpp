// Runner-wide state of the builtin variables, and the records higher layers write for
// them (see runner_globals.h).
#include "runner/script/runner_globals.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>

#include "runner/base/timing.h"
#include "runner/script/game_speed.h"
#include "runner/value/memory.h"
#include "runner/value/shared_string.h"

namespace {

ClassicGameState g_Classic;
ScriptArgumentState g_Arguments;
GameIdentity g_Identity;
FrameCounters g_Frames;
CurrentEventState g_Event;
AsyncEventMapState g_AsyncMaps;
RoomEventHandler g_RoomEventHandler = nullptr;
// Constant-initialised: the instance layer lends it during static initialisation.
constinit RoomInstanceWalk g_RoomInstanceWalk = nullptr;
WallClock g_WallClock = nullptr;
// Constant-initialised: the frame pacing lends it during static initialisation.
using TotalFrameSource = int64_t (*)();
constinit TotalFrameSource g_TotalFrameSource = nullptr;

// The records other layers keep for the runner, reset with these; constant-initialised,
// since the owners register during static initialisation.
constexpr int32_t kMaxResetHooks = 16;
using ResetHook = void (*)();
constinit ResetHook g_ResetHooks[kMaxResetHooks] = {};
constinit int32_t g_ResetHookCount = 0;

void ReleaseText(SharedString*& record) {
  if (record) SharedString_Release(record);
  record = nullptr;
}

}  // namespace


// [SECTION] Classic counters and captions

ClassicGameState& ClassicGame_State() { return g_Classic; }

void RunnerGlobals_SetLastError(const char* text) {
  ReleaseText(g_Classic.lastError);
  g_Classic.lastError = SharedString_CreateFromText(text ? text : "");
}

// [SECTION] Script arguments

ScriptArgumentState& Script_Arguments() { return g_Arguments; }

// [SECTION] Game identity and folders

GameIdentity& Game_Identity() { return g_Identity; }
const char* LoadSave_GetSavePrefix() { return g_Identity.savePrefix.c_str(); }
const char* TempDirectory_Get() { return g_Identity.tempDirectory.empty() ? nullptr : g_Identity.tempDirectory.c_str(); }
const char* CacheDirectory_Get() {
  return g_Identity.cacheDirectory.empty() ? nullptr : g_Identity.cacheDirectory.c_str();
}

const char* ProgramPath_Get() {
  static const std::string path = [] {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
  }();
  return path.c_str();
}

char* Path_GetDirectory(const char* path, bool withSeparator) {
  const char* text = path ? path : "";
  const char* slash = std::strrchr(text, '/');
  const char* backslash = std::strrchr(text, '\\');
  const char* last = slash > backslash ? slash : backslash;
  std::string directory;
  if (last) directory.assign(text, static_cast<size_t>(last - text) + (withSeparator ? 1 : 0));
  return MemoryManager_StrDup(directory.c_str());
}

// [SECTION] Clock, game speed and frame counters

FrameCounters& Frame_Counters() { return g_Frames; }

bool Frame_SetTotalCountSource(int64_t (*source)()) {
  g_TotalFrameSource = source;
  return true;
}

int64_t Frame_TotalCount() { return g_TotalFrameSource ? g_TotalFrameSource() : 0; }

bool g_DateUseLocalTime = true;

void Date_SetWallClock(WallClock clock) { g_WallClock = clock; }

struct tm Date_NowTm() {
  const time_t now = g_WallClock ? g_WallClock() : std::time(nullptr);
  struct tm broken {};
  if (g_DateUseLocalTime)
    localtime_r(&now, &broken);
  else
    gmtime_r(&now, &broken);
  return broken;
}

// [SECTION] Current event and asynchronous maps

CurrentEventState& CurrentEvent() { return g_Event; }
AsyncEventMapState& AsyncEventMaps() { return g_AsyncMaps; }

// [SECTION] Events on every instance of the room

void Room_SetEventHandler(RoomEventHandler handler) { g_RoomEventHandler = handler; }

bool Room_SetInstanceWalk(RoomInstanceWalk walk) {
  g_RoomInstanceWalk = walk;
  return true;
}

void Room_PerformEventOnAll(int32_t type, int32_t number) {
  if (g_RoomInstanceWalk && g_RoomEventHandler) g_RoomInstanceWalk(type, number, g_RoomEventHandler);
}

// [SECTION] Start values

void RunnerGlobals_Init() {
  ReleaseText(g_Classic.captionScore);
  ReleaseText(g_Classic.captionLives);
  ReleaseText(g_Classic.captionHealth);
  ReleaseText(g_Classic.lastError);
  g_Classic = ClassicGameState{};
  g_Classic.captionScore = SharedString_CreateFromText("Score: '");
  g_Classic.captionLives = SharedString_CreateFromText("Lives: ");
  g_Classic.captionHealth = SharedString_CreateFromText("Health: ");
}

void RunnerGlobals_Free() {
  ReleaseText(g_Classic.captionScore);
  ReleaseText(g_Classic.captionLives);
  ReleaseText(g_Classic.captionHealth);
  ReleaseText(g_Classic.lastError);
  g_Classic = ClassicGameState{};
  g_Arguments = ScriptArgumentState{};
  g_Identity = GameIdentity{};
  g_Frames = FrameCounters{};
  g_Event = CurrentEventState{};
  g_AsyncMaps = AsyncEventMapState{};
  g_RoomEventHandler = nullptr;
  g_WallClock = nullptr;
  g_DateUseLocalTime = true;
  GameSpeed_Global().fixedRate.store(1);
  GameSpeed_SetFps(GameSpeed_Global(), 60.0);
  for (int32_t i = 0; i < g_ResetHookCount; ++i) g_ResetHooks[i]();
}

bool RunnerGlobals_AddResetHook(void (*reset)()) {
  if (g_ResetHookCount < kMaxResetHooks) g_ResetHooks[g_ResetHookCount++] = reset;
  return true;
}
