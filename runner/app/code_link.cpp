// Binding code indices to compiled code and patching the reference chains of the file.
#include "runner/app/code_link.h"

#include <chrono>
#include <cstring>

#include "runner/app/game_data.h"
#include "runner/data/game_data_error.h"
#include "runner/data/game_data_reader.h"
#include "runner/script/compiled.h"
#include "runner/script/compiled_code.h"
#include "runner/base/console.h"
#include "runner/value/builtin_table.h"
#include "runner/value/variables.h"

namespace {

// The operand of an instruction that calls a builtin directly (not through a value)
// carries these bits with the call index.
constexpr uint16_t kDirectCallPrefix = 0xFFF5;
constexpr uint32_t kDirectCallBits = 0x5000000;
// A variable operand keeps its top 5 bits (the instruction's own) and takes the slot id
// in the rest.
constexpr uint32_t kOperandKeptBits = 0xF8000000u;
constexpr uint32_t kOperandSlotBits = 0x07FFFFFFu;

int32_t SignExtend(uint32_t value, int bits) {
  const uint32_t sign = 1u << (bits - 1);
  const uint32_t masked = value & ((1u << bits) - 1);
  return static_cast<int32_t>(masked ^ sign) - static_cast<int32_t>(sign);
}

bool WriteU32(uint8_t* bytes, size_t size, uint64_t offset, uint32_t value) {
  if (offset > size || size - offset < 4) return false;
  std::memcpy(bytes + offset, &value, 4);
  return true;
}

// Every reference is a word of the file, so the chains of a chunk together can never
// have more links than the file has words: a larger count is corrupt and must not make
// the walks run for billions of steps (one huge chain, or many chains of a large count).
struct ReferenceBudget {
  uint64_t left;
  explicit ReferenceBudget(size_t fileSize) : left(fileSize / 4) {}
  bool Take(uint32_t count) {
    if (count > left) return false;
    left -= count;
    return true;
  }
};

// Walks a variable reference chain: each operand (4 bytes after the occurrence) keeps
// its top bits and takes the slot id; its old low bits gave the distance to the next.
bool PatchVariableChain(GameDataReader& in, ReferenceBudget& budget, uint8_t* bytes, const char* name,
                        uint32_t count, uint32_t first, int32_t slot, int distanceBits) {
  const GameDataView& file = in.File();
  if (!budget.Take(count)) return in.Fail("%s has %u references, more than the file holds", name, count);
  int64_t occurrence = first;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t old = 0;
    if (occurrence < 0 || !file.ReadU32(static_cast<uint64_t>(occurrence) + 4, &old))
      return in.Fail("reference %u of %s at %lld lies outside the file", i, name, static_cast<long long>(occurrence));
    WriteU32(bytes, file.size, static_cast<uint64_t>(occurrence) + 4,
             (old & kOperandKeptBits) | (static_cast<uint32_t>(slot) & kOperandSlotBits));
    occurrence += SignExtend(old, distanceBits);
  }
  return true;
}

// Older files number their instruction kinds differently: the top byte's low 5 bits are
// renumbered through this table; comparisons (new kind 21) move their old kind, less 16,
// into bits 8 to 15 as the comparison type.
constexpr uint8_t kOlderKinds[32] = {0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                     20, 21, 21, 21, 21, 21, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31};
constexpr uint8_t kComparisonKind = 21;

// Bytes of the operand that follows an instruction whose top byte has bit 0x40, by the
// low 4 bits of its third byte (the operand's type).
uint32_t OperandSize(uint32_t instruction) {
  if ((instruction >> 24 & 0x40) == 0) return 0;
  switch (instruction >> 16 & 0xF) {
    case 0: case 3: return 8;
    case 1: case 2: case 4: case 5: case 6: return 4;
    default: return 0;
  }
}

// Renumbers the instructions of an older code entry in place.
void ConvertOlderInstructions(uint8_t* bytes, size_t size, uint64_t start, uint32_t length) {
  const GameDataView file{bytes, size};
  for (uint64_t at = start; at + 4 <= start + length;) {
    uint32_t instruction = 0;
    file.ReadU32(at, &instruction);
    const uint32_t top = instruction >> 24;
    const uint32_t kind = kOlderKinds[top & 0x1F];
    uint32_t converted = (instruction & 0x00FFFFFF) | ((top & 0xE0) | kind) << 24;
    if (kind == kComparisonKind) converted = (converted & 0xFFFF00FF) | ((top - 16) & 0xFF) << 8;
    WriteU32(bytes, size, at, converted);
    at += 4 + OperandSize(instruction);
  }
}

}  // namespace

bool Code_LoadChunk(const GameDataChunk& chunk) {
  const bool newer = chunk.format >= kGameDataNewerFormat;
  const GameDataView& file = chunk.file;
  GameDataReader in(chunk, "CODE");
  const GameDataList entries = in.ChunkList("code entry");
  for (uint32_t index = 0; index < entries.Count() && in.Ok(); ++index) {
    const uint32_t at = entries.Word(index);
    if (at == 0) continue;
    in.SetRecord("code", index);
    // Name and length; newer entries add the instructions' place and a reserved word.
    const GameDataRecord entry = in.Record(at, newer ? 20 : 8, "code entry");
    const char* name = entry.Text(0, nullptr);
    const uint32_t length = entry.U32(4);
    if (!in.Ok()) return false;
    if (!name) return in.Fail("the code entry has no name");
    // The entry's instructions must lie inside the file, wherever the format puts them.
    int64_t instructions = static_cast<int64_t>(at) + 8;
    bool hasInstructions = true;
    if (newer) {
      instructions = static_cast<int64_t>(at) + 12 + entry.I32(12);
      hasInstructions = entry.U32(16) == 0 && static_cast<int32_t>(length) >= 1;
    }
    if (hasInstructions && (instructions < 0 || !file.Contains(static_cast<uint64_t>(instructions), length)))
      return in.Fail("the instructions of %s (%u bytes at %lld) lie outside the file", name, length,
                     static_cast<long long>(instructions));
    // The loaded file is the loader's own writable copy.
    if (!newer) ConvertOlderInstructions(const_cast<uint8_t*>(file.base), file.size, static_cast<uint64_t>(instructions), length);
    if (!CompiledCode_Bind(static_cast<int32_t>(index), name)) {
      GameData_Fail("Error on load\nUnable to find compiled code %s\n", name);
      return false;
    }
  }
  return in.Ok();
}

