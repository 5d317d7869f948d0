// Value helpers of the builtin variables: shared string results, directory strings, the
// reference copy of `argument`, the working directory, and row registration.
#include <cstring>
#include <string>

#include "runner/script/builtin_variables.h"
#include "runner/script/builtin_variable_rows.h"
#include "runner/value/gc_context.h"
#include "runner/script/runner_globals.h"
#include "runner/base/console.h"
#include "runner/value/shared_string.h"

namespace {
std::string g_WorkingDirectory;
bool g_WorkingDirectorySet = false;
}  // namespace

namespace bvar {

bool SetSharedString(BkValue* out, SharedString* record) {
  if (!record) return SetText(out, "");
  BkValue_Free(*out);
  ++record->refCount;
  BkValue_ConstructStringRecord(*out, record);
  return true;
}

bool SetText(BkValue* out, const char* text) {
  BkValue_AssignCString(*out, text ? text : "");
  return true;
}

void StoreSharedString(SharedString*& stored, const BkValue* value) {
  if (BkValue_Kind(*value) != KIND_STRING || !value->str) return;
  SharedString* incoming = value->str;
  ++incoming->refCount;  // first, in case it is the stored record itself
  if (stored) SharedString_Release(stored);
  stored = incoming;
}

}  // namespace bvar

void BkValue_SetDirectoryString(BkValue& value, const char* directory) {
  std::string text = directory ? directory : "";
  if (!text.empty() && text.back() != '/' && text.back() != '\\') text += '\\';
  BkValue_AssignCString(value, text.c_str());
}

void BkValue_CopyRefArgument(BkValue& destination, const BkValue& source) {
  BkValue_CopyRefWithBarrier(destination, source);
}

void WorkingDirectory_Init() {
  if (g_WorkingDirectorySet) return;
  const std::string& path = Game_Identity().gameFilePath;
  size_t separator = path.rfind('/');
  if (separator == std::string::npos) separator = path.rfind('\\');
  g_WorkingDirectory = separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
  g_WorkingDirectorySet = true;
  DebugConsole_Printf("#########################################################################\n");
  DebugConsole_Printf("####!!!!$$$$$$ pwd - %s\n", g_WorkingDirectory.c_str());
  DebugConsole_Printf("#########################################################################\n");
}

const char* WorkingDirectory_Get() { return g_WorkingDirectory.c_str(); }

void WorkingDirectory_Free() {
  g_WorkingDirectory.clear();
  g_WorkingDirectorySet = false;
}

void BuiltinVariables_RegisterRows(std::span<const bvar::Row> rows) {
  for (const bvar::Row& row : rows) BuiltinVariable_Register(row.name, row.getter, row.setter);
}
