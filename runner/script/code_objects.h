// Code objects: the runner's handle on one piece of game code (an object event, room or
// instance creation code, a script, a timeline moment, a UI-layer callback).
//
// The game's code is compiled ahead of time, so a code object normally binds its code
// index to a record of the compiled function table and runs that function. A game that
// ships bytecode would instead give it a bytecode buffer for the interpreter, and a code
// object may also stand for a constant value only. Events, rooms and scripts hold code
// objects and run them with Code_Execute without knowing which kind is behind them.
//
// Every live code object is also on one list (newest first), which the static-struct
// lookup of script functions walks when a function has no script record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runner/value/value.h"

namespace zvk {
struct FunctionLink;
}

// ---- Compiled function table ----------------------------------------------------------------
// One 24-byte record per compiled function: its name, the function (a script function
// for names beginning "zvk_Script"/"zvk_GlobalScript", else an object event), and the
// link record of its own name or null. The record of a code object is the entry at its
// code index.
struct CompiledFunctionRecord {
  const char* name;
  union {
    CompiledFunction script;
    CompiledEvent event;
  } function;
  zvk::FunctionLink* link;
};
static_assert(sizeof(CompiledFunctionRecord) == 24, "a compiled function record is 24 bytes");

// Installs the table (kept by the caller for the run); the number of compiled functions
// is also the number of code entries.
void CompiledCode_SetFunctionTable(const CompiledFunctionRecord* table, int32_t count);
int32_t CompiledCode_FunctionCount();
// Set when the game's code is compiled (always, in this system); clear, code objects
// take their code from the game data's bytecode instead.
extern bool g_CodeIsCompiled;

// ---- Bytecode buffers -----------------------------------------------------------------------
// A block of bytecode (or of its debug data). Blocks normally point into the loaded game
// data, which owns them; any other block belongs to the buffer.
class VMBuffer {
 public:
  VMBuffer(uint8_t* code, int32_t size) : size(size), code(code) {}
  virtual ~VMBuffer();
  VMBuffer(const VMBuffer&) = delete;
  VMBuffer& operator=(const VMBuffer&) = delete;

  int32_t size;
  uint8_t* code;
};
// The address range of the loaded game data, which code blocks may lie in (empty: none).
void GameData_SetLoadedRange(const void* begin, size_t size);
bool GameData_Contains(const void* address);

// ---- Code objects ---------------------------------------------------------------------------
// Kinds 1 and 2 are runnable code; kind 3 only holds a constant value.
constexpr int32_t CODE_KIND_CONSTANT = 3;

// Fields of a code entry's bytecode header that the interpreter reads.
struct CodeHeader {
  int32_t localsCount = 0;
  int32_t argumentCount = 0;
  int32_t entryOffset = 0;
  bool indexTopBit = false;  // the top bit of the index the code object was made with
};

class CCode {
 public:
  // index: the code index (its top bit goes to the header); type: kind - 1.
  CCode(int32_t index, int32_t type);
  virtual ~CCode();
  CCode(const CCode&) = delete;
  CCode& operator=(const CCode&) = delete;

  CCode* next = nullptr;  // live list, newest first
  int32_t kind;
  const char* text = "";
  BkValue constant;  // of a kind-3 object; unset until set
  VMBuffer* bytecode = nullptr;
  VMBuffer* debugBuffer = nullptr;
  const char* name = nullptr;
  int32_t index;
  const CompiledFunctionRecord* compiledEntry = nullptr;
  bool isScript = false;
  CodeHeader header;
  // The static struct of a script function that has no script record, made on first use.
  BkObjectBase* staticObject = nullptr;
};

// The live list and its length.
CCode* CodeObjects_Head();
int32_t CodeObjects_Count();

// ---- Code table -----------------------------------------------------------------------------
// Appends a new code object (a null entry for index -1 or when no code is loaded) and
// returns its position.
int32_t CodeTable_Add(int32_t index, int32_t type);
// The entry at a position; null outside 0 .. count - 1.
CCode* CodeTable_Get(int32_t position);
int32_t CodeTable_Count();
// Deletes every code object of the table and frees it (game end, tests).
void CodeTable_Clear();

// ---- Running --------------------------------------------------------------------------------
// Runs a code object: a compiled script with (self, other, result, no arguments), a
// compiled event with (self, other), bytecode through the interpreter, or a constant
// copied into the result. Clears the pending-error flag first; always answers true.
bool Code_Execute(BkObjectBase* self, BkObjectBase* other, CCode* code, BkValue* result, int argc);
// The entry points of events, rooms and scripts; both run Code_Execute.
bool Code_ExecuteOrReport(BkObjectBase* self, BkObjectBase* other, CCode* code, BkValue* result, int argc);
bool Code_ExecuteOrError(BkObjectBase* self, BkObjectBase* other, CCode* code, BkValue* result, int argc);

// The "-oldexec" command-line option: while set, Code_Execute runs nothing.
void Code_SetOldExec(bool on);
bool Code_OldExec();

// The interpreter installs how bytecode runs (with the interpreter's current arguments);
// until then a bytecode-only code object runs nothing.
using BytecodeRunner = void (*)(CCode* code, BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc);
void Code_SetBytecodeRunner(BytecodeRunner runner);

// The runner's shutdown step for code objects; there is nothing to do.
void Code_Shutdown();
