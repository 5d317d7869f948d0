// fuzz_seed_corpus <folder>: writes the loader's seed inputs: the sample game whole,
// and the sample game cut short (a truncated file is the commonest damage).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/datafile/sample_game.h"

namespace {
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seed_corpus <folder>\n");
    return 1;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  const std::vector<uint8_t> game = datafile::BuildGameData(datafile::SampleGameDescription());
  WriteFile(folder / "sample.zvd", game);
  WriteFile(folder / "sample_half.zvd", std::vector<uint8_t>(game.begin(), game.begin() + game.size() / 2));
  datafile::GameDescription empty;
  empty.header.name = "Empty";
  WriteFile(folder / "empty.zvd", datafile::BuildGameData(empty));
  return 0;
}
