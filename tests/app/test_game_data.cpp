// Loading whole game data files: what the two passes keep, and how damaged files fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "game_data_world.h"
#include "runner/app/script_chunk.h"
#include "runner/instance/lifecycle.h"
#include "runner/script/compiled_code.h"
#include "runner/script/runner_globals.h"
#include "runner/value/gc.h"
#include "runner/value/script_table.h"
#include "tools/datafile/game_description.h"
#include "tools/datafile/script_chunks.h"
#include "tools/datafile/writer.h"

namespace {

int g_GlobalInitRuns = 0;

BkValue* ReturnsFortyTwo(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue**) {
  BkValue_Free(*result);
  result->flags = 0;
  result->kind = KIND_REAL;
  result->real = 42;
  return result;
}
BkValue* CountsGlobalInit(BkObjectBase* self, BkObjectBase* other, BkValue* result, int, BkValue**) {
  if (self == g_GlobalObject && other == g_GlobalObject) ++g_GlobalInitRuns;
  return result;
}
int g_GameEndRuns = 0;
BkValue* CountsGameEnd(BkObjectBase* self, BkObjectBase* other, BkValue* result, int, BkValue**) {
  if (self == g_GlobalObject && other == g_GlobalObject) ++g_GameEndRuns;
  return result;
}
void NoEvent(BkObjectBase*, BkObjectBase*) {}

const CompiledCodeRegistration kAnswer{"zvk_Script_gd_answer", ReturnsFortyTwo, nullptr};
const CompiledCodeRegistration kInit{"zvk_GlobalScript_GdInit", CountsGlobalInit, nullptr};
const CompiledCodeRegistration kEnd{"zvk_GlobalScript_GdEnd", CountsGameEnd, nullptr};
const CompiledCodeRegistration kCreate{"zvk_Object_oGd_Create_0", nullptr, NoEvent};

datafile::GameDescription TestGame() {
  datafile::GameDescription game;
  game.header.name = "GdGame";
  game.header.displayName = "Gd Game";
  game.header.gameId = 4242;
  game.header.windowWidth = 800;
  game.header.windowHeight = 600;
  game.header.optionFlags = 0x2001;
  game.scripts = {"gd_answer", "", "gd_answer"};
  game.globalInit = {"GdInit"};
  game.gameEnd = {"zvk_GlobalScript_GdEnd"};
  game.emptyChunks = {"SPRT", "TXTR", "SOND"};
  return game;
}

using GameDataLoad = GameDataWorld;

TEST_F(GameDataLoad, KeepsHeaderFieldsAndCodeLists) {
  ASSERT_TRUE(Load(datafile::BuildGameData(TestGame()))) << FirstError();
  const GameDataHeader& header = GameData_Header();
  EXPECT_STREQ(header.name, "GdGame");
  EXPECT_STREQ(header.displayName, "Gd Game");
  EXPECT_STREQ(header.configName, "Default");
  EXPECT_EQ(header.gameId, 4242);
  EXPECT_EQ(header.windowWidth, 800);
  EXPECT_EQ(header.windowHeight, 600);
  EXPECT_EQ(header.optionFlags, 0x2001u);
  EXPECT_EQ(header.format, 17);
  EXPECT_TRUE(header.newerFormat);
  EXPECT_TRUE(GameData_HasCode());
  EXPECT_FALSE(GameData_StringOffsets().empty());
  ASSERT_EQ(GameData_GlobalInitCodes().size(), 1u);
  ASSERT_EQ(GameData_GameEndCodes().size(), 1u);
  EXPECT_STREQ(CompiledCode_Get(GameData_GlobalInitCodes()[0])->name, "zvk_GlobalScript_GdInit");
  EXPECT_STREQ(CompiledCode_Get(GameData_GameEndCodes()[0])->name, "zvk_GlobalScript_GdEnd");
}

TEST_F(GameDataLoad, FillsScriptTableFromScriptRecords) {
  ASSERT_TRUE(Load(datafile::BuildGameData(TestGame()))) << FirstError();
  ASSERT_EQ(Script_GetCount(), 3);
  EXPECT_STREQ(Script_GetName(100000), "gd_answer");
  EXPECT_STREQ(Script_GetName(0), "gd_answer");
  // A record offset of 0 leaves an empty slot listed as "Missing Func".
  EXPECT_FALSE(Script_Exists(100001));
  EXPECT_STREQ(Script_SlotName(1), "Missing Func");
  EXPECT_STREQ(Script_GetName(100001), "<undefined>");
  // Both records name the same code; the later slot wins a lookup by name.
  EXPECT_EQ(Script_FindIndexByName("gd_answer"), 100002);
  EXPECT_EQ(Script_FindIndexByName("zvk_Script_gd_answer"), 100002);
  EXPECT_EQ(Script_FindSlotByName("zvk_Script_gd_answer"), 2);
  EXPECT_EQ(Script_FindIndexByName("gd_nothing"), -1);
  std::vector<int32_t> indices;
  Script_AppendAllIndices(indices);
  EXPECT_EQ(indices, (std::vector<int32_t>{100000, 100001, 100002}));

  BkValue result;
  BkValue_SetUndefined(result);
  ASSERT_TRUE(Script_CallByIndex(100000, nullptr, nullptr, 0, result, nullptr));
  EXPECT_EQ(result.real, 42);
  EXPECT_FALSE(Script_CallByIndex(100003, nullptr, nullptr, 0, result, nullptr));
  EXPECT_EQ(Script_FindByCodeIndex(Script_GetByIndex(0)->codeIndex), Script_GetByIndex(0));
}

TEST_F(GameDataLoad, PrepareRunsGlobalInitialisationOnceOnTheGlobalObject) {
  g_GlobalInitRuns = 0;
  ASSERT_TRUE(Load(datafile::BuildGameData(TestGame()))) << FirstError();
  EXPECT_EQ(g_GlobalInitRuns, 0) << "loading must not run code";
  ASSERT_TRUE(Script_Prepare()) << FirstError();
  EXPECT_EQ(g_GlobalInitRuns, 1);
}

// The game-end list was kept by the loader but never reached the game end, so a game's
// end code did not run.
TEST_F(GameDataLoad, TheGameEndListRunsOnceWhenTheGameEnds) {
  g_GameEndRuns = 0;
  ASSERT_TRUE(Load(datafile::BuildGameData(TestGame()))) << FirstError();
  EXPECT_EQ(GameEnd_CodeCount(), 1);
  EXPECT_EQ(g_GameEndRuns, 0) << "loading must not run code";
  Game_RequestEnd();
  Game_RequestEnd();
  EXPECT_EQ(g_GameEndRuns, 1);
  EXPECT_EQ(RoomChange_Request(), ROOM_REQUEST_END_GAME);
}

TEST_F(GameDataLoad, ALoadStartsFromAnEmptyObjectTable) {
  ASSERT_NE(Object_Add("oLeftOver", OBJECT_NO_PARENT), nullptr);
  ASSERT_TRUE(Load(datafile::BuildGameData(TestGame()))) << FirstError();
  EXPECT_LT(Object_FindByName("oLeftOver"), 0);
}

TEST_F(GameDataLoad, FileWithoutScriptRecordsKeepsRegisteredScripts) {
  datafile::GameDescription game;
  game.header.name = "NoScripts";
  std::vector<uint8_t> bytes = datafile::BuildGameData(game);
  // The builder always writes a script chunk; renaming it to a passed-over tag removes it.
  std::memcpy(&bytes[ChunkBody(bytes, "SCPT") - 8], "STAT", 4);
  const int32_t registered = Script_GetCount();
  ASSERT_TRUE(Load(bytes)) << FirstError();
  EXPECT_EQ(Script_GetCount(), registered);
}

TEST_F(GameDataLoad, ZeroLengthChunksAreSkippedWhateverTheirTag) {
  datafile::GameDescription game = TestGame();
  game.emptyChunks.push_back("QQQQ");
  EXPECT_TRUE(Load(datafile::BuildGameData(game))) << FirstError();
}

TEST_F(GameDataLoad, OlderFormatsKeepDefaultsForFieldsTheyLack) {
  struct Case {
    uint8_t format;
    int32_t width;
    uint32_t flags;
    bool displayName;
    uint64_t usage;
  };
  for (const Case& c : {Case{7, 1024, 0, false, ~0ull}, Case{11, 800, 1, true, ~0ull}, Case{12, 800, 1, true, 5}}) {
    SCOPED_TRACE(static_cast<int>(c.format));
    datafile::GameDescription game = TestGame();
    game.header.format = c.format;
    game.header.optionFlags = 1;
    game.header.usageFlags = 5;
    GameData_FreeAll();
    ASSERT_TRUE(Load(datafile::BuildGameData(game))) << FirstError();
    EXPECT_EQ(GameData_Header().windowWidth, c.width);
    EXPECT_EQ(GameData_Header().optionFlags, c.flags);
    EXPECT_STREQ(GameData_Header().displayName, c.displayName ? "Gd Game" : "");
    EXPECT_EQ(GameData_Header().usageFlags, c.usage);
    EXPECT_FALSE(GameData_Header().newerFormat);
  }
}

// Regression: the builtin variables read the game's identity from the script layer's
// record, which no loader filled, so game_id read 0 and game_project_name "" whatever
// the header said.
TEST_F(GameDataLoad, TheHeaderGivesTheGameItsIdentity) {
  struct Case {
    uint8_t format;
    const char* displayName;  // what the record holds after the load
  };
  for (const Case& c : {Case{17, "Gd Game"}, Case{7, "Made with Zorvane"}}) {
    SCOPED_TRACE(static_cast<int>(c.format));
    Game_Identity() = GameIdentity{};
    datafile::GameDescription game = TestGame();
    game.header.format = c.format;
    GameData_FreeAll();
    ASSERT_TRUE(Load(datafile::BuildGameData(game))) << FirstError();
    EXPECT_EQ(Game_Identity().gameId, 4242);
    EXPECT_EQ(Game_Identity().projectName, "GdGame");
    EXPECT_EQ(Game_Identity().displayName, c.displayName) << "a header without a display name keeps the start text";
  }
  Game_Identity() = GameIdentity{};
}

// ---- Damaged files ----------------------------------------------------------------------

struct Damage {
  const char* what;
  void (*apply)(std::vector<uint8_t>& bytes);
  const char* message;  // the start of the first failure
};

std::string FormMessage(size_t size, uint32_t form) {
  char text[200];
  std::snprintf(text, sizeof text, "Error attempting to load game data file with unexpected size %zu szFORM %u\n",
                size, form);
  return text;
}

const Damage kDamages[] = {
    {"a chunk running past the end",
     [](std::vector<uint8_t>& b) { GameDataWorld::SetWord(b, GameDataWorld::ChunkBody(b, "GLOB") - 4, 0x10000); },
     "Error on load\nFORM: chunk GLOB of 65536 bytes at "},
    {"a header text outside the file",
     [](std::vector<uint8_t>& b) { GameDataWorld::SetWord(b, GameDataWorld::ChunkBody(b, "GEN8") + 40, 0xFFFFFF00u); },
     "Error on load\nGEN8: header text at 4294967040 names no text inside the file\n"},
    {"a code entry outside the file",
     [](std::vector<uint8_t>& b) { GameDataWorld::SetWord(b, GameDataWorld::ChunkBody(b, "CODE") + 4, 0xFFFFFF00u); },
     "Error on load\nCODE: code 0: code entry at 4294967040 lies outside the file\n"},
    {"a code name outside the file",
     [](std::vector<uint8_t>& b) {
       const uint32_t entry = GameDataWorld::Word(b, GameDataWorld::ChunkBody(b, "CODE") + 4);
       GameDataWorld::SetWord(b, entry, static_cast<uint32_t>(b.size()));
     },
     "Error on load\nCODE: code 0: code entry text at "},
    {"code instructions outside the file",
     [](std::vector<uint8_t>& b) {
       const uint32_t entry = GameDataWorld::Word(b, GameDataWorld::ChunkBody(b, "CODE") + 4);
       GameDataWorld::SetWord(b, entry + 12, 0x7FFFFFF0u);
     },
     "Error on load\nCODE: code 0: the instructions of zvk_Script_gd_answer ("},
    {"more code entries than the chunk holds",
     [](std::vector<uint8_t>& b) { GameDataWorld::SetWord(b, GameDataWorld::ChunkBody(b, "CODE"), 0x40000000u); },
     "Error on load\nCODE: code entry list of 1073741824 entries at "},
    {"a script record outside the file",
     [](std::vector<uint8_t>& b) { GameDataWorld::SetWord(b, GameDataWorld::ChunkBody(b, "SCPT") + 4, 0xFFFFFFF0u); },
     "Error on load\nSCPT: script 0: script record at 4294967280 lies outside the file\n"},
    {"a global code list longer than its chunk",
     [](std::vector<uint8_t>& b) { GameDataWorld::SetWord(b, GameDataWorld::ChunkBody(b, "GLOB"), 1000); },
     "Error on load\nGLOB: code list of 1000 entries at "},
    {"a function chunk longer than it holds",
     [](std::vector<uint8_t>& b) { GameDataWorld::SetWord(b, GameDataWorld::ChunkBody(b, "FUNC"), 7); },
     "Error on load\nFUNC: function list of 7 entries at "},
};

TEST_F(GameDataLoad, DamagedFilesFailWithAClearMessage) {
  const std::vector<uint8_t> good = datafile::BuildGameData(TestGame());
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.what);
    std::vector<uint8_t> bytes = good;
    damage.apply(bytes);
    GameData_ClearErrors();
    EXPECT_FALSE(Load(bytes));
    EXPECT_EQ(FirstError().rfind(damage.message, 0), 0u) << FirstError();
    GameData_FreeAll();
  }
}

