// Message boxes on standard error (see os_message_box.h).
#include "runner/os/os_message_box.h"

#include <cstdio>

void OsMessageBox_Show(const char* text) {
  std::fprintf(stderr, "%s\n", text ? text : "");
  std::fflush(stderr);
}
