// Fonts in a manifest: each font file named is rasterised into a glyph image on the
// texture pages and a font record whose glyphs point into it; entries of the wrong form,
// unreadable files and glyphs too large for a page are refused with a reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runner/texture/font_files.h"
#include "tools/datafile/font_raster.h"
#include "tools/datafile/manifest.h"

namespace fonts_manifest {

class FontManifest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zv_fonts_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    const std::string dejavu = SystemFont_Path("DejaVuSans.ttf");
    ASSERT_FALSE(dejavu.empty()) << "the DejaVu fonts are not installed";
    std::filesystem::copy_file(dejavu, directory_ + "/DejaVuSans.ttf");
  }
  void TearDown() override { std::system(("rm -rf '" + directory_ + "'").c_str()); }
  // The game of a manifest whose "fonts" section is `fonts`, with its fonts rasterised.
  bool Build(const std::string& fonts, datafile::GameDescription& game, std::string& error, int pageSize = 1024) {
    const std::string manifest = R"({ "name": "g", "textures": { "pageSize": )" + std::to_string(pageSize) +
                                 R"( }, "fonts": )" + fonts + " }";
    EXPECT_TRUE(datafile::ParseGameManifest(manifest, game, error)) << error;
    return datafile::RasteriseFonts(game, directory_, error);
  }
  static const datafile::FontGlyphDescription* Glyph(const datafile::FontDescription& font, uint16_t code) {
    for (const auto& glyph : font.glyphs)
      if (glyph.code == code) return &glyph;
    return nullptr;
  }
  std::string directory_;
};

int Alpha(const datafile::TextureImageDescription& image, int x, int y) {
  return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
}

TEST_F(FontManifest, AFontBecomesAGlyphImageAndARecordPointingIntoIt) {
  datafile::GameDescription game;
  std::string error;
  // U+0530 is not a character: it is left out.
  ASSERT_TRUE(Build(R"([{ "name": "fntBody", "file": "DejaVuSans.ttf", "size": 12,
                          "ranges": [[65, 70], [32, 32], [1328, 1328]] }])", game, error)) << error;
  ASSERT_EQ(game.fonts.size(), 1u);
  const datafile::FontDescription& font = game.fonts[0];
  EXPECT_EQ(font.assetName, "fntBody");
  EXPECT_EQ(font.displayName, "DejaVu Sans");
  EXPECT_EQ(font.first, 32);
  EXPECT_EQ(font.last, 70);
  EXPECT_EQ(font.glyphs.size(), 7u);
  EXPECT_EQ(Glyph(font, 1328), nullptr);
  EXPECT_GT(font.lineHeight, 12);
  EXPECT_EQ(font.sdfSpread, 0);
  ASSERT_EQ(game.textures.images.size(), 1u);
  const datafile::TextureImageDescription& image = game.textures.images[0];
  EXPECT_EQ(font.image, image.name);
  const auto* space = Glyph(font, 32);
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->width, 0) << "a space has no image";
  EXPECT_GT(space->advance, 0);
  for (uint16_t code = 65; code <= 70; ++code) {
    const auto* glyph = Glyph(font, code);
    ASSERT_NE(glyph, nullptr) << code;
    ASSERT_GT(glyph->width, 0);
    ASSERT_GE(glyph->x, 2);
    ASSERT_GE(glyph->y, 2);
    ASSERT_LE(glyph->x + glyph->width + 2, image.width);
    ASSERT_LE(glyph->y + glyph->height + 2, image.height);
    int covered = 0;
    for (int y = glyph->y; y < glyph->y + glyph->height; ++y)
      for (int x = glyph->x; x < glyph->x + glyph->width; ++x) covered += Alpha(image, x, y) > 0;
    EXPECT_GT(covered, glyph->width) << static_cast<char>(code) << " is drawn in its rectangle";
    // Quads sample one texel beyond the glyph: that ring stays transparent.
    for (int x = glyph->x - 1; x <= glyph->x + glyph->width; ++x) {
      EXPECT_EQ(Alpha(image, x, glyph->y - 1), 0) << static_cast<char>(code);
      EXPECT_EQ(Alpha(image, x, glyph->y + glyph->height), 0) << static_cast<char>(code);
    }
    for (int y = glyph->y - 1; y <= glyph->y + glyph->height; ++y) {
      EXPECT_EQ(Alpha(image, glyph->x - 1, y), 0) << static_cast<char>(code);
      EXPECT_EQ(Alpha(image, glyph->x + glyph->width, y), 0) << static_cast<char>(code);
    }
  }
}

