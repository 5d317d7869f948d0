// The "FONT" chunk: data-file fonts with their glyphs, kerning, empty indices and the
// older short record, and corrupt records that fail the load without reading outside
// the file or leaving half a table.
#include <gtest/gtest.h>

#include <cstring>

#include "runner/app/runner_session.h"
#include "runner/data/game_data_error.h"
#include "runner/data/game_data_view.h"
#include "runner/texture/font.h"
#include "runner/texture/font_chunk.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/texture_pages_chunk.h"
#include "runner/texture/texture_table.h"
#include "tools/datafile/game_description.h"
#include "tools/datafile/fonts_chunk.h"

namespace {

class FontChunk : public ::testing::Test {
 public:  // the corruption table's functions edit the file
  void SetUp() override {
    GameData_ClearErrors();
    GameData_SetEcho(false);
  }
  void TearDown() override {
    Font_Shutdown();
    TexturePages_Reset();
    GameData_ClearErrors();
    GameData_SetEcho(true);
  }
  void Build(const std::vector<datafile::FontDescription>& fonts, uint8_t fileFormat = 17) {
    format = fileFormat;
    datafile::Writer writer;
    datafile::WriteFontsChunk(writer, fonts, format);
    bytes = writer.Finish();
    for (uint32_t at = 8; at + 8 <= bytes.size(); at += 8 + Word(at + 4)) {
      if (std::memcmp(bytes.data() + at, "FONT", 4) == 0) {
        chunkOffset = at + 8;
        chunkLength = Word(at + 4);
        return;
      }
    }
    FAIL() << "no FONT chunk";
  }
  bool Load() {
    return Font_LoadChunk(GameDataChunk{GameDataView{bytes.data(), bytes.size()}, chunkOffset, chunkLength, format});
  }
  uint32_t Word(uint32_t offset) const {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
  }
  void SetWord(uint32_t offset, uint32_t value) { std::memcpy(bytes.data() + offset, &value, 4); }
  // File offset of font i's record, and of glyph g's record in it (long records).
  uint32_t FontRecord(uint32_t i) const { return Word(chunkOffset + 4 + 4 * i); }
  uint32_t GlyphRecord(uint32_t i, uint32_t g) const { return Word(FontRecord(i) + 60 + 4 * g); }

  static datafile::FontDescription Arial() {
    datafile::FontDescription font;
    font.assetName = "fnt_arial";
    font.displayName = "Arial";
    font.size = 14.5f;
    font.bold = true;
    font.first = 32;
    font.charset = 1;
    font.antialias = 3;  // level 2
    font.last = 127;
    font.scaleX = 1.5f;
    font.ascenderOffset = 2;
    font.sdfSpread = 6;
    // Glyphs out of order in the file; 'V' kerns after 'A'.
    font.glyphs = {{'V', 10, 0, 8, 12, 9, 0, 0, {{'T', 1}, {'A', -2}}}, {'A', 0, 0, 8, 12, 9, 0, 0, {}}};
    return font;
  }

  std::vector<uint8_t> bytes;
  uint32_t chunkOffset = 0, chunkLength = 0;
  uint8_t format = 17;
};

TEST_F(FontChunk, FontsLoadWithTheirGlyphsKerningAndEmptyIndices) {
  datafile::FontDescription absent;
  absent.present = false;
  Build({Arial(), absent});
  ASSERT_TRUE(Load()) << GameData_FirstError();
  EXPECT_EQ(Font_GetCount(), 2);
  EXPECT_EQ(Font_GetLoadedCount(), 2);
  EXPECT_FALSE(Font_Exists(1));
  CFontZV* font = Font_GetByIndex(0);
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(Font_GetName(0), "fnt_arial");
  EXPECT_STREQ(font->GetName(), "Arial");
  EXPECT_FLOAT_EQ(font->GetSize(), 14.5f);
  EXPECT_TRUE(font->GetBold());
  EXPECT_EQ(font->charset, 1);
  EXPECT_EQ(font->antialias, 2);
  EXPECT_TRUE(font->IsSdf());
  EXPECT_EQ(font->GetSdfSpread(), 6);
  EXPECT_EQ(font->ascenderOffset, 2);
  EXPECT_EQ(font->lineHeight, 12) << "no line height in the record: the tallest glyph";
  ASSERT_EQ(font->glyphs.size(), 2u);
  EXPECT_EQ(font->glyphs[0].code, 'A') << "sorted by code";
  EXPECT_EQ(font->GetKernedAdvance('A', 'V'), 7);
  EXPECT_EQ(font->GetKernedAdvance('T', 'V'), 10);
}

TEST_F(FontChunk, TheShortRecordOfOlderFilesHasAnIntegerSizeAndNoSdf) {
  Build({Arial()}, 16);
  ASSERT_TRUE(Load()) << GameData_FirstError();
  const CFontZV* font = Font_GetByIndex(0);
  ASSERT_NE(font, nullptr);
  EXPECT_FLOAT_EQ(font->GetSize(), 14.0f);
  EXPECT_FALSE(font->IsSdf());
  EXPECT_EQ(font->ascenderOffset, 0);
  EXPECT_EQ(font->glyphs.size(), 2u);
}

TEST_F(FontChunk, AFontTakesThePageEntryItsRecordNames) {
  Build({Arial()});
  // Any 22 bytes on an even offset inside the file stand for the entry: the record of
  // the first font serves.
  const uint32_t entryOffset = FontRecord(0);
  SetWord(FontRecord(0) + 28, entryOffset);
  ASSERT_TRUE(Load()) << GameData_FirstError();
  const CFontZV* font = Font_GetByIndex(0);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(font->pageEntry), bytes.data() + entryOffset)
      << "read in place, so the page loader can give it its slot";
}

