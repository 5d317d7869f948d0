// The variable and struct builtins: variables of the global object, of structs and of
// instances by name and by hash, member names and counts, removal, struct_foreach,
// variable_get_hash and the static-struct builtins; and every builtin of the internal
// and variable groups fed values that make no sense.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "runner/app/runner_session.h"
#include "runner/builtins/struct_builtins.h"
#include "runner/script/calls.h"
#include "struct_world.h"
#include "tools/datafile/game_description.h"

using namespace tv;

namespace {

std::vector<std::string> Names(const BkValue& array) {
  std::vector<std::string> names;
  if (BkValue_Kind(array) != KIND_ARRAY) return {"<not an array>"};
  for (int32_t i = 0; i < array.arr->length; ++i) names.emplace_back(BkValue_StringText(array.arr->elements[i]));
  std::sort(names.begin(), names.end());
  return names;
}

class VariableBuiltins : public StructWorld {};

// ---- Registration ------------------------------------------------------------------------------

TEST_F(VariableBuiltins, RegisteredInTheGroupOrderWithEveryAliasOnItsFirstNamesFunction) {
  const struct {
    const char* name;
    int32_t argumentCount;
    const char* sharesWith;  // the earlier name whose native function it shares
  } rows[] = {
      {"variable_global_exists", 1, nullptr},        {"variable_global_get", 1, nullptr},
      {"variable_global_set", 2, nullptr},           {"variable_instance_exists", 2, nullptr},
      {"variable_instance_get", 2, nullptr},         {"variable_instance_set", 3, nullptr},
      {"variable_instance_get_names", 1, nullptr},   {"variable_instance_names_count", 1, nullptr},
      {"variable_struct_exists", 2, "variable_instance_exists"},
      {"variable_struct_get", 2, "variable_instance_get"},
      {"variable_struct_set", 3, "variable_instance_set"},
      {"variable_struct_set_pre", 3, nullptr},       {"variable_struct_set_post", 3, nullptr},
      {"variable_struct_get_names", 1, "variable_instance_get_names"},
      {"variable_struct_names_count", 1, "variable_instance_names_count"},
      {"variable_struct_remove", 2, nullptr},        {"variable_clone", -1, nullptr},
      {"variable_get_hash", 1, nullptr},             {"struct_exists", 2, "variable_instance_exists"},
      {"struct_exists_from_hash", 2, nullptr},       {"struct_get", 2, "variable_instance_get"},
      {"struct_get_from_hash", 2, nullptr},          {"struct_set", 3, "variable_instance_set"},
      {"struct_set_from_hash", 3, nullptr},          {"struct_get_names", 1, "variable_instance_get_names"},
      {"struct_names_count", 1, "variable_instance_names_count"},
      {"struct_remove", 2, "variable_struct_remove"}, {"struct_remove_from_hash", 2, nullptr},
      {"struct_foreach", 2, nullptr},                {"static_get", 1, nullptr},
      {"static_set", 2, nullptr},
  };
  const int32_t first = IndexOf("variable_global_exists");
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(rows)); ++i) {
    SCOPED_TRACE(rows[i].name);
    const BuiltinEntry& entry = g_BuiltinEntries[first + i];
    EXPECT_STREQ(entry.name, rows[i].name);
    EXPECT_EQ(entry.argumentCount, rows[i].argumentCount);
    if (rows[i].sharesWith) {
      EXPECT_EQ(entry.function, g_BuiltinEntries[IndexOf(rows[i].sharesWith)].function);
      continue;
    }
    for (int32_t earlier = first; earlier < first + i; ++earlier)
      EXPECT_NE(entry.function, g_BuiltinEntries[earlier].function) << g_BuiltinEntries[earlier].name;
  }
}

// ---- Struct variables by name ---------------------------------------------------------------

