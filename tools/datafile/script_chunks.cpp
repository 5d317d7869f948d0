#include "tools/datafile/script_chunks.h"

namespace datafile {

namespace {
std::string WithPrefix(const std::string& prefix, const std::string& name) {
  return name.rfind("zvk_", 0) == 0 ? name : prefix + name;
}
}  // namespace

std::string ScriptCompiledName(const std::string& name) { return WithPrefix("zvk_Script_", name); }
std::string GlobalScriptCompiledName(const std::string& name) { return WithPrefix("zvk_GlobalScript_", name); }

void WriteScriptsChunk(Writer& writer, CodeTable& codes, const std::vector<std::string>& scripts) {
  writer.BeginChunk("SCPT");
  writer.U32(static_cast<uint32_t>(scripts.size()));
  std::vector<uint32_t> slots;
  for (size_t i = 0; i < scripts.size(); ++i) slots.push_back(writer.Reserve32());
  for (size_t i = 0; i < scripts.size(); ++i) {
    if (scripts[i].empty()) continue;  // offset 0: an empty slot
    writer.PatchHere(slots[i]);
    const std::string compiled = ScriptCompiledName(scripts[i]);
    writer.String(compiled);
    writer.I32(codes.IndexOf(compiled));
  }
  writer.EndChunk();
}

void WriteCodeListChunk(Writer& writer, const char tag[4], CodeTable& codes, const std::vector<std::string>& compiledNames) {
  writer.BeginChunk(tag);
  writer.U32(static_cast<uint32_t>(compiledNames.size()));
  for (const std::string& name : compiledNames) writer.I32(codes.IndexOf(name));
  writer.EndChunk();
}

void WriteEmptyChunk(Writer& writer, const char tag[4]) {
  writer.BeginChunk(tag);
  writer.EndChunk();
}

}  // namespace datafile
