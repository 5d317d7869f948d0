// Paths inside the save area (see save_area.h).
#include "runner/script/save_area.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "runner/script/runner_globals.h"

namespace {

// A ".." part, between separators or at either end.
bool ClimbsOut(const char* name) {
  const char* part = name;
  for (const char* p = name;; ++p) {
    if (*p == '/' || *p == '\\' || *p == '\0') {
      if (p - part == 2 && part[0] == '.' && part[1] == '.') return true;
      if (*p == '\0') return false;
      part = p + 1;
    }
  }
}

}  // namespace

bool LoadSave_MakeSavePath(const char* name, std::string& out) {
  const char* prefix = LoadSave_GetSavePrefix();
  if (!prefix || !*prefix || !name || !*name) return false;
  if (name[0] == '/' || name[0] == '\\' || ClimbsOut(name)) return false;
  std::string path = prefix;
  if (path.back() != '/') path += '/';
  out = path + name;
  return true;
}

bool Path_CreateParentFolder(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}
