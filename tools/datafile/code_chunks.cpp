#include "tools/datafile/code_chunks.h"

#include <cstring>

namespace datafile {

namespace {

// Size of a code entry: name, length, locals and arguments, instruction offset, a word
// that must be 0.
constexpr uint32_t kCodeEntrySize = 20;
// What an entry of compiled code holds: one instruction that does nothing.
const std::vector<uint8_t> kPlaceholderInstruction = {0, 0, 0, 0};

// Each occurrence's chain word holds the distance to the next. The last is left as it
// is: the occurrence count ends the chain.
void ChainOccurrences(Writer& writer, const std::vector<uint32_t>& occurrences, uint32_t wordOffset,
                      uint32_t distanceMask) {
  for (size_t i = 0; i + 1 < occurrences.size(); ++i)
    writer.Patch(occurrences[i] + wordOffset, (occurrences[i + 1] - occurrences[i]) & distanceMask);
}

}  // namespace

std::vector<uint32_t> WriteCodeChunk(Writer& writer, const CodeTable& codes,
                                     const std::map<int32_t, std::vector<uint8_t>>& bytecode, uint8_t format) {
  const std::vector<std::string>& names = codes.Names();
  writer.BeginChunk("CODE");
  writer.U32(static_cast<uint32_t>(names.size()));
  std::vector<uint32_t> entrySlots;
  for (size_t i = 0; i < names.size(); ++i) entrySlots.push_back(writer.Reserve32());
  std::vector<uint32_t> instructions;
  for (size_t i = 0; i < names.size(); ++i) {
    auto found = bytecode.find(static_cast<int32_t>(i));
    const std::vector<uint8_t>& code = found != bytecode.end() ? found->second : kPlaceholderInstruction;
    writer.PatchHere(entrySlots[i]);
    writer.String(names[i]);
    writer.U32(static_cast<uint32_t>(code.size()));
    if (format >= 15) {
      writer.U32(0);
      // The instructions follow the entry; the offset counts from this word.
      writer.I32(static_cast<int32_t>(kCodeEntrySize - 12));
      writer.U32(0);
    }
    instructions.push_back(writer.Here());
    writer.Bytes(code.data(), code.size());
    writer.Align(4);
  }
  writer.EndChunk();
  return instructions;
}

void WriteVariablesChunk(Writer& writer, int32_t globalCount, int32_t instanceCount,
                         const std::vector<NameReferences>& variables, uint8_t format) {
  writer.BeginChunk("VARI");
  if (format < 15) {
    for (const NameReferences& v : variables) {
      writer.String(v.name);
      writer.U32(static_cast<uint32_t>(v.occurrences.size()));
      writer.U32(v.occurrences.empty() ? 0 : v.occurrences.front());
      ChainOccurrences(writer, v.occurrences, 4, 0x1FFFFFFF);
    }
    writer.EndChunk();
    return;
  }
  writer.I32(globalCount);
  writer.I32(instanceCount);
  writer.I32(0);
  for (const NameReferences& v : variables) {
    writer.String(v.name);
    writer.I32(v.kind);
    writer.I32(v.id);
    writer.U32(static_cast<uint32_t>(v.occurrences.size()));
    writer.U32(v.occurrences.empty() ? 0 : v.occurrences.front());
    ChainOccurrences(writer, v.occurrences, 4, 0x0FFFFFFF);
  }
  for (int i = 0; i < 5; ++i) writer.U32(0);  // the empty entry: end of the list
  writer.EndChunk();
}

void WriteFunctionsChunk(Writer& writer, const std::vector<NameReferences>& functions, uint8_t format) {
  writer.BeginChunk("FUNC");
  if (format >= 15) writer.U32(static_cast<uint32_t>(functions.size()));
  for (const NameReferences& f : functions) {
    writer.String(f.name);
    writer.U32(static_cast<uint32_t>(f.occurrences.size()));
    writer.U32(f.occurrences.empty() ? 0 : f.occurrences.front());
    ChainOccurrences(writer, f.occurrences, format >= 15 ? 0 : 4, 0xFFFFFFFF);
  }
  writer.EndChunk();
}

}  // namespace datafile
