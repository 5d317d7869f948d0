// zvdata <manifest.json> <out.zvd>: builds a game data file from a manifest.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/datafile/font_raster.h"
#include "tools/datafile/game_description.h"
#include "tools/datafile/manifest.h"
#include "tools/datafile/shaders_manifest.h"
#include "tools/datafile/texture_pages.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zvdata <manifest.json> <out.zvd>\n");
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "zvdata: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  datafile::GameDescription game;
  std::string error;
  const std::string manifest = argv[1];
  const size_t slash = manifest.find_last_of('/');
  const std::string directory = slash == std::string::npos ? "." : manifest.substr(0, slash);
  if (!datafile::ParseGameManifest(text, game, error) || !datafile::LoadShaderSources(game, directory, error) ||
      !datafile::RasteriseFonts(game, directory, error)) {
    std::fprintf(stderr, "zvdata: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // Image files are named relative to the manifest; page files of dynamic groups go
  // beside the data file, where the runner looks for them.
  const std::string output = argv[2];
  game.textures.baseFolder = directory;
  if (!game.textures.Empty()) {
    const datafile::PackedTextures packed = datafile::PackTextures(game.textures);
    if (!packed.error.empty()) {
      std::fprintf(stderr, "zvdata: %s: textures: %s\n", argv[1], packed.error.c_str());
      return 1;
    }
    const std::string folder = output.find('/') == std::string::npos ? "." : output.substr(0, output.rfind('/'));
    for (const auto& [name, page] : datafile::TexturePageFiles(game.textures)) {
      const std::string path = folder + "/" + name;
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      std::ofstream file(path, std::ios::binary | std::ios::trunc);
      file.write(reinterpret_cast<const char*>(page.data()), static_cast<std::streamsize>(page.size()));
      if (!file) {
        std::fprintf(stderr, "zvdata: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  const std::vector<uint8_t> bytes = datafile::BuildGameData(game);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "zvdata: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
