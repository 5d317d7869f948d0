// StartUp_Run: the logged start-up steps of a game run, with InitGraphics and PrepareGame.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "runner/app/command_line.h"
#include "runner/app/error_form.h"
#include "runner/app/game_data.h"
#include "runner/app/game_data_state.h"
#include "runner/app/frame_timing.h"
#include "runner/app/job_manager.h"
#include "runner/app/main_loop.h"
#include "runner/app/main_thread.h"
#include "runner/app/runner_process.h"
#include "runner/app/script_chunk.h"
#include "runner/app/startup.h"
#include "runner/app/window.h"
#include "runner/data/game_data_error.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/instance.h"
#include "runner/os/os_video.h"
#include "runner/render/graphics_core.h"
#include "runner/texture/texture_image_device.h"
#include "runner/room/timeline.h"
#include "runner/script/calls.h"
#include "runner/app/core_startup.h"
#include "runner/script/error_handler.h"
#include "runner/base/console.h"
#include "runner/texture/program_images.h"
#include "runner/texture/texture_load_manager.h"

namespace {

StartUpSource g_Source;
bool g_CoreStarted = false;
bool g_WindowWanted = true;

// Step 3: the game file, or the bytes a caller handed over, become the loaded file.
// Bytes that are no game data file (none at all among them) are the first pass's to report.
bool LoadGameFile() {
  if (!g_Source.bytes) return RunnerLoadGame();
  GameDataStateRecord& state = GameData_State();
  state.owned.assign(g_Source.bytes, g_Source.bytes + g_Source.size);
  state.bytes = state.owned.data();
  state.size = state.owned.size();
  return true;
}

// Load failures are written to the release console as they happen.
void EchoLoadFailure(const char* text) {
  const size_t length = std::strlen(text);
  ReleaseConsole_Printf(length > 0 && text[length - 1] == '\n' ? "%s" : "%s\n", text);
}

// A game that cannot be loaded does not start, and the user learns why: the first
// failure of the load (already on the release console) is shown in the error form, even
// headless, as every start-up failure is shown, and the process ends with exit code 1.
void FailLoad() {
  DebugConsole_Printf("Failed to load the game\n");
  const char* why = GameData_FirstError();
  ErrorForm_Show(*why ? why : "Failed to load the game");
  Runner_Process().exitCode = 1;
}

bool FirstPass() {
  GameDataStateRecord& state = GameData_State();
  return Code_Load(state.owned.data(), state.owned.size());
}

// Step 5: the game window at the header's size. Without any video layer the run goes on
// windowless, as a run whose window could not be made does.
void CreateWindow() {
  const GameDataHeader& header = GameData_Header();
  if (!g_WindowWanted || !OsVideo_Start()) return;
  Window_Create(header.windowWidth, header.windowHeight, header.optionFlags);
}

// The steps after the window, up to the load of the game data.
void StartUpMiddleSteps() {
  TraceConsole_Printf("IO Init\n");
  TraceConsole_Printf("Process Messages\n");
  Window_PumpMessages();
  // No splash picture is drawn: the renderer that would draw it does not exist yet.
  TraceConsole_Printf("Splash!\n");
  TraceConsole_Printf("Start Frame\n");
  TraceConsole_Printf("Part Create Textures\n");
  TraceConsole_Printf("Debug Init Remote Interface\n");
  TraceConsole_Printf("VM Init\n");
  TraceConsole_Printf("Create Load Form\n");
  TraceConsole_Printf("Do The Work\n");
  std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void RunSequence() {
  StartUp_MarkMainThread();
  TraceConsole_Printf("Create Error Form\n");
  ErrorForm_Install();
  // The job manager lives for the process: made by the first run, kept by later ones.
  JobManager_StartGlobal();
  FramePacing_Hooks().runMainThreadJobs = JobManager_RunMainThreadJobsHook;
  // The texture loader is made before the game data, whose pages it may be asked for.
  TextureLoadManager_Reset();
  ProgramImages_Register(nullptr);
  EventDispatch_Install();

  GameData_ClearErrors();
  GameData_SetEchoSink(EchoLoadFailure);
  if (!LoadGameFile()) {
    FailLoad();
    return;
  }
  TraceConsole_Printf("Get Resolution\n");
  g_CoreStarted = true;
  // Whether compiled code links completely is decided at the end of the load, once every
  // script and extension function it may name exists.
  CoreRuntime_Start();
  if (!FirstPass()) {
    FailLoad();
    return;
  }
  TraceConsole_Printf("Create Window\n");
  CreateWindow();
  TraceConsole_Printf("Init Graphics\n");
  if (!InitGraphics()) return;
  StartUpMiddleSteps();

  if (!LoadGameData()) {
    FailLoad();
    return;
  }
  ReleaseConsole_Printf("Variable_Global_Init()\n");
  ReleaseConsole_Printf("PrepareGame()\n");
  if (!PrepareGame()) {
    // The message box said why; a game that could not start ends as a failure.
    Runner_Process().exitCode = 1;
    return;
  }
  ReleaseConsole_Printf("Run_Start\n");
  Run_Start();
}

}  // namespace

void StartUp_SetSource(const StartUpSource& source) { g_Source = source; }
void StartUp_SetWindowWanted(bool wanted) { g_WindowWanted = wanted; }

bool StartUp_CoreStarted() { return g_CoreStarted; }

void StartUp_Run() {
  g_CoreStarted = false;
  try {
    RunSequence();
  } catch (const BkZVKException& exception) {
    HandleUncaughtScriptException(exception.value);
  }
}

bool InitGraphics() {
  TraceConsole_Printf("GR_D3D_Init()\n");
  const WindowState& window = Window_State();
  TextureImage_RegisterDeviceReader();
  if (!GR_D3D_Init(window.clientWidth, window.clientHeight, GameData_Header().optionFlags)) return false;
  TraceConsole_Printf("Tileset_InitTextures()\n");
  TraceConsole_Printf("Sprite_InitTextures()\n");
  return true;
}

bool PrepareGame() {
  ReleaseConsole_Printf("Audio_Init()\n");
  ReleaseConsole_Printf("Game_Prepare()\n");
  Game_Prepare();
  ReleaseConsole_Printf("Script_Prepare() \n");
  if (!Script_Prepare()) {
    ErrorForm_ShowMessage("Failed to compile the scripts.");
    return false;
  }
  ReleaseConsole_Printf("TimeLine_Prepare() \n");
  if (!TimeLine_Prepare()) {
    ErrorForm_ShowMessage("Failed to compile the actions in the time lines.");
    return false;
  }
  ReleaseConsole_Printf("Object_Prepare() \n");
  ReleaseConsole_Printf("Room_Prepare() \n");
  ReleaseConsole_Printf("Finished PrepareGame() \n");
  return true;
}

void PrintToStdout(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stdout, format, args);
  va_end(args);
}
