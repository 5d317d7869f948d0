// Loading the script records of the game data file.
#include "runner/app/script_chunk.h"

#include "runner/data/game_data_error.h"
#include "runner/script/compiled_code.h"
#include "runner/value/script_table.h"

namespace {

// The compiled function a code index selects; null when the index is unbound (the
// preparation reports it) or bound to an object event rather than a script.
CompiledFunction CompiledFunctionOf(int32_t codeIndex) {
  const CompiledCodeEntry* entry = CompiledCode_Get(codeIndex & 0x7FFFFFFF);
  return entry ? entry->function : nullptr;
}

}  // namespace

bool Script_LoadChunk(const GameDataView& file, uint32_t chunkOffset, uint32_t chunkLength) {
  uint32_t count = 0;
  if (chunkLength < 4 || !file.ReadU32(chunkOffset, &count) || count > (chunkLength - 4) / 4) {
    GameData_Fail("Error on load\nScript chunk lists more scripts than it holds\n");
    return false;
  }
  Script_Reserve(static_cast<int32_t>(count));
  for (uint32_t slot = 0; slot < count; ++slot) {
    uint32_t record = 0, nameOffset = 0;
    int32_t codeIndex = -1;
    file.ReadU32(chunkOffset + 4 + 4ull * slot, &record);
    if (record == 0) continue;  // stays empty, listed as "Missing Func"
    if (!file.ReadU32(record, &nameOffset) || !file.ReadI32(record + 4ull, &codeIndex)) {
      GameData_Fail("Error on load\nScript record %u lies outside the file\n", slot);
      return false;
    }
    const char* name = file.StringAt(nameOffset);
    if (!name) {
      GameData_Fail("Error on load\nScript record %u has no name inside the file\n", slot);
      return false;
    }
    // Bound now when the code chunk came first, so compiled code can find its scripts
    // from here on; the preparation checks every binding.
    Script_SetSlot(static_cast<int32_t>(slot), name, CompiledFunctionOf(codeIndex), codeIndex);
  }
  return true;
}
