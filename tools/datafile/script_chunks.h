// Writes the script records ("SCPT"), the code lists run at game start and end ("GLOB",
// "ZVEN") and empty chunks of tags whose contents the runner does not read yet.
#pragma once

#include <string>
#include <vector>

#include "tools/datafile/code_table.h"
#include "tools/datafile/writer.h"

namespace datafile {

// The compiled name of a script function ("zvk_Script_<name>") and of a script asset's
// global code ("zvk_GlobalScript_<name>"); a name already starting "zvk_" is kept.
std::string ScriptCompiledName(const std::string& name);
std::string GlobalScriptCompiledName(const std::string& name);

// One record per script (an empty name leaves the slot empty), named by its compiled
// name and running the code of that name.
void WriteScriptsChunk(Writer& writer, CodeTable& codes, const std::vector<std::string>& scripts);
// A count and the code indices of the compiled names, in order.
void WriteCodeListChunk(Writer& writer, const char tag[4], CodeTable& codes, const std::vector<std::string>& compiledNames);
// A chunk with no body (the runner passes over it).
void WriteEmptyChunk(Writer& writer, const char tag[4]);

}  // namespace datafile
