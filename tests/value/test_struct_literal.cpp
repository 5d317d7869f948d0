// Struct literals of known member names: the table laid down at once must be the table
// the member-by-member path makes, and the struct must be released like any other, by
// every kind of collection.
#include <gtest/gtest.h>

#include <vector>

#include "collector_world.h"
#include "runner/script/compiled_builtins.h"
#include "runner/value/hashmap.h"
#include "runner/value/struct_literal.h"

using namespace zvk;
using namespace cw;

namespace struct_literal_tests {

VarLink v_text{"literalText"};
VarLink v_count{"literalCount"};
VarLink v_child{"literalChild"};
VarLink v_list{"literalList"};
VarLink v_more{"literalMore"};

using StructLiteralWorld = CollectorWorld;

BkValue Real(double d) {
  BkValue v;
  v.flags = 0;
  BkValue_ConstructReal(v, d);
  return v;
}

// Makes the literal of these ids from real values 0, 1, 2 ... through a layout.
Value LiteralOfIds(const std::vector<int32_t>& ids) {
  StructLiteralLayout layout;
  StructLiteralLayout_Build(layout, ids.data(), int32_t(ids.size()));
  std::vector<BkValue> values;
  for (size_t i = 0; i < ids.size(); ++i) values.push_back(Real(double(i)));
  std::vector<const BkValue*> pointers;
  for (const BkValue& v : values) pointers.push_back(&v);
  Value made;
  StructLiteral_New(made, layout, ids.data(), pointers.data());
  return made;
}

// Ids chosen so that their home entries collide in the starting table (the stored hash
// is id + 1 and the table has eight entries), so the laid-down table carries displaced
// members, and sets that fall back to the member-by-member path.
TEST_F(StructLiteralWorld, EveryMemberIsFoundByItsIdWhateverTheIdsHomeEntries) {
  struct Case {
    const char* what;
    std::vector<int32_t> ids;
    bool laidOut;
  };
  const Case cases[] = {
      {"ids in a row", {200000, 200001, 200002, 200003}, true},
      {"every id at one home entry", {200007, 200015, 200023, 200031, 200039}, true},
      {"a chain wrapping round the table's end", {200006, 200014, 200007, 200022}, true},
      {"a name given twice", {200000, 200001, 200000}, false},
      {"past the room", {200000, 200001, 200002, 200003, 200004, 200005, 200006, 200007, 200008}, false},
      {"six names: the starting table grows", {200000, 200008, 200016, 200024, 200032, 200040}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StructLiteralLayout layout;
    StructLiteralLayout_Build(layout, c.ids.data(), int32_t(c.ids.size()));
    EXPECT_EQ(layout.laidOut, c.laidOut);

    Value made = LiteralOfIds(c.ids);
    BkObjectBase* object = made.obj;
    // A repeated id holds the value of its last place in the list.
    for (size_t i = 0; i < c.ids.size(); ++i) {
      size_t last = i;
      for (size_t j = i; j < c.ids.size(); ++j)
        if (c.ids[j] == c.ids[i]) last = j;
      const BkValue* member = object->FindSlot(c.ids[i]);
      ASSERT_NE(member, nullptr) << i;
      EXPECT_EQ(member->real, double(last)) << i;
    }
    EXPECT_EQ(object->FindSlot(199999), nullptr);
    // The table takes more members afterwards as any table does.
    object->SetSlotReal(210000, 42, 7);
    EXPECT_EQ(object->FindSlot(210000)->real, 42);
    for (size_t i = 0; i < c.ids.size(); ++i) EXPECT_NE(object->FindSlot(c.ids[i]), nullptr) << i;
  }
}

// Each collection path frees the struct's members where they live: a text goes back to
// its owner's count, a struct member dies with the literal, weak references see both go.
TEST_F(StructLiteralWorld, ACollectedLiteralReleasesItsMembersOnEveryCollectionPath) {
  const LiteralShape shape{v_text, v_count, v_child};
  for (const CollectionMode& mode : kCollectionModes) {
    SCOPED_TRACE(mode.name);
    GC_CollectAll();
    SettleThread();
    Value text = "dug "_s + "3"_s;
    CWeakRef* literalWatch = nullptr;
    CWeakRef* childWatch = nullptr;
    {
      Value child = NewStruct(shape, text, 1, Value());
      Value literal = NewStruct(shape, text, 2, child);
      literalWatch = Watch(literal.obj);
      childWatch = Watch(child.obj);
      EXPECT_EQ(text.str->refCount, 3);
    }
    mode.collect();
    SettleThread();
    EXPECT_FALSE(Alive(literalWatch));
    EXPECT_FALSE(Alive(childWatch));
    EXPECT_EQ(text.str->refCount, 1);
    GC_RemoveRootObject(literalWatch);
    GC_RemoveRootObject(childWatch);
  }
}

// A struct member of a new literal, stored where the game keeps it, lives through the
// frame loop's steps while garbage literals around it die.
TEST_F(StructLiteralWorld, AStructMemberOfALiveLiteralSurvivesTheFrameLoopsSteps) {
  const LiteralShape shape{v_child, v_count};
  global[v_more] = NewStruct(shape, Value(), 0);
  GC_CollectAll();
  for (int frame = 0; frame < 200; ++frame) {
    Value child = NewStruct(shape, Value(), frame);
    CWeakRef* childWatch = Watch(child.obj);
    global[v_more] = NewStruct(shape, child, frame);
    child = Value();
    for (int garbage = 0; garbage < 200; ++garbage) NewStruct(shape, Value(), garbage);
    GC_Step(-1);
    SettleThread();
    ASSERT_TRUE(Alive(childWatch)) << frame;
    ASSERT_EQ(Value(Value(global[v_more])[v_child])[v_count].Real(), frame);
    GC_RemoveRootObject(childWatch);
  }
  global[v_more] = Value();
}

// Members taken out, put back and added past the room through the struct builtins: the
// record is then freed by what its table holds, not by what the literal laid down.
TEST_F(StructLiteralWorld, ALiteralWhoseMembersChangedIsFreedByWhatItHoldsNow) {
  const LiteralShape shape{v_text, v_count};
  Value text = "kept "_s + "1"_s;
  for (const CollectionMode& mode : kCollectionModes) {
    SCOPED_TRACE(mode.name);
    {
      Value literal = NewStruct(shape, text, 1);
      CallBuiltin<"variable_struct_remove">(literal, "literalText"_s);
      EXPECT_EQ(text.str->refCount, 1);
      CallBuiltin<"variable_struct_set">(literal, "literalList"_s, text);  // the freed place in the room
      for (int i = 0; i < 8; ++i)  // past the room
        CallBuiltin<"variable_struct_set">(literal, Value(("literalExtra" + std::to_string(i)).c_str()), text);
      EXPECT_EQ(text.str->refCount, 10);
      EXPECT_EQ(CallBuiltin<"variable_struct_names_count">(literal).Real(), 10.0);
      EXPECT_FALSE(static_cast<bool>(CallBuiltin<"variable_struct_exists">(literal, "literalText"_s)));
      EXPECT_STREQ(CallBuiltin<"variable_struct_get">(literal, "literalExtra7"_s).Text(), "kept 1");
      EXPECT_EQ(Value(literal[v_count]).Real(), 1.0);
      // A clone copies members from the room and from the pool alike.
      Value clone = CallBuiltin<"variable_clone">(literal);
      EXPECT_EQ(CallBuiltin<"variable_struct_names_count">(clone).Real(), 10.0);
      EXPECT_STREQ(Value(clone[v_list]).Text(), "kept 1");
      EXPECT_STREQ(CallBuiltin<"variable_struct_get">(clone, "literalExtra7"_s).Text(), "kept 1");
      EXPECT_EQ(Value(clone[v_count]).Real(), 1.0);
    }
    mode.collect();
    SettleThread();
    GC_CollectAll();
    SettleThread();
    EXPECT_EQ(text.str->refCount, 1);
  }
}

}  // namespace struct_literal_tests
