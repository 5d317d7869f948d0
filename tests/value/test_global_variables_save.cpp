// The global-variable section of saved game states.
#include <gtest/gtest.h>

#include "runner/value/array.h"
#include "runner/value/memory_buffer.h"
#include "runner/value/variables_internal.h"
#include "tests/value/variable_world.h"

namespace {

class GlobalsSave : public VariableWorld {
 protected:
  ErrorCapture errors;
  MemoryBuffer buffer;

  BkValue* Global(int32_t id) { return g_GlobalObject->FindSlot(id); }
};

TEST_F(GlobalsSave, RoundTripRestoresValuesAndDeclarations) {
  const int32_t score = Var("score"), name = Var("name"), list = Var("list");
  Variable_SetGlobal(score, ARRAY_INDEX_NONE, Real(12.5));
  BkValue text;
  text.flags = 0;
  BkValue_ConstructCString(text, "dwarf");
  Variable_SetGlobal(name, ARRAY_INDEX_NONE, text);
  BkValue_Free(text);
  Variable_SetGlobal(list, 1, Real(4));
  GlobalDeclarations_Table().flags[score - VARIABLE_ID_BASE] = 1;
  GlobalVariables_Save(&buffer);

  Variable_SetGlobal(score, ARRAY_INDEX_NONE, Real(0));
  Variable_SetGlobal(name, ARRAY_INDEX_NONE, Real(0));
  Variable_Global_Init();
  buffer.Seek(0, 0);
  ASSERT_TRUE(GlobalVariables_Load(&buffer, false));

  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Global(score)->real, 12.5);
  EXPECT_STREQ(BkValue_StringText(*Global(name)), "dwarf");
  ASSERT_EQ(BkValue_Kind(*Global(list)), KIND_ARRAY);
  EXPECT_EQ(Global(list)->arr->length, 2);
  EXPECT_EQ(Global(list)->arr->elements[1].real, 4.0);
  EXPECT_EQ(GlobalVariable_IsDeclared(score), 1);
  EXPECT_EQ(GlobalVariable_IsDeclared(name), 0);
  EXPECT_EQ(GlobalVariable_IsDeclared(VARIABLE_ID_BASE + 10000), 0);
}

TEST_F(GlobalsSave, ADifferentDeclaredCountFailsTheLoad) {
  Variable_SetGlobal(Var("score"), ARRAY_INDEX_NONE, Real(3));
  GlobalVariables_Save(&buffer);
  VariableTables_Init(9, 9);
  buffer.Seek(0, 0);
  EXPECT_FALSE(GlobalVariables_Load(&buffer, true));
  EXPECT_EQ(errors.only(), "Save game format has changed");
}

TEST_F(GlobalsSave, ADifferentGlobalCountIsReportedAndTheLoadGoesOn) {
  const int32_t score = Var("score");
  Variable_SetGlobal(score, ARRAY_INDEX_NONE, Real(3));
  GlobalVariables_Save(&buffer);
  Variable_SetGlobal(score, ARRAY_INDEX_NONE, Real(0));
  Variable_SetGlobal(Var("added_later"), ARRAY_INDEX_NONE, Real(0));
  buffer.Seek(0, 0);
  EXPECT_TRUE(GlobalVariables_Load(&buffer, false));
  EXPECT_EQ(errors.only(), "Save game format has changed");
  EXPECT_EQ(Global(score)->real, 3.0);
}

TEST_F(GlobalsSave, StructGlobalsLoadOnlyWhenEverythingIsLoaded) {
  const int32_t player = Var("player");
  BkObjectBase* object = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  Variable_SetGlobal(player, ARRAY_INDEX_NONE, tv::Struct(object));
  GlobalVariables_Save(&buffer);

  buffer.Seek(0, 0);
  ASSERT_TRUE(GlobalVariables_Load(&buffer, false));
  EXPECT_EQ(Global(player)->obj, object);  // skipped: the live struct stays

  buffer.Seek(0, 0);
  ASSERT_TRUE(GlobalVariables_Load(&buffer, true));
  EXPECT_EQ(BkValue_Kind(*Global(player)), KIND_STRUCT);
  EXPECT_EQ(Global(player)->obj, nullptr);  // the binary form keeps no object
  EXPECT_TRUE(errors.empty());
}

TEST_F(GlobalsSave, SectionLayout) {
  Variable_SetGlobal(Var("score"), ARRAY_INDEX_NONE, Real(1));
  GlobalVariables_Save(&buffer);
  buffer.Seek(0, 0);
  EXPECT_EQ(buffer.Read(BUFFER_S32)->real, 8);      // declared count
  EXPECT_EQ(buffer.Read(BUFFER_S32)->real, 10000);  // declaration flags
  for (int i = 0; i < 10000; ++i) buffer.Read(BUFFER_S32);
  const double slots = buffer.Read(BUFFER_S32)->real;
  EXPECT_EQ(slots, g_GlobalObject->MemberCount());
  bool sawScore = false;
  for (int i = 0; i < slots; ++i) {
    const double id = buffer.Read(BUFFER_S32)->real;
    BkValue v = Unset();
    BkValue_ReadBinary(v, &buffer);
    if (id == Var("score")) sawScore = BkValue_Kind(v) == KIND_REAL && v.real == 1.0;
    BkValue_Free(v);
  }
  EXPECT_TRUE(sawScore);
  EXPECT_EQ(buffer.Position(), buffer.Size());
}

}  // namespace
