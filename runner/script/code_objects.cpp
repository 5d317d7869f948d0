// Code objects, the code table, and running code.
#include "runner/script/code_objects.h"

#include <cstring>

#include "runner/base/runtime_error.h"
#include "runner/value/gc.h"
#include "runner/value/memory.h"
#include "runner/value/value_holder.h"

bool g_CodeIsCompiled = true;

namespace {

const CompiledFunctionRecord* g_FunctionTable = nullptr;
int32_t g_FunctionCount = 0;

const char* g_GameDataBegin = nullptr;
const char* g_GameDataEnd = nullptr;

CCode* g_LiveHead = nullptr;
int32_t g_LiveCount = 0;

CCode** g_CodeTable = nullptr;
int32_t g_CodeTableCount = 0;
int32_t g_CodeTableCapacity = 0;

bool g_OldExec = false;
BytecodeRunner g_BytecodeRunner = nullptr;

constexpr uint32_t kIndexTopBit = 0x80000000u;

// Static structs are collectable objects: teardown frees them under the code objects.
void ForgetStaticObjects() {
  for (CCode* code = g_LiveHead; code; code = code->next) code->staticObject = nullptr;
}

bool HasPrefix(const char* name, const char* prefix, size_t length) { return strncmp(name, prefix, length) == 0; }

// The number of code entries: one per compiled function. Bytecode code chunks are not
// loaded by anything yet, so a game without compiled code has none.
int32_t CodeEntryCount() { return g_CodeIsCompiled ? g_FunctionCount : 0; }

}  // namespace

// ---- [SECTION] Compiled function table and game data ------------------------------------------

void CompiledCode_SetFunctionTable(const CompiledFunctionRecord* table, int32_t count) {
  g_FunctionTable = table;
  g_FunctionCount = table ? count : 0;
}

int32_t CompiledCode_FunctionCount() { return g_FunctionCount; }

void GameData_SetLoadedRange(const void* begin, size_t size) {
  g_GameDataBegin = static_cast<const char*>(begin);
  g_GameDataEnd = begin ? g_GameDataBegin + size : nullptr;
}

bool GameData_Contains(const void* address) {
  const char* p = static_cast<const char*>(address);
  return g_GameDataBegin && p >= g_GameDataBegin && p < g_GameDataEnd;
}

VMBuffer::~VMBuffer() {
  if (code && !GameData_Contains(code)) ZV_FREE(code);
}

// ---- [SECTION] Code objects ---------------------------------------------------------------

CCode::CCode(int32_t codeIndex, int32_t type)
    : kind(type + 1), index(static_cast<int32_t>(static_cast<uint32_t>(codeIndex) & ~kIndexTopBit)) {
  constant.flags = 0;
  BkValue_ConstructUnset(constant);
  header.indexTopBit = (static_cast<uint32_t>(codeIndex) & kIndexTopBit) != 0;
  if (g_CodeIsCompiled) {
    if (index < g_FunctionCount) {
      compiledEntry = &g_FunctionTable[index];
      name = compiledEntry->name;
      isScript = name && (HasPrefix(name, "zvk_Script", 10) || HasPrefix(name, "zvk_GlobalScript", 16));
    }
  }
  GC_AddReleaseRootsHook(ForgetStaticObjects);
  next = g_LiveHead;
  g_LiveHead = this;
  ++g_LiveCount;
}

CCode::~CCode() {
  for (CCode** link = &g_LiveHead; *link; link = &(*link)->next) {
    if (*link == this) {
      *link = next;
      --g_LiveCount;
      break;
    }
  }
  delete bytecode;
  delete debugBuffer;
  BkValue_Free(constant);
}

CCode* CodeObjects_Head() { return g_LiveHead; }
int32_t CodeObjects_Count() { return g_LiveCount; }

// ---- [SECTION] Code table -----------------------------------------------------------------

int32_t CodeTable_Add(int32_t index, int32_t type) {
  if (g_CodeTableCount == g_CodeTableCapacity) {
    int32_t capacity = g_CodeTableCapacity == 0 ? CodeEntryCount() : (g_CodeTableCapacity * 3 + 1) / 2;
    if (capacity <= g_CodeTableCount) capacity = g_CodeTableCount + 1;  // no code entries known yet
    g_CodeTable = static_cast<CCode**>(ZV_REALLOC(g_CodeTable, sizeof(CCode*) * static_cast<size_t>(capacity)));
    if (!g_CodeTable) return 0;
    g_CodeTableCapacity = capacity;
  }
  const bool codeLoaded = CodeEntryCount() > 0;
  g_CodeTable[g_CodeTableCount] = (index == -1 || !codeLoaded) ? nullptr : new CCode(index, type);
  return g_CodeTableCount++;
}

CCode* CodeTable_Get(int32_t position) {
  if (position < 0 || position >= g_CodeTableCount) return nullptr;
  return g_CodeTable[position];
}

int32_t CodeTable_Count() { return g_CodeTableCount; }

void CodeTable_Clear() {
  for (int32_t i = 0; i < g_CodeTableCount; ++i) delete g_CodeTable[i];
  ZV_FREE(g_CodeTable);
  g_CodeTable = nullptr;
  g_CodeTableCount = 0;
  g_CodeTableCapacity = 0;
}

// ---- [SECTION] Running ----------------------------------------------------------------------

bool Code_Execute(BkObjectBase* self, BkObjectBase* other, CCode* code, BkValue* result, int argc) {
  if (g_OldExec) return true;
  g_ErrorPending = false;
  if (!code) return true;
  if (code->kind == CODE_KIND_CONSTANT) {
    if (result) BkValue_Assign(*result, code->constant);
    return true;
  }
  if (code->kind != 1 && code->kind != 2) return true;
  if (const CompiledFunctionRecord* entry = code->compiledEntry) {
    if (code->isScript) {
      ValueHolder discarded;  // a script's result has somewhere to go
      entry->function.script(self, other, result ? result : &discarded.v, 0, nullptr);
    } else {
      entry->function.event(self, other);
    }
  } else if (code->bytecode && code->bytecode->size > 0 && g_BytecodeRunner) {
    g_BytecodeRunner(code, self, other, result, argc);
  }
  return true;
}

bool Code_ExecuteOrReport(BkObjectBase* self, BkObjectBase* other, CCode* code, BkValue* result, int argc) {
  return Code_Execute(self, other, code, result, argc);
}

bool Code_ExecuteOrError(BkObjectBase* self, BkObjectBase* other, CCode* code, BkValue* result, int argc) {
  return Code_Execute(self, other, code, result, argc);
}

void Code_SetOldExec(bool on) { g_OldExec = on; }
bool Code_OldExec() { return g_OldExec; }

void Code_SetBytecodeRunner(BytecodeRunner runner) { g_BytecodeRunner = runner; }

void Code_Shutdown() {}
