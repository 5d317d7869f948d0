// The script table. Records that stand for native functions that are not scripts (so
// they can be method values with a static struct) live in a separate map and carry a
// negative index.
#include "runner/value/script_table.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "runner/value/builtin_table.h"
#include "runner/value/gc.h"

namespace {

constexpr const char* kScriptPrefix = "zvk_Script_";
constexpr size_t kScriptPrefixLength = 11;

std::vector<ScriptRecord*> g_Scripts;  // a slot is null when the file leaves it empty
std::vector<const char*> g_ScriptNames;  // one per slot, in slot order
std::unordered_map<std::string, int32_t> g_ScriptSlotsByName;
std::unordered_map<std::string, int32_t> g_ScriptsByName;
std::unordered_map<const void*, ScriptRecord*> g_RecordsForNatives;
std::unordered_map<int32_t, ScriptRecord*> g_RecordsByCode;

int32_t Slot(int32_t index) { return index >= SCRIPT_INDEX_BASE ? index - SCRIPT_INDEX_BASE : index; }

// Static structs are collectable; teardown frees them, so the records forget them.
void ForgetStaticObjects() {
  for (ScriptRecord* r : g_Scripts)
    if (r) r->staticObject = nullptr;
  for (auto& [native, r] : g_RecordsForNatives) r->staticObject = nullptr;
}

}  // namespace

int32_t Script_Add(const char* name, CompiledFunction compiled, int32_t codeIndex) {
  GC_AddReleaseRootsHook(ForgetStaticObjects);
  auto* record = new ScriptRecord{name, compiled, nullptr, nullptr, static_cast<int32_t>(g_Scripts.size()), codeIndex};
  g_Scripts.push_back(record);
  g_ScriptNames.push_back(name);
  g_ScriptSlotsByName[name] = record->index;
  g_ScriptsByName[name] = record->index;
  if (strncmp(name, kScriptPrefix, kScriptPrefixLength) == 0) g_ScriptsByName.try_emplace(name + kScriptPrefixLength, record->index);
  return record->index;
}

void Script_ClearAll() {
  // A script's record may also be in the natives map; only the records made for
  // natives that are not scripts belong to that map alone.
  for (auto& [native, r] : g_RecordsForNatives)
    if (r->index < 0) delete r;
  for (ScriptRecord* r : g_Scripts) delete r;
  g_Scripts.clear();
  g_ScriptNames.clear();
  g_ScriptSlotsByName.clear();
  g_ScriptsByName.clear();
  g_RecordsForNatives.clear();
  g_RecordsByCode.clear();
}

void Script_Init() { Script_ClearAll(); }

void Script_Free() { Script_ClearAll(); }

void Script_Reserve(int32_t count) {
  Script_ClearAll();
  GC_AddReleaseRootsHook(ForgetStaticObjects);
  g_Scripts.assign(static_cast<size_t>(count > 0 ? count : 0), nullptr);
  g_ScriptNames.assign(g_Scripts.size(), kMissingScriptName);
}

ScriptRecord* Script_SetSlot(int32_t slot, const char* name, CompiledFunction compiled, int32_t codeIndex) {
  if (slot < 0 || slot >= static_cast<int32_t>(g_Scripts.size())) return nullptr;
  ScriptRecord*& record = g_Scripts[static_cast<size_t>(slot)];
  delete record;
  record = new ScriptRecord{name, compiled, nullptr, nullptr, slot, codeIndex};
  g_ScriptNames[static_cast<size_t>(slot)] = name;
  g_ScriptSlotsByName[name] = slot;
  g_ScriptsByName[name] = slot;
  if (strncmp(name, kScriptPrefix, kScriptPrefixLength) == 0) g_ScriptsByName.try_emplace(name + kScriptPrefixLength, slot);
  g_RecordsByCode.clear();
  return record;
}

const char* Script_SlotName(int32_t slot) {
  return (slot >= 0 && slot < static_cast<int32_t>(g_ScriptNames.size())) ? g_ScriptNames[static_cast<size_t>(slot)] : nullptr;
}

int32_t Script_FindSlotByName(const char* name) {
  auto it = g_ScriptSlotsByName.find(name);
  return it == g_ScriptSlotsByName.end() ? -1 : it->second;
}

int32_t Script_FindIndexByName(const char* name) { return Script_FindByName(name); }

ScriptRecord* Script_FindByCodeIndex(int32_t codeIndex) { return Script_GetByCodeIndex(codeIndex); }

void Script_AppendAllIndices(std::vector<int32_t>& out) {
  for (int32_t slot = 0; slot < static_cast<int32_t>(g_Scripts.size()); ++slot) out.push_back(SCRIPT_INDEX_BASE + slot);
}

int32_t Script_IndexByName(const char* name) {
  auto it = g_ScriptsByName.find(name);
  return it == g_ScriptsByName.end() ? -1 : it->second;
}

ScriptRecord* Script_GetByIndex(int32_t slot) {
  return (slot >= 0 && slot < static_cast<int32_t>(g_Scripts.size())) ? g_Scripts[slot] : nullptr;
}

ScriptRecord* Script_GetForBuiltin(const void* nativeFunction) {
  auto it = g_RecordsForNatives.find(nativeFunction);
  if (it != g_RecordsForNatives.end()) return it->second;
  ScriptRecord* record = nullptr;
  for (ScriptRecord* r : g_Scripts)
    if (r && reinterpret_cast<const void*>(r->compiled) == nativeFunction) record = r;
  if (!record) record = new ScriptRecord{"<native function>", nullptr, nullptr, nullptr, -1, -1};
  g_RecordsForNatives[nativeFunction] = record;
  return record;
}

ScriptRecord* Script_GetByCodeIndex(int32_t codeIndex) {
  auto it = g_RecordsByCode.find(codeIndex);
  if (it != g_RecordsByCode.end()) return it->second;
  for (ScriptRecord* r : g_Scripts)
    if (r && r->codeIndex == codeIndex) {
      g_RecordsByCode[codeIndex] = r;
      return r;
    }
  return nullptr;
}

int32_t Script_GetCount() { return static_cast<int32_t>(g_Scripts.size()); }

bool Script_Exists(int32_t index) { return Script_GetByIndex(Slot(index)) != nullptr; }

const char* Script_GetName(int32_t index) {
  ScriptRecord* r = Script_GetByIndex(Slot(index));
  if (!r) return "<undefined>";
  return strncmp(r->name, kScriptPrefix, kScriptPrefixLength) == 0 ? r->name + kScriptPrefixLength : r->name;
}

int32_t Script_FindByName(const char* name) {
  for (int32_t i = static_cast<int32_t>(g_Scripts.size()) - 1; i >= 0; --i) {
    if (!g_Scripts[i]) continue;
    const char* stored = g_Scripts[i]->name;
    const bool prefixed = strncmp(stored, kScriptPrefix, kScriptPrefixLength) == 0;
    if (strcmp(stored, name) == 0 || (prefixed && strcmp(stored + kScriptPrefixLength, name) == 0))
      return SCRIPT_INDEX_BASE + i;
  }
  return -1;
}

bool Script_CallByIndex(int32_t index, BkObjectBase* self, BkObjectBase* other, int argc, BkValue& result, BkValue* args) {
  ScriptRecord* r = Script_GetByIndex(Slot(index));
  if (!r || !r->compiled) return false;
  std::vector<BkValue*> pointers(static_cast<size_t>(argc));
  for (int i = 0; i < argc; ++i) pointers[static_cast<size_t>(i)] = &args[i];
  r->compiled(self, other, &result, argc, pointers.data());
  return true;
}
