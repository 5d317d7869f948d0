#include "runner/data/game_data_error.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

std::string& FirstError() {
  static std::string text;
  return text;
}
bool g_Echo = true;
GameDataEchoSink g_Sink = nullptr;

void EchoToStandardError(const char* text) {
  std::fputs(text, stderr);
  // Messages of the chunk loaders end without a line feed; the echo keeps lines apart.
  const size_t length = std::char_traits<char>::length(text);
  if (length == 0 || text[length - 1] != '\n') std::fputc('\n', stderr);
}

}  // namespace

void GameData_Fail(const char* format, ...) {
  char message[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  if (FirstError().empty()) FirstError() = message;
  if (g_Echo) (g_Sink ? g_Sink : EchoToStandardError)(message);
}

const char* GameData_FirstError() { return FirstError().c_str(); }
void GameData_ClearErrors() { FirstError().clear(); }
void GameData_SetEcho(bool echo) { g_Echo = echo; }
void GameData_SetEchoSink(GameDataEchoSink sink) { g_Sink = sink; }
