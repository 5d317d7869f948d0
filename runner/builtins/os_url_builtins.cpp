// `url_open`, `url_open_ext` and `url_open_full`: a web or mail link goes to the desktop's
// opener; a name without a scheme names a file of the save area or the bundle.
#include <strings.h>

#include <cstring>
#include <string>

#include "runner/script/runner_services.h"
#include "runner/builtins/platform_builtins.h"
#include "runner/builtins/platform_files.h"
#include "runner/os/os_url.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/value/shared_string.h"

namespace {

void ReportIfWallpaper(const char* builtin) {
  if (RunnerOptions_Wallpaper()) ShowRuntimeError("Error :: %s invalid in a Live Wallpaper\n", builtin);
}

bool StartsWithNoCase(const char* text, const char* prefix) {
  return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// Opens a URL; true when the opener was started. Only web and mail links are handed on:
// local files and other schemes are not opened from game code on this platform.
bool OpenUrl(const char* url) {
  if (OsUrl_Open(url)) return true;
  DebugConsole_Printf("url_open: not opened: %s\n", url);
  return false;
}

void UrlOpen(BkValue& result, int argc, BkValue* args) {
  BkValue_AssignReal(result, 0.0);
  if (argc != 1) {
    ShowRuntimeError("Illegal argument count");
    return;
  }
  if (BkValue_Kind(args[0]) != KIND_STRING) {
    ShowRuntimeError("Illegal argument type");
    return;
  }
  const char* text = BkValue_StringText(args[0]);
  const char* colon = std::strchr(text, ':');
  if (!colon || colon - text == 1) {
    // A file name (or a drive letter): it must exist in the save area or the bundle.
    const std::string path = PlatformFile_Resolve(text);
    if (path.empty()) {
      ShowRuntimeError(
          "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included "
          "file.");
      return;
    }
    BkValue_AssignReal(result, OpenUrl(("file:/" + path).c_str()) ? 1.0 : 0.0);
    return;
  }
  if (StartsWithNoCase(text, "file:/") || StartsWithNoCase(text, "javascript:")) {
    ShowRuntimeError("Requested URI protocol is not supported.");
    return;
  }
  BkValue_AssignReal(result, OpenUrl(text) ? 1.0 : 0.0);
}

}  // namespace

ZV_PLATFORM_BUILTIN(url_open) {
  ReportIfWallpaper("url_open");
  UrlOpen(result, argc, args);
}

ZV_PLATFORM_BUILTIN(url_open_ext) {
  ReportIfWallpaper("url_open_ext");
  UrlOpen(result, argc > 0 ? 1 : 0, args);
}

ZV_PLATFORM_BUILTIN(url_open_full) {
  ReportIfWallpaper("url_open_full");
  UrlOpen(result, argc > 0 ? 1 : 0, args);
}
