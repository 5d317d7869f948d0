// Font files on disk (see font_files.h).
#include "runner/texture/font_files.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "runner/script/runner_globals.h"
#include "runner/script/save_area.h"

namespace {

// Longest joined path: a name that does not fit is not found.
constexpr size_t kMaxFontPath = 2048;

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && path.size() < kMaxFontPath && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes) {
  if (!IsRegularFile(path)) return false;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::vector<uint8_t> read;
  uint8_t buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) read.insert(read.end(), buffer, buffer + got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return false;
  bytes = std::move(read);
  return true;
}

const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// The files of every installed font, read from fontconfig once.
const std::vector<std::string>& SystemFontFiles() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> list;
    if (!FcInit()) return list;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    for (int i = 0; set && i < set->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file)
        list.emplace_back(reinterpret_cast<const char*>(file));
    }
    if (set) FcFontSetDestroy(set);
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    // The list is kept; fontconfig is not used again.
    FcFini();
    return list;
  }();
  return files;
}

}  // namespace

std::string SystemFont_Path(const char* name) {
  if (!name || !*name || std::strlen(name) + 4 >= kMaxFontPath) return {};
  // The file name itself first, then with ".ttf" added, as the font folder was searched.
  const std::string withExtension = std::string(name) + ".ttf";
  for (const char* wanted : {name, withExtension.c_str()}) {
    for (const std::string& file : SystemFontFiles())
      if (std::strcmp(BaseName(file.c_str()), wanted) == 0 && IsRegularFile(file)) return file;
  }
  return {};
}

bool SystemFont_Exists(const char* name) { return !SystemFont_Path(name).empty(); }

bool SystemFont_Load(const char* name, std::vector<uint8_t>& bytes) {
  const std::string path = SystemFont_Path(name);
  return !path.empty() && ReadWhole(path, bytes);
}

bool FontFile_Read(const char* name, std::vector<uint8_t>& bytes) {
  if (!name || !*name) return false;
  std::string path;
  if (LoadSave_MakeSavePath(name, path) && ReadWhole(path, bytes)) return true;
  // The game's folder: beside the game data file. A name that is a path of its own
  // (absolute, or from the working folder) is taken as it stands.
  const std::string& game = Game_Identity().gameFilePath;
  const size_t slash = game.find_last_of("/\\");
  if (name[0] != '/' && slash != std::string::npos && ReadWhole(game.substr(0, slash + 1) + name, bytes)) return true;
  if (ReadWhole(name, bytes)) return true;
  return SystemFont_Load(name, bytes);
}
