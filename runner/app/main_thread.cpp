// The main-thread mark (see main_thread.h).
#include "runner/app/main_thread.h"

#include <cstdint>

#include "runner/base/console.h"

namespace {

// Any non-zero word: only the thread that ran the start-up carries it.
constexpr uint32_t kMainThreadMarker = 0x4D41494E;
thread_local uint32_t t_MainThreadMarker = 0;

}  // namespace

void StartUp_MarkMainThread() { t_MainThreadMarker = kMainThreadMarker; }

bool IsMainThread() { return t_MainThreadMarker == kMainThreadMarker; }

void CheckMainThread(const char* message) {
  if (IsMainThread()) return;
  DebugConsole_Get()->Output("THREAD SAFETY ERROR, this code can only be executed on the main thread:\n%s\n",
                             message ? message : "");
}
