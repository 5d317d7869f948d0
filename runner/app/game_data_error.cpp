#include "runner/app/game_data_error.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {
std::string& FirstError() {
  static std::string text;
  return text;
}
bool g_Echo = true;
}  // namespace

void GameData_Fail(const char* format, ...) {
  char message[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  if (FirstError().empty()) FirstError() = message;
  if (g_Echo) std::fprintf(stderr, "%s\n", message);
}

const char* GameData_FirstError() { return FirstError().c_str(); }
void GameData_ClearErrors() { FirstError().clear(); }
void GameData_SetEcho(bool echo) { g_Echo = echo; }
