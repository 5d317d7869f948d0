// Operating-system builtins of the platform group: timer, configuration, locale, network
// state, focus and pause, permissions and the fixed answers of this platform.
#include <ifaddrs.h>
#include <net/if.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "runner/base/timing.h"
#include "runner/script/runner_services.h"
#include "runner/builtins/platform_builtins.h"
#include "runner/builtins/platform_state.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

bool g_StrictChecking = true;

// The user's locale name ("en_US.UTF-8"), empty when unset or the plain C locale.
std::string LocaleName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) {
      const std::string name = value;
      return (name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) ? std::string() : name;
    }
  }
  return {};
}

// "en_US.UTF-8": language "en", region "US".
std::string LocaleLanguage() {
  const std::string name = LocaleName();
  return name.substr(0, name.find_first_of("_.@"));
}

std::string LocaleRegion() {
  const std::string name = LocaleName();
  const size_t underscore = name.find('_');
  if (underscore == std::string::npos) return {};
  return name.substr(underscore + 1, name.find_first_of(".@", underscore) - underscore - 1);
}

// Whether an interface other than the loopback is up and running.
bool NetworkConnected() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool connected = false;
  for (const ifaddrs* entry = list; entry && !connected; entry = entry->ifa_next) {
    const unsigned flags = entry->ifa_flags;
    connected = entry->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return connected;
}

// Hooks of services this platform does not have: they take their values and do nothing.
void PowerSaveHook(bool) {}
void OrientationHook(bool, bool, bool, bool) {}
void RatingHook(const char*, const char*, const char*, const char*) {}

}  // namespace

bool Platform_StrictChecking() { return g_StrictChecking; }

ZV_PLATFORM_BUILTIN(get_timer) { BkValue_AssignReal(result, static_cast<double>(Timing_Microseconds())); }

ZV_PLATFORM_BUILTIN(os_get_config) {
  const char* name = RunnerGame_ConfigName();
  BkValue_AssignCString(result, name && *name ? name : "Default");
}

ZV_PLATFORM_BUILTIN(os_get_language) { BkValue_AssignCString(result, LocaleLanguage().c_str()); }
ZV_PLATFORM_BUILTIN(os_get_region) { BkValue_AssignCString(result, LocaleRegion().c_str()); }

ZV_PLATFORM_BUILTIN(os_get_info) {
  // The information map needs the data structures, which do not exist yet: -1 is the
  // answer of a map that could not be made.
  BkValue_AssignReal(result, -1.0);
  DebugConsole_Printf("os_get_info: no data structures to hold the information\n");
}

ZV_PLATFORM_BUILTIN(os_is_network_connected) {
  BkValue_AssignBool(result, false);
  FixedArguments<1> a(argc, args);
  const int32_t attempt = argc > 0 ? BkGI32(a.data(), 0) : 1;
  if (attempt < 0 || attempt > 3) {
    ShowRuntimeError("os_is_network_connected called with unsupported attempt_connection parameter (%d)\n", attempt);
    return;
  }
  BkValue_AssignBool(result, NetworkConnected());
}

ZV_PLATFORM_BUILTIN(os_request_permission) { BkValue_AssignReal(result, 0.0); }
ZV_PLATFORM_BUILTIN(os_check_permission) { BkValue_AssignReal(result, 0.0); }

ZV_PLATFORM_BUILTIN(os_powersave_enable) {
  FixedArguments<1> a(argc, args);
  PowerSaveHook(BkGB(a.data(), 0));
}

ZV_PLATFORM_BUILTIN(os_lock_orientation) {
  BkValue_AssignReal(result, 0.0);
  FixedArguments<1> a(argc, args);
  // Locked: the current orientation (0 here) is the one allowed; otherwise all four.
  if (BkGI32(a.data(), 0) > 0) {
    OrientationHook(true, false, false, false);
  } else {
    OrientationHook(true, true, true, true);
  }
}

ZV_PLATFORM_BUILTIN(os_set_orientation_lock) {
  BkValue_AssignReal(result, 0.0);
  FixedArguments<2> a(argc, args);
  const bool landscape = BkGB(a.data(), 0), portrait = BkGB(a.data(), 1);
  OrientationHook(landscape, landscape, portrait, portrait);
}

ZV_PLATFORM_BUILTIN(code_is_compiled) { BkValue_AssignReal(result, 1.0); }
ZV_PLATFORM_BUILTIN(url_get_domain) { BkValue_AssignCString(result, "localhost"); }

ZV_PLATFORM_BUILTIN(shop_leave_rating) {
  FixedArguments<4> a(argc, args);
  const char* texts[4];
  for (int i = 0; i < 4; ++i) texts[i] = BkGS(a.data(), i);
  RatingHook(texts[0], texts[1], texts[2], texts[3]);
}

ZV_PLATFORM_BUILTIN(os_is_paused) { BkValue_AssignReal(result, PauseEvent_State().paused ? 1.0 : 0.0); }
ZV_PLATFORM_BUILTIN(window_has_focus) { BkValue_AssignReal(result, RunnerWindow_HasFocus() ? 1.0 : 0.0); }
ZV_PLATFORM_BUILTIN(extension_stubfunc_string) { BkValue_AssignCString(result, ""); }

ZV_PLATFORM_BUILTIN(zvk_release_mode) {
  if (RunnerOptions_Wallpaper()) return;
  FixedArguments<1> a(argc, args);
  // The checking and fast forms of the grid and vertex builtins are re-bound here once
  // those builtins exist; the flag is what the data-structure code reads.
  g_StrictChecking = BkGR(a.data(), 0) < 0.5;
}

// Input recording and playback belong to the input layer, which has none yet: the
// arguments are read (and reported when wrong) and nothing is recorded.
ZV_PLATFORM_BUILTIN(debug_input_record) {
  FixedArguments<1> a(argc, args);
  BkGI32(a.data(), 0);
}

ZV_PLATFORM_BUILTIN(debug_input_save) {
  FixedArguments<1> a(argc, args);
  BkGS(a.data(), 0);
}

ZV_PLATFORM_BUILTIN(debug_input_playback) {
  FixedArguments<1> a(argc, args);
  BkGS(a.data(), 0);
}
