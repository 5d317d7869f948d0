// Members by slot in compiled code (compiled.h): plain members of a struct and its
// prototype chain are read and written inline; accessors, members that are not there
// and targets that are not structs go to the variable reader and writer. These tests
// hold the inline paths to that boundary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/app/core_startup.h"
#include "runner/script/compiled.h"
#include "support/error_capture.h"

using namespace zvk;

namespace {

VarLink v_cmGold{"cmGold"};
VarLink v_cmLevel{"cmLevel"};
VarLink v_cmMissing{"cmMissing"};
VarLink v_cmMine{"cmMine"};
// Names the builtin-variable table also knows: on a struct they are plain members.
VarLink v_x{"x"};
VarLink v_y{"y"};

struct PropertyLog {
  int gets = 0;
  int sets = 0;
  double lastSet = 0;
};
PropertyLog g_Log;

void LevelGetter(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) {
  ++g_Log.gets;
  BkValue_AssignReal(result, 42);
}
void LevelSetter(BkValue&, BkObjectBase*, BkObjectBase*, int, BkValue* args) {
  ++g_Log.sets;
  g_Log.lastSet = args[0].real;
}

class CompiledMembers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CoreRuntime_Start());
    store_ = NewStruct();
    g_Log = {};
  }
  void TearDown() override { CoreRuntime_Stop(); }
  Value store_;  // the accessor's self
  Value LevelProperty() { return Value(PropertyObject_Create(store_.obj, LevelGetter, LevelSetter)); }
};

// Regression: members named like builtin variables took the general reader on every
// access; on a struct they are plain members and read and write as such.
TEST_F(CompiledMembers, MembersNamedLikeBuiltinVariablesArePlainMembersOfAStruct) {
  ASSERT_LT(v_x.id, VARIABLE_ID_BASE) << "x is a builtin-variable id";
  Value point = NewStruct({{&v_x, Value(3.0)}, {&v_y, Value(4.0)}});
  EXPECT_EQ(Value(point[v_x]).Real(), 3.0);
  point[v_y] = 9.0;
  point[v_x] += 1.0;
  EXPECT_EQ(Value(point[v_y]).Real(), 9.0);
  EXPECT_EQ(Value(point[v_x]).Real(), 4.0);
  EXPECT_EQ(point.obj->MemberCount(), 2);
}

TEST_F(CompiledMembers, ReadsFindOwnMembersThenThePrototypeChain) {
  Value base = NewStruct({{&v_cmGold, Value(1.0)}, {&v_cmMine, Value("deep")}});
  Value middle = NewStruct();
  middle.obj->prototype = base.obj;
  Value miner = NewStruct({{&v_cmLevel, Value(2.0)}});
  miner.obj->prototype = middle.obj;

  EXPECT_EQ(Value(miner[v_cmLevel]).Real(), 2.0);
  EXPECT_EQ(Value(miner[v_cmGold]).Real(), 1.0) << "two links up";
  EXPECT_STREQ(Value(miner[v_cmMine]).Text(), "deep");

  // A write makes an own member; the prototype keeps its own.
  miner[v_cmGold] = 5.0;
  EXPECT_EQ(Value(miner[v_cmGold]).Real(), 5.0);
  EXPECT_EQ(Value(base[v_cmGold]).Real(), 1.0);

  // A member that exists but was never assigned reads as undefined.
  BkValue_ConstructUnset(*miner.obj->OwnSlot(v_cmMissing.id));
  EXPECT_TRUE(Value(miner[v_cmMissing]).IsUndefined());
}

