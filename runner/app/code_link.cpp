// Binding code indices to compiled code and patching the reference chains of the file.
#include "runner/app/code_link.h"

#include <chrono>
#include <cstring>

#include "runner/app/game_data.h"
#include "runner/app/game_data_error.h"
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

// A chain can never have more links than the file has words: a larger count is corrupt
// and must not make the walk run for billions of steps.
bool ChainCountFits(uint32_t count, size_t fileSize) { return count <= fileSize / 4; }

// Walks a variable reference chain: each operand (4 bytes after the occurrence) keeps
// its top bits and takes the slot id; its old low bits gave the distance to the next.
bool PatchVariableChain(uint8_t* bytes, size_t size, const char* name, uint32_t count, uint32_t first,
                        int32_t slot, int distanceBits) {
  const GameDataView file{bytes, size};
  if (!ChainCountFits(count, size)) {
    GameData_Fail("Error on load\nVariable %s has more references than the file holds\n", name);
    return false;
  }
  int64_t occurrence = first;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t old = 0;
    if (occurrence < 0 || !file.ReadU32(static_cast<uint64_t>(occurrence) + 4, &old)) {
      GameData_Fail("Error on load\nReference to variable %s lies outside the file\n", name);
      return false;
    }
    WriteU32(bytes, size, static_cast<uint64_t>(occurrence) + 4,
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

bool Code_LoadChunk(const GameDataView& file, uint32_t chunkOffset, uint32_t chunkLength) {
  const bool newer = GameData_Header().newerFormat;
  uint32_t count = 0;
  if (chunkLength < 4 || !file.ReadU32(chunkOffset, &count) || count > (chunkLength - 4) / 4) {
    GameData_Fail("Error on load\nCode chunk lists more entries than it holds\n");
    return false;
  }
  for (uint32_t index = 0; index < count; ++index) {
    uint32_t entry = 0, nameOffset = 0, length = 0;
    file.ReadU32(chunkOffset + 4 + 4ull * index, &entry);
    if (entry == 0) continue;
    if (!file.ReadU32(entry, &nameOffset) || !file.ReadU32(entry + 4ull, &length)) {
      GameData_Fail("Error on load\nCode entry %u lies outside the file\n", index);
      return false;
    }
    const char* name = file.StringAt(nameOffset);
    if (!name) {
      GameData_Fail("Error on load\nCode entry %u has no name inside the file\n", index);
      return false;
    }
    // The entry's instructions must lie inside the file, wherever the format puts them.
    int64_t instructions = static_cast<int64_t>(entry) + 8;
    bool hasInstructions = true;
    if (newer) {
      uint32_t relative = 0, reserved = 0;
      if (!file.ReadU32(entry + 12ull, &relative) || !file.ReadU32(entry + 16ull, &reserved)) {
        GameData_Fail("Error on load\nCode entry %u lies outside the file\n", index);
        return false;
      }
      instructions = static_cast<int64_t>(entry) + 12 + static_cast<int32_t>(relative);
      hasInstructions = reserved == 0 && static_cast<int32_t>(length) >= 1;
    }
    if (hasInstructions && (instructions < 0 || !file.Contains(static_cast<uint64_t>(instructions), length))) {
      GameData_Fail("Error on load\nInstructions of code %s lie outside the file\n", name);
      return false;
    }
    // The loaded file is the loader's own writable copy.
    if (!newer) ConvertOlderInstructions(const_cast<uint8_t*>(file.base), file.size, static_cast<uint64_t>(instructions), length);
    if (!CompiledCode_Bind(static_cast<int32_t>(index), name)) {
      GameData_Fail("Error on load\nUnable to find compiled code %s\n", name);
      return false;
    }
  }
  return true;
}

bool Variables_LinkChunk(uint8_t* fileBytes, size_t fileSize, uint32_t chunkOffset, uint32_t chunkLength,
                         bool newerFormat) {
  const GameDataView file{fileBytes, fileSize};
  if (chunkLength < kVariableChunkMinimum || !file.Contains(chunkOffset, chunkLength)) return false;
  const uint32_t entrySize = newerFormat ? 20 : 12;
  // Newer files begin with three counts (globals, instance variables, a third); the
  // runtime sized its tables already, so they are only stepped over.
  uint32_t position = newerFormat ? 12 : 0;
  for (; chunkLength - position >= entrySize; position += entrySize) {
    uint32_t words[5] = {};
    for (uint32_t w = 0; w < entrySize / 4; ++w) file.ReadU32(chunkOffset + position + 4ull * w, &words[w]);
    if (words[0] == 0 && newerFormat) return true;
    const char* name = file.StringAt(words[0]);
    const int32_t slot = name ? VariableName_GetOrAddId(name) : -1;
    if (slot < 0) {
      GameData_Fail("Error on load\nUnable to find variable %s\n", name ? name : "<outside the file>");
      return false;
    }
    const uint32_t count = newerFormat ? words[3] : words[1];
    const uint32_t first = newerFormat ? words[4] : words[2];
    if (!PatchVariableChain(fileBytes, fileSize, name, count, first, slot, newerFormat ? 28 : 29)) return false;
  }
  return true;
}

bool Functions_LinkChunk(uint8_t* fileBytes, size_t fileSize, uint32_t chunkOffset, uint32_t chunkLength,
                         bool newerFormat) {
  const GameDataView file{fileBytes, fileSize};
  if (!file.Contains(chunkOffset, chunkLength)) return false;
  uint32_t count = chunkLength / 12;
  uint32_t position = 0;
  if (newerFormat) {
    if (chunkLength < 4 || !file.ReadU32(chunkOffset, &count) || count > (chunkLength - 4) / 12) {
      GameData_Fail("Error on load\nFunction chunk lists more entries than it holds\n");
      return false;
    }
    position = 4;
  }
  for (uint32_t i = 0; i < count; ++i, position += 12) {
    uint32_t nameOffset = 0, occurrences = 0, first = 0;
    file.ReadU32(chunkOffset + position, &nameOffset);
    file.ReadU32(chunkOffset + position + 4ull, &occurrences);
    file.ReadU32(chunkOffset + position + 8ull, &first);
    const char* name = file.StringAt(nameOffset);
    int32_t callIndex = -1;
    if (!name || !Function_IndexFromName(name, &callIndex) || callIndex < 0) {
      GameData_Fail("Error on load\nUnable to find function %s\n", name ? name : "<outside the file>");
      return false;
    }
    if (!ChainCountFits(occurrences, fileSize)) {
      GameData_Fail("Error on load\nFunction %s has more references than the file holds\n", name);
      return false;
    }
    // Newer files chain the call word itself; older ones the operand after it.
    int64_t occurrence = first;
    for (uint32_t k = 0; k < occurrences; ++k) {
      const int64_t operand = newerFormat ? occurrence : occurrence + 4;
      uint32_t old = 0;
      if (operand < 0 || !file.ReadU32(static_cast<uint64_t>(operand), &old)) {
        GameData_Fail("Error on load\nReference to function %s lies outside the file\n", name);
        return false;
      }
      uint32_t value = static_cast<uint32_t>(callIndex);
      uint16_t prefix = 0;
      if (newerFormat && operand >= 4 && file.ReadU16(static_cast<uint64_t>(operand) - 4, &prefix) &&
          prefix == kDirectCallPrefix)
        value |= kDirectCallBits;
      WriteU32(fileBytes, fileSize, static_cast<uint64_t>(operand), value);
      occurrence += static_cast<int32_t>(old);
    }
  }
  return true;
}

void CompiledCode_Link() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const char* missing = nullptr;
  zvk::Links_Resolve(&missing);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  // The link records are resolved in one step here, so the per-step times are the total.
  ReleaseConsole_Printf("BkC lookup took %d (%d) (%d) (%d) ms with %d userfuncs %d patched funcs %d vars\n",
                 static_cast<int>(took), static_cast<int>(took), 0, 0, CompiledCode_Count(), 0, 0);
}
