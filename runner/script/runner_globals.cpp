// Runner-wide state of the builtin variables and the stand-ins for subsystems that do
// not exist yet (see runner_globals.h).
#include "runner/script/runner_globals.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>

#include "runner/app/clocks.h"
#include "runner/instance/instance.h"
#include "runner/instance/room_instances.h"
#include "runner/room/room.h"
#include "runner/script/runtime.h"
#include "runner/value/memory.h"
#include "runner/value/shared_string.h"

namespace {

ClassicGameState g_Classic;
ScriptArgumentState g_Arguments;
GameIdentity g_Identity;
FrameCounters g_Frames;
CurrentEventState g_Event;
AsyncEventMapState g_AsyncMaps;
RoomExtraState g_RoomExtras;
RoomTableState g_RoomTable;
InputState g_Input;
DisplayState g_Display;
AppSurfaceState g_AppSurface;
RoomEventHandler g_RoomEventHandler = nullptr;
WallClock g_WallClock = nullptr;

void ReleaseText(SharedString*& record) {
  if (record) SharedString_Release(record);
  record = nullptr;
}

}  // namespace

void Utf8_AppendCodePoint(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

// The next code point of UTF-8 text; a malformed byte stands for itself.
uint32_t NextUtf8(const unsigned char*& p) {
  const uint32_t b = *p++;
  int extra = 0;
  uint32_t c = b;
  if (b >= 0xF0 && b < 0xF8) {
    extra = 3;
    c = b & 0x07;
  } else if (b >= 0xE0) {
    extra = b < 0xF0 ? 2 : 0;
    c = extra ? (b & 0x0F) : b;
  } else if (b >= 0xC0) {
    extra = 1;
    c = b & 0x1F;
  }
  for (int i = 0; i < extra; ++i) {
    if ((*p & 0xC0) != 0x80) return b;
    c = (c << 6) | (*p++ & 0x3F);
  }
  return c;
}

}  // namespace

// [SECTION] Classic counters and captions

ClassicGameState& RunnerGlobals() { return g_Classic; }

void RunnerGlobals_SetLastError(const char* text) {
  ReleaseText(g_Classic.lastError);
  g_Classic.lastError = SharedString_CreateFromText(text ? text : "");
}

// [SECTION] Script arguments

ScriptArgumentState& ScriptArguments() { return g_Arguments; }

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

// The clock and the game speed record are the main loop's (runner/app/clocks.h); these
// forward to the process-wide record. Until the loop ticks the record, the measured
// frame time kept in the frame counters stands in for the last tick's length.
double GameSpeed_GetFps() {
  const GameSpeed& speed = GameSpeed_Global();
  if (speed.lastTickLength.load() > 0 || g_Frames.measuredFrameMicros <= 0) return GameSpeed_GetFps(speed);
  const double target = speed.targetFps.load();
  if (target > 0 && speed.fixedRate.load()) return target;
  return 1000000.0 / static_cast<double>(g_Frames.measuredFrameMicros);
}

void GameSpeed_SetFps(double fps) {
  GameSpeed_SetFps(GameSpeed_Global(), fps);
  if (fps > 0) {
    g_Frames.measuredFrameMicros = 0;
    g_Frames.frameClockStart = Timing_Microseconds();
  }
}

FrameCounters& Frame_Counters() { return g_Frames; }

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

// [SECTION] Current room, views and layers

CRoom* CurrentRoom_Get() { return Room_Current().record; }
RoomExtraState& Room_Extras() { return g_RoomExtras; }

RoomTableState& RoomTable() { return g_RoomTable; }

void Room_SetEventHandler(RoomEventHandler handler) { g_RoomEventHandler = handler; }

void Room_PerformEventOnAll(int32_t type, int32_t number) {
  RoomInstanceList* room = Room_GetActiveInstances();
  if (!room || !g_RoomEventHandler) return;
  // A handler may create or destroy instances: walk a copy.
  const std::vector<CObjInstance*> instances = room->instances.ToVector();
  for (CObjInstance* instance : instances)
    if (instance->IsActive()) g_RoomEventHandler(instance, type, number);
}

// [SECTION] Input

InputState& Input_State() { return g_Input; }

int32_t MouseButton_Get(int32_t device) {
  return device >= 0 && device < MOUSE_DEVICE_COUNT ? g_Input.mouseButton[device] : 0;
}
int32_t MouseLastButton_Get(int32_t device) {
  return device >= 0 && device < MOUSE_DEVICE_COUNT ? g_Input.mouseLastButton[device] : 0;
}
void MouseButton_Set(int32_t button, int32_t device) {
  if (button >= 1 && button <= 5 && device >= 0 && device < MOUSE_DEVICE_COUNT) g_Input.mouseButton[device] = button;
}
void MouseLastButton_Set(int32_t button, int32_t device) {
  if (button >= 1 && button <= 5 && device >= 0 && device < MOUSE_DEVICE_COUNT) g_Input.mouseLastButton[device] = button;
}
int32_t KeyboardKey_Get() { return g_Input.key; }
int32_t KeyboardLastKey_Get() { return g_Input.lastKey; }
void KeyboardKey_Set(int32_t key) {
  if (key < 256) g_Input.key = key;
}
void KeyboardLastKey_Set(int32_t key) { g_Input.lastKey = key; }
int32_t KeyboardLastChar_Get() { return g_Input.lastChar; }
void KeyboardLastChar_Set(char character) { g_Input.lastChar = static_cast<signed char>(character); }