TEST_F(FontManifest, DistanceFieldBoldAndAbsolutePathsChangeTheGlyphsAsAsked) {
  datafile::GameDescription game;
  std::string error;
  ASSERT_TRUE(Build(R"([{ "name": "fntPlain", "file": "DejaVuSans.ttf", "size": 16, "ranges": [[72, 72]] },
                        { "name": "fntSdf", "file": ")" + directory_ + R"(/DejaVuSans.ttf", "size": 16,
                          "ranges": [[32, 32], [72, 72]], "sdf": true, "spread": 6 },
                        { "name": "fntBold", "file": "DejaVuSans.ttf", "size": 16, "ranges": [[72, 72]],
                          "bold": true }])",
                    game, error)) << error;
  ASSERT_EQ(game.fonts.size(), 3u);
  const auto& plain = game.fonts[0].glyphs.at(0);
  const auto& sdf = *Glyph(game.fonts[1], 72);
  const auto& bold = game.fonts[2].glyphs.at(0);
  EXPECT_EQ(game.fonts[1].sdfSpread, 6);
  EXPECT_EQ(sdf.width, plain.width + 2 * 6) << "the field reaches the spread beyond the glyph on each side";
  EXPECT_EQ(sdf.advance, plain.advance);
  // Regression guard: a space has no pixels to make a field of, and was left out, so
  // distance-field text ran its words together.
  const auto* space = Glyph(game.fonts[1], 32);
  ASSERT_NE(space, nullptr);
  EXPECT_GT(space->advance, 0);
  EXPECT_GT(bold.width, plain.width);
  EXPECT_GT(bold.advance, plain.advance);
}

TEST_F(FontManifest, AFontThatCannotBeMadeIsRefusedNamingWhy) {
  struct Case {
    const char* fonts;
    const char* reason;
    int pageSize;
  };
  const Case cases[] = {
      {R"([{ "name": "fntGone", "file": "Gone.ttf", "size": 12 }])", "cannot read", 1024},
      // Regression guard: a folder opened as a stream and threw when read.
      {R"([{ "name": "fntFolder", "file": "folder.ttf", "size": 12 }])", "cannot read", 1024},
      {R"([{ "name": "fntNone", "file": "DejaVuSans.ttf", "size": 12, "ranges": [[1328, 1328]] }])",
       "none of the characters", 1024},
      {R"([{ "name": "fntHuge", "file": "DejaVuSans.ttf", "size": 60 }])", "more than a texture page of 64", 64},
  };
  std::filesystem::create_directory(directory_ + "/folder.ttf");
  for (const Case& c : cases) {
    datafile::GameDescription game;
    std::string error;
    EXPECT_FALSE(Build(c.fonts, game, error, c.pageSize)) << c.fonts;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find("fonts: \"fnt"), std::string::npos) << "the font is named: " << error;
  }
}

TEST(FontManifestForm, EntriesOfTheWrongFormAreRefused) {
  const char* cases[] = {
      R"({ "name": "g", "fonts": {} })",
      R"({ "name": "g", "fonts": [ 3 ] })",
      R"({ "name": "g", "fonts": [ { "file": "a.ttf", "size": 12 } ] })",
      R"({ "name": "g", "fonts": [ { "name": "f", "size": 12 } ] })",
      R"({ "name": "g", "fonts": [ { "name": "f", "file": "a.ttf" } ] })",
      R"({ "name": "g", "fonts": [ { "name": "f", "file": "a.ttf", "size": 0 } ] })",
      R"({ "name": "g", "fonts": [ { "name": "f", "file": "a.ttf", "size": "12" } ] })",
      R"({ "name": "g", "fonts": [ { "name": "f", "file": "a.ttf", "size": 12, "ranges": [[70, 65]] } ] })",
      R"({ "name": "g", "fonts": [ { "name": "f", "file": "a.ttf", "size": 12, "ranges": [[32, 70000]] } ] })",
      R"({ "name": "g", "fonts": [ { "name": "f", "file": "a.ttf", "size": 12, "ranges": [32, 127] } ] })",
      R"({ "name": "g", "fonts": [ { "name": "f", "file": "a.ttf", "size": 12, "ranges": [] } ] })",
      R"({ "name": "g", "fonts": [ { "name": "f", "file": "a.ttf", "size": 12, "sdf": true, "spread": 1 } ] })",
      R"({ "name": "g", "fonts": [ { "name": "f", "file": "a.ttf", "size": 12, "spread": 4.5 } ] })",
      R"({ "name": "g", "fonts": [ { "name": "f", "file": "a.ttf", "size": 12, "bold": 1 } ] })",
      R"({ "name": "g", "fonts": [ { "name": "f", "file": "a.ttf", "size": 12 },
                                   { "name": "f", "file": "b.ttf", "size": 12 } ] })",
  };
  for (const char* json : cases) {
    datafile::GameDescription game;
    std::string error;
    EXPECT_FALSE(datafile::ParseGameManifest(json, game, error)) << json;
    EXPECT_NE(error.find("fonts"), std::string::npos) << error;
  }
}

}  // namespace fonts_manifest
