// Loading the script records of the game data file.
#include "runner/app/script_chunk.h"

#include "runner/data/game_data_reader.h"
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

bool Script_LoadChunk(const GameDataChunk& chunk) {
  GameDataReader in(chunk, "SCPT");
  const GameDataList records = in.ChunkList("script");
  if (!in.Ok()) return false;
  Script_Reserve(static_cast<int32_t>(records.Count()));
  for (uint32_t slot = 0; slot < records.Count() && in.Ok(); ++slot) {
    const uint32_t at = records.Word(slot);
    if (at == 0) continue;  // stays empty, listed as "Missing Func"
    in.SetRecord("script", slot);
    const GameDataRecord record = in.Record(at, 8, "script record");
    const char* name = record.Text(0, nullptr);
    const int32_t codeIndex = record.I32(4);
    if (!in.Ok()) return false;
    if (!name) return in.Fail("the script record has no name");
    // Bound now when the code chunk came first, so compiled code can find its scripts
    // from here on; the preparation checks every binding.
    Script_SetSlot(static_cast<int32_t>(slot), name, CompiledFunctionOf(codeIndex), codeIndex);
  }
  return in.Ok();
}
