// The per-event object lists and the collision object pairs built at game start.
#include <gtest/gtest.h>

#include <vector>

#include "instance/object_file_fixture.h"

namespace {

OF_RECORDING_EVENT(lStep, Step, 0);
OF_RECORDING_EVENT(lSeven, Collision, 3);
OF_RECORDING_EVENT(lDraw, Draw, 64);

using of::Event;
using of::Object;

std::vector<int32_t> Listed(int32_t type, int32_t subtype) {
  const EventObjectList& list = ObjectLists_Get(type, subtype);
  return std::vector<int32_t>(list.objects, list.objects + list.count);
}

// 0 lEmpty: empty Alarm 3 and Step handlers; 1 lEmptyKid inherits them; 2 lStep has Step
// code; 3 lStepKid inherits it; 4 lDraw has Draw GUI code; 5-6 plain; 7 lSeven collides
// with object 3.
class ObjectLists : public ObjectFile {
 protected:
  void SetUp() override {
    ObjectFile::SetUp();
    ASSERT_TRUE(Load({
        Object("lEmpty", -1, {Event(EVENT_ALARM, 3, ""), Event(EVENT_STEP, 0, "")}),
        Object("lEmptyKid", 0),
        Object("lStep", -1, {Event(EVENT_STEP, 0, "zvk_Object_lStep_Step_0")}),
        Object("lStepKid", 2),
        Object("lDraw", -1, {Event(EVENT_DRAW, 64, "zvk_Object_lDraw_Draw_64")}),
        Object("lPlain5"),
        Object("lPlain6"),
        Object("lSeven", -1, {Event(EVENT_COLLISION, 3, "zvk_Object_lSeven_Collision_3")}),
    })) << GameData_FirstError();
  }
};

TEST_F(ObjectLists, ListsHoldTheObjectsWhoseHandlerRunsSomething) {
  ObjectLists_Build();
  EXPECT_EQ(Listed(EVENT_STEP, 0), (std::vector<int32_t>{2, 3})) << "empty Step handlers list nothing";
  EXPECT_EQ(Listed(EVENT_ALARM, 3), (std::vector<int32_t>{0, 1})) << "an empty alarm still counts down";
  EXPECT_EQ(Listed(EVENT_DRAW, 64), std::vector<int32_t>{4});
  EXPECT_TRUE(Listed(EVENT_DRAW, 0).empty());
  EXPECT_TRUE(Listed(EVENT_COLLISION, 3).empty()) << "Collision has no lists";
  EXPECT_TRUE(Listed(99, 0).empty());
  EXPECT_TRUE(Listed(EVENT_STEP, 300).empty());
  ObjectLists_Free();
  EXPECT_TRUE(Listed(EVENT_STEP, 0).empty());
  EXPECT_EQ(ObjectLists_Get(EVENT_STEP, 0).objects, nullptr);
}

TEST_F(ObjectLists, ListsGrowPastTheirFirstFiveEntries) {
  std::vector<datafile::ObjectDescription> objects;
  for (int i = 0; i < 12; ++i) objects.push_back(Object("lMany" + std::to_string(i), i == 0 ? -1 : 0));
  objects[0].events = {Event(EVENT_STEP, 0, "zvk_Object_lStep_Step_0")};
  ASSERT_TRUE(Load(objects));
  ObjectLists_Build();
  const EventObjectList& list = ObjectLists_Get(EVENT_STEP, 0);
  EXPECT_EQ(list.count, 12);
  EXPECT_EQ(list.capacity, 15);
  EXPECT_EQ(list.objects[11], 11);
}

TEST_F(ObjectLists, CollisionPairsAreStoredOnceWithTheLargerIndexHigh) {
  CreateColPairs(1ull << 57);
  EXPECT_TRUE(CollisionPairs().count((uint64_t(7) << 32) | 3));
  EXPECT_EQ(CollisionPairs().size(), 1u);
  EXPECT_TRUE(CollisionPairs_Contains(3, 7));
  EXPECT_TRUE(CollisionPairs_Contains(7, 3));
  EXPECT_FALSE(CollisionPairs_Contains(7, 2));
}

TEST_F(ObjectLists, PairCreationLogsItsTimeAndCounts) {
  const struct {
    uint64_t usage;
    const char* line;
  } cases[] = {
      {1ull << 57,
       "CreateColPairs took 0.000000s 250 usecs for 9 object types obj_col_numb=0 physobjcount=1 resizes 0 final "
       "size 1\n"},
      {0,
       "CreateColPairs took 0.000000s 250 usecs for 9 object types obj_col_numb=0 physobjcount=0 resizes 0 final "
       "size 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.usage);
    ObjectLists_Free();
    ReleaseConsoleRecorder console;
    of::UseSteppingClock();
    CreateColPairs(c.usage);
    Timing_SetClock(nullptr);
    EXPECT_EQ(console.text, c.line);
  }
}

TEST_F(ObjectLists, WithoutPairsTheCollisionFlagsAreStillSet) {
  struct Case {
    const char* what;
    uint64_t usage;
    bool managed;
    bool physics;
    size_t pairs;
  } const cases[] = {
      {"nothing asks for pairs", 0, false, false, 0},
      {"the header asks", 1ull << 57, false, false, 1},
      {"a managed object", 0, true, false, 1},
      {"a physics object", 0, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectLists_Free();
    for (int32_t i = 0; i < Object_TableSize(); ++i) Object_GetRecord(i)->flags &= ~OBJECT_RECORD_HAS_COLLISION_EVENTS;
    g_ObjectsAnyManaged = c.managed;
    Object_GetRecord(5)->usesPhysics = c.physics;
    CreateColPairs(c.usage);
    EXPECT_EQ(CollisionPairs().size(), c.pairs);
    EXPECT_TRUE(Object_GetRecord(7)->flags & OBJECT_RECORD_HAS_COLLISION_EVENTS);
    EXPECT_TRUE(Object_GetRecord(3)->flags & OBJECT_RECORD_HAS_COLLISION_EVENTS);
    EXPECT_FALSE(Object_GetRecord(2)->flags & OBJECT_RECORD_HAS_COLLISION_EVENTS);
  }
}

}  // namespace
