// Iteration over the instances a script id names: self, other, all, an instance id, and
// an object with its descendants through the object's list and the lists of changes
// made this step.
#include <gtest/gtest.h>

#include <vector>

#include "instance/object_file_fixture.h"
#include "runner/instance/instance_iterator.h"
#include "runner/value/gc.h"

namespace {

using of::Object;
using List = std::vector<BkObjectBase*>;

// 0 iP with children 1 iC1 and 2 iC2; 3 iOther.
class Iteration : public ObjectFile {
 protected:
  void SetUp() override {
    ObjectFile::SetUp();
    ASSERT_TRUE(Load({Object("iP"), Object("iC1", 0), Object("iC2", 0), Object("iOther")})) << GameData_FirstError();
    Room_BeginCurrent();
  }

  List Iterate(int32_t id, bool includeDeactivated = false, BkObjectBase* self = nullptr,
               BkObjectBase* other = nullptr) {
    InstanceIterator iterator;
    const int32_t count = iterator.Init(id, self, other, includeDeactivated);
    List visited;
    for (; iterator.Current(); iterator.Advance()) visited.push_back(iterator.Current());
    EXPECT_EQ(count, static_cast<int32_t>(visited.size()));
    return visited;
  }
};

TEST_F(Iteration, AnObjectYieldsItsFamilyInLinkOrderNotGroupedByObject) {
  CObjInstance* c1a = Instance_Create(1);
  CObjInstance* p = Instance_Create(0);
  CObjInstance* c2 = Instance_Create(2);
  CObjInstance* c1b = Instance_Create(1);
  Instance_Create(3);
  EXPECT_EQ(Iterate(0), (List{c1a, p, c2, c1b}));
  EXPECT_EQ(Iterate(1), (List{c1a, c1b}));
  EXPECT_EQ(Object_GetRecord(0)->instances, std::vector<CObjInstance*>{p}) << "its own list holds only its own";
}

TEST_F(Iteration, SingleIdsNameOneThingOrNothing) {
  CObjInstance* a = Instance_Create(3);
  CObjInstance* b = Instance_Create(3);
  const struct {
    const char* what;
    int32_t id;
    List expected;
  } cases[] = {
      {"self", -1, {a}},          {"other", -2, {b}},        {"noone", -4, {}},
      {"an instance id", b->instanceId, {b}}, {"an unknown id", 999999, {}}, {"an object without one", 50, {}},
      {"a negative id", -7, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Iterate(c.id, false, a, b), c.expected);
  }
}

TEST_F(Iteration, AllWalksTheRoomsActiveInstancesInRoomOrder) {
  CObjInstance* a = Instance_Create(3);
  CObjInstance* asleep = Instance_Create(1);
  CObjInstance* dead = Instance_Create(0);
  asleep->SetFlag(INSTANCE_FLAG_DEACTIVATED, true);
  dead->SetFlag(INSTANCE_FLAG_DESTROYED, true);
  EXPECT_EQ(Iterate(-3), (List{a, dead})) << "callers filter the dead themselves";
  Room_EndCurrent();
  EXPECT_EQ(Iterate(-3), List{});
}

TEST_F(Iteration, ChangesOfThisStepAreSeenBeforeTheListsFollow) {
  CObjInstance* p = Instance_Create(0);
  CObjInstance* stranger = Instance_Create(3);
  CObjInstance* mover = Instance_Create(1);
  stranger->ChangeObjectPending(2);  // now iC2, still in iOther's lists
  mover->ChangeObjectPending(2);     // iC1 to iC2: within iP's family
  EXPECT_EQ(Iterate(0), (List{p, mover, stranger, mover})) << "the mover is in both the list and the changes";
  EXPECT_EQ(Iterate(3), (List{stranger})) << "its old object's list still holds it";
  EXPECT_EQ(Iterate(50), List{}) << "an object that does not exist yields nothing, pending lists or not";
}

TEST_F(Iteration, ActivationChangesAndDeactivatedInstancesAreSourcesOfTheirOwn) {
  CObjInstance* active = Instance_Create(1);
  CObjInstance* waking = Instance_Create(1);
  CObjInstance* sleeping = Instance_Create(2);
  waking->SetFlag(INSTANCE_FLAG_IN_DEACTIVATED_LIST, true);
  InstanceCollections_AddToSet(waking);
  // The room has applied this one's deactivation: it sits in the deactivated list.
  sleeping->SetFlag(INSTANCE_FLAG_DEACTIVATED, true);
  sleeping->SetFlag(INSTANCE_FLAG_IN_DEACTIVATED_LIST, true);
  Room_GetActiveInstances()->Remove(sleeping);
  Room_GetActiveInstances()->deactivated.push_back(sleeping);
  EXPECT_EQ(Iterate(0), (List{active, waking, sleeping, waking})) << "the object's list keeps it";
  EXPECT_EQ(Iterate(0, true), (List{active, waking, sleeping, waking, sleeping}));
  EXPECT_EQ(Iterate(1, true), (List{active, waking, waking}));
}

TEST_F(Iteration, InstancesLinkedDuringTheLoopAreReached) {
  Instance_Create(1);
  InstanceIterator iterator;
  iterator.Init(0, nullptr, nullptr);
  int visited = 0;
  for (; iterator.Current(); iterator.Advance())
    if (++visited == 1) Instance_Create(2);
  EXPECT_EQ(visited, 2);
}

}  // namespace

namespace {

TEST_F(Iteration, AnInstanceLeavesEveryListOfItsFamilyWhenFreed) {
  CObjInstance* keep = Instance_Create(1);
  CObjInstance* drop = Instance_Create(1);
  GC_RemoveRootObject(drop);
  drop->Free(false);
  EXPECT_EQ(Object_GetRecord(1)->instances, std::vector<CObjInstance*>{keep});
  EXPECT_EQ(Object_GetRecord(1)->instancesWithDescendants, std::vector<CObjInstance*>{keep});
  EXPECT_EQ(Object_GetRecord(0)->instancesWithDescendants, std::vector<CObjInstance*>{keep});
}

}  // namespace
