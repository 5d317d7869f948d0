// Scripts by index: whether one exists, its name, and calling a script or builtin chosen
// at run time with an argument list chosen at run time.
//
// The function may be a method value or an index: builtins from 0, scripts from 100000.
// A constructor run this way must not raise the direct-call error, so the pending-
// construction counter is 1 for the call; the counter and the current argument count
// (what `argument_count` reads) are restored on every way out, exceptions included.
#include "runner/builtins/math_methods.h"
#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/script/calls.h"
#include "runner/script/runner_globals.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/builtin_table.h"
#include "runner/value/gc_classes.h"
#include "runner/value/script_table.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/value_holder.h"

namespace {

// Argument lists up to this many values are copied on the stack (2048 bytes).
constexpr int32_t kStackArguments = 128;

struct PendingConstructionScope {
  int32_t saved = g_PendingConstructorCount;
  PendingConstructionScope() { g_PendingConstructorCount = 1; }
  ~PendingConstructionScope() { g_PendingConstructorCount = saved; }
};

struct ArgumentCountScope {
  int32_t saved = Script_Arguments().count;
  explicit ArgumentCountScope(int32_t count) { Script_Arguments().count = count; }
  ~ArgumentCountScope() { Script_Arguments().count = saved; }
};

struct CurrentBuiltinScope {
  BuiltinEntry* saved = g_CurrentBuiltin;
  explicit CurrentBuiltinScope(BuiltinEntry* entry) { g_CurrentBuiltin = entry; }
  ~CurrentBuiltinScope() { g_CurrentBuiltin = saved; }
};

// The function index of the first argument: a method's, else a script reference or number.
int32_t FunctionArg(BkValue* args) {
  if (BkValue_Kind(args[0]) == KIND_STRUCT && Object_IsMethod(args[0].obj)) return Method_GetFunctionIndex(args[0]);
  return Arg_GetScript(args, 0, RefCheck::Typed);
}

// Indices from 100000 (negative ones too, taken as unsigned) and those past the builtins
// are scripts.
bool IsScriptIndex(int32_t index) {
  return static_cast<uint32_t>(index) >= static_cast<uint32_t>(SCRIPT_INDEX_BASE) || index >= g_BuiltinCount;
}

// Runs a script with the arguments as they are; false (after the error) when the index
// names no script.
bool CallScript(BkValue& result, BkObjectBase* self, BkObjectBase* other, int32_t index, int32_t count,
                BkValue* arguments) {
  if (!Script_Exists(index)) {
    ShowRuntimeError("Trying to execute non-existing script.");
    return false;
  }
  ValueHolder returned;
  BkValue_SetUndefined(returned.v);
  {
    ArgumentCountScope argumentCount(count);
    Script_CallByIndex(index, self, other, count, returned.v, arguments);
  }
  returned.MoveTo(result);
  return true;
}

// Counted copies of an argument list: on the stack when short, else in the frame arena.
class ArgumentCopies {
 public:
  ArgumentCopies(const BkValue* source, int32_t count) : count_(count) {
    values_ = count <= kStackArguments
                  ? stack_
                  : static_cast<BkValue*>(GCNursery_Alloc(sizeof(BkValue) * static_cast<uint32_t>(count)));
    for (int32_t i = 0; i < count; ++i) {
      values_[i].flags = 0;
      BkValue_InitCopy(values_[i], source[i]);
    }
  }
  ~ArgumentCopies() {
    for (int32_t i = 0; i < count_; ++i) BkValue_AssignUndefined(values_[i]);
    if (values_ != stack_) GCNursery_FreeLast(values_);
  }
  ArgumentCopies(const ArgumentCopies&) = delete;
  ArgumentCopies& operator=(const ArgumentCopies&) = delete;
  BkValue* data() { return values_; }

 private:
  BkValue stack_[kStackArguments];
  BkValue* values_;
  int32_t count_;
};

const char* MethodName(BkObjectBase* object) {
  auto* method = static_cast<CScriptRef*>(object);
  if (method->functionName) return method->functionName;
  const void* native = method->builtin ? reinterpret_cast<const void*>(method->builtin)
                                       : reinterpret_cast<const void*>(method->compiled);
  if (!native) return nullptr;
  if (ScriptRecord* record = Script_GetForBuiltin(native)) method->functionName = record->name;
  return method->functionName;
}

}  // namespace

ZV_RESOURCE_BUILTIN(script_exists) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, Script_Exists(Arg_GetScript(a.data(), 0, RefCheck::Quiet)) ? 1 : 0);
}

ZV_RESOURCE_BUILTIN(script_get_name) {
  FixedArguments<1> a(argc, args);
  // Only structs can be methods; asking the object protocol about other kinds would
  // report them as unhandled before the script reader reports their type.
  if (BkValue_Kind(a[0]) == KIND_STRUCT && JS_IsCallable(a[0])) {
    // A method without any name leaves the result as it is.
    if (const char* name = MethodName(a[0].obj)) BkValue_AssignCString(result, name);
    return;
  }
  const int32_t index = Arg_GetScript(a.data(), 0, RefCheck::Typed);
  if (index < 0)
    BkValue_AssignCString(result, "<undefined>");
  else if (index < SCRIPT_INDEX_BASE)
    BkValue_AssignCString(result, index < g_BuiltinCount ? g_BuiltinEntries[index].name : "<unknown>");
  else
    BkValue_AssignCString(result, Script_GetName(index));
}

ZV_RESOURCE_BUILTIN(script_execute) {
  if (argc < 1) {
    // Nothing to call: reported like a missing script.
    ShowRuntimeError("Trying to execute non-existing script.");
    return;
  }
  const int32_t index = FunctionArg(args);
  PendingConstructionScope construction;
  if (IsScriptIndex(index)) {
    CallScript(result, self, other, index, argc - 1, args + 1);
    return;
  }
  BuiltinEntry* entry = &g_BuiltinEntries[index];
  CurrentBuiltinScope current(entry);
  entry->function(result, self, other, argc - 1, args + 1);
}

ZV_RESOURCE_BUILTIN(script_execute_ext) {
  int32_t count = 0;
  const BkValue* source = nullptr;
  if (argc >= 2 && BkValue_Kind(args[1]) == KIND_ARRAY && args[1].arr) {
    count = args[1].arr->length;
    source = args[1].arr->elements;
  }
  if (argc >= 3) {
    const int32_t offset = BkGI32(args, 2);
    if (offset < 0 || offset > count) {
      ShowRuntimeError("array base offset %d is out of range 0..%d", offset, count);
      return;
    }
    count -= offset;
    if (source) source += offset;
  }
  if (argc >= 4) {
    // A negative limit passes no arguments rather than a negative count.
    const int32_t limit = BkGI32(args, 3);
    if (limit < count) count = limit < 0 ? 0 : limit;
  }
  if (argc >= 2 && BkValue_Kind(args[1]) != KIND_ARRAY) {
    ShowRuntimeError("script_execute_ext : argument 2 is not an array");
    return;
  }
  PendingConstructionScope construction;
  if (argc < 1) {
    ShowRuntimeError("Trying to execute non-existing script.");
    return;
  }
  const int32_t index = FunctionArg(args);
  ArgumentCopies copies(source, source ? count : 0);
  if (!source) count = 0;
  if (IsScriptIndex(index)) {
    CallScript(result, self, other, index, count, copies.data());
    return;
  }
  g_BuiltinEntries[index].function(result, self, other, count, copies.data());
}
