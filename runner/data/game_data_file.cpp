#include "runner/data/game_data_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "runner/data/game_data_error.h"

namespace {

enum class PathKind { kMissing, kFolder, kNotRegular, kFile };

PathKind Inspect(const char* path, uint64_t* size) {
  struct stat info {};
  if (!path || !*path || ::stat(path, &info) != 0) return PathKind::kMissing;
  if (S_ISDIR(info.st_mode)) return PathKind::kFolder;
  if (!S_ISREG(info.st_mode)) return PathKind::kNotRegular;
  *size = static_cast<uint64_t>(info.st_size);
  return PathKind::kFile;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads exactly `bytes` bytes into `out`; false (errno kept) on a short read.
bool ReadExactly(std::FILE* file, void* out, size_t bytes) {
  errno = 0;
  return std::fread(out, 1, bytes, file) == bytes;
}

const char* ReadFailure() { return errno != 0 ? std::strerror(errno) : "the file is shorter than it was"; }

}  // namespace

bool GameDataFile_Read(const char* path, std::vector<uint8_t>& out) {
  out.clear();
  uint64_t size = 0;
  switch (Inspect(path, &size)) {
    case PathKind::kMissing:
      GameData_Fail("Unable to find game!!: %s", path ? path : "");
      return false;
    case PathKind::kFolder:
      GameData_Fail("Error on load\n%s is a folder, not a game data file\n", path);
      return false;
    case PathKind::kNotRegular:
      GameData_Fail("Error on load\n%s is not a regular file, so it cannot be a game data file\n", path);
      return false;
    case PathKind::kFile:
      break;
  }
  if (size < 8) {
    GameData_Fail("Error on load\n%s is too short to be a game data file (%llu bytes)\n", path,
                  static_cast<unsigned long long>(size));
    return false;
  }
  if (size > kGameDataFileMaxBytes) {
    GameData_Fail("Error on load\n%s is too large to be a game data file (%llu bytes; at most %llu)\n", path,
                  static_cast<unsigned long long>(size), static_cast<unsigned long long>(kGameDataFileMaxBytes));
    return false;
  }
  const File file(std::fopen(path, "rb"));
  uint8_t form[8];
  if (!file || !ReadExactly(file.get(), form, sizeof form)) {
    GameData_Fail("Error on load\nUnable to read %s: %s\n", path, file ? ReadFailure() : std::strerror(errno));
    return false;
  }
  if (std::memcmp(form, "FORM", 4) != 0) {
    GameData_Fail("Error on load\n%s is not a game data file: it does not begin with FORM\n", path);
    return false;
  }
  uint32_t formLength = 0;
  std::memcpy(&formLength, form + 4, 4);
  if (uint64_t{formLength} + 8 != size) {
    GameData_Fail("Error attempting to load game data file with unexpected size %llu szFORM %u\n",
                  static_cast<unsigned long long>(size), formLength);
    return false;
  }
  out.resize(static_cast<size_t>(size));
  std::memcpy(out.data(), form, sizeof form);
  if (!ReadExactly(file.get(), out.data() + sizeof form, out.size() - sizeof form)) {
    GameData_Fail("Error on load\nUnable to read %s: %s\n", path, ReadFailure());
    out.clear();
    return false;
  }
  return true;
}

bool TextFile_Read(const char* path, size_t maxBytes, std::string& out, std::string& why) {
  out.clear();
  why.clear();
  uint64_t size = 0;
  switch (Inspect(path, &size)) {
    case PathKind::kMissing:
      return false;
    case PathKind::kFolder:
      why = std::string(path) + " is a folder, not a file";
      return false;
    case PathKind::kNotRegular:
      why = std::string(path) + " is not a regular file";
      return false;
    case PathKind::kFile:
      break;
  }
  if (size > maxBytes) {
    why = std::string(path) + " is too large (" + std::to_string(size) + " bytes; at most " +
          std::to_string(maxBytes) + ")";
    return false;
  }
  const File file(std::fopen(path, "rb"));
  out.resize(static_cast<size_t>(size));
  if (!file || !ReadExactly(file.get(), out.data(), out.size())) {
    why = std::string("unable to read ") + path + ": " + (file ? ReadFailure() : std::strerror(errno));
    out.clear();
    return false;
  }
  return true;
}