TEST_F(CompiledMembers, AStructWithAnAccessorMemberGoesThroughItsGetterAndSetter) {
  Value gauge = NewStruct({{&v_cmLevel, LevelProperty()}});
  EXPECT_EQ(Value(gauge[v_cmLevel]).Real(), 42.0);
  gauge[v_cmLevel] = 7.0;
  EXPECT_EQ(g_Log.gets, 1);
  EXPECT_EQ(g_Log.sets, 1);
  EXPECT_EQ(g_Log.lastSet, 7.0);
  const BkValue* held = gauge.obj->FindSlot(v_cmLevel.id);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(BkValue_Kind(*held), KIND_STRUCT) << "the member still holds the accessor";

  // An accessor on the prototype takes the write of a member the struct lacks.
  Value child = NewStruct();
  child.obj->prototype = gauge.obj;
  child[v_cmLevel] = 8.0;
  EXPECT_EQ(g_Log.sets, 2);
  EXPECT_EQ(g_Log.lastSet, 8.0);
  EXPECT_EQ(child.obj->FindSlot(v_cmLevel.id), nullptr);
  EXPECT_EQ(Value(child[v_cmLevel]).Real(), 42.0);
}

// `sum += s.member` and `s.member.Real()` read a number where it lies; every other
// member (a text, undefined, an accessor, one up the prototype chain, one that is not
// there, a member of no struct) must give what reading the member first gives: the
// same value and the same reports.
TEST_F(CompiledMembers, AddingAMemberInPlaceGivesWhatAddingItsValueGives) {
  ErrorCapture errors;
  Value base = NewStruct({{&v_cmMine, Value(6.0)}});
  Value miner = NewStruct({{&v_cmGold, Value(1.5)}, {&v_cmLevel, LevelProperty()}, {&v_x, Value("ore")}});
  miner.obj->prototype = base.obj;
  BkValue_ConstructUnset(*miner.obj->OwnSlot(v_y.id));
  const Value notAStruct("vein");
  struct Case {
    const char* name;
    const Value& target;
    const VarLink& member;
  };
  const Case cases[] = {
      {"a number", miner, v_cmGold},       {"an accessor", miner, v_cmLevel},
      {"a text", miner, v_x},              {"unset", miner, v_y},
      {"on the prototype", miner, v_cmMine}, {"missing", miner, v_cmMissing},
      {"of a text", notAStruct, v_cmGold},
  };
  for (const Case& c : cases) {
    for (const Value& start : {Value(2.0), Value("gold "), Value(), Value(true)}) {
      SCOPED_TRACE(std::string(c.name) + " added to " + BkValue_TextInFrameArena(start));
      errors.clear();
      Value expected = start;
      expected += Value(c.target[c.member]);
      const std::vector<std::string> expectedReports = errors.messages();
      errors.clear();
      Value got = start;
      got += c.target[c.member];
      EXPECT_EQ(errors.messages(), expectedReports);
      EXPECT_EQ(got.kind, expected.kind);
      EXPECT_EQ(got == expected, true) << BkValue_TextInFrameArena(got) << " vs " << BkValue_TextInFrameArena(expected);
    }
    errors.clear();
    const double expected = Value(c.target[c.member]).Real();
    const std::vector<std::string> expectedReports = errors.messages();
    errors.clear();
    const double got = c.target[c.member].Real();
    EXPECT_EQ(errors.messages(), expectedReports) << c.name;
    EXPECT_TRUE(got == expected || (got != got && expected != expected)) << c.name << ": " << got << " vs " << expected;
  }
  EXPECT_EQ(g_Log.sets, 0) << "a read never writes through the accessor";
}

// A failed `sum += s.member` leaves the sum as the operator leaves it and gives the
// member read for it back: guards the slow path that takes the read member over.
TEST_F(CompiledMembers, AFailedAddOfAMemberLeavesTheSumAndTheMemberAsTheyWere) {
  Value miner = NewStruct({{&v_x, Value("ore")}, {&v_cmGold, Value(1.0)}});
  SharedString* ore = Value(miner[v_x]).str;
  const int32_t oreCount = ore->refCount;
  Value flag = true;
  EXPECT_THROW(flag += miner[v_x], BkZVKException);
  EXPECT_EQ(flag.Kind(), KIND_REAL) << "a bool becomes a number before the add fails";
  EXPECT_EQ(flag.real, 1.0);
  EXPECT_EQ(ore->refCount, oreCount) << "the member read for the add is given back";

  Value text("dig");
  EXPECT_THROW(text += miner[v_cmGold], BkZVKException);
  EXPECT_STREQ(text.Text(), "dig");
  EXPECT_EQ(text.str->refCount, 1);
}

