// Variable name tables and the builtin-variable table: names to slot ids and back, and the
// id assignment of a game load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/value/array.h"
#include "runner/value/platform_services.h"
#include "runner/value/variables.h"

namespace {

bool ReadOne(BkObjectBase*, int32_t, BkValue* out) {
  BkValue_AssignReal(*out, 1);
  return true;
}
bool WriteNothing(BkObjectBase*, int32_t, BkValue*) { return true; }

std::vector<std::string> g_MessageBoxes;
void RecordMessageBox(const char* text) { g_MessageBoxes.emplace_back(text); }

class VariableNames : public ::testing::Test {
 protected:
  void SetUp() override {
    BuiltinVariables_ResetTable();
    BuiltinVariable_Register("x", ReadOne, WriteNothing);
    BuiltinVariable_Register("id", ReadOne, nullptr);
    BuiltinVariable_BeginGlobals();
    BuiltinVariable_Register("room_speed", ReadOne, WriteNothing);
    VariableTables_Init(4, 4);
    VariableTables_SetNewerFormat(true);
  }
  void TearDown() override {
    BuiltinVariables_Clear();
    BuiltinVariables_ResetTable();
    MessageBox_SetHandler(nullptr);
    g_MessageBoxes.clear();
  }
};

TEST_F(VariableNames, BuiltinTableHoldsAtMost500AndShowsAMessageBoxForThe501st) {
  BuiltinVariables_ResetTable();
  MessageBox_SetHandler(RecordMessageBox);
  // The name map keeps the registering code's texts, so they must outlive the table.
  std::vector<std::string> names;
  for (int i = 0; i < 501; ++i) names.push_back("v" + std::to_string(i));
  for (const std::string& name : names) BuiltinVariable_Register(name.c_str(), ReadOne, nullptr);

  EXPECT_EQ(BuiltinVariable_Count(), 500);
  EXPECT_EQ(g_MessageBoxes, std::vector<std::string>{"INTERNAL ERROR: Adding too many variables"});
  EXPECT_EQ(BuiltinVariable_FindByName("v499"), 499);
  EXPECT_EQ(BuiltinVariable_FindByName("v500"), -1);
  EXPECT_STREQ(BuiltinVariable_GetName(499), "v499");
  BuiltinVariables_ResetTable();  // before `names` dies
}

TEST_F(VariableNames, RegistrationRecordsWritabilityAndTheInstanceGlobalBoundary) {
  EXPECT_EQ(BuiltinVariable_FindByName("x"), 0);
  EXPECT_EQ(BuiltinVariable_FindByName("id"), 1);
  EXPECT_EQ(BuiltinVariable_FindByName("room_speed"), 2);
  EXPECT_EQ(BuiltinVariable_FirstGlobalIndex(), 2);
  // Writability is not checked by BuiltinVariable_Set; a read-only variable just has no setter.
  BkValue v;
  v.flags = 0;
  BkValue_ConstructReal(v, 3);
  EXPECT_TRUE(BuiltinVariable_Set(nullptr, 0, 0, &v));
  EXPECT_FALSE(BuiltinVariable_Set(nullptr, 1, 0, &v));
}

TEST_F(VariableNames, BuiltinGetAboveTheIdRangeLeavesTheResultUnset) {
  BkValue out;
  out.flags = 0;
  BkValue_ConstructReal(out, 7);
  EXPECT_FALSE(BuiltinVariable_Get(nullptr, 10000, ARRAY_INDEX_NONE, &out));
  EXPECT_EQ(BkValue_Kind(out), KIND_UNSET);
  EXPECT_FALSE(BuiltinVariable_Get(nullptr, -1, ARRAY_INDEX_NONE, &out));
  EXPECT_TRUE(BuiltinVariable_Get(nullptr, 0, ARRAY_INDEX_NONE, &out));
  EXPECT_EQ(out.real, 1.0);
}

TEST_F(VariableNames, GetOrAddIdIsStableAndGivesBuiltinsTheirIndex) {
  const int32_t speed = VariableName_GetOrAddId("speed");
  EXPECT_EQ(speed, VARIABLE_ID_BASE);
  EXPECT_EQ(VariableName_GetOrAddId("speed"), speed);
  EXPECT_EQ(VariableName_GetOrAddId("hp"), VARIABLE_ID_BASE + 1);
  EXPECT_EQ(VariableName_GetOrAddId("x"), 0);
  EXPECT_EQ(VariableName_GetOrAddId("room_speed"), 2);
  EXPECT_EQ(VariableName_FindKnownId("x"), -1);  // builtins never enter the known-name map
  EXPECT_EQ(VariableName_FindId("x"), 0);
  EXPECT_EQ(VariableName_FindId("nothing"), -1);
}

TEST_F(VariableNames, NameTableGrowsByHalfAndKeepsEveryName) {
  std::vector<int32_t> ids;
  for (int i = 0; i < 40; ++i) ids.push_back(VariableName_GetOrAddId(("member" + std::to_string(i)).c_str()));
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(ids[i], VARIABLE_ID_BASE + i);
    EXPECT_STREQ(VariableId_GetName(ids[i]), ("member" + std::to_string(i)).c_str());
    EXPECT_EQ(VariableName_FindKnownId(("member" + std::to_string(i)).c_str()), ids[i]);
  }
}