TEST_F(GameDataLoad, TheContainerMustBeAFormThatAccountsForTheWholeFile) {
  const std::vector<uint8_t> good = datafile::BuildGameData(TestGame());
  const auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(size)); };
  const auto withForm = [&](uint32_t form) {
    std::vector<uint8_t> bytes = good;
    SetWord(bytes, 4, form);
    return bytes;
  };
  std::vector<uint8_t> riff = good;
  std::memcpy(riff.data(), "RIFF", 4);
  const uint32_t fits = static_cast<uint32_t>(good.size() - 8);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string message;
  };
  const Case cases[] = {
      {"a FORM length one byte short", withForm(fits - 1), FormMessage(good.size(), fits - 1)},
      // Sizes printed as signed numbers turned this length into -1.
      {"the largest FORM length", withForm(0xFFFFFFFFu), FormMessage(good.size(), 0xFFFFFFFFu)},
      {"no bytes at all", cut(0),
       "Error on load\nThe game data is too short to be a game data file (0 bytes)\n"},
      {"less than a FORM header", cut(3),
       "Error on load\nThe game data is too short to be a game data file (3 bytes)\n"},
      {"another container", riff, "Error on load\nThis is not a game data file: it does not begin with FORM\n"},
      {"the FORM header alone", cut(8), FormMessage(8, fits)},
      {"half the file", cut(good.size() / 2), FormMessage(good.size() / 2, fits)},
      {"the last byte missing", cut(good.size() - 1), FormMessage(good.size() - 1, fits)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameData_ClearErrors();
    EXPECT_FALSE(Load(c.bytes));
    EXPECT_EQ(FirstError(), c.message);
    GameData_FreeAll();
  }
}

