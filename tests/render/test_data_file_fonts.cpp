// Fonts the data builder rasterises from a font file named in the manifest, loaded with
// the game and drawn through the real frame: they measure as FreeType says, draw the
// same pixels as the same file added at run time, and a distance-field font draws its
// outline at the width asked for.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <string>
#include <vector>

#include "render_world.h"
#include "runner/render/render_state_manager.h"
#include "runner/texture/font_files.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/text_draw.h"
#include "tools/datafile/font_raster.h"
#include "tools/datafile/game_description.h"
#include "tools/datafile/manifest.h"
#include "tools/datafile/sdf_shaders.h"

namespace data_file_fonts {

constexpr float kBodySize = 12.0f;

class DataFileFonts : public RenderWorld {
 protected:
  static void SetUpTestSuite() {
    SetUpTestSuiteWith([](datafile::GameDescription& game) {
      const std::string dejavu = SystemFont_Path("DejaVuSans.ttf");
      ASSERT_FALSE(dejavu.empty()) << "the DejaVu fonts are not installed";
      const std::string manifest = R"({ "name": "g", "fonts": [
          { "name": "fntBody", "file": ")" + dejavu + R"(", "size": 12, "ranges": [[32, 127]] },
          { "name": "fntField", "file": ")" + dejavu + R"(", "size": 20, "ranges": [[73, 73]],
            "sdf": true, "spread": 6 } ] })";
      datafile::GameDescription fonts;
      std::string error;
      ASSERT_TRUE(datafile::ParseGameManifest(manifest, fonts, error)) << error;
      game.fontSources = fonts.fontSources;
      ASSERT_TRUE(datafile::RasteriseFonts(game, ".", error)) << error;
      game.shaders = datafile::SdfShaderDescriptions();
    });
  }
  void TearDown() override { Text_ResetState(); }
  static int32_t Body() { return Font_FindByName("fntBody"); }
};

// Width and line height of a text by FreeType itself: advances rounded up to whole
// pixels, kerning rounded to the nearest, at 96 dots per inch.
struct FreeTypeMeasure {
  int32_t width = 0, lineHeight = 0;
  FreeTypeMeasure(const std::string& file, float size, const std::string& text) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    EXPECT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0);
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size * 64), 96, 96);
    lineHeight = static_cast<int32_t>((face->size->metrics.height + 63) >> 6);
    FT_UInt previous = 0;
    for (char c : text) {
      const FT_UInt index = FT_Get_Char_Index(face, static_cast<unsigned char>(c));
      FT_Load_Glyph(face, index, FT_LOAD_DEFAULT);
      width += static_cast<int32_t>((face->glyph->metrics.horiAdvance + 63) >> 6);
      FT_Vector kern{};
      if (previous && FT_HAS_KERNING(face) && FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &kern) == 0)
        width += static_cast<int32_t>((kern.x + 32) >> 6);
      previous = index;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
};

TEST_F(DataFileFonts, AFontFromTheManifestMeasuresAsFreeTypeSays) {
  ASSERT_GE(Body(), 0);
  Font_SetCurrent(Body());
  for (const char* text : {"Hello", "AVATAR WAVE", "jinx, (quiz) 42!"}) {
    const FreeTypeMeasure expected(SystemFont_Path("DejaVuSans.ttf"), kBodySize, text);
    EXPECT_EQ(Text_GetWidth(text, -1, 0), expected.width) << text;
    EXPECT_EQ(Text_GetHeight(text, -1, -1), expected.lineHeight) << text;
  }
}

TEST_F(DataFileFonts, AFontFromTheManifestDrawsAsTheSameFileAddedAtRunTime) {
  const int32_t added = Font_AddFromFile("DejaVuSans.ttf", kBodySize, false, false, 32, 127);
  ASSERT_GE(added, 0);
  auto drawn = [](int32_t font) {
    DrawFrame([&] {
      Font_SetCurrent(font);
      Text_Draw(3, 4, "Hg{Q}", -1, -1);
      Text_Draw(3, 24, "W.AV", -1, -1);
    });
    return ReadFrame();
  };
  const std::vector<uint32_t> fromData = drawn(Body());
  const std::vector<uint32_t> fromFile = drawn(added);
  Font_Delete(added);
  int lit = 0;
  for (uint32_t p : fromData) lit += (p & 0xFF) > 128;
  EXPECT_GT(lit, 60) << "the data file's font drew its glyphs";
  ASSERT_EQ(fromData.size(), fromFile.size());
  int differing = 0;
  for (size_t i = 0; i < fromData.size(); ++i)
    for (int shift : {0, 8, 16})
      differing += std::abs(static_cast<int>((fromData[i] >> shift) & 0xFF) - static_cast<int>((fromFile[i] >> shift) & 0xFF)) > 2;
  EXPECT_EQ(differing, 0);
}

TEST_F(DataFileFonts, ADistanceFieldFontFromTheManifestDrawsItsOutlineAtTheWidthAskedFor) {
  const int32_t index = Font_FindByName("fntField");
  ASSERT_GE(index, 0);
  CFontZV* font = Font_GetByIndex(index);
  ASSERT_TRUE(font->IsSdf());
  EXPECT_EQ(font->GetSdfSpread(), 6);
  font->effects.enabled = true;
  font->effects.coreColour = 0x0000FF;  // red
  font->effects.outlineEnable = true;
  font->effects.outlineDistance = 4;
  font->effects.outlineColour = 0x00FF00;  // green
  DrawFrame([&] {
    RenderStates().SetRenderState(RS_ALPHABLENDENABLE, 1);
    Font_SetCurrent(index);
    Text_Draw(24, 6, "I", -1, -1);
  });
  const std::vector<uint32_t> frame = ReadFrame();
  const int32_t row = 6 + font->GetLineHeight() / 2;
  int green = 0, red = 0;
  for (int32_t x = 0; x < kWorldWidth; ++x) {
    const uint32_t p = frame[static_cast<size_t>(row * kWorldWidth + x)];
    const int r = p & 0xFF, g = (p >> 8) & 0xFF;
    green += g > 128 && r < 128;
    red += r > 128 && g < 128;
  }
  EXPECT_GT(red, 0) << "the core shows";
  EXPECT_NEAR(green, 2 * 4, 2) << "an outline of 4 pixels on each side";
  font->effects = FontEffectParams{};
}

}  // namespace data_file_fonts
