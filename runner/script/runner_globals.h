// Runner-wide state that the builtin variables read and write.
//
// The classic counters (score, lives, health, the captions, the last error) belong to
// the builtin variables themselves. Everything else here is a STAND-IN: the least of a
// subsystem that does not exist yet (interpreter, game loading, main loop, what the room
// record does not hold yet, input, display, audio, physics), kept as plain records behind
// the operation names those subsystems will provide, so that they can take over the
// insides without the builtin variables changing.
//
// Index:
//   [SECTION] Classic counters and captions (owned here)
//   [SECTION] Script arguments of running bytecode (stand-in: interpreter)
//   [SECTION] Game identity and folders (stand-in: game loading, platform)
//   [SECTION] Clock, game speed and frame counters (stand-in: main loop)
//   [SECTION] Current event and asynchronous maps (stand-in: events, data structures)
//   [SECTION] Current room, views and layers (stand-in: rooms)
//   [SECTION] Input (stand-in: input devices)
//   [SECTION] Display, fonts and audio (stand-in)
//   [SECTION] Physics (stand-in: physics world)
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
class CRoom;
struct RoomLayer;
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
// Timing_Microseconds and the game speed record live in runner/app/clocks.h; these two
// read and set the process-wide record.
// The game speed: the fixed value when positive, else from the measured frame time,
// else 30.
double GameSpeed_GetFps();
void GameSpeed_SetFps(double fps);
struct FrameCounters {
  int32_t fps = 0;                 // frames counted in the last second
  float fpsReal = 0.0f;            // measured frame rate
  int64_t deltaTime = 0;           // microseconds between the last two frames
  int64_t measuredFrameMicros = 0;  // the frame clock's measured time per frame
  int64_t frameClockStart = 0;     // when the frame clock (re)started
  int32_t displayAA = 0;           // anti-aliasing levels the display offers (bit mask)
};
FrameCounters& Frame_Counters();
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

// [SECTION] Current room, views and layers (stand-in: rooms) ---------------------------
// The running room is the room subsystem's (Room_Current, runner/room/room.h); its
// instances are the current room's instance list (Room_GetActiveInstances). What the room
// record does not hold yet is kept here.

struct PhysicsWorld;

// The running room's record, null before the first room.
CRoom* CurrentRoom_Get();

struct RoomExtraState {
  int32_t viewCurrent = 0;               // the view being drawn
  PhysicsWorld* physicsWorld = nullptr;  // the room's physics world, not owned
};
RoomExtraState& Room_Extras();

// Room change requests (Room_RequestGoto and the others, runner/instance/lifecycle.h).
struct RoomTableState {
  int32_t count = 0;           // read by the resource statistics; the room table (Room_Count) is the authority
  int32_t requestedRoom = -1;  // the room-change request (RoomChange_Request), taken by the main loop
};
RoomTableState& RoomTable();
// Performs event (type, number) on every active instance of the current room, through
// the handler the event system installs (none: nothing happens).
using RoomEventHandler = void (*)(CObjInstance* instance, int32_t type, int32_t number);
void Room_SetEventHandler(RoomEventHandler handler);
void Room_PerformEventOnAll(int32_t type, int32_t number);

// [SECTION] Input (stand-in: input devices) --------------------------------------------
constexpr int32_t MOUSE_DEVICE_COUNT = 10;
constexpr int32_t KEYBOARD_STRING_MAX = 1024;

int32_t MouseButton_Get(int32_t device);
int32_t MouseLastButton_Get(int32_t device);
// Stored only for buttons 1 to 5 and devices 0 to 9.
void MouseButton_Set(int32_t button, int32_t device);
void MouseLastButton_Set(int32_t button, int32_t device);
int32_t KeyboardKey_Get();
int32_t KeyboardLastKey_Get();
// Codes of 256 or more keep the current key.
void KeyboardKey_Set(int32_t key);
void KeyboardLastKey_Set(int32_t key);
int32_t KeyboardLastChar_Get();
void KeyboardLastChar_Set(char character);
// Appends a character code to `out` as UTF-8.
void Utf8_AppendCodePoint(std::string& out, uint32_t code);
// The typed text as UTF-8 (owned by the input layer).
const char* KeyboardString_Get();
// Decodes at most 1024 characters; null or empty clears the text.
void KeyboardString_Set(const char* text);
float Mouse_GetDeviceRoomX(int32_t device);
float Mouse_GetDeviceRoomY(int32_t device);
float UILayerMouse_TransformX(float windowX, float windowY);
float UILayerMouse_TransformY(float windowX, float windowY);