// A whole game built from descriptions: the builder writes the font's glyph image as a
// page entry of the texture pages, and the loaded font draws from that page's slot.
TEST_F(FontChunk, AFontOfAGameFileTakesThePageEntryOfItsGlyphImage) {
  datafile::GameDescription game;
  datafile::RoomDescription room;
  room.name = "rFonts";
  game.rooms = {room};
  datafile::TextureImageDescription glyphs;
  glyphs.name = "glyphs";
  glyphs.width = 8;
  glyphs.height = 4;
  glyphs.rgba.assign(8 * 4 * 4, 0xFF);
  game.textures.images = {glyphs};
  datafile::FontDescription font = Arial();
  font.image = "glyphs";
  game.fonts = {font};
  const std::vector<uint8_t> file = datafile::BuildGameData(game);
  RunnerSessionOptions options;
  ASSERT_TRUE(Runner_StartFromMemory(file.data(), file.size(), options)) << GameData_FirstError();
  const CFontZV* loaded = Font_GetByIndex(0);
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->pageEntry, nullptr);
  EXPECT_EQ(loaded->pageEntry->w, 8);
  EXPECT_EQ(loaded->pageEntry->h, 4);
  ASSERT_EQ(TexturePages_Slots().size(), 1u);
  EXPECT_EQ(loaded->pageEntry->texture, TexturePages_Slots()[0]) << "the page position became the page's slot";
  EXPECT_NE(Texture_GetIfValid(loaded->DrawTextureIndex()), nullptr);
  Runner_Shutdown();
}

TEST_F(FontChunk, CorruptRecordsFailTheLoadAndLeaveNoFonts) {
  struct Case {
    const char* name;
    void (*corrupt)(FontChunk& f);
  };
  const Case cases[] = {
      {"font offset past the file", [](FontChunk& f) { f.SetWord(f.chunkOffset + 4, 0xFFFFFF00u); }},
      {"font record cut by the end", [](FontChunk& f) { f.SetWord(f.chunkOffset + 4, static_cast<uint32_t>(f.bytes.size()) - 8); }},
      {"huge glyph count", [](FontChunk& f) { f.SetWord(f.FontRecord(0) + 56, 0x40000000u); }},
      {"glyph offset past the file", [](FontChunk& f) { f.SetWord(f.FontRecord(0) + 60, 0x7FFFFFF0u); }},
      {"kerning pairs past the file",
       [](FontChunk& f) {
         const uint32_t glyph = f.GlyphRecord(0, 0);
         f.bytes[glyph + 16] = 0xFF;
         f.bytes[glyph + 17] = 0x7F;
       }},
      {"negative kerning count",
       [](FontChunk& f) {
         const uint32_t glyph = f.GlyphRecord(0, 0);
         f.bytes[glyph + 16] = 0x00;
         f.bytes[glyph + 17] = 0x80;
       }},
      {"asset name offset past the file", [](FontChunk& f) { f.SetWord(f.FontRecord(0), 0xFFFFFFF0u); }},
      {"font count past the chunk", [](FontChunk& f) { f.SetWord(f.chunkOffset, 0x10000000u); }},
      // The glyph page entry is read in place: it must lie inside the file, whole and aligned.
      {"page entry past the file", [](FontChunk& f) { f.SetWord(f.FontRecord(0) + 28, 0xFFFFFF00u); }},
      {"page entry cut by the end",
       [](FontChunk& f) { f.SetWord(f.FontRecord(0) + 28, static_cast<uint32_t>(f.bytes.size()) - 4); }},
      {"page entry at an odd offset", [](FontChunk& f) { f.SetWord(f.FontRecord(0) + 28, 9); }},
  };
  for (const Case& c : cases) {
    Build({Arial(), Arial()});
    c.corrupt(*this);
    GameData_ClearErrors();
    EXPECT_FALSE(Load()) << c.name;
    EXPECT_STRNE(GameData_FirstError(), "") << c.name;
    EXPECT_EQ(Font_GetCount(), 0) << c.name << ": no half-loaded table";
  }
}

}  // namespace
