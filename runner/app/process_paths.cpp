// Process paths and the "@" file move (see process_paths.h).
#include "runner/app/process_paths.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kGameFileName = "game.zvd";

}  // namespace

const std::string& Runner_ExecutablePath() {
  static const std::string path = [] {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
  }();
  return path;
}

std::string Runner_DefaultGameFile() {
  const std::string& executable = Runner_ExecutablePath();
  if (executable.empty()) return {};
  const fs::path candidate = fs::path(executable).parent_path() / kGameFileName;
  std::error_code error;
  return fs::is_regular_file(candidate, error) ? candidate.string() : std::string();
}

std::string Runner_AbsolutePath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

int AtFiles_MoveAll(const std::string& folder) {
  // The names are gathered first: moving files while listing the folder is unspecified.
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.' || name.find('@') == std::string::npos) continue;
    std::error_code kindError;
    if (entry.is_symlink(kindError) || !entry.is_regular_file(kindError)) continue;
    // Read-only files stay where they are.
    const fs::perms permissions = entry.status(kindError).permissions();
    if ((permissions & fs::perms::owner_write) == fs::perms::none) continue;
    names.push_back(name);
  }
  int moved = 0;
  const fs::path base = folder;
  for (const std::string& name : names) {
    std::string target = name;
    std::error_code moveError;
    for (size_t at = target.find('@'); at != std::string::npos; at = target.find('@', at + 1)) {
      target[at] = '/';
      fs::create_directory(base / target.substr(0, at), moveError);
    }
    fs::rename(base / name, base / target, moveError);
    if (!moveError) ++moved;
  }
  return moved;
}
