// RunnerInterface_Fill: the runner's entries of the record native extensions receive.
// Entries are adapters over runner services; the order of the assignments follows the
// slot order of BkRunnerInterface.
#include "runner/extension/runner_interface.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/base/timing.h"
#include "runner/script/runner_services.h"
#include "runner/base/runner_mutex.h"
#include "runner/script/base64.h"
#include "runner/extension/extension_options.h"
#include "runner/extension/extension_package.h"
#include "runner/os/os_message_box.h"
#include "runner/script/async_requests.h"
#include "runner/script/calls.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/builtin_table.h"
#include "runner/value/convert.h"
#include "runner/value/memory.h"
#include "runner/value/object.h"
#include "runner/value/script_table.h"
#include "runner/value/shared_string.h"
#include "runner/value/value.h"

namespace {

constexpr size_t kConsoleBuffer = 1024;
constexpr uint32_t kMemberFlags = 7;
constexpr uint32_t kHeaderExtensionFlag = 0x10000;

const int32_t g_ZeroValue = 0;
// The next asynchronous request id a library may take (no request subsystem hands ids
// out yet, so the runner's own counter starts at 0).
int32_t g_AsyncRequestIdCounter = 0;

// ---- Entries for subsystems this runner does not have -----------------------------------
void NotAvailable(const char* entry) {
  DebugConsole_Printf("Runner interface: %s is not available in this runner\n", entry);
}

const char* const kUnavailable[] = {
    "HttpGet",         "HttpPost",          "HttpRequest",      "SpriteAddCompletion", "SpriteAddCleanup",
    "SpriteAddPrepare", "AsyncPostMapBuffer", "DsMapCreate",      "DsMapAddReal",        "DsMapAddString",
    "DsMapAddInt64",   "BufferGetContent",  "BufferWriteContent", "BufferCreate",       "DsListCreate",
    "DsMapAddList",    "DsListAddMap",      "DsMapClear",       "DsListClear",         "BundleFileExists",
    "BundleFileName",  "SaveFileExists",    "SaveFileName",     "DsListAddInt64",      "SandboxAddReadDirectory",
    "SandboxAddReadFile", "SandboxAddWriteDirectory", "SandboxAddWriteFile", "DsMapAddBool", "DsMapAddValue",
    "DsMapDestroy",    "SandboxReadDirectoryCovers", "SandboxWriteAllows", "SandboxPushRead", "BufferGet",
    "BufferPosition",  "BufferData",        "SaveAreaPrefix",   "StructMemberNames"};

int32_t DsMapCreateUnavailable(int32_t, ...) {
  NotAvailable("DsMapCreate");
  return -1;
}

// ---- Consoles and messages --------------------------------------------------------------
void DebugConsoleWrite(const char* format, ...) {
  // A longer text is cut at the buffer's end.
  char text[kConsoleBuffer];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  DebugConsole_Get()->Write(text);
}

void ReleaseConsoleWrite(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length >= 0) {
    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    ReleaseConsole_Printf("%s", text.c_str());
  }
  va_end(args);
}

void ReportError(const char* format, ...) {
  char text[kConsoleBuffer];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  ShowRuntimeErrorText(text);
}

// ---- Values ------------------------------------------------------------------------------
int64_t ValueToPointer(const BkValue* v) { return BkValue_ToPointer(*v); }

void ValueSetRealArray(BkValue* v, int32_t count, const double* reals) {
  BkValue_Free(*v);
  BkValue_SetRealArray(*v, 0);
  for (int32_t i = 0; i < count && reals; ++i) {
    BkValue element;
    element.flags = 0;
    BkValue_ConstructReal(element, reals[i]);
    BkValue_ArrayAppend(*v, element);
  }
}

BkObjectBase* StructOf(BkValue* v) { return v && BkValue_Kind(*v) == KIND_STRUCT ? v->obj : nullptr; }

BkValue* ArgStruct(BkValue* args, int index) {
  if (BkValue_Kind(args[index]) == KIND_STRUCT) return &args[index];
  ShowRuntimeError("%s argument %d incorrect type (%s) expecting a struct (object)", CurrentBuiltin_Name(), index + 1,
                   BkValue_KindName(args[index]));
  return nullptr;
}

// ---- Extension options ---------------------------------------------------------------------
void ExtOptionValue(BkValue* out, const char* extension, const char* option) {
  BkValue_Free(*out);
  Extension_GetOptionValue(Extension_FindByName(extension), option, *out);
}

const char* ExtOptionText(const char* extension, const char* option) {
  // The text must outlive the call: it is kept until the next query on this thread.
  thread_local std::string text;
  BkValue value;
  value.flags = 0;
  Extension_GetOptionValue(Extension_FindByName(extension), option, value);
  const char* raw = BkValue_Kind(value) == KIND_STRING ? BkValue_StringText(value) : nullptr;
  text = raw ? raw : "";
  BkValue_Free(value);
  return text.c_str();
}