const char* KeyboardString_Get() {
  g_Input.typedUtf8.clear();
  for (uint32_t c : g_Input.typed) Utf8_AppendCodePoint(g_Input.typedUtf8, c);
  return g_Input.typedUtf8.c_str();
}

void KeyboardString_Set(const char* text) {
  g_Input.typed.clear();
  if (!text) return;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p && static_cast<int32_t>(g_Input.typed.size()) < KEYBOARD_STRING_MAX) g_Input.typed.push_back(NextUtf8(p));
}

float Mouse_GetDeviceRoomX(int32_t device) {
  return device >= 0 && device < MOUSE_DEVICE_COUNT ? g_Input.mouseRoomX[device] : 0.0f;
}
float Mouse_GetDeviceRoomY(int32_t device) {
  return device >= 0 && device < MOUSE_DEVICE_COUNT ? g_Input.mouseRoomY[device] : 0.0f;
}
float UILayerMouse_TransformX(float x, float y) {
  const float* m = g_Input.uiTransform;
  return m[0] * x + m[2] * y + m[4];
}
float UILayerMouse_TransformY(float x, float y) {
  const float* m = g_Input.uiTransform;
  return m[1] * x + m[3] * y + m[5];
}

// [SECTION] Display, fonts and audio

DisplayState& Display_State() { return g_Display; }
AppSurfaceState& AppSurface_State() { return g_AppSurface; }
BkObjectBase* AudioBus_Main() { return nullptr; }

// [SECTION] Physics

void InstancePhysicsBody::SetTransform(float x, float y, float radians) {
  positionX = x;
  positionY = y;
  angle = radians;
  flags |= PHYSICS_BODY_AWAKE;
}

void InstancePhysicsBody::SetLinearVelocity(float x, float y) {
  if ((x != 0.0f || y != 0.0f) && type == PHYSICS_STATIC) type = PHYSICS_KINEMATIC;
  if (type != PHYSICS_STATIC) {
    linearVelocityX = x;
    linearVelocityY = y;
  }
  flags |= PHYSICS_BODY_AWAKE;
}

void InstancePhysicsBody::SetAngularVelocity(float radians) {
  if (type != PHYSICS_STATIC) angularVelocity = radians;
  flags |= PHYSICS_BODY_AWAKE;
}

void InstancePhysicsBody::SetFixedRotation(bool fixed) {
  if (((flags & PHYSICS_BODY_FIXED_ROTATION) != 0) == fixed) return;
  if (fixed)
    flags |= PHYSICS_BODY_FIXED_ROTATION;
  else
    flags &= ~PHYSICS_BODY_FIXED_ROTATION;
  angularVelocity = 0.0f;
  ++massRecomputations;
}

void InstancePhysicsBody::SetActive(bool active) {
  if (active)
    flags |= PHYSICS_BODY_ACTIVE;
  else
    flags &= ~PHYSICS_BODY_ACTIVE;
}

namespace {
bool InContact(const PhysicsWorld* world, const CObjInstance* instance) {
  return world && instance && (world->contact.a == instance || world->contact.b == instance);
}
}  // namespace

int32_t PhysicsWorld_ContactPointCount(const PhysicsWorld* world, const CObjInstance* instance) {
  return InContact(world, instance) ? world->contact.pointCount : 0;
}

bool PhysicsWorld_ContactPoint(const PhysicsWorld* world, const CObjInstance* instance, int32_t point, float* x,
                               float* y) {
  if (!InContact(world, instance)) return false;
  const PhysicsContact& c = world->contact;
  const int32_t i = point >= 0 && point < c.pointCount && point < 2 ? point : 0;
  *x = c.pointX[i];
  *y = c.pointY[i];
  return true;
}

bool PhysicsWorld_ContactNormal(const PhysicsWorld* world, const CObjInstance* instance, int32_t /*point*/, float* x,
                                float* y) {
  if (!InContact(world, instance)) return false;
  *x = world->contact.normalX;
  *y = world->contact.normalY;
  return true;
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
  g_RoomExtras = RoomExtraState{};
  g_RoomTable = RoomTableState{};
  g_Input = InputState{};
  g_Display = DisplayState{};
  g_AppSurface = AppSurfaceState{};
  g_RoomEventHandler = nullptr;
  g_WallClock = nullptr;
  g_DateUseLocalTime = true;
  GameSpeed_Global().fixedRate.store(1);
  GameSpeed_SetFps(GameSpeed_Global(), 60.0);
}
