// Cloud storage builtins of the platform group. There is no cloud service on this
// platform: the requests are checked and handed to a hook that does nothing, and the
// result is the asynchronous request counter as it stands.
#include <cstdio>
#include <string>

#include "runner/builtins/platform_builtins.h"
#include "runner/builtins/platform_files.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/value/shared_string.h"

namespace {

// The asynchronous request counter belongs to the file builtins, which do not exist yet.
int32_t g_AsyncRequestCounter = 0;

void CloudHook(const char*, const char*) {}

// Two arguments of which at least one is a string; reported otherwise.
bool CheckArguments(BkValue& result, int argc, BkValue* args) {
  BkValue_AssignReal(result, 0.0);
  if (argc != 2) {
    ShowRuntimeError("Illegal argument count");
    return false;
  }
  if (BkValue_Kind(args[0]) != KIND_STRING && BkValue_Kind(args[1]) != KIND_STRING) {
    ShowRuntimeError("Illegal argument type");
    return false;
  }
  return true;
}

const char* TextOf(const BkValue& value) {
  return BkValue_Kind(value) == KIND_STRING ? BkValue_StringText(value) : "";
}

}  // namespace

ZV_PLATFORM_BUILTIN(cloud_file_save) {
  if (!CheckArguments(result, argc, args)) return;
  const std::string path = PlatformFile_Resolve(TextOf(args[0]));
  FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (!file) {
    DebugConsole_Printf("ERROR!!! :: Failed to open file: %s\n", TextOf(args[0]));
  } else {
    std::string text;
    char chunk[2048];
    size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, read);
    std::fclose(file);
    CloudHook(text.c_str(), TextOf(args[1]));
  }
  BkValue_AssignReal(result, g_AsyncRequestCounter);
}

ZV_PLATFORM_BUILTIN(cloud_string_save) {
  if (!CheckArguments(result, argc, args)) return;
  CloudHook(TextOf(args[0]), TextOf(args[1]));
  BkValue_AssignReal(result, g_AsyncRequestCounter);
}

ZV_PLATFORM_BUILTIN(cloud_synchronise) {
  CloudHook(nullptr, nullptr);
  BkValue_AssignReal(result, g_AsyncRequestCounter);
}
