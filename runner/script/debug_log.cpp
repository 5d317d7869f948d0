// The debugger's message list.
#include "runner/script/debug_log.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr size_t kMessageBytes = 512;

std::vector<DebugLogMessage> g_Waiting;
bool g_Overflowed = false;

}  // namespace

void DebugLog_Add(int kind, const char* format, ...) {
  if (g_Waiting.size() >= DEBUG_LOG_MAX_WAITING) {
    g_Overflowed = true;
    return;
  }
  char text[kMessageBytes];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  g_Waiting.push_back(DebugLogMessage{kind, text});
}

std::vector<DebugLogMessage> DebugLog_TakeAll() {
  std::vector<DebugLogMessage> taken;
  taken.swap(g_Waiting);
  g_Overflowed = false;
  return taken;
}

bool DebugLog_Overflowed() { return g_Overflowed; }
