// The data builder's texture pages: images are packed onto pages without overlapping and
// keep their pixels, dynamic groups' pages become page files, and the manifest's
// "textures" section is read or refused with a clear message.
#include <gtest/gtest.h>

#include <json-c/json.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "runner/texture/texture_image.h"
#include "tools/datafile/manifest.h"
#include "tools/datafile/texture_pages.h"
#include "tools/images/image_writers.h"

namespace {

datafile::TextureImageDescription Solid(const std::string& name, int32_t w, int32_t h, uint8_t shade,
                                        const std::string& group = "") {
  datafile::TextureImageDescription image;
  image.name = name;
  image.width = w;
  image.height = h;
  image.group = group;
  for (int32_t i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {shade, uint8_t(i), 9, 255});
  return image;
}

TEST(TexturePages, ImagesArePackedWithoutOverlapAndKeepTheirPixels) {
  datafile::TexturesDescription textures;
  textures.pageSize = 32;
  for (int i = 0; i < 9; ++i) textures.images.push_back(Solid("img" + std::to_string(i), 10 + i % 3, 7 + i % 4, uint8_t(i * 20)));
  const datafile::PackedTextures packed = datafile::PackTextures(textures);
  ASSERT_EQ(packed.error, "");
  ASSERT_GE(packed.pages.size(), 2u) << "nine images do not fit one 32 x 32 page";
  for (size_t a = 0; a < packed.entries.size(); ++a) {
    const datafile::PackedEntry& e = packed.entries[a];
    EXPECT_LE(e.x + e.w, 32);
    EXPECT_LE(e.y + e.h, 32);
    for (size_t b = a + 1; b < packed.entries.size(); ++b) {
      const datafile::PackedEntry& f = packed.entries[b];
      const bool apart = e.page != f.page || e.x + e.w <= f.x || f.x + f.w <= e.x || e.y + e.h <= f.y ||
                         f.y + f.h <= e.y;
      EXPECT_TRUE(apart) << a << " and " << b << " overlap";
    }
    // Every pixel of the image is on its page where its entry says.
    const datafile::PackedPage& page = packed.pages[static_cast<size_t>(e.page)];
    int32_t width = 0, height = 0;
    uint8_t* pixels = TextureImage_Decode(page.stored.data(), page.stored.size(), &width, &height, false);
    ASSERT_NE(pixels, nullptr);
    const std::vector<uint8_t>& rgba = textures.images[a].rgba;
    for (int32_t row = 0; row < e.h; ++row)
      EXPECT_EQ(std::memcmp(pixels + (size_t(e.y + row) * width + e.x) * 4, &rgba[size_t(row) * e.w * 4], size_t(e.w) * 4), 0)
          << "image " << a << " row " << row;
    TextureImage_FreePixels(pixels);
  }
}

TEST(TexturePages, DynamicGroupsBecomePageFilesNamedAsTheRunnerLooksThemUp) {
  datafile::TexturesDescription textures;
  textures.pageSize = 16;
  textures.form = datafile::PageForm::Qoi;
  textures.images = {Solid("a", 4, 4, 1), Solid("b", 4, 4, 2, "Caves"), Solid("c", 16, 16, 3, "Caves")};
  datafile::TextureGroupDescription caves;
  caves.name = "Caves";
  caves.kind = 1;
  caves.extension = ".qoi";
  textures.groups = {caves};
  const auto files = datafile::TexturePageFiles(textures);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_TRUE(files.count("Caves_0.qoi") && files.count("Caves_1.qoi"));
  EXPECT_EQ(TextureImage_GetKind(files.begin()->second.data(), files.begin()->second.size()), TextureImageKind::Qoi);
  textures.images.push_back(Solid("d", 4, 4, 4, "Nowhere"));
  EXPECT_NE(datafile::PackTextures(textures).error.find("unknown texture group \"Nowhere\""), std::string::npos);
  textures.images.back() = Solid("e", 40, 4, 4);
  EXPECT_NE(datafile::PackTextures(textures).error.find("does not fit a page of 16"), std::string::npos);
}

TEST(TexturePages, TheManifestNamesImageFilesAndGroups) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zv_manifest_textures";
  std::filesystem::create_directories(folder);
  const std::vector<uint8_t> rgba(4 * 4 * 4, 200);
  const std::vector<uint8_t> png = images::WritePng(rgba.data(), 4, 4);
  std::ofstream(folder / "ore.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  datafile::GameDescription game;
  std::string error;
  ASSERT_TRUE(datafile::ParseGameManifest(
      R"({"name": "g", "textures": {"pageSize": 64, "form": "qoi",
          "images": [{"name": "spr_ore", "file": "ore.png", "group": "Mine"}],
          "groups": [{"name": "Mine", "kind": "dynamic", "extension": ".qoi"}],
          "embedded": {"fallbacktexture": "spr_ore"}}})",
      game, error))
      << error;
  game.textures.baseFolder = folder.string();
  const datafile::PackedTextures packed = datafile::PackTextures(game.textures);
  EXPECT_EQ(packed.error, "");
  ASSERT_EQ(packed.entries.size(), 1u);
  EXPECT_EQ(packed.entries[0].w, 4);
  EXPECT_EQ(game.textures.embedded.at("fallbacktexture"), "spr_ore");
  std::filesystem::remove_all(folder);

  const struct {
    const char* json;
    const char* message;
  } bad[] = {
      {R"({"name": "g", "textures": []})", "\"textures\" must be an object"},
      {R"({"name": "g", "textures": {"pageSize": 0}})", "\"pageSize\" must be a whole number"},
      {R"({"name": "g", "textures": {"form": "bmp"}})", "\"form\" must be"},
      {R"({"name": "g", "textures": {"images": [{"name": "x"}]}})", "an image needs a \"name\" and a \"file\""},
      {R"({"name": "g", "textures": {"groups": [{"name": "x", "kind": "odd"}]}})", "a group needs"},
      {R"({"name": "g", "textures": {"embedded": {"a": 1}}})", "\"embedded\" must map"},
  };
  for (const auto& c : bad) {
    datafile::GameDescription refused;
    std::string why;
    EXPECT_FALSE(datafile::ParseGameManifest(c.json, refused, why)) << c.json;
    EXPECT_NE(why.find(c.message), std::string::npos) << why;
  }
}

}  // namespace
