#include "runner/script/compiled_code.h"

#include <cstring>
#include <vector>

#include "runner/script/compiled.h"

namespace {

CompiledCodeRegistration*& Registrations() {
  static CompiledCodeRegistration* head = nullptr;
  return head;
}

// Scripts registered through ZVK_SCRIPT live in the script registry; their entries are
// made on first lookup and kept (the registrations never go away).
std::vector<CompiledCodeEntry>& ScriptEntries() {
  static std::vector<CompiledCodeEntry> entries;
  return entries;
}

std::vector<const CompiledCodeEntry*>& Table() {
  static std::vector<const CompiledCodeEntry*> table;
  return table;
}

}  // namespace

CompiledCodeRegistration::CompiledCodeRegistration(const char* name, CompiledFunction function, CompiledEvent event)
    : entry{name, function, event}, next(Registrations()) {
  Registrations() = this;
}

const CompiledCodeEntry* CompiledCode_FindByName(const char* name) {
  if (!name) return nullptr;
  for (CompiledCodeRegistration* r = Registrations(); r; r = r->next)
    if (std::strcmp(r->entry.name, name) == 0) return &r->entry;
  std::vector<CompiledCodeEntry>& scripts = ScriptEntries();
  if (scripts.empty()) {
    for (const zvk::ScriptRegistration* r = zvk::ScriptRegistrations(); r; r = r->next)
      scripts.push_back({r->name, r->function, nullptr});
  }
  for (const CompiledCodeEntry& entry : scripts)
    if (std::strcmp(entry.name, name) == 0) return &entry;
  return nullptr;
}

void CompiledCode_ClearTable() { Table().clear(); }

bool CompiledCode_Bind(int32_t codeIndex, const char* name) {
  if (codeIndex < 0) return false;
  const CompiledCodeEntry* entry = CompiledCode_FindByName(name);
  if (!entry) return false;
  std::vector<const CompiledCodeEntry*>& table = Table();
  if (static_cast<size_t>(codeIndex) >= table.size()) table.resize(static_cast<size_t>(codeIndex) + 1, nullptr);
  table[static_cast<size_t>(codeIndex)] = entry;
  return true;
}

const CompiledCodeEntry* CompiledCode_Get(int32_t codeIndex) {
  const std::vector<const CompiledCodeEntry*>& table = Table();
  if (codeIndex < 0 || static_cast<size_t>(codeIndex) >= table.size()) return nullptr;
  return table[static_cast<size_t>(codeIndex)];
}

int32_t CompiledCode_Count() { return static_cast<int32_t>(Table().size()); }
