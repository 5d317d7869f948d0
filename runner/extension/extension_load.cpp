// Extension_LoadLibraries, Extension_Initialize and Extension_Finalize: the native side
// of a game's extension packages, from loading the libraries to the last finalisation.
#include <cstring>
#include <string>

#include "runner/script/runner_services.h"
#include "runner/extension/extension_calls.h"
#include "runner/extension/extension_library.h"
#include "runner/extension/extension_package.h"
#include "runner/extension/runner_interface.h"
#include "runner/base/runtime_error.h"
#include "runner/value/extension_link.h"
#include "runner/value/gc.h"
#include "runner/value/script_table.h"

void Extension_MakeCallTables(int32_t maxId);
void Extension_SetCall(const CExtensionFunction& function, int32_t callIndex, int32_t callKind);

namespace {

constexpr int32_t kFunctionKindWithoutFlag = 12;
constexpr int32_t kFileKindScript = 5;
// BkExtensionInitialise(const BkRunnerInterface*, size_t) as C++ exports it (the return
// type, void, bool or double, is not part of the name), then as C exports it.
constexpr const char* kEntryPointNames[] = {"_Z21BkExtensionInitialisePK17BkRunnerInterfacem", "BkExtensionInitialise"};

using EntryPoint = void (*)(const BkRunnerInterface*, size_t);

// Files named "x.zvk..." are script files, and a name without '.' names no library.
bool NamesLibrary(const char* fileName) {
  const char* dot = std::strrchr(fileName, '.');
  return dot && std::strncmp(dot + 1, "zvk", 3) != 0;
}

void CallEntryPoint(void* library) {
  for (const char* name : kEntryPointNames) {
    if (void* address = ExtensionLibrary_Symbol(library, name)) {
      // The record lives on this stack for the call only.
      BkRunnerInterface record;
      RunnerInterface_Fill(record);
      reinterpret_cast<EntryPoint>(address)(&record, sizeof record);
      return;
    }
  }
}

void LoadFile(CExtensionPackage& package, CExtensionFile& file, const char* folder) {
  std::string path;
  void* library = ExtensionLibrary_Load(folder, file.fileName, path);
  const int32_t callKind = file.kind == kFileKindScript ? kExtensionCallFileKind5 : kExtensionCallNative;
  for (CExtensionFunction& function : file.functions) {
    function.package = &package;
    bool isString[17] = {};
    for (int32_t i = 0; i < 17; ++i) isString[i] = function.ArgumentType(i) == kExtensionTypeString;
    const int32_t callIndex =
        library ? DLL_RFunction(library, path.c_str(), function.externalName, function.kind != kFunctionKindWithoutFlag,
                                function.argumentCount, isString, function.returnType == kExtensionTypeString)
                : -1;
    Extension_SetCall(function, callIndex, callKind);
  }
  if (library) CallEntryPoint(library);
}

// Calls an initialisation or finalisation function by name: a compiled script
// "zvk_Script_<name>" first, else a function of the package. False when neither exists
// or the script call fails; `missingFormat` reports the name.
bool RunNamedFunction(const CExtensionPackage& package, const char* name, const char* missingFormat) {
  BkValue result;
  result.flags = 0;
  BkValue_ConstructUndefined(result);
  const int32_t script = Script_FindIndexByName(name);
  if (script >= 0) {
    const bool ran = Script_CallByIndex(script, g_GlobalObject, g_GlobalObject, 0, result, nullptr);
    BkValue_Free(result);
    if (!ran) ShowRuntimeError("%s", "Extension script call failed");
    return ran;
  }
  const CExtensionFunction* function = package.FindFunction(name);
  if (!function) {
    ShowRuntimeError(missingFormat, name);
    return false;
  }
  if (function->id >= 0 && function->id <= Extension_MaxId()) {
    if (Extension_CallKindOf(function->id) == kExtensionCallNative)
      External_CallFunction(nullptr, nullptr, Extension_CallIndexOf(function->id), 0, nullptr, &result);
  }
  BkValue_Free(result);
  return true;
}

}  // namespace

void Extension_LoadLibraries(const char* folder) {
  auto& packages = Extension_Packages();
  int32_t maxId = 0;
  for (const auto& package : packages) {
    if (!package || package->IsBuiltIn()) continue;
    for (const CExtensionFile& file : package->files)
      for (const CExtensionFunction& function : file.functions)
        if (function.id > maxId) maxId = function.id;
  }
  Extension_MakeCallTables(maxId);
  for (const auto& package : packages) {
    if (!package || package->IsBuiltIn()) continue;
    for (CExtensionFile& file : package->files)
      if (NamesLibrary(file.fileName)) LoadFile(*package, file, folder);
  }
  zvk::ExtensionLinks_Resolve();
}

std::string Extension_GameFolder() {
  std::string path = RunnerOptions_GameFile();
  if (path.empty()) path = RunnerProcess_ExecutablePath();
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool Extension_LoadChunkAndLibraries(const GameDataChunk& chunk) {
  // An empty chunk is passed over, as every chunk of length 0 is.
  if (chunk.length == 0) {
    Extension_FreeAll();
    return true;
  }
  if (!Extension_LoadChunk(chunk)) return false;
  Extension_LoadLibraries(Extension_GameFolder().c_str());
  return true;
}

bool Extension_Initialize() {
  for (const auto& package : Extension_Packages()) {
    if (!package) continue;
    for (const CExtensionFile& file : package->files)
      if (*file.initName && !RunNamedFunction(*package, file.initName, "Could not locate initialization function %s"))
        return false;
  }
  return true;
}

bool Extension_Finalize() {
  bool allFound = true;
  for (const auto& package : Extension_Packages()) {
    if (!package) continue;
    for (const CExtensionFile& file : package->files)
      if (*file.finalName && !RunNamedFunction(*package, file.finalName, "Could not locate finalization function %s"))
        allFound = false;
  }
  return allFound;
}
