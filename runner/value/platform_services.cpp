// Default platform services: text to stderr until the platform layer takes over.
#include "runner/value/platform_services.h"

#include <cstdio>

namespace {
MessageBoxHandler g_messageBoxHandler = nullptr;
}

void ShowMessageBoxUtf8(const char* text) {
  if (g_messageBoxHandler) {
    g_messageBoxHandler(text);
    return;
  }
  std::fprintf(stderr, "%s\n", text ? text : "");
}

void MessageBox_SetHandler(MessageBoxHandler handler) { g_messageBoxHandler = handler; }
