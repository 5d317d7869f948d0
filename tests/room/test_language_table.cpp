// The language table of a game data file: read by the real start-up, empty for a table
// without languages or entries, refused when its records lie outside the file.
#include <gtest/gtest.h>

#include "periphery_session.h"
#include "runner/room/language_table.h"

namespace {

class LanguageTable : public PeripherySession {
 protected:
  static datafile::GameDescription Game(datafile::LanguageTableDescription table) {
    datafile::GameDescription game = OneRoomGame();
    game.writeLanguages = true;
    game.languages = std::move(table);
    return game;
  }
  static datafile::LanguageTableDescription TwoLanguages() {
    return {{"greeting", "farewell", "title"},
            {{{"en", "English"}, {"Hello", "Bye", "Mine"}}, {{"de", "Deutsch"}, {"Hallo", "Tschuess"}}}};
  }
  static std::string Text(const char* text) { return text ? text : "(none)"; }
};

TEST_F(LanguageTable, EveryLanguageHasATextPerKeyInKeyOrder) {
  ASSERT_TRUE(Start(Game(TwoLanguages()))) << GameData_FirstError();
  EXPECT_EQ(Language_Count(), 2);
  EXPECT_EQ(Language_EntryCount(), 3);
  EXPECT_EQ(Language_Current(), 0);
  EXPECT_EQ(Text(Language_GetKey(2)), "title");
  EXPECT_EQ(Text(Language_GetName(1, 0)), "de");
  EXPECT_EQ(Text(Language_GetName(1, 1)), "Deutsch");
  EXPECT_EQ(Text(Language_GetText(0, 1)), "Bye");
  EXPECT_EQ(Text(Language_GetText(1, 0)), "Hallo");
  EXPECT_EQ(Text(Language_GetText(1, 2)), "(none)") << "a text offset of 0 is no text";
  // Out of range: nothing.
  EXPECT_EQ(Language_GetText(2, 0), nullptr);
  EXPECT_EQ(Language_GetText(0, 3), nullptr);
  EXPECT_EQ(Language_GetKey(-1), nullptr);
  EXPECT_EQ(Language_GetName(0, 2), nullptr);
}

TEST_F(LanguageTable, ATableWithoutLanguagesOrEntriesIsEmptyWithNoCurrentLanguage) {
  struct Case {
    const char* what;
    datafile::LanguageTableDescription table;
  };
  const Case cases[] = {
      {"two languages, no entries", {{}, {{{"en", "English"}, {}}, {{"de", "Deutsch"}, {}}}}},
      {"entries, no languages", {{"greeting"}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Start(Game(c.table))) << GameData_FirstError();
    EXPECT_EQ(Language_Count(), 0);
    EXPECT_EQ(Language_EntryCount(), 0);
    EXPECT_EQ(Language_Current(), -1);
    Runner_Shutdown();
  }
  ASSERT_TRUE(Start(OneRoomGame()));
  EXPECT_EQ(Language_Current(), -1) << "no chunk: no table";
}

TEST_F(LanguageTable, ATableOfAnEarlierGameIsGoneWithItsFile) {
  ASSERT_TRUE(Start(Game(TwoLanguages()))) << GameData_FirstError();
  Runner_Shutdown();
  EXPECT_EQ(Language_Count(), 0) << "its texts lay in the released file";
  EXPECT_EQ(Language_GetKey(0), nullptr);
}

TEST_F(LanguageTable, CorruptCountsAndTextsFailTheLoad) {
  struct Case {
    const char* what;
    uint32_t field;  // from the chunk's body: 4 languages, 8 entries, 12 the keys
    uint32_t value;
    const char* error;
  };
  const Case cases[] = {
      {"more languages than the file holds", 4, 1000000, "LANG: language record list"},
      {"more entries than the file holds", 8, 0x3FFFFFFF, "LANG: key list"},
      {"a key outside the file", 12, 0x7FFFFFF0, "LANG"},
      {"a language name outside the file", 24, 0x7FFFFFF0, "LANG: language 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bytes_ = datafile::BuildGameData(Game(TwoLanguages()));
    SetWord(ChunkBody("LANG") + c.field, c.value);
    const std::string error = FailedStartError();
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(Language_Count(), 0) << "nothing of a corrupt table stays";
  }
}

}  // namespace
