#include "fuzz/game_data_harness.h"

#include "runner/app/game_data.h"
#include "runner/app/script_chunk.h"
#include "runner/data/game_data_error.h"
#include "runner/extension/extension_package.h"
#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/script/compiled_code.h"
#include "runner/app/core_startup.h"
#include "runner/script/error_handler.h"
#include "runner/base/console.h"
#include "runner/value/script_table.h"

namespace {

BkValue* SampleScript(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue**) { return result; }
void SampleEvent(BkObjectBase*, BkObjectBase*) {}

// The code the sample game of the data builder names (tools/datafile/sample_game.h).
const CompiledCodeRegistration kSampleScriptCode{"zvk_Script_zvdata_sample_script", SampleScript, nullptr};
const CompiledCodeRegistration kSampleGlobalCode{"zvk_GlobalScript_ZvdataSample", SampleScript, nullptr};
const CompiledCodeRegistration kSampleEndCode{"zvk_GlobalScript_ZvdataSampleEnd", SampleScript, nullptr};
const CompiledCodeRegistration kSampleCreateCode{"zvk_Object_oZvdataSample_Create_0", nullptr, SampleEvent};

bool g_CoreStarted = false;

// Quiet for the length of one input: thousands of broken files would drown the output in
// progress lines and reports, and a report must not become a thrown script error.
class Quiet {
 public:
  Quiet() : saved_(RuntimeError_Settings()) {
    RuntimeError_Settings().reportOnly = true;
    GameData_SetEcho(false);
  }
  ~Quiet() {
    DebugConsole_Set(debug_);
    ReleaseConsole_Set(release_);
    GameData_SetEcho(true);
    RuntimeError_Settings() = saved_;
  }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

 private:
  RuntimeErrorSettings saved_;
  DummyConsole console_;
  tagIConsole* release_ = ReleaseConsole_Set(&console_);
  tagIConsole* debug_ = DebugConsole_Set(&console_);
};

// Everything a load made, in the order the runner's teardown frees it.
void UnloadGame() {
  Instance_DestroyAll();
  Objects_Clear();
  AssetTables_FreeAll();
  Extension_FreeAll();
  Script_ClearAll();
  GameData_FreeAll();
}

}  // namespace

bool GameDataHarness_Load(const uint8_t* data, size_t size) {
  Quiet quiet;
  if (!g_CoreStarted) {
    CoreRuntime_Start();
    g_CoreStarted = true;
  }
  GameData_ClearErrors();
  const bool loaded = GameData_LoadFromMemory(data, size) && Script_Prepare();
  UnloadGame();
  return loaded;
}

void GameDataHarness_Stop() {
  if (!g_CoreStarted) return;
  Quiet quiet;
  CoreRuntime_Stop();
  GameData_ClearErrors();
  g_CoreStarted = false;
}
