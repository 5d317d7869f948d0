// Looking up the files the platform builtins name (see platform_files.h).
#include "runner/builtins/platform_files.h"

#include <sys/stat.h>

#include <cstring>
#include <initializer_list>

#include "runner/script/runner_globals.h"

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Join(const std::string& folder, const char* name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string BundleFolder() {
  const std::string& game = Game_Identity().gameFilePath;
  const size_t slash = game.find_last_of('/');
  return slash == std::string::npos ? std::string() : game.substr(0, slash + 1);
}

}  // namespace

std::string PlatformFile_Resolve(const char* name) {
  if (!name || !*name || name[0] == '/' || std::strstr(name, "..")) return {};
  const char* save = LoadSave_GetSavePrefix();
  for (const std::string& folder : {std::string(save ? save : ""), BundleFolder()}) {
    if (folder.empty()) continue;
    const std::string path = Join(folder, name);
    if (IsRegularFile(path)) return path;
  }
  return {};
}