struct InputState {
  int32_t mouseButton[MOUSE_DEVICE_COUNT] = {};
  int32_t mouseLastButton[MOUSE_DEVICE_COUNT] = {};
  float mouseRoomX[MOUSE_DEVICE_COUNT] = {};
  float mouseRoomY[MOUSE_DEVICE_COUNT] = {};
  float mouseWindowX = 0.0f, mouseWindowY = 0.0f;
  float uiTransform[6] = {1, 0, 0, 1, 0, 0};  // window to UI-layer space: a b c d tx ty
  int32_t key = 0, lastKey = 0;
  int32_t lastChar = 0;
  std::vector<uint32_t> typed;  // the typed characters
  std::string typedUtf8;        // their UTF-8 form, rebuilt on read
};
InputState& Input_State();

// [SECTION] Display, fonts and audio (stand-in) -----------------------------------------
struct DisplayState {
  int32_t applicationSurface = -1;
  int32_t surfaceCount = 0;  // read by the resource statistics; the surface table is the authority
  int64_t fontTexturePageSize = 2048;
};
DisplayState& Display_State();

// The application surface's bookkeeping, shared by the frame draw, the window services and
// the application-surface builtins. The renderer makes and frees the surface itself.
constexpr int32_t kNoApplicationSurface = static_cast<int32_t>(0xFEEEDEAD);
struct AppSurfaceState {
  int32_t surfaceId = kNoApplicationSurface;
  int32_t width = -1, height = -1;
  bool enabled = true;           // the room is drawn into the surface
  bool enabledThisFrame = true;  // the copy of `enabled` taken when the frame's drawing starts
  bool wasEnabled = true;        // `enabled` in the previous frame
  bool drawEnabled = true;       // the runner draws the surface to the window after the draw events
  int32_t savedWidth = -1, savedHeight = -1;  // the size to restore when switched on again
  int32_t pendingResizeWidth = -1, pendingResizeHeight = -1;
  bool pendingResize = false;
  bool keepAspect = false;  // letterbox the surface in the window (the display's keep-aspect flag)
};
AppSurfaceState& AppSurface_State();
// The main audio bus struct; null while there is no audio engine.
BkObjectBase* AudioBus_Main();

// [SECTION] Physics (stand-in: physics world) -------------------------------------------
enum PhysicsBodyFlags : uint32_t {
  PHYSICS_BODY_AWAKE = 0x2,
  PHYSICS_BODY_BULLET = 0x8,
  PHYSICS_BODY_FIXED_ROTATION = 0x10,
  PHYSICS_BODY_ACTIVE = 0x20,
};
enum PhysicsBodyType : int32_t { PHYSICS_STATIC = 0, PHYSICS_KINEMATIC = 1, PHYSICS_DYNAMIC = 2 };

// An instance's body; positions and velocities in metres (script values divide by the
// world's scale).
struct InstancePhysicsBody {
  int32_t type = PHYSICS_DYNAMIC;
  uint32_t flags = PHYSICS_BODY_AWAKE | PHYSICS_BODY_ACTIVE;
  float positionX = 0.0f, positionY = 0.0f, angle = 0.0f;
  float worldCentreX = 0.0f, worldCentreY = 0.0f, localCentreX = 0.0f, localCentreY = 0.0f;
  float linearVelocityX = 0.0f, linearVelocityY = 0.0f, angularVelocity = 0.0f;
  float linearDamping = 0.0f, angularDamping = 0.0f;
  float mass = 1.0f, inertia = 0.0f;
  float previousX = 0.0f, previousY = 0.0f;  // the instance's previous position, metres
  int32_t massRecomputations = 0;             // how often the mass data was rebuilt

  void SetTransform(float x, float y, float radians);
  // A nonzero velocity turns a static body kinematic first; the body is woken.
  void SetLinearVelocity(float x, float y);
  // Static bodies keep theirs; the body is woken.
  void SetAngularVelocity(float radians);
  void SetFixedRotation(bool fixed);
  void SetActive(bool active);
};

struct PhysicsContact {
  const CObjInstance* a = nullptr;
  const CObjInstance* b = nullptr;
  int32_t pointCount = 0;
  float pointX[2] = {}, pointY[2] = {};
  float normalX = 0.0f, normalY = 0.0f;
};

struct PhysicsWorld {
  float pixelsToMetres = 0.1f;
  PhysicsContact contact;  // the contact being reported
};
int32_t PhysicsWorld_ContactPointCount(const PhysicsWorld* world, const CObjInstance* instance);
bool PhysicsWorld_ContactPoint(const PhysicsWorld* world, const CObjInstance* instance, int32_t point, float* x, float* y);
bool PhysicsWorld_ContactNormal(const PhysicsWorld* world, const CObjInstance* instance, int32_t point, float* x, float* y);

// [SECTION] Start values ----------------------------------------------------------------
// The runner's global initialisation: score 0, lives -1, health 100, show_score 1,
// captions "Score: '", "Lives: ", "Health: ", transition kind 0 (stand-in records keep
// their own defaults).
void RunnerGlobals_Init();
// Releases the counted texts and puts every record here back to its start value (the
// application surface back to none, -1 by -1, drawn automatically).
void RunnerGlobals_Free();
