// The game data loader under fuzzing: any bytes, loaded through both passes and the
// script preparation with a fresh runner state, then everything freed. A crash, a read
// outside the file or a leak here is a loader fault; a rejected file is not.
//
// The compiled code that the sample game (the seed corpus) names is registered here, so
// mutations of the seed get past the code binding and reach the chunk loaders.
#include <cstddef>
#include <cstdint>

#include "runner/app/game_data.h"
#include "runner/app/game_data_error.h"
#include "runner/app/script_chunk.h"
#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/script/compiled_code.h"
#include "runner/app/core_startup.h"
#include "runner/script/error_handler.h"
#include "runner/base/console.h"

namespace {

BkValue* SampleScript(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue**) { return result; }
void SampleEvent(BkObjectBase*, BkObjectBase*) {}

const CompiledCodeRegistration kSampleScriptCode{"zvk_Script_zvdata_sample_script", SampleScript, nullptr};
const CompiledCodeRegistration kSampleGlobalCode{"zvk_GlobalScript_ZvdataSample", SampleScript, nullptr};
const CompiledCodeRegistration kSampleEndCode{"zvk_GlobalScript_ZvdataSampleEnd", SampleScript, nullptr};
const CompiledCodeRegistration kSampleCreateCode{"zvk_Object_oZvdataSample_Create_0", nullptr, SampleEvent};

}  // namespace

// Loads one input with a runner started for it alone; true when the file loaded.
bool FuzzGameData_LoadOnce(const uint8_t* data, size_t size) {
  const RuntimeErrorSettings saved = RuntimeError_Settings();
  RuntimeError_Settings().reportOnly = true;
  GameData_SetEcho(false);
  DummyConsole quiet;  // thousands of inputs: progress lines would drown the output
  tagIConsole* const release = ReleaseConsole_Set(&quiet);
  GameData_ClearErrors();
  CoreRuntime_Start();
  const bool loaded = GameData_LoadFromMemory(data, size) && Script_Prepare();
  Instance_DestroyAll();
  Objects_Clear();
  CoreRuntime_Stop();
  GameData_FreeAll();
  ReleaseConsole_Set(release);
  GameData_SetEcho(true);
  RuntimeError_Settings() = saved;
  return loaded;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzGameData_LoadOnce(data, size);
  return 0;
}