double ExtOptionReal(const char* extension, const char* option) {
  BkValue value;
  value.flags = 0;
  Extension_GetOptionValue(Extension_FindByName(extension), option, value);
  const double real = BkValue_Kind(value) == KIND_UNDEFINED ? 0.0 : BkValue_ToReal(value);
  BkValue_Free(value);
  return real;
}

const char* ExtVersion(const char* extension) {
  const int32_t index = Extension_FindByName(extension);
  return index >= 0 ? Extension_Packages()[static_cast<size_t>(index)]->version : "";
}

// Output room for the groups of 3 bytes, plus the terminator (the "- 1").
bool Base64Encode(const void* data, size_t size, char* outText, size_t outSize) {
  if (outSize < 4 || outSize / 4 - 1 < (size + 2) / 3) return false;
  const std::string encoded = ExtensionBase64_Encode(data, size);
  std::memcpy(outText, encoded.c_str(), encoded.size() + 1);
  return true;
}

}  // namespace

void RunnerInterface_Fill(BkRunnerInterface& r) {
  r.DebugConsoleWrite = DebugConsoleWrite;
  r.ReleaseConsoleWrite = ReleaseConsoleWrite;
  r.ShowMessage = [](const char* text) { OsMessageBox_Show(text ? text : ""); };
  r.ReportError = ReportError;
  r.MemAlloc = [](size_t size) { return MemoryManager_Alloc(size, __FILE__, __LINE__, true); };
  r.MemRealloc = [](void* block, size_t size) { return MemoryManager_Realloc(block, size, __FILE__, __LINE__, false); };
  r.MemFree = [](void* block) { MemoryManager_Free(block); };
  r.StrDup = [](const char* text) -> char* { return text ? DuplicateCString(text) : nullptr; };
  r.ArgBool = BkGB;
  r.ArgFloat = BkGF;
  r.ArgReal = BkGR;
  r.ArgInt32 = BkGI32;
  r.ArgUInt32 = BkGU32;
  r.ArgInt64 = Arg_GetInt64;
  r.ArgPointer = Arg_GetPointerStrict;
  r.ArgPointerOrInt = Arg_GetPointer;
  r.ArgString = BkGS;
  r.ValueToBool = [](const BkValue* v) { return BkValue_ToBool(*v); };
  r.ValueToReal = [](const BkValue* v) { return BkValue_Kind(*v) == KIND_REAL ? v->real : BkValue_ToReal(*v); };
  r.ValueToPointer = ValueToPointer;
  r.ValueToInt64 = [](const BkValue* v) { return BkValue_ToInt64(*v); };
  r.ValueToInt32 = [](const BkValue* v) { return BkValue_ToInt32(*v); };
  r.ValueHash = [](const BkValue* v) { return BkValue_HashKey32(*v); };
  r.SlotWrite = [](BkValue* slot, const BkValue* source, BkObjectBase* self, int32_t index) {
    Slot_WriteIndexed(*slot, *source, self, index);
  };
  r.SlotRead = [](BkValue* destination, BkValue* slot, BkObjectBase* self, int32_t index, bool prepare, bool grow) {
    return Slot_ReadIndexed(*destination, *slot, self, index, prepare, grow);
  };
  r.ValueCopy = [](BkValue* destination, const BkValue* source) { BkValue_Assign(*destination, *source); };
  r.ValueKind = [](const BkValue* v) { return static_cast<int32_t>(BkValue_Kind(*v)); };
  r.ValueFree = [](BkValue* v) { BkValue_AssignUndefined(*v); };
  r.ValueSetString = [](BkValue* v, const char* text) { BkValue_AssignCString(*v, text); };
  r.ValueSetRealArray = ValueSetRealArray;
  r.ScriptFind = [](const char* name) { return name ? Script_FindIndexByName(name) : -1; };
  r.ScriptCall = [](int32_t index, CObjInstance* self, CObjInstance* other, int32_t count, BkValue* result, BkValue* args) {
    return Script_CallByIndex(index, reinterpret_cast<BkObjectBase*>(self), reinterpret_cast<BkObjectBase*>(other),
                              count, *result, args);
  };
  r.FunctionFind = [](const char* name) {
    int32_t index = -1;
    Function_IndexFromName(name, &index);
    return index;
  };
  r.HttpGet = [](const char*, BkHttpCompletion, BkHttpCleanup, void*) { NotAvailable("HttpGet"); };
  r.HttpPost = [](const char*, const char*, BkHttpCompletion, BkHttpCleanup, void*) { NotAvailable("HttpPost"); };
  r.HttpRequest = [](const char*, const char*, const char*, const void*, BkHttpCompletion, BkHttpCleanup, void*, int32_t) {
    NotAvailable("HttpRequest");
  };
  r.SpriteAddCompletion = [](void*, void*, int32_t*) {
    NotAvailable("SpriteAddCompletion");
    return int32_t{-1};
  };
  r.SpriteAddCleanup = [](void*) { NotAvailable("SpriteAddCleanup"); };
  r.SpriteAddPrepare = [](int32_t* outSprite, int32_t, int32_t, int32_t, int32_t) -> void* {
    NotAvailable("SpriteAddPrepare");
    if (outSprite) *outSprite = -1;
    return nullptr;
  };
  r.TimeMicroseconds = Timing_Microseconds;
  r.SleepMicroseconds = [](int64_t microseconds, bool precise) { Timing_Sleep(microseconds, precise); };
  r.MutexCreate = [](const char* name) -> Mutex* {
    auto* mutex = new (std::nothrow) Mutex;
    return mutex ? mutex->Create(name) : nullptr;
  };
  r.MutexDestroy = [](Mutex* mutex) {
    if (!mutex) return;
    mutex->Destroy();
    delete mutex;
  };
  r.MutexLock = [](Mutex* mutex) {
    if (mutex) mutex->Lock();
  };
  r.MutexUnlock = [](Mutex* mutex) {
    if (mutex) mutex->Unlock();
  };
  r.AsyncPostMap = [](int32_t map, int32_t subtype) { HttpReqContext_CreateForAsync(map, subtype); };
  r.AsyncPostMapBuffer = [](int32_t, int32_t, int32_t) { NotAvailable("AsyncPostMapBuffer"); };
  r.DsMapCreate = DsMapCreateUnavailable;
  r.DsMapAddReal = [](int32_t, const char*, double) { NotAvailable("DsMapAddReal"); return false; };
  r.DsMapAddString = [](int32_t, const char*, const char*) { NotAvailable("DsMapAddString"); return false; };
  r.DsMapAddInt64 = [](int32_t, const char*, int64_t) { NotAvailable("DsMapAddInt64"); return false; };
  r.BufferGetContent = [](int32_t, void** outBlock, int32_t* outSize) {
    NotAvailable("BufferGetContent");
    if (outBlock) *outBlock = nullptr;
    if (outSize) *outSize = 0;
    return false;
  };
  r.BufferWriteContent = [](int32_t, int32_t, const void*, int32_t, bool, bool) {
    NotAvailable("BufferWriteContent");
    return int32_t{-1};
  };
  r.BufferCreate = [](int32_t, int32_t, int32_t) { NotAvailable("BufferCreate"); return int32_t{-1}; };
  r.zeroValue = &g_ZeroValue;
  r.asyncRequestIdCounter = &g_AsyncRequestIdCounter;
  r.DsListCreate = [] { NotAvailable("DsListCreate"); return int32_t{-1}; };
  r.DsMapAddList = [](int32_t, const char*, int32_t) { NotAvailable("DsMapAddList"); };
  r.DsListAddMap = [](int32_t, int32_t) { NotAvailable("DsListAddMap"); };
  r.DsMapClear = [](int32_t) { NotAvailable("DsMapClear"); };
  r.DsListClear = [](int32_t) { NotAvailable("DsListClear"); };
  r.BundleFileExists = [](const char*) { NotAvailable("BundleFileExists"); return false; };
  r.BundleFileName = [](char* buffer, int32_t size, const char*) {
    NotAvailable("BundleFileName");
    if (buffer && size > 0) buffer[0] = '\0';
    return false;
  };
  r.SaveFileExists = [](const char*) { NotAvailable("SaveFileExists"); return false; };
  r.SaveFileName = [](char* buffer, int32_t size, const char*) {
    NotAvailable("SaveFileName");
    if (buffer && size > 0) buffer[0] = '\0';
    return false;
  };
  r.Base64Encode = Base64Encode;
  r.DsListAddInt64 = [](int32_t, int64_t) { NotAvailable("DsListAddInt64"); };
  r.SandboxAddReadDirectory = [](const char*) { NotAvailable("SandboxAddReadDirectory"); return false; };
  r.SandboxAddReadFile = [](const char*) { NotAvailable("SandboxAddReadFile"); return false; };
  r.SandboxAddWriteDirectory = [](const char*) { NotAvailable("SandboxAddWriteDirectory"); return false; };
  r.SandboxAddWriteFile = [](const char*) { NotAvailable("SandboxAddWriteFile"); return false; };
  r.ValueKindName = [](const BkValue* v) { return BkValue_KindName(*v); };
  r.DsMapAddBool = [](int32_t, const char*, bool) { NotAvailable("DsMapAddBool"); };
  r.DsMapAddValue = [](int32_t, const char*, const BkValue*) { NotAvailable("DsMapAddValue"); };
  r.DsMapDestroy = [](int32_t) { NotAvailable("DsMapDestroy"); };
  r.StructCreate = [](BkValue* out) {
    BkValue_Free(*out);
    BkValue_ConstructNewStruct(*out);
    Struct_InitPlainObject(*out);
  };
  r.StructAddBool = [](BkValue* s, const char* name, bool value) {
    if (BkObjectBase* o = StructOf(s)) o->SetMemberBool(name, value, kMemberFlags);
  };
  r.StructAddReal = [](BkValue* s, const char* name, double value) {
    if (BkObjectBase* o = StructOf(s)) o->SetMemberReal(name, value, kMemberFlags);
  };
  r.StructAddInt32 = [](BkValue* s, const char* name, int32_t value) {
    if (BkObjectBase* o = StructOf(s)) o->SetMemberInt(name, value, kMemberFlags);
  };
  r.StructAddValue = [](BkValue* s, const char* name, const BkValue* value) {
    if (BkObjectBase* o = StructOf(s)) o->SetMemberValue(name, *value, kMemberFlags);
  };
  r.StructAddString = [](BkValue* s, const char* name, const char* value) {
    if (BkObjectBase* o = StructOf(s)) o->SetMemberString(name, value, kMemberFlags);
  };
  r.SandboxReadDirectoryCovers = [](const char*) { NotAvailable("SandboxReadDirectoryCovers"); return false; };
  r.SandboxWriteAllows = [](const char*) { NotAvailable("SandboxWriteAllows"); return false; };
  r.SandboxPushRead = [](const char*, bool) { NotAvailable("SandboxPushRead"); };
  r.PathIsDirectory = [](const char* path) {
    struct stat info;
    return int32_t{path && stat(path, &info) == 0 && S_ISDIR(info.st_mode) ? 1 : 0};
  };
  r.BufferGet = [](int32_t) -> void* { NotAvailable("BufferGet"); return nullptr; };
  r.BufferPosition = [](void*) { NotAvailable("BufferPosition"); return int32_t{-1}; };
  r.BufferData = [](void*) -> void* { NotAvailable("BufferData"); return nullptr; };
  r.SaveAreaPrefix = [] { NotAvailable("SaveAreaPrefix"); return ""; };
  r.StructAddInt = r.StructAddInt32;
  r.StructAddInt64 = [](BkValue* s, const char* name, int64_t value) {
    if (BkObjectBase* o = StructOf(s)) o->SetMemberInt64(name, value, kMemberFlags);
  };
  r.StructFindMember = [](BkValue* s, const char* name) -> BkValue* {
    BkObjectBase* o = StructOf(s);
    return o && name ? o->FindMemberByName(name) : nullptr;
  };
  r.StructMemberNames = [](BkValue* s, const char**, int32_t* inOutCount) {
    NotAvailable("StructMemberNames");
    if (inOutCount) *inOutCount = 0;
    BkObjectBase* o = StructOf(s);
    return o ? o->MemberCount() : 0;
  };
  r.ArgStruct = ArgStruct;
  r.ExtOptionValue = ExtOptionValue;
  r.ExtOptionText = ExtOptionText;
  r.ExtOptionReal = ExtOptionReal;
  r.HeaderFlag = [] { return int32_t{(RunnerGame_OptionFlags() & kHeaderExtensionFlag) != 0 ? 1 : 0}; };
  r.ArrayLength = [](const BkValue* v) {
    return BkValue_Kind(*v) == KIND_ARRAY && v->arr ? ValueArray_Length(v->arr) : int32_t{-1};
  };
  r.ExtVersion = ExtVersion;
}

RunnerCallbackSet RunnerInterface_Callbacks() {
  RunnerCallbackSet set{};
  set.postAsyncEvent = reinterpret_cast<void*>(+[](int32_t map, int32_t subtype) { HttpReqContext_CreateForAsync(map, subtype); });
  set.dsMapCreate = reinterpret_cast<void*>(DsMapCreateUnavailable);
  set.dsMapAddReal = reinterpret_cast<void*>(+[](int32_t, const char*, double) { NotAvailable("DsMapAddReal"); return false; });
  set.dsMapAddString =
      reinterpret_cast<void*>(+[](int32_t, const char*, const char*) { NotAvailable("DsMapAddString"); return false; });
  return set;
}

const char* const* RunnerInterface_UnavailableNames(int32_t* count) {
  *count = static_cast<int32_t>(sizeof kUnavailable / sizeof kUnavailable[0]);
  return kUnavailable;
}
