// Loading native extension libraries and binding their functions (see extension_library.h).
#include "runner/extension/extension_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "runner/extension/runner_interface.h"
#include "runner/base/console.h"

namespace {

constexpr int32_t kMaxNumberArguments = 16;
constexpr int32_t kMaxMixedArguments = 4;
constexpr const char* kRegisterCallbacksName = "RegisterCallbacks";

// Process-wide: libraries stay loaded and bound records are reused across game runs.
std::map<std::string, void*>& Libraries() {
  static auto* libraries = new std::map<std::string, void*>;
  return *libraries;
}
std::vector<NativeFunctionRecord>& Records() {
  static auto* records = new std::vector<NativeFunctionRecord>;
  return *records;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string ArgumentTypeList(int32_t count, const bool* isString) {
  std::string list;
  for (int32_t i = 0; i < count && i < 17; ++i) {
    if (i > 0) list += ", ";
    list += isString[i] ? "string" : "double";
  }
  return list;
}

using RegisterCallbacksFunction = void (*)(void*, void*, void*, void*);

// Hands a "RegisterCallbacks" export the runner's asynchronous-event and ds_map entries.
void CallRegisterCallbacks(void* address) {
  const RunnerCallbackSet callbacks = RunnerInterface_Callbacks();
  reinterpret_cast<RegisterCallbacksFunction>(address)(callbacks.postAsyncEvent, callbacks.dsMapCreate,
                                                        callbacks.dsMapAddReal, callbacks.dsMapAddString);
}

}  // namespace

bool ExtensionLibrary_NameIsContained(const char* fileName) {
  if (!fileName || !*fileName || IsSeparator(fileName[0])) return false;
  if (std::strlen(fileName) >= 2 && fileName[1] == ':') return false;  // "C:..."
  const char* component = fileName;
  for (const char* p = fileName;; ++p) {
    if (*p == '\0' || IsSeparator(*p)) {
      if (p - component == 2 && component[0] == '.' && component[1] == '.') return false;
      if (*p == '\0') break;
      component = p + 1;
    }
  }
  return true;
}

void* ExtensionLibrary_Load(const char* folder, const char* fileName, std::string& resolvedPath) {
  resolvedPath.clear();
  if (!ExtensionLibrary_NameIsContained(fileName)) {
    DebugConsole_Printf("ERROR :: Extension library \"%s\" is not a name inside the game folder; not loaded\n",
                        fileName ? fileName : "");
    return nullptr;
  }
  std::string path = folder ? folder : "";
  if (!path.empty() && !IsSeparator(path.back())) path += '/';
  path += fileName;
  resolvedPath = path;
  if (path.size() >= kExtensionPathCapacity) {
    DebugConsole_Printf("ERROR :: Extension library path %s is too long\n", path.c_str());
    return nullptr;
  }
  auto& libraries = Libraries();
  if (auto found = libraries.find(path); found != libraries.end()) return found->second;
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* reason = dlerror();
    DebugConsole_Printf("ERROR :: Unable to load extension library %s: %s\n", path.c_str(), reason ? reason : "unknown");
    return nullptr;
  }
  libraries.emplace(path, library);
  return library;
}

void* ExtensionLibrary_Symbol(void* library, const char* symbol) {
  if (!library || !symbol || !*symbol) return nullptr;
  dlerror();
  return dlsym(library, symbol);
}

std::string ExtensionLibrary_BuiltinFormSymbol(const char* name) {
  // Itanium C++ mangling: _Z <length><name>, then BkValue&, CObjInstance*, the same
  // CObjInstance* again (substitution S2_), int, BkValue* (BkValue is substitution S_).
  return "_Z" + std::to_string(std::strlen(name)) + name + "R7BkValueP12CObjInstanceS2_iPS_";
}

int32_t DLL_RFunction(void* library, const char* path, const char* symbol, bool kindFlag, int32_t argumentCount,
                      const bool* argumentIsString, bool returnsString) {
  if (!library || !symbol) return -1;
  auto& records = Records();
  // A record is reused only for the same signature: the same symbol declared with other
  // arguments must be checked and called as declared.
  for (size_t i = 0; i < records.size(); ++i) {
    const NativeFunctionRecord& r = records[i];
    if (r.path == path && r.symbol == symbol && r.argumentCount == argumentCount && r.returnsString == returnsString &&
        std::memcmp(r.argumentIsString, argumentIsString, sizeof r.argumentIsString) == 0)
      return static_cast<int32_t>(i);
  }

  NativeFunctionRecord record;
  record.path = path;
  record.symbol = symbol;
  record.kindFlag = kindFlag;
  record.argumentCount = argumentCount;
  record.returnsString = returnsString;
  bool allNumbers = true;
  for (int32_t i = 0; i < 17; ++i) {
    record.argumentIsString[i] = argumentIsString[i];
    if (i < argumentCount && argumentIsString[i]) allNumbers = false;
  }

  char decorated[kExtensionPathCapacity];
  std::snprintf(decorated, sizeof decorated, "_%s@%d", symbol, argumentCount * 8);
  record.address = ExtensionLibrary_Symbol(library, symbol);
  if (!record.address) record.address = ExtensionLibrary_Symbol(library, decorated);
  if (record.address) {
    // The plain forms pass every argument natively, so the thunks bound what they take.
    if (argumentCount > kMaxNumberArguments) {
      DebugConsole_Printf("ERROR :: Extension function %s has too many parameters (limit 16) - has %d\n", symbol,
                          argumentCount);
      return -1;
    }
    if (argumentCount > kMaxMixedArguments && !allNumbers) {
      DebugConsole_Printf("ERROR :: Extension function %s has more than 4 parameters and they are not all numbers\n",
                          symbol);
      return -1;
    }
  } else {
    record.address = ExtensionLibrary_Symbol(library, ExtensionLibrary_BuiltinFormSymbol(symbol).c_str());
    record.form = NativeForm::Builtin;
  }
  if (!record.address) {
    DebugConsole_Printf("Could not find function \"%s\" in \"%s\" with argument types [%s].\n", symbol, path,
                        ArgumentTypeList(argumentCount, argumentIsString).c_str());
    return -1;
  }
  if (std::strstr(symbol, kRegisterCallbacksName)) CallRegisterCallbacks(record.address);
  records.push_back(std::move(record));
  return static_cast<int32_t>(records.size() - 1);
}

const NativeFunctionRecord* DLL_GetRecord(int32_t callIndex) {
  const auto& records = Records();
  if (callIndex < 0 || static_cast<size_t>(callIndex) >= records.size()) return nullptr;
  return &records[static_cast<size_t>(callIndex)];
}