TEST_F(CompiledMembers, WritesReplaceTheMemberAndCountWhatTheyStore) {
  Value miner = NewStruct({{&v_cmMine, Value("old")}});
  Value text("new");
  miner[v_cmMine] = text;
  EXPECT_EQ(text.str->refCount, 2);
  EXPECT_STREQ(Value(miner[v_cmMine]).Text(), "new");
  miner[v_cmMine] = 1.0;
  EXPECT_EQ(text.str->refCount, 1);

  // A struct stored in a member is the same struct, not a copy.
  Value inner = NewStruct();
  miner[v_cmGold] = inner;
  EXPECT_EQ(Value(miner[v_cmGold]).Object(), inner.obj);
}

// A value stored over itself keeps its count and its text: the store takes the new
// reference before it releases the old one. Guards the in-place store against freeing
// the only reference before copying it.
TEST_F(CompiledMembers, AMemberOrElementStoredOverItselfKeepsItsValue) {
  Value miner = NewStruct({{&v_cmMine, Value("ore")}});
  const BkValue* member = miner.obj->FindSlot(v_cmMine.id);
  ASSERT_NE(member, nullptr);
  miner[v_cmMine] = *member;  // the member's own storage as the source
  EXPECT_STREQ(Value(miner[v_cmMine]).Text(), "ore");
  EXPECT_EQ(member->str->refCount, 1);

  Value seams = NewArray({Value("gold")});
  seams[0] = seams.arr->elements[0];
  EXPECT_STREQ(Value(seams[0]).Text(), "gold");
  EXPECT_EQ(seams.arr->elements[0].str->refCount, 1);
}

TEST_F(CompiledMembers, AMemberOfWhatIsNoStructIsLeftToTheVariableReaderAndWriter) {
  ErrorCapture errors;
  Value notAStruct = Value("ore");
  EXPECT_TRUE(Value(notAStruct[v_cmGold]).IsUndefined());
  EXPECT_FALSE(errors.empty()) << "the reader reports what it cannot read";
  Value nothing;
  nothing[v_cmGold] = 1.0;
  EXPECT_TRUE(nothing.IsUndefined()) << "the write went nowhere";
}

// A method read from a struct each time and called: the call runs the compiled body
// on the struct (or on the struct it was bound to).
Value Miner_gold(Self self, Other, Args args) {
  Frame frame("zvk_Script_gold@Miner@CompiledMembers", 1);
  return self[v_cmGold] + args[0];
}

TEST_F(CompiledMembers, AMethodReadFromAStructRunsOnThatStructOrTheOneItIsBoundTo) {
  Value statics = NewStruct({{&v_cmMine, MakeMethod<Miner_gold>(nullptr)}});
  Value miner = NewStruct({{&v_cmGold, Value(10.0)}});
  miner.obj->prototype = statics.obj;
  EXPECT_EQ(CallValue(miner[v_cmMine], miner.Object(), g_GlobalObject, 5.0).Real(), 15.0);

  Value other = NewStruct({{&v_cmGold, Value(100.0)}});
  other[v_cmMine] = MakeMethod<Miner_gold>(miner.obj);
  EXPECT_EQ(CallValue(other[v_cmMine], other.Object(), g_GlobalObject, 1.0).Real(), 11.0) << "bound to miner";

  ErrorCapture errors;
  EXPECT_TRUE(CallValue(Value("ore"), miner.Object(), g_GlobalObject).IsUndefined());
  EXPECT_EQ(errors.only(), "argument is not a method, unable to call");
}

}  // namespace