TEST_F(GameDataLoad, UnknownChunkIsReportedAndFailsAfterTheWalk) {
  datafile::Writer writer;
  writer.BeginChunk("ABCD");
  writer.U32(1);
  writer.EndChunk();
  datafile::CodeTable codes;
  datafile::WriteCodeListChunk(writer, "GLOB", codes, {});
  EXPECT_FALSE(Load(writer.Finish()));
  EXPECT_EQ(FirstError(), "unknown Chunk ABCD:1145258561\n");
  EXPECT_TRUE(GameData_GlobalInitCodes().empty()) << "the walk goes on after an unknown chunk";
}

TEST_F(GameDataLoad, CodeNamingMissingCompiledCodeFailsTheLoad) {
  datafile::GameDescription game = TestGame();
  game.scripts.push_back("gd_not_compiled");
  EXPECT_FALSE(Load(datafile::BuildGameData(game)));
  EXPECT_EQ(FirstError(), "Error on load\nUnable to find compiled code zvk_Script_gd_not_compiled\n");
}

TEST_F(GameDataLoad, PrepareReportsAScriptWithoutCompiledFunction) {
  datafile::GameDescription game = TestGame();
  // An object event's code is bound, but it is no script function.
  game.scripts = {"zvk_Object_oGd_Create_0"};
  ASSERT_TRUE(Load(datafile::BuildGameData(game))) << FirstError();
  EXPECT_FALSE(Script_Prepare());
  EXPECT_EQ(FirstError().rfind("COMPILATION ERROR in Script: zvk_Object_oGd_Create_0\n", 0), 0u) << FirstError();
}

}  // namespace
