// Texture pages for a game data file: images (PNG files or pixels) packed into pages,
// one page entry per image, the pages grouped into texture groups.
//
// Packing is deterministic (images sorted by height, then placed on shelves), so the
// page files of dynamic groups written beside the data file match its page records.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace datafile {

struct TextureImageDescription {
  std::string name;
  std::string file;           // a PNG file (relative to TexturesDescription::baseFolder), or
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width x height pixels, red first
  std::string group;          // "" for the default group
  // A page of its own stored exactly as these bytes (tests of damaged pages), with the
  // given width and height in its record; the image's entry covers the whole page.
  std::vector<uint8_t> storedPage;
};

struct TextureGroupDescription {
  std::string name;
  uint32_t kind = 0;  // 0 pages in the file, 1 page files beside it
  std::string directory;
  std::string extension = ".png";
  std::vector<int32_t> sprites, fonts, tilesets;
};

enum class PageForm { Png, Qoi };

struct TexturesDescription {
  std::vector<TextureImageDescription> images;
  std::vector<TextureGroupDescription> groups;  // the default group (pages of images without one) comes first
  int32_t pageSize = 1024;
  PageForm form = PageForm::Png;
  std::map<std::string, std::string> embedded;  // embedded image name -> image name
  std::string baseFolder;                       // where image files are looked up
  bool Empty() const { return images.empty(); }
};

struct PackedEntry {
  int16_t x = 0, y = 0, w = 0, h = 0;
  int32_t page = -1;
};

struct PackedPage {
  int32_t width = 0, height = 0;
  int32_t group = 0;        // index in the group list, 0 the default group
  int32_t indexInGroup = 0;
  std::vector<uint8_t> stored;  // the page image as stored
};

struct PackedTextures {
  std::vector<PackedPage> pages;
  std::vector<PackedEntry> entries;           // one per image, in description order
  std::vector<TextureGroupDescription> groups;  // the default group first
  std::string error;                          // set when an image could not be read or packed
};

PackedTextures PackTextures(const TexturesDescription& textures);
// The page files of the dynamic groups: name (as the runner looks it up) -> bytes.
std::map<std::string, std::vector<uint8_t>> TexturePageFiles(const TexturesDescription& textures);

}  // namespace datafile