TEST_F(VariableBuiltins, GetOfAMissingOrUnsetMemberIsUndefinedAndDoesNotExist) {
  BkObjectBase* object = NewStruct({{"present", Real(1)}});
  object->OwnSlot(Id("unset_member"));
  EXPECT_EQ(Call("variable_struct_get", {Struct(object), Str("present")}).v.real, 1);
  EXPECT_EQ(Call("variable_struct_get", {Struct(object), Str("missing_name")}).kind(), KIND_UNDEFINED);
  EXPECT_EQ(Call("variable_struct_get", {Struct(object), Str("unset_member")}).kind(), KIND_UNDEFINED);
  EXPECT_EQ(Call("variable_struct_exists", {Struct(object), Str("present")}).v.real, 1.0);
  EXPECT_EQ(Call("variable_struct_exists", {Struct(object), Str("unset_member")}).v.real, 0.0);
  EXPECT_EQ(Call("variable_struct_exists", {Struct(object), Str("missing_name")}).v.real, 0.0);
  EXPECT_EQ(VariableName_FindId("missing_name"), -1) << "readers never add names";
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(VariableBuiltins, InheritedMembersExistButAreNotListed) {
  BkObjectBase* statics = NewStruct({{"shared", Real(1)}});
  BkObjectBase* object = NewStruct({{"own", Real(2)}});
  object->prototype = statics;
  EXPECT_EQ(Call("variable_struct_exists", {Struct(object), Str("shared")}).v.real, 1.0);
  EXPECT_EQ(Call("struct_get", {Struct(object), Str("shared")}).v.real, 1);
  Owned names = Call("struct_get_names", {Struct(object)});
  EXPECT_EQ(Names(names.v), (std::vector<std::string>{"own"}));
  EXPECT_EQ(Call("struct_names_count", {Struct(object)}).v.real, 1);
  EXPECT_TRUE(Struct_HasVariableNamed(object, "shared"));
  EXPECT_FALSE(Struct_HasVariableNamed(object, "nobody_has_this"));
}

TEST_F(VariableBuiltins, AnOwnUnsetSlotHidesTheInheritedMember) {
  BkObjectBase* statics = NewStruct({{"shadowed", Real(1)}});
  BkObjectBase* object = NewStruct();
  object->prototype = statics;
  object->OwnSlot(Id("shadowed"));
  EXPECT_FALSE(Struct_HasVariableNamed(object, "shadowed")) << "the first object with a slot decides";
}

TEST_F(VariableBuiltins, SetWritesAndAddsNamesWhileReportingInternalAndEmptyNames) {
  BkObjectBase* object = NewStruct();
  Call("struct_set", {Struct(object), Str("fresh"), Real(5)});
  EXPECT_EQ(RealMember(object, "fresh"), 5);
  EXPECT_TRUE(errors.empty());

  Call("struct_set", {Struct(object), Str("@@hidden"), Real(6)});
  EXPECT_EQ(errors.only(), "illegal to use internal names (names that start with @@)");
  EXPECT_EQ(RealMember(object, "@@hidden"), 6) << "written all the same";
  errors.clear();
  Call("variable_struct_set", {Struct(object), Str(""), Real(7)});
  EXPECT_EQ(errors.only(), "variable_struct_set: illegal to use empty names");
  EXPECT_EQ(RealMember(object, ""), 7);
}

TEST_F(VariableBuiltins, SetPostReturnsTheOldValueAndSetPreTheNewOne) {
  BkObjectBase* object = NewStruct({{"n", Real(1)}});
  Owned post = Call("variable_struct_set_post", {Struct(object), Str("n"), Real(2)});
  EXPECT_EQ(post.v.real, 1);
  EXPECT_EQ(RealMember(object, "n"), 2);
  Owned pre = Call("variable_struct_set_pre", {Struct(object), Str("n"), Real(3)});
  EXPECT_EQ(pre.v.real, 3);
  EXPECT_EQ(RealMember(object, "n"), 3);
  Owned fresh = Call("variable_struct_set_post", {Struct(object), Str("brand_new"), Real(4)});
  EXPECT_EQ(fresh.kind(), KIND_UNDEFINED) << "a member that did not exist held nothing";
  EXPECT_EQ(RealMember(object, "brand_new"), 4);
  EXPECT_TRUE(errors.empty());
  Call("variable_struct_set_pre", {Struct(object), Str(""), Real(1)});
  EXPECT_EQ(errors.only(), "illegal to use empty names");
}

TEST_F(VariableBuiltins, SetPostOnTheGlobalObjectGoesThroughTheVariableWrite) {
  g_GlobalObject->SetMemberReal("score", 10, 7);
  Owned old = Call("variable_struct_set_post", {Struct(g_GlobalObject), Str("score"), Real(11)});
  EXPECT_EQ(old.v.real, 10);
  EXPECT_EQ(RealMember(g_GlobalObject, "score"), 11);
}

TEST_F(VariableBuiltins, ByHashFormsUseSlotIdsAndIgnoreNegativeHashes) {
  BkObjectBase* object = NewStruct({{"h", Real(1)}});
  const int32_t id = Id("h");
  EXPECT_EQ(Call("struct_get_from_hash", {Struct(object), Real(id)}).v.real, 1);
  EXPECT_EQ(Call("struct_exists_from_hash", {Struct(object), Real(id)}).v.real, 1.0);
  Call("struct_set_from_hash", {Struct(object), Real(id), Real(2)});
  EXPECT_EQ(RealMember(object, "h"), 2);
  for (double negative : {-1.0, -7.0}) {
    EXPECT_EQ(Call("struct_get_from_hash", {Struct(object), Real(negative)}).kind(), KIND_UNDEFINED);
    EXPECT_EQ(Call("struct_exists_from_hash", {Struct(object), Real(negative)}).v.real, 0.0);
    Call("struct_set_from_hash", {Struct(object), Real(negative), Real(3)});
    Call("struct_remove_from_hash", {Struct(object), Real(negative)});
  }
  EXPECT_EQ(object->MemberCount(), 1);
  Call("struct_remove_from_hash", {Struct(object), Real(id)});
  EXPECT_EQ(object->MemberCount(), 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(VariableBuiltins, GetHashGivesSlotIdsAndRefusesTheDisposeMember) {
  const double first = Call("variable_get_hash", {Str("hash_me")}).v.real;
  EXPECT_GE(first, VARIABLE_ID_BASE);
  EXPECT_EQ(Call("variable_get_hash", {Str("hash_me")}).v.real, first);
  EXPECT_EQ(first, VariableName_FindId("hash_me"));
  EXPECT_EQ(Call("variable_get_hash", {Str("@@Dispose@@")}).v.real, -1);
  EXPECT_EQ(Call("variable_get_hash", {Str("x")}).v.real, xId) << "a builtin variable's index";
}

// ---- Names, counts and removal -------------------------------------------------------------------

TEST_F(VariableBuiltins, NamesSkipUnsetAndTheStaticsMarkerWhichTheCountIncludes) {
  BkObjectBase* statics = NewStruct({{"a", Real(1)}, {"b", Real(2)}});
  statics->OwnSlot(Id("unset_one"));
  statics->SetSlotReal(VARIABLE_ID_STATIC_MARKER, 1, 0);
  Owned names = Call("struct_get_names", {Struct(statics)});
  EXPECT_EQ(Names(names.v), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Call("struct_names_count", {Struct(statics)}).v.real, 3);
}

TEST_F(VariableBuiltins, NoTargetCountsMinusOneAndListsNothing) {
  Owned count = Call("struct_names_count", {Real(123456)});
  EXPECT_EQ(count.v.real, -1);
  Owned names = Call("struct_get_names", {Real(123456)});
  ASSERT_EQ(names.kind(), KIND_ARRAY);
  EXPECT_EQ(names.v.arr->length, 0);
  EXPECT_EQ(Call("struct_names_count", {Struct(NewStruct())}).v.real, 0) << "no member table";
}

TEST_F(VariableBuiltins, RemoveDeletesOwnMembersOnly) {
  BkObjectBase* statics = NewStruct({{"inherited", Real(1)}});
  BkObjectBase* object = NewStruct({{"gone", Str("text")}, {"kept", Real(2)}});
  object->prototype = statics;
  Call("struct_remove", {Struct(object), Str("gone")});
  Call("struct_remove", {Struct(object), Str("inherited")});
  Call("struct_remove", {Struct(object), Str("never_heard_of")});
  Owned names = Call("struct_get_names", {Struct(object)});
  EXPECT_EQ(Names(names.v), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(Member(object, "gone"), nullptr);
  EXPECT_EQ(RealMember(statics, "inherited"), 1);
  EXPECT_TRUE(errors.empty());
}

// Regression guard: a removed member of a standard struct kept in the struct's own room
// went to the quick list of pool slot values, and the next object to take one shared it
// with the struct's next member.
TEST_F(VariableBuiltins, RemovingAMemberKeptInTheStructsOwnRoomGivesThePlaceBackToTheStruct) {
  BkObjectBase* object = NewStruct({{"gone", Str("text")}, {"kept", Real(2)}});
  const BkValue* gone = Member(object, "gone");
  ASSERT_TRUE(object->IsInlineSlot(gone));
  const int32_t quickBefore = SlotQuickList_Count();
  Call("struct_remove", {Struct(object), Str("gone")});
  EXPECT_EQ(SlotQuickList_Count(), quickBefore);

  object->SetMemberReal("later", 3, 7);
  EXPECT_EQ(Member(object, "later"), gone) << "the freed place is the struct's to use again";
  EXPECT_EQ(RealMember(object, "kept"), 2);
  EXPECT_EQ(RealMember(object, "later"), 3);
}

TEST_F(VariableBuiltins, RemoveByNameOfABuiltinVariableFallsBackToTheScriptSlot) {
  BkObjectBase* object = NewStruct();
  object->SetSlotReal(xId, 1, 7);
  Struct_RemoveMemberByName(nullptr, nullptr, Struct(object), Str("x"));
  EXPECT_EQ(object->FindSlot(xId), nullptr);
}

// ---- Instances -----------------------------------------------------------------------------------

TEST_F(VariableBuiltins, InstanceExistsThroughAnObjectIndexWhenAnyLiveInstanceHasIt) {
  CObjInstance* without = Instance_Create(childObject);
  CObjInstance* with = Instance_Create(childObject);
  with->SetMemberReal("hp", 3, 7);
  EXPECT_EQ(Call("variable_instance_exists", {Real(parentObject), Str("hp")}).v.real, 1.0);
  EXPECT_EQ(Call("variable_instance_exists", {Real(without->instanceId), Str("hp")}).v.real, 0.0);
  with->instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
  EXPECT_EQ(Call("variable_instance_exists", {Real(parentObject), Str("hp")}).v.real, 0.0)
      << "deactivated instances are skipped";
  EXPECT_EQ(Call("variable_instance_get", {Real(with->instanceId), Str("hp")}).v.real, 3)
      << "get acts on the first instance the id yields";
}

TEST_F(VariableBuiltins, InstanceBuiltinVariablesGoThroughTheirAccessors) {
  CObjInstance* instance = Instance_Create(parentObject);
  Call("variable_instance_set", {Real(instance->instanceId), Str("x"), Real(12)});
  EXPECT_EQ(instance->x, 12.0f);
  EXPECT_EQ(Call("variable_instance_get", {Struct(instance), Str("x")}).v.real, 12);
  EXPECT_EQ(Call("variable_instance_exists", {Struct(instance), Str("x")}).v.real, 1.0);
  EXPECT_EQ(Call("variable_instance_get", {Real(-1), Str("x")}, instance).v.real, 12) << "-1 is self";
}

TEST_F(VariableBuiltins, NoInstanceMeansNothingIsReadOrWritten) {
  EXPECT_EQ(Call("variable_instance_get", {Real(parentObject), Str("hp")}).kind(), KIND_UNDEFINED);
  Call("variable_instance_set", {Real(parentObject), Str("hp"), Real(1)});
  Call("variable_instance_set", {Struct(nullptr), Str("hp"), Real(1)});
  EXPECT_EQ(Call("variable_instance_exists", {Real(parentObject), Str("hp")}).v.real, 0.0);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

// ---- Global variables ----------------------------------------------------------------------------
// The global object comes from the real start-up here: its slot count is the loader's to
// give, and a fixture that sets it by hand would hide a loader that forgets to.

class GlobalVariablesOfAStartedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    datafile::GameDescription game;
    game.header.name = "GlobalsByName";
    game.rooms.resize(1);
    game.rooms[0].name = "rGlobals";
    bytes_ = datafile::BuildGameData(game);
    ASSERT_TRUE(Runner_StartFromMemory(bytes_.data(), bytes_.size(), RunnerSessionOptions{}));
  }
  void TearDown() override {
    for (BkValue& v : kept_) BkValue_Free(v);
    Runner_Shutdown();
  }

  Owned Call(const char* builtin, std::vector<BkValue> args) {
    int32_t index = -1;
    EXPECT_TRUE(Function_IndexFromName(builtin, &index)) << builtin;
    for (const BkValue& v : args) kept_.push_back(v);
    std::vector<BkValue*> pointers;
    for (BkValue& v : args) pointers.push_back(&v);
    Owned result;
    CallBuiltinByIndex(nullptr, nullptr, &result.v, static_cast<int>(args.size()), index, pointers.data());
    return result;
  }
  BkValue Text(const char* text) {
    BkValue v;
    v.flags = 0;
    BkValue_ConstructCString(v, text);
    return v;
  }

 private:
  std::vector<uint8_t> bytes_;
  std::vector<BkValue> kept_;
};

// Regression: the loader never gave the global object its slot count, so in a real game
// every global set by name was dropped and read back as undefined.
TEST_F(GlobalVariablesOfAStartedGame, AreSetReadAndFoundByName) {
  EXPECT_EQ(Call("variable_global_exists", {Text("zv_lives")}).v.real, 0.0);
  Call("variable_global_set", {Text("zv_lives"), Real(42)});
  EXPECT_EQ(Call("variable_global_exists", {Text("zv_lives")}).v.real, 1.0);
  const Owned lives = Call("variable_global_get", {Text("zv_lives")});
  ASSERT_EQ(lives.kind(), KIND_REAL);
  EXPECT_EQ(lives.v.real, 42);
  const BkValue* slot = g_GlobalObject->FindSlot(VariableName_FindId("zv_lives"));
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->flags, 7u) << "a new global gets the default member attributes";
  EXPECT_EQ(Call("variable_global_get", {Text("nothing_called_this")}).kind(), KIND_UNDEFINED);
}

TEST_F(GlobalVariablesOfAStartedGame, GlobalBuiltinNamesWriteTheGlobalSlotAndInstanceBuiltinsAreIgnored) {
  Call("variable_global_set", {Text("x"), Real(9)});
  EXPECT_EQ(g_GlobalObject->FindSlot(BuiltinVariable_FindByName("x")), nullptr)
      << "an instance builtin means nothing globally";
  EXPECT_EQ(Call("variable_global_get", {Text("x")}).kind(), KIND_UNDEFINED);
  Call("variable_global_set", {Text("room_speed"), Real(30)});
  const BkValue* slot = g_GlobalObject->FindSlot(BuiltinVariable_FindByName("room_speed"));
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->real, 30);
}

// ---- struct_foreach -------------------------------------------------------------------------------

struct MemberVisitLog {
  std::vector<std::string> names;
  std::vector<double> values;
  BkObjectBase* self = nullptr;
  BkObjectBase* other = nullptr;
};
MemberVisitLog g_Foreach;

BkValue* CollectMember(BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc, BkValue** args) {
  g_Foreach.self = self;
  g_Foreach.other = other;
  if (argc == 2) {
    g_Foreach.names.emplace_back(BkValue_StringText(*args[0]));
    g_Foreach.values.push_back(BkValue_Kind(*args[1]) == KIND_REAL ? args[1]->real : -1);
  }
  BkValue_AssignReal(*result, 99);
  return result;
}

BkValue* ThrowOnSecondMember(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue** args) {
  g_Foreach.names.emplace_back(BkValue_StringText(*args[0]));
  if (g_Foreach.names.size() == 2) {
    BkValue text;
    text.flags = 0;
    BkValue_ConstructCString(text, "stop");
    BkZVKException exception(text);
    BkValue_Free(text);
    throw exception;
  }
  return result;
}

class StructForeach : public VariableBuiltins {
 protected:
  void SetUp() override {
    VariableBuiltins::SetUp();
    g_Foreach = MemberVisitLog{};
  }
};

TEST_F(StructForeach, CallsTheCallbackWithNameAndValueOfEveryOwnMember) {
  BkObjectBase* object = NewStruct({{"a", Real(1)}, {"b", Real(2)}, {"c", Real(3)}});
  BkObjectBase* caller = NewStruct();
  Owned result = Call("struct_foreach", {Struct(object), Struct(Method(CollectMember))}, caller, NewStruct());
  EXPECT_EQ(result.kind(), KIND_UNDEFINED) << "callback results are discarded";
  std::vector<std::string> names = g_Foreach.names;
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
  std::vector<double> values = g_Foreach.values;
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(g_Foreach.self, caller);
  EXPECT_EQ(g_Foreach.other, caller) << "other is the caller's self";
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(StructForeach, ABoundCallbackRunsOnItsObject) {
  BkObjectBase* owner = NewStruct();
  BkObjectBase* caller = NewStruct();
  Call("struct_foreach", {Struct(NewStruct({{"a", Real(1)}})), Struct(Method(CollectMember, owner))}, caller);
  EXPECT_EQ(g_Foreach.self, owner);
  EXPECT_EQ(g_Foreach.other, caller);
}

TEST_F(StructForeach, ACallbackThatThrowsEndsTheWalkCleanly) {
  BkObjectBase* object = NewStruct({{"a", Str("one")}, {"b", Str("two")}, {"c", Str("three")}});
  EXPECT_THROW(Call("struct_foreach", {Struct(object), Struct(Method(ThrowOnSecondMember))}), BkZVKException);
  EXPECT_EQ(g_Foreach.names.size(), 2u);
  EXPECT_EQ(g_GCContextStack.count, 0);
}

TEST_F(StructForeach, ReportsAFirstArgumentThatIsNotAStructAndABadCallable) {
  Owned result = Call("struct_foreach", {Array({}), Struct(Method(CollectMember))});
  EXPECT_EQ(errors.only(), "struct_foreach :: argument 0 should be of type struct");
  errors.clear();
  Call("struct_foreach", {Struct(NewStruct({{"a", Real(1)}})), Str("not callable")});
  EXPECT_EQ(errors.only(), "struct_foreach :: argument 1 is neither a method or a function");
  EXPECT_TRUE(g_Foreach.names.empty());
}

TEST_F(StructForeach, AFunctionIndexBecomesTheCallback) {
  Call("struct_foreach", {Struct(NewStruct({{"a", Real(1)}})), Real(IndexOf("variable_global_set"))});
  EXPECT_EQ(Call("variable_global_get", {Str("a")}).v.real, 1) << "called as variable_global_set(\"a\", 1)";
}

// ---- Static structs --------------------------------------------------------------------------------

TEST_F(VariableBuiltins, StaticGetGivesPrototypesAndMethodStatics) {
  BkObjectBase* statics = NewStruct();
  BkObjectBase* object = NewStruct();
  object->prototype = statics;
  EXPECT_EQ(Call("static_get", {Struct(object)}).object(), statics);
  BkObjectBase* method = Method(CollectMember);
  method->className = "method";
  EXPECT_EQ(Call("static_get", {Struct(method)}).object(), static_cast<CScriptRef*>(method)->staticObject);
  EXPECT_EQ(Call("static_get", {Real(12)}).kind(), KIND_UNDEFINED) << "no script below 100000";
  EXPECT_EQ(Call("static_get", {Str("x")}).kind(), KIND_UNDEFINED);
  EXPECT_EQ(Call("static_get", {Struct(Instance_Create(parentObject))}).kind(), KIND_UNDEFINED);
}

TEST_F(VariableBuiltins, StaticSetRefusesToCloseALoop) {
  BkObjectBase* a = NewStruct();
  BkObjectBase* b = NewStruct();
  Call("static_set", {Struct(b), Struct(a)});
  EXPECT_EQ(b->prototype, a);
  Call("static_set", {Struct(a), Struct(b)});
  EXPECT_EQ(errors.only(), "static_set :: infinite loop detected, unable to set");
  EXPECT_EQ(a->prototype, StructPrototype_GetBase()) << "unchanged";
  EXPECT_EQ(b->prototype, a);
}

TEST_F(VariableBuiltins, StaticSetChecksItsArguments) {
  BkObjectBase* a = NewStruct();
  CObjInstance* instance = Instance_Create(parentObject);
  Call("static_set", {Real(1), Struct(a)});
  EXPECT_EQ(errors.only(), "static_set argument 1 incorrect type (number) needs to be a struct");
  errors.clear();
  Call("static_set", {Struct(a), Struct(instance)});
  EXPECT_EQ(errors.only(), "static_set argument 2 cannot be an instance");
  EXPECT_EQ(a->prototype, nullptr) << "a failed second argument leaves no prototype";
}

// ---- Every builtin of both groups, fed values that make no sense ------------------------------

TEST_F(VariableBuiltins, EveryBuiltinSurvivesNonsenseArguments) {
  struct Fuzz {
    const char* label;
    BkValue value;
  };
  DebugConsoleRecorder console;  // "$PRINT" and the clone's shallow-copy line
  BkObjectBase* empty = NewStruct();
  const std::vector<Fuzz> values = {
      {"undefined", Undefined()},
      {"NaN", Real(std::numeric_limits<double>::quiet_NaN())},
      {"+inf", Real(std::numeric_limits<double>::infinity())},
      {"-inf", Real(-std::numeric_limits<double>::infinity())},
      {"empty string", Str("")},
      {"empty array", Array({})},
      {"empty struct", Struct(empty)},
  };
  // The internal builtins, then the variable and struct builtins of the miscellaneous group.
  std::vector<int32_t> indices;
  for (int32_t index = 0; index < static_cast<int32_t>(InternalBuiltins_Builtins().size()); ++index)
    indices.push_back(index);
  for (int32_t index = IndexOf("variable_global_exists"); index <= IndexOf("static_set"); ++index)
    indices.push_back(index);
  BkObjectBase* self = NewStruct();
  for (const int32_t index : indices) {
    const BuiltinEntry& entry = g_BuiltinEntries[index];
    const int argc = entry.argumentCount < 0 ? 2 : (entry.argumentCount == 0 ? 3 : entry.argumentCount);
    for (const Fuzz& fuzz : values) {
      // Counted copies: "@@delete@@" lets its argument go.
      std::vector<BkValue> args(static_cast<size_t>(argc));
      for (BkValue& a : args) BkValue_InitCopy(a, fuzz.value);
      Owned result;
      g_CurrentBuiltin = const_cast<BuiltinEntry*>(&entry);
      try {
        entry.function(result.v, self, self, argc, args.data());
      } catch (const BkZVKException&) {
        const std::string name = entry.name;
        EXPECT_TRUE(name == "@@throw@@" || name == "@@finish_finally@@") << name << " threw for " << fuzz.label;
        ScriptException_Clear();
      }
      g_CurrentBuiltin = nullptr;
      for (BkValue& a : args) BkValue_Free(a);
      EXPECT_EQ(g_GCContextStack.count, 0) << entry.name << " with " << fuzz.label;
    }
  }
  // Reports are expected; what matters is that every call came back.
  EXPECT_FALSE(errors.empty());
}

}  // namespace
