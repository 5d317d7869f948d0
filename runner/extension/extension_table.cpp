// The extension tables: packages, the call tables by function id, and the lookups the
// value core and compiled code use to find and call extension functions.
//
// An extension function's index (what Function_IndexFromName hands out above 500000) is
// its function id from the game data file; the call tables map that id to a bound
// native function.
#include <cstring>
#include <vector>

#include "runner/extension/extension_calls.h"
#include "runner/extension/extension_library.h"
#include "runner/extension/extension_package.h"
#include "runner/base/runtime_error.h"
#include "runner/value/extension_link.h"

namespace {

struct CallTables {
  int32_t maxId = -1;  // -1: no tables
  std::vector<int32_t> callIndex;
  std::vector<int32_t> callKind;
  std::vector<const CExtensionFunction*> function;  // by id, for names and lookups
};

CallTables& Tables() {
  static CallTables tables;
  return tables;
}

bool InTables(int32_t id) { return id >= 0 && id <= Tables().maxId; }

}  // namespace

std::vector<std::unique_ptr<CExtensionPackage>>& Extension_Packages() {
  static std::vector<std::unique_ptr<CExtensionPackage>> packages;
  return packages;
}

const CExtensionFunction* CExtensionPackage::FindFunction(const char* functionName) const {
  if (!functionName) return nullptr;
  for (const CExtensionFile& file : files)
    for (const CExtensionFunction& function : file.functions)
      if (std::strcmp(function.name, functionName) == 0) return &function;
  return nullptr;
}

bool CExtensionPackage::IsBuiltIn() const { return std::strcmp(idText, kExtensionBuiltInIdText) == 0; }

void Extension_FreeAll() {
  Extension_Packages().clear();
  Tables() = CallTables{};
  zvk::ExtensionLinks_Resolve();  // every link of compiled code unresolved again
}

int32_t Extension_FindByName(const char* name) {
  if (!name) return -1;
  const auto& packages = Extension_Packages();
  for (size_t i = 0; i < packages.size(); ++i)
    if (packages[i] && std::strcmp(packages[i]->name, name) == 0) return static_cast<int32_t>(i);
  return -1;
}

int32_t Extension_MaxId() { return Tables().maxId; }
int32_t Extension_CallIndexOf(int32_t id) { return InTables(id) ? Tables().callIndex[id] : kExtensionCallUnbound; }
int32_t Extension_CallKindOf(int32_t id) { return InTables(id) ? Tables().callKind[id] : kExtensionCallUnbound; }
const CExtensionFunction* Extension_FunctionById(int32_t id) { return InTables(id) ? Tables().function[id] : nullptr; }

// Internal: Extension_LoadLibraries makes the tables (extension_load.cpp).
void Extension_MakeCallTables(int32_t maxId) {
  CallTables& tables = Tables();
  tables.maxId = maxId;
  tables.callIndex.assign(static_cast<size_t>(maxId) + 1, kExtensionCallUnbound);
  tables.callKind.assign(static_cast<size_t>(maxId) + 1, kExtensionCallUnbound);
  tables.function.assign(static_cast<size_t>(maxId) + 1, nullptr);
}

void Extension_SetCall(const CExtensionFunction& function, int32_t callIndex, int32_t callKind) {
  if (!InTables(function.id)) return;
  CallTables& tables = Tables();
  tables.function[function.id] = &function;
  tables.callIndex[function.id] = callIndex;
  tables.callKind[function.id] = callIndex >= 0 ? callKind : kExtensionCallUnbound;
}

// ---- What the value core asks (extension_link.h) ----------------------------------------

namespace {

int32_t FindFunctionIndex(const char* name) {
  if (!name || !*name) return -1;
  for (const auto& package : Extension_Packages()) {
    if (!package || package->IsBuiltIn()) continue;
    if (const CExtensionFunction* function = package->FindFunction(name))
      if (InTables(function->id)) return function->id;
  }
  return -1;
}

const char* FunctionName(int32_t index) {
  const CExtensionFunction* function = Extension_FunctionById(index);
  return function ? function->name : nullptr;
}


void CallByIndex(BkObjectBase* self, BkObjectBase* other, int32_t index, int argc, BkValue* args,
                           BkValue* result) {
  switch (Extension_CallKindOf(index)) {
    case kExtensionCallNative:
      External_CallFunction(self, other, Extension_CallIndexOf(index), argc, args, result);
      break;
    case kExtensionCallUnbound: {
      // A function whose library or symbol was missing: the call is reported, not made.
      const CExtensionFunction* function = Extension_FunctionById(index);
      ShowRuntimeError("Extension function %s is not bound to a native function", function ? function->name : "<unknown>");
      break;
    }
    default:
      break;  // script-file kinds have no native call
  }
}

void CallByCallIndex(BkObjectBase* self, BkObjectBase* other, int32_t id, int argc, BkValue* args,
                               BkValue* result) {
  Extension_CallByIndex(self, other, id, argc, args, result);
}

// The value core and the runtime find, name and call extension functions through these.
[[maybe_unused]] const bool g_LinkLent = ExtensionLink_Install({
    .findFunctionIndex = FindFunctionIndex,
    .functionName = FunctionName,
    .callKind = Extension_CallKindOf,
    .libraryFunctionId = Extension_CallIndexOf,
    .callByIndex = CallByIndex,
    .callByCallIndex = CallByCallIndex,
    .callExternal = External_CallNative,
});

}  // namespace
