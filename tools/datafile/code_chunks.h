// Writes the code entries ("CODE") and the reference chains of their bytecode
// ("VARI", "FUNC").
//
// A code entry names the compiled code of its code index; the runner binds the index to
// the registered code of that name. An entry may carry bytecode; compiled games carry a
// single placeholder instruction.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/datafile/code_table.h"
#include "tools/datafile/header_chunk.h"
#include "tools/datafile/writer.h"

namespace datafile {

// Writes one entry per name of `codes`, in code-index order. `bytecode` gives an entry
// its instructions (by code index; others get one placeholder instruction). Returns the
// file offset of each entry's first instruction.
// Files before format 15 put the instructions right after the name and length.
std::vector<uint32_t> WriteCodeChunk(Writer& writer, const CodeTable& codes,
                                     const std::map<int32_t, std::vector<uint8_t>>& bytecode = {},
                                     uint8_t format = kFileFormat);

// A name and the file offsets of the instructions that refer to it.
struct NameReferences {
  std::string name;
  std::vector<uint32_t> occurrences;
  int32_t kind = -1;  // variables: the instance kind
  int32_t id = -1;    // variables: the id the compiler gave
};

// Writes the variable chunk: three counts, 20-byte entries, and an empty entry that
// ends the list. Each occurrence's operand word (4 bytes on) gets the distance to the
// next occurrence in its low 28 bits. Before format 15: 12-byte entries (name, count,
// first occurrence) filling the chunk, distances in the low 29 bits.
void WriteVariablesChunk(Writer& writer, int32_t globalCount, int32_t instanceCount,
                         const std::vector<NameReferences>& variables, uint8_t format = kFileFormat);
// Writes the function chunk: a count and 12-byte entries. Each occurrence's word gets the
// distance to the next occurrence. Before format 15: no count, and the chained word is
// the operand 4 bytes after the occurrence.
void WriteFunctionsChunk(Writer& writer, const std::vector<NameReferences>& functions, uint8_t format = kFileFormat);

}  // namespace datafile
