#include "runner/app/game_data_error.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {
std::string& FirstError() {
  static std::string text;
  return text;
}
}  // namespace

void GameData_Fail(const char* format, ...) {
  char message[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  if (FirstError().empty()) FirstError() = message;
  std::fprintf(stderr, "%s\n", message);
}

const char* GameData_FirstError() { return FirstError().c_str(); }
void GameData_ClearErrors() { FirstError().clear(); }