TEST_F(VariableNames, IdToNameAtTheEdgesOfBothRanges) {
  VariableName_GetOrAddId("only");
  struct Case {
    int32_t id;
    const char* name;
  };
  const Case cases[] = {
      {0, "x"},
      {2, "room_speed"},
      {3, "<unknown built-in variable>"},
      {VARIABLE_ID_STATIC_MARKER, "<unknown built-in variable>"},
      {-1, "<unknown built-in variable>"},
      {VARIABLE_ID_BASE, "only"},
      {VARIABLE_ID_BASE + 1, "<unknown variable>"},
      {VARIABLE_ID_BASE + 5000, "<unknown variable>"},
  };
  for (const Case& c : cases) EXPECT_STREQ(VariableId_GetName(c.id), c.name) << c.id;
}

TEST_F(VariableNames, DebuggerLookupPrefersBuiltinsAndKnowsScriptNamesOnlyInSomeScopes) {
  const int32_t hp = VariableName_GetOrAddId("hp");
  EXPECT_EQ(VariableName_FindForDebugger("x", 3), 0);
  for (int32_t scope : {0, 1, 2, 4}) EXPECT_EQ(VariableName_FindForDebugger("hp", scope), hp) << scope;
  EXPECT_EQ(VariableName_FindForDebugger("hp", 3), -1);
  EXPECT_EQ(VariableName_FindForDebugger("missing", 0), -1);
}

// The loader's protocol: declared names get ids in declaration order, a repeated declared
// name and a builtin name are resolved again through the code-variable list, names used
// without declaration are appended to that list.
class GameLoadIds : public VariableNames {
 protected:
  struct LinkRecord {
    const char* name;
    int32_t id;
  };

  void Load(std::vector<LinkRecord>& records, int32_t declaredCount, bool newerFormat) {
    VariableTables_Init(declaredCount, declaredCount);
    VariableTables_SetNewerFormat(newerFormat);
    for (int32_t i = 0; i < declaredCount; ++i) records[i].id = VariableName_AddDeclared(records[i].name);
    for (LinkRecord& record : records) {
      if (record.id < VARIABLE_ID_BASE)
        record.id = CodeVariable_FindOrAdd(record.name);
      else
        VariableName_Bind(record.name, record.id);
    }
  }
};

TEST_F(GameLoadIds, DeclaredNamesThenUndeclaredNames) {
  std::vector<LinkRecord> records = {{"hp", -1}, {"mana", -1}, {"hp", -1}, {"x", -1}, {"tmp", -1}, {"id", -1}};
  VariableTables_Init(4, 4);
  EXPECT_EQ(VariableName_AddDeclared("hp"), VARIABLE_ID_BASE);
  EXPECT_EQ(VariableName_AddDeclared("mana"), VARIABLE_ID_BASE + 1);
  EXPECT_EQ(VariableName_AddDeclared("hp"), 0);  // its position in the declared list
  EXPECT_EQ(VariableName_AddDeclared("x"), 0);   // the builtin index

  Load(records, 4, true);
  EXPECT_EQ(records[0].id, VARIABLE_ID_BASE);
  EXPECT_EQ(records[1].id, VARIABLE_ID_BASE + 1);
  EXPECT_EQ(records[2].id, VARIABLE_ID_BASE);      // found again in the code-variable list
  EXPECT_EQ(records[3].id, 0);                     // builtin
  EXPECT_EQ(records[4].id, VARIABLE_ID_BASE + 4);  // appended after the declared length
  EXPECT_EQ(records[5].id, 1);
  EXPECT_EQ(VariableName_FindKnownId("mana"), VARIABLE_ID_BASE + 1);
  EXPECT_STREQ(VariableId_GetName(VARIABLE_ID_BASE + 1), "mana");
  // In the newer format an undeclared name has no entry in the variable-name table.
  EXPECT_STREQ(VariableId_GetName(records[4].id), "<unknown variable>");
  // A run-time name goes after the declared names, not over the undeclared ones.
  EXPECT_EQ(VariableName_GetOrAddId("later"), VARIABLE_ID_BASE + 2);
}

TEST_F(GameLoadIds, OlderFormatNamesComeFromTheCodeVariableList) {
  std::vector<LinkRecord> records = {{"hp", -1}, {"tmp", -1}};
  Load(records, 1, false);
  EXPECT_EQ(records[1].id, VARIABLE_ID_BASE + 1);
  EXPECT_STREQ(VariableId_GetName(VARIABLE_ID_BASE), "hp");
  EXPECT_STREQ(VariableId_GetName(records[1].id), "tmp");
  EXPECT_STREQ(VariableId_GetName(VARIABLE_ID_BASE + 2), "<unknown variable>");
  EXPECT_EQ(CodeVariable_FindOrAdd("tmp"), records[1].id);
}

TEST_F(GameLoadIds, AReloadStartsTheTablesAfresh) {
  std::vector<LinkRecord> first = {{"hp", -1}, {"mana", -1}};
  Load(first, 2, true);
  std::vector<LinkRecord> second = {{"mana", -1}};
  Load(second, 1, true);
  EXPECT_EQ(second[0].id, VARIABLE_ID_BASE);
  EXPECT_EQ(VariableName_FindKnownId("hp"), -1);
}

}  // namespace
