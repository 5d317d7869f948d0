// The intrusive instance lists: order, joining and leaving, the lists of an object's
// family, and the cursors that walk them while the lists change.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "runner/instance/instance_list.h"
#include "runner/value/gc.h"
#include "tests/instance/lifecycle_world.h"

namespace {

using Instances = std::vector<CObjInstance*>;

class InstanceListTest : public LifecycleWorld {
 protected:
  // Instances of oQuiet, in no list but the ones they join on creation.
  Instances Make(int n) {
    Instances made;
    for (int i = 0; i < n; ++i) made.push_back(Instance_Create(objQuiet));
    return made;
  }
};

TEST_F(InstanceListTest, KeepsTheOrderOfJoiningAndLeavesTheRestInPlace) {
  const Instances i = Make(4);
  InstanceList list(InstanceListKind::Room);
  const struct {
    const char* what;
    std::function<void()> change;
    Instances expected;
  } steps[] = {
      {"appended", [&] { list.PushBack(i[0]), list.PushBack(i[1]), list.PushBack(i[2]); }, {i[0], i[1], i[2]}},
      {"put first", [&] { list.PushFront(i[3]); }, {i[3], i[0], i[1], i[2]}},
      {"a second join keeps the place", [&] { list.PushBack(i[3]); }, {i[3], i[0], i[1], i[2]}},
      {"the middle leaves", [&] { EXPECT_TRUE(list.Remove(i[0])); }, {i[3], i[1], i[2]}},
      {"the head leaves", [&] { EXPECT_TRUE(list.Remove(i[3])); }, {i[1], i[2]}},
      {"the tail leaves", [&] { EXPECT_TRUE(list.Remove(i[2])); }, {i[1]}},
      {"one not on it stays out", [&] { EXPECT_FALSE(list.Remove(i[0])); }, {i[1]}},
      {"the tail grows again", [&] { list.PushBack(i[0]); }, {i[1], i[0]}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(list.ToVector(), step.expected);
    EXPECT_EQ(list.Count(), static_cast<int32_t>(step.expected.size()));
    EXPECT_EQ(list.First(), step.expected.front());
    EXPECT_EQ(list.Last(), step.expected.back());
    for (CObjInstance* instance : i)
      EXPECT_EQ(list.Contains(instance), std::count(step.expected.begin(), step.expected.end(), instance) == 1);
  }
}

TEST_F(InstanceListTest, JoiningOneListOfAKindLeavesTheOther) {
  const Instances i = Make(3);
  RoomInstanceList room;
  for (CObjInstance* instance : i) room.instances.PushBack(instance);
  room.deactivated.PushBack(i[1]);
  EXPECT_EQ(room.instances, (Instances{i[0], i[2]}));
  EXPECT_EQ(room.deactivated, (Instances{i[1]}));
  room.Remove(i[1]);
  room.Remove(i[0]);
  EXPECT_EQ(room.instances, (Instances{i[2]}));
  EXPECT_TRUE(room.deactivated.empty());
}

TEST_F(InstanceListTest, AChangeCountMovesWithEveryJoinAndLeaveAndNeverRepeats) {
  const Instances i = Make(2);
  RoomInstanceList room;
  uint64_t seen = room.ChangeCount();
  auto changed = [&] {
    const uint64_t now = room.ChangeCount();
    const bool moved = now != seen;
    seen = now;
    return moved;
  };
  room.instances.PushBack(i[0]);
  EXPECT_TRUE(changed()) << "join";
  room.instances.PushBack(i[0]);
  EXPECT_FALSE(changed()) << "a join that changes nothing";
  room.deactivated.PushBack(i[0]);
  EXPECT_TRUE(changed()) << "a move between the lists";
  room.Remove(i[0]);
  EXPECT_TRUE(changed()) << "leave";
  RoomInstanceList other;
  EXPECT_NE(other.ChangeCount(), room.ChangeCount()) << "new lists start from a stamp of their own";
}

// An instance of oB (whose parent is oA) is on oB's own list and on the lists with
// descendants of oB and oA; a deep ancestry spills past the links held inline.
TEST_F(InstanceListTest, AnInstanceIsOnTheListWithDescendantsOfEveryAncestor) {
  std::vector<int32_t> chain = {objA};
  for (int depth = 1; depth <= InstanceLinks::kInlineFamily + 2; ++depth)
    chain.push_back(Object_Add(("oDeep" + std::to_string(depth)).c_str(), chain.back())->index);
  CObjInstance* deep = Instance_Create(chain.back());
  CObjInstance* shallow = Instance_Create(objA);
  for (size_t level = 0; level < chain.size(); ++level) {
    const ObjectRecord* record = Object_GetRecord(chain[level]);
    const Instances expected = level == 0 ? Instances{deep, shallow} : Instances{deep};
    EXPECT_EQ(record->instancesWithDescendants, expected) << "level " << level;
  }
  EXPECT_EQ(Object_GetRecord(chain.back())->instances, (Instances{deep}));

  Object_RemoveInstance(deep->object, deep);
  for (int32_t index : chain) EXPECT_FALSE(Object_GetRecord(index)->instancesWithDescendants.Contains(deep)) << index;
  EXPECT_EQ(Object_GetRecord(objA)->instancesWithDescendants, (Instances{shallow}));
  Object_AddInstance(deep->object, deep);
  EXPECT_EQ(Object_GetRecord(objA)->instancesWithDescendants, (Instances{shallow, deep})) << "relinked at the tail";
}

// Regression: an instance freed while on the lists of a room that is not the current one
// stayed on them, a dangling pointer for the room's next walk.
TEST_F(InstanceListTest, AFreedInstanceLeavesEveryListWhereverItIs) {
  RoomInstanceList elsewhere;
  CObjInstance* leaving = Instance_Create(objB);
  CObjInstance* staying = Instance_Create(objB);
  Room_GetActiveInstances()->Remove(leaving);
  elsewhere.deactivated.PushBack(leaving);
  elsewhere.deactivated.PushBack(staying);
  InstanceCollections_AddToArray(leaving);
  InstanceCollections_AddToSet(leaving);
  GC_RemoveRootObject(leaving);
  leaving->Free(false);
  EXPECT_EQ(elsewhere.deactivated, (Instances{staying}));
  EXPECT_TRUE(Instance_Collections().array.empty());
  EXPECT_TRUE(Instance_Collections().set.empty());
  EXPECT_EQ(Object_GetRecord(objA)->instancesWithDescendants, (Instances{staying}));
  elsewhere.Remove(staying);
}

TEST_F(InstanceListTest, ACursorStaysOnTheListWhateverLeavesOrJoinsIt) {
  const struct {
    const char* what;
    // At the visit of instance 1 of 0..3: what happens to the list.
    std::function<void(InstanceList&, const Instances&)> atSecondVisit;
    std::vector<size_t> visited;  // indices of the instances
  } cases[] = {
      {"nothing", [](InstanceList&, const Instances&) {}, {0, 1, 2, 3}},
      {"the current leaves", [](InstanceList& l, const Instances& i) { l.Remove(i[1]); }, {0, 1, 2, 3}},
      {"the next leaves", [](InstanceList& l, const Instances& i) { l.Remove(i[2]); }, {0, 1, 3}},
      {"the current and the next leave",
       [](InstanceList& l, const Instances& i) { l.Remove(i[1]), l.Remove(i[2]); }, {0, 1, 3}},
      {"one joins at the tail", [](InstanceList& l, const Instances& i) { l.PushBack(i[4]); }, {0, 1, 2, 3, 4}},
      {"one already visited leaves", [](InstanceList& l, const Instances& i) { l.Remove(i[0]); }, {0, 1, 2, 3}},
      {"the list is cleared", [](InstanceList& l, const Instances&) { l.Clear(); }, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Instances i = Make(5);
    InstanceList list(InstanceListKind::Room);
    for (int k = 0; k < 4; ++k) list.PushBack(i[static_cast<size_t>(k)]);
    Instances visited;
    for (InstanceListCursor cursor(&list); CObjInstance* instance = cursor.Current(); cursor.Advance()) {
      visited.push_back(instance);
      if (instance == i[1]) c.atSecondVisit(list, i);
    }
    Instances expected;
    for (size_t n : c.visited) expected.push_back(i[n]);
    EXPECT_EQ(visited, expected);
    list.Clear();
  }
}

// A walk that reads the successor before it handles an instance: the successor is
// guarded while the instance is handled, and what joins after it was read is not seen.
TEST_F(InstanceListTest, TakingReadsTheSuccessorFirstAndKeepsItGuarded) {
  const Instances i = Make(5);
  InstanceList list(InstanceListKind::Room);
  for (int k = 0; k < 4; ++k) list.PushBack(i[static_cast<size_t>(k)]);
  Instances handled;
  InstanceListCursor cursor(&list);
  while (CObjInstance* instance = cursor.Take()) {
    handled.push_back(instance);
    if (instance == i[0]) list.Remove(i[1]);  // the successor already read
    if (instance == i[3]) list.PushBack(i[4]);
  }
  EXPECT_EQ(handled, (Instances{i[0], i[2], i[3]}));
  list.Clear();
}

TEST_F(InstanceListTest, ACursorOfAListThatGoesEndsItsWalk) {
  const Instances i = Make(2);
  InstanceListCursor cursor;
  {
    InstanceList list(InstanceListKind::Room);
    list.PushBack(i[0]);
    list.PushBack(i[1]);
    cursor.Reset(&list);
    InstanceListCursor copy = cursor;
    copy.Advance();
    EXPECT_EQ(copy.Current(), i[1]);
  }
  EXPECT_EQ(cursor.Current(), nullptr);
  EXPECT_EQ(cursor.List(), nullptr);
  cursor.Advance();  // nothing to walk, nothing touched
  EXPECT_EQ(cursor.Current(), nullptr);
}

}  // namespace