bool Variables_LinkChunk(uint8_t* fileBytes, size_t fileSize, uint32_t chunkOffset, uint32_t chunkLength,
                         bool newerFormat) {
  GameDataReader in(GameDataView{fileBytes, fileSize}, "VARI", chunkOffset, chunkLength);
  if (chunkLength < kVariableChunkMinimum || !in.Ok()) return false;
  // Newer files begin with three counts (globals, instance variables, a third); the
  // runtime sized its tables already, so they are only stepped over. Entries follow
  // while whole ones remain.
  const uint32_t entrySize = newerFormat ? 20 : 12;
  const uint32_t counts = newerFormat ? 12 : 0;
  const GameDataList entries = in.Items(uint64_t{chunkOffset} + counts, (chunkLength - counts) / entrySize, entrySize,
                                        "variable");
  ReferenceBudget budget(fileSize);
  for (uint32_t i = 0; i < entries.Count() && in.Ok(); ++i) {
    in.SetRecord("variable", i);
    const GameDataRecord entry = entries.Item(i);
    if (newerFormat && entry.U32(0) == 0) return true;  // a name offset of 0 ends the chunk
    const char* name = entry.Text(0, nullptr);
    if (!in.Ok()) return false;
    const int32_t slot = name ? VariableName_GetOrAddId(name) : -1;
    if (slot < 0) {
      GameData_Fail("Error on load\nUnable to find variable %s\n", name ? name : "");
      return false;
    }
    const uint32_t count = entry.U32(newerFormat ? 12 : 4);
    const uint32_t first = entry.U32(newerFormat ? 16 : 8);
    if (!PatchVariableChain(in, budget, fileBytes, name, count, first, slot, newerFormat ? 28 : 29)) return false;
  }
  return in.Ok();
}

bool Functions_LinkChunk(uint8_t* fileBytes, size_t fileSize, uint32_t chunkOffset, uint32_t chunkLength,
                         bool newerFormat) {
  GameDataReader in(GameDataView{fileBytes, fileSize}, "FUNC", chunkOffset, chunkLength);
  const GameDataView& file = in.File();
  // Newer files count their entries; older ones fill the chunk with them.
  const GameDataList entries = newerFormat ? in.ChunkList(12, "function")
                                           : in.Items(chunkOffset, chunkLength / 12, 12, "function");
  ReferenceBudget budget(fileSize);
  for (uint32_t i = 0; i < entries.Count() && in.Ok(); ++i) {
    in.SetRecord("function", i);
    const GameDataRecord entry = entries.Item(i);
    const char* name = entry.Text(0, nullptr);
    const uint32_t occurrences = entry.U32(4);
    const uint32_t first = entry.U32(8);
    if (!in.Ok()) return false;
    int32_t callIndex = -1;
    if (!name || !Function_IndexFromName(name, &callIndex) || callIndex < 0) {
      GameData_Fail("Error on load\nUnable to find function %s\n", name ? name : "");
      return false;
    }
    if (!budget.Take(occurrences))
      return in.Fail("%s has %u references, more than the file holds", name, occurrences);
    // Newer files chain the call word itself; older ones the operand after it.
    int64_t occurrence = first;
    for (uint32_t k = 0; k < occurrences; ++k) {
      const int64_t operand = newerFormat ? occurrence : occurrence + 4;
      uint32_t old = 0;
      if (operand < 0 || !file.ReadU32(static_cast<uint64_t>(operand), &old))
        return in.Fail("reference %u of %s at %lld lies outside the file", k, name, static_cast<long long>(operand));
      uint32_t value = static_cast<uint32_t>(callIndex);
      uint16_t prefix = 0;
      if (newerFormat && operand >= 4 && file.ReadU16(static_cast<uint64_t>(operand) - 4, &prefix) &&
          prefix == kDirectCallPrefix)
        value |= kDirectCallBits;
      WriteU32(fileBytes, fileSize, static_cast<uint64_t>(operand), value);
      occurrence += static_cast<int32_t>(old);
    }
  }
  return in.Ok();
}

bool CompiledCode_Link() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  zvk::MissingLink missing;
  const bool linked = zvk::Links_Resolve(&missing);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  // The link records are resolved in one step here, so the per-step times are the total.
  ReleaseConsole_Printf("BkC lookup took %d (%d) (%d) (%d) ms with %d userfuncs %d patched funcs %d vars\n",
                 static_cast<int>(took), static_cast<int>(took), 0, 0, CompiledCode_Count(), 0, 0);
  // A call through a record left unresolved would reach no function at all: the game
  // must not start with one.
  if (!linked)
    GameData_Fail(missing.variable ? "Error on load\nUnable to find variable %s\n" : "Error on load\nUnable to find function %s\n",
                  missing.name);
  return linked;
}
