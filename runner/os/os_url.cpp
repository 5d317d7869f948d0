// Opening URLs through xdg-open (see os_url.h). The opener is spawned directly with the
// URL as its one argument, so nothing in the URL is ever read by a shell; only schemes
// that name a web page or a mail address are passed on, never local files or scripts.
#include "runner/os/os_url.h"

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include <cstring>
#include <initializer_list>

extern char** environ;

namespace {

// Collects openers that finished earlier, so they do not stay as zombies.
void ReapOpeners() {
  int status = 0;
  while (waitpid(-1, &status, WNOHANG) > 0) {
  }
}

}  // namespace

bool OsUrl_IsOpenable(const char* url) {
  if (!url) return false;
  for (const char* scheme : {"http://", "https://", "mailto:"}) {
    if (strncasecmp(url, scheme, std::strlen(scheme)) == 0) return url[std::strlen(scheme)] != '\0';
  }
  return false;
}

bool OsUrl_Open(const char* url) {
  if (!OsUrl_IsOpenable(url)) return false;
  // Control characters have no place in a URL handed to another program.
  for (const char* p = url; *p; ++p) {
    if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F) return false;
  }
  ReapOpeners();
  char program[] = "xdg-open";
  char* argv[] = {program, const_cast<char*>(url), nullptr};
  pid_t pid = 0;
  return posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0;
}
