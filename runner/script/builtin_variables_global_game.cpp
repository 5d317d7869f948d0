// Global variables of the game's identity and folders: game_id .. program_directory.
// Folder variables end in a separator.
#include "runner/script/builtin_variables.h"
#include "runner/script/builtin_variable_rows.h"
#include "runner/script/runner_globals.h"
#include "runner/value/memory.h"

namespace {

using namespace bvar;

bool Get_game_id(BkObjectBase*, int32_t, BkValue* out) { return SetReal(out, Game_Identity().gameId); }
bool Get_game_display_name(BkObjectBase*, int32_t, BkValue* out) {
  return SetText(out, Game_Identity().displayName.c_str());
}
bool Get_game_project_name(BkObjectBase*, int32_t, BkValue* out) {
  return SetText(out, Game_Identity().projectName.c_str());
}
bool Get_game_save_id(BkObjectBase*, int32_t, BkValue* out) {
  BkValue_SetDirectoryString(*out, LoadSave_GetSavePrefix());
  return true;
}
bool Get_working_directory(BkObjectBase*, int32_t, BkValue* out) {
  BkValue_SetDirectoryString(*out, WorkingDirectory_Get());
  return true;
}
// A folder that may not exist: its text, else undefined.
bool SetOptionalFolder(BkValue* out, const char* folder) { return folder ? SetText(out, folder) : SetUndefined(out); }
bool Get_temp_directory(BkObjectBase*, int32_t, BkValue* out) { return SetOptionalFolder(out, TempDirectory_Get()); }
bool Get_cache_directory(BkObjectBase*, int32_t, BkValue* out) { return SetOptionalFolder(out, CacheDirectory_Get()); }
bool Get_program_directory(BkObjectBase*, int32_t, BkValue* out) {
  char* directory = Path_GetDirectory(ProgramPath_Get(), true);
  BkValue_SetDirectoryString(*out, directory);
  MemoryManager_Free(directory);
  return true;
}

constexpr Row kRows[] = {
    {"game_id", Get_game_id, nullptr},
    {"game_display_name", Get_game_display_name, nullptr},
    {"game_project_name", Get_game_project_name, nullptr},
    {"game_save_id", Get_game_save_id, nullptr},
    {"working_directory", Get_working_directory, nullptr},
    {"temp_directory", Get_temp_directory, nullptr},
    {"cache_directory", Get_cache_directory, nullptr},
    {"program_directory", Get_program_directory, nullptr},
};

}  // namespace

bvar::Rows bvar::GlobalGameRows() { return kRows; }
