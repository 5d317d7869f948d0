// The debugger's message list: debug output waiting to be sent over the debugger link.
// At most 4096 messages wait; further ones are dropped and the overflow mark is set.
#pragma once

#include <string>
#include <vector>

constexpr int DEBUG_LOG_KIND_OUTPUT = 1;
constexpr size_t DEBUG_LOG_MAX_WAITING = 4096;

struct DebugLogMessage {
  int kind;
  std::string text;
};

// Formats (printf rules, at most 511 characters) and appends a copy to the list.
[[gnu::format(printf, 2, 3)]] void DebugLog_Add(int kind, const char* format, ...);
// Hands over the waiting messages and clears the list and the overflow mark.
std::vector<DebugLogMessage> DebugLog_TakeAll();
bool DebugLog_Overflowed();
