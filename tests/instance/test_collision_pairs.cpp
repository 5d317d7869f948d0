// Which instances enter the collision trees, and the collision pair pass: the (self,
// other) pairs of the Collision events, once per pair and step, again while an overlap
// lasts, and the solid-object response.
#include <algorithm>
#include <tuple>
#include <vector>

#include "runner/instance/collision_primitives.h"
#include "runner/instance/collision_tree.h"
#include "runner/sprite/sprite.h"
#include "runner/value/gc.h"
#include "tests/instance/lifecycle_world.h"

namespace {

// One Collision event as it ran: self, other, subtype.
using Fired = std::tuple<CObjInstance*, CObjInstance*, int32_t>;
std::vector<Fired> g_Fired;

void RecordCollision(BkObjectBase* self, BkObjectBase* other) {
  g_Fired.emplace_back(static_cast<CObjInstance*>(self), static_cast<CObjInstance*>(other), CurrentEvent().number);
}

bool CollectItem(CObjInstance* item, void* user) {
  static_cast<std::vector<CObjInstance*>*>(user)->push_back(item);
  return true;
}

class CollisionPairs_ : public LifecycleWorld {
 protected:
  // oA (objA) with its child oB (objB), oC and oD handle collisions as each test says;
  // oQuiet has no handler.
  int32_t objC = -1, objD = -1;
  int32_t box16 = -1;

  void SetUp() override {
    LifecycleWorld::SetUp();
    objC = Object_Add("oC", OBJECT_NO_PARENT)->index;
    objD = Object_Add("oD", OBJECT_NO_PARENT)->index;
    box16 = MakeSprite(1);
    g_Fired.clear();
    g_CollisionAllInstancesMode = false;
    Collision_ResetTrees();
  }

  void TearDown() override {
    g_Fired.clear();
    CollisionCompatibilityMode = false;
    Collision_ResetTrees();
    LifecycleWorld::TearDown();
    Sprites_FreeAll();
  }

  int32_t MakeSprite(int32_t frames, int32_t mask = SPRITE_MASK_RECTANGLE) {
    CSprite* sprite = Sprite_Add(("s" + std::to_string(Sprite_Count())).c_str(), 16, 16, frames);
    sprite->bboxLeft = 0, sprite->bboxTop = 0, sprite->bboxRight = 15, sprite->bboxBottom = 15;
    sprite->maskSetting = mask;
    return sprite->index;
  }

  // Collision handlers set as the loader would: a handler naming an object also answers
  // for its descendants (the setting expands it); the flags follow.
  void HandleCollisions(std::initializer_list<std::pair<int32_t, int32_t>> pairs) {
    for (const auto& [self, other] : pairs) ObjectEvents_SetHandler(self, EVENT_COLLISION, other, RecordCollision);
    ObjectLists_Build();
  }

  CObjInstance* Make(int32_t object, float x, float y, bool solid = false) {
    CObjInstance* instance = Instance_Create(object, x, y);
    instance->SetSpriteIndex(box16);
    if (solid) instance->SetSolid(true);
    return instance;
  }

  static std::vector<CObjInstance*> TreeItems(int32_t space = 0) {
    std::vector<CObjInstance*> items;
    Collision_GetTree(space)->Search(RTreeRect{-1e6f, -1e6f, 1e6f, 1e6f}, CollectItem, &items);
    return items;
  }

  std::vector<Fired> Step() {
    g_Fired.clear();
    Collision_RunPairPass();
    return g_Fired;
  }
};

TEST_F(CollisionPairs_, EachOverlappingPairFiresOnceInMoverOrderAndAgainWhileItLasts) {
  HandleCollisions({{objA, objC}});
  CObjInstance* a1 = Make(objA, 0, 0);
  CObjInstance* c1 = Make(objC, 8, 0);
  CObjInstance* a2 = Make(objA, 100, 0);
  CObjInstance* c2 = Make(objC, 108, 0);
  Make(objA, 500, 500);  // overlaps nothing
  // The last instance to move heads the moved list. Both ends of each pair are movers:
  // the later one finds the earlier, which already had its turn, and is not paired twice.
  c2->SetPosition(108, 0.5f);
  EXPECT_EQ(Step(), (std::vector<Fired>{{a2, c2, objC}, {a1, c1, objC}}));
  // Nothing moved, but the found instances rejoined the moved list: the overlaps fire again.
  EXPECT_EQ(Step(), (std::vector<Fired>{{a1, c1, objC}, {a2, c2, objC}}));
  EXPECT_EQ(Step(), (std::vector<Fired>{{a2, c2, objC}, {a1, c1, objC}}));
  // Apart, they stop.
  c1->SetPosition(300, 0);
  c2->SetPosition(300, 300);
  EXPECT_EQ(Step(), std::vector<Fired>{});
  EXPECT_EQ(Step(), std::vector<Fired>{});
}

TEST_F(CollisionPairs_, BothHandlersRunSelfFirstForTheMoverThenTheOther) {
  HandleCollisions({{objA, objC}, {objC, objA}});
  CObjInstance* a = Make(objA, 0, 0);
  CObjInstance* c = Make(objC, 0, 0);
  // c moved last: it is the mover, a the other.
  EXPECT_EQ(Step(), (std::vector<Fired>{{c, a, objA}, {a, c, objC}}));
}

TEST_F(CollisionPairs_, HandlersReachChildrenOfTheObjectTheyNameAndOfTheirOwner) {
  // oD names oA, so it answers for oB (oA's child) too, with oB's index as subtype; oB
  // inherits oA's handler for oC.
  HandleCollisions({{objD, objA}, {objA, objC}});
  CObjInstance* b = Make(objB, 0, 0);
  CObjInstance* d = Make(objD, 4, 0);
  EXPECT_EQ(Step(), (std::vector<Fired>{{d, b, objB}}));
  d->SetPosition(400, 0);
  Step();
  CObjInstance* c = Make(objC, 4, 4);
  EXPECT_EQ(Step(), (std::vector<Fired>{{b, c, objC}}));
}

TEST_F(CollisionPairs_, TouchingBoxesAreCandidatesButOnlyTrueOverlapsCollide) {
  HandleCollisions({{objA, objC}});
  CObjInstance* a = Make(objA, 0, 0);
  Make(objC, 16, 0);  // the right edge is exclusive: the boxes touch, nothing collides
  EXPECT_EQ(Step(), std::vector<Fired>{});
  a->SetPosition(4, 0);
  EXPECT_EQ(Step().size(), 1u);
}

TEST_F(CollisionPairs_, SolidPairsGoBackToTheirPreviousPositionsAndKeepFiring) {
  HandleCollisions({{objA, objC}});
  CObjInstance* wall = Make(objC, 0, 0, true);
  CObjInstance* mover = Make(objA, 100, 0);
  mover->PathTimeline().pathPosition = 0.5f;
  mover->PathTimeline().pathPositionPrevious = 0.25f;
  mover->SetPosition(8, 0);  // into the wall; its previous position is still (100, 0)
  EXPECT_EQ(Step(), (std::vector<Fired>{{mover, wall, objC}}));
  EXPECT_EQ(mover->x, 100.0f);
  EXPECT_EQ(mover->y, 0.0f);
  EXPECT_EQ(mover->state.pathTimeline->pathPosition, 0.25f);
  EXPECT_EQ(wall->x, 0.0f);

  // Two solid instances that overlap where they stand fire in every step.
  CObjInstance* other = Make(objA, 4, 4, true);
  for (int step = 0; step < 3; ++step) {
    const std::vector<Fired> fired = Step();
    ASSERT_EQ(fired.size(), 1u) << "step " << step;
    EXPECT_EQ(std::get<0>(fired[0]), other);
    EXPECT_EQ(std::get<1>(fired[0]), wall);
  }
}

TEST_F(CollisionPairs_, DeactivatedAndDeadInstancesAreNotPaired) {
  HandleCollisions({{objA, objC}});
  Make(objA, 0, 0);
  CObjInstance* c = Make(objC, 0, 0);
  c->SetDeactivated(true);
  EXPECT_EQ(Step(), std::vector<Fired>{});
  c->SetDeactivated(false);
  c->instanceFlags |= INSTANCE_FLAG_DESTROYED;
  EXPECT_EQ(Step(), std::vector<Fired>{});
}

TEST_F(CollisionPairs_, InstancesMeetOnlyInTheirOwnCollisionSpace) {
  HandleCollisions({{objA, objC}});
  CObjInstance* a = Make(objA, 0, 0);
  CObjInstance* c = Make(objC, 0, 0);
  c->instanceFlags |= INSTANCE_FLAG_COLLISION_SPACE_1;
  c->SetPosition(1, 0);
  EXPECT_EQ(Step(), std::vector<Fired>{});
  EXPECT_EQ(TreeItems(1), std::vector<CObjInstance*>{c});
  EXPECT_EQ(TreeItems(0), std::vector<CObjInstance*>{a});
  EXPECT_EQ(Instance_GetCollisionSpace(c), 1);
  c->instanceFlags |= INSTANCE_FLAG_COLLISION_SPACE_2;
  EXPECT_EQ(Instance_GetCollisionSpace(c), 2);  // space 2 wins over 1
  EXPECT_TRUE(Instance_InCollisionSpace(c, 3));
  EXPECT_FALSE(Instance_InCollisionSpace(c, 1));
  EXPECT_EQ(Instance_GetCollisionSpace(nullptr), 0);
}

// [SECTION] Membership of the trees

TEST_F(CollisionPairs_, AnInstanceWithoutHandlersThatIsNotSolidNeverEntersATree) {
  HandleCollisions({{objA, objC}});
  CObjInstance* quiet = Make(objQuiet, 0, 0);
  CObjInstance* a = Make(objA, 0, 0);
  quiet->SetPosition(2, 2);
  Step();
  Collision_FlushPending();
  EXPECT_FALSE(quiet->instanceFlags & INSTANCE_FLAG_IN_COLLISION_TREE);
  EXPECT_EQ(TreeItems(), std::vector<CObjInstance*>{a});
  // Solid, it enters with the next flush, wherever it is.
  quiet->SetSolid(true);
  Collision_FlushPending();
  EXPECT_TRUE(quiet->instanceFlags & INSTANCE_FLAG_IN_COLLISION_TREE);
  EXPECT_EQ(TreeItems().size(), 2u);
  quiet->SetSolid(false);
  EXPECT_EQ(TreeItems(), std::vector<CObjInstance*>{a});
}

TEST_F(CollisionPairs_, TreeEntriesFollowMovesOnlyWhenFlushed) {
  HandleCollisions({{objA, objC}});
  CObjInstance* a = Make(objA, 0, 0);
  Collision_FlushPending();
  EXPECT_EQ(Collision_GetTree(0)->Search(RTreeRect{0, 0, 1, 1}, nullptr, nullptr), 1);
  a->SetPosition(1000, 1000);
  // Deferred: the entry is where it was until a query or the pass flushes.
  EXPECT_EQ(Collision_GetTree(0)->Search(RTreeRect{0, 0, 1, 1}, nullptr, nullptr), 1);
  Collision_FlushPending();
  EXPECT_EQ(Collision_GetTree(0)->Search(RTreeRect{0, 0, 1, 1}, nullptr, nullptr), 0);
  EXPECT_EQ(Collision_GetTree(0)->Search(RTreeRect{1000, 1000, 1001, 1001}, nullptr, nullptr), 1);
  int32_t items = 0;
  EXPECT_TRUE(Collision_GetTree(0)->CheckStructure(&items));
  EXPECT_EQ(items, 1);
}

TEST_F(CollisionPairs_, RemovalFindsAnEntryThatLagsBehindTheBox) {
  HandleCollisions({{objA, objC}});
  std::vector<CObjInstance*> crowd;
  for (int i = 0; i < 40; ++i) crowd.push_back(Make(objA, 40.0f * i, 0));
  Collision_FlushPending();
  CObjInstance* a = crowd[17];
  // The box moves without the tree hearing of it: removal by the box misses.
  a->state.bboxLeft = a->state.bboxTop = 5000;
  a->state.bboxRight = a->state.bboxBottom = 5016;
  a->RemoveFromCollisionTree();
  EXPECT_FALSE(a->instanceFlags & INSTANCE_FLAG_IN_COLLISION_TREE);
  const std::vector<CObjInstance*> items = TreeItems();
  EXPECT_EQ(items.size(), 39u);
  EXPECT_EQ(std::count(items.begin(), items.end(), a), 0);
  a->RemoveFromCollisionTree();  // twice is harmless
  EXPECT_TRUE(Collision_GetTree(0)->CheckStructure());
}

// Regression: an instance freed while still in a tree left a dangling entry behind.
TEST_F(CollisionPairs_, AnInstanceFreedWithoutLeavingTheRoomLeavesItsTreeAndTheLists) {
  HandleCollisions({{objA, objC}});
  CObjInstance* a = Make(objA, 0, 0);
  CObjInstance* c = Make(objC, 0, 0);
  Collision_FlushPending();
  a->SetPosition(1, 1);  // pending and moved again
  GC_RemoveRootObject(a);
  InstanceIdMap_Remove(a);
  a->Free(false);
  EXPECT_EQ(TreeItems(), std::vector<CObjInstance*>{c});
  EXPECT_EQ(Step(), std::vector<Fired>{});
}

TEST_F(CollisionPairs_, RebuildReentersTheRoomsInstancesAndCanClearOnDemandFlags) {
  HandleCollisions({{objA, objC}});
  CObjInstance* a = Make(objA, 0, 0);
  CObjInstance* quiet = Make(objQuiet, 0, 0);
  CObjInstance* asleep = Make(objC, 0, 0);
  asleep->SetDeactivated(true);
  Object_GetRecord(objQuiet)->MarkKeptInTrees();
  Collision_RebuildTrees(false);
  EXPECT_EQ(TreeItems().size(), 2u);  // a and quiet; the deactivated one stays out
  EXPECT_TRUE(quiet->instanceFlags & INSTANCE_FLAG_IN_COLLISION_TREE);
  EXPECT_FALSE(asleep->instanceFlags & INSTANCE_FLAG_IN_COLLISION_TREE);

  Collision_RebuildTrees(true);
  EXPECT_FALSE(Object_GetRecord(objQuiet)->flags & OBJECT_RECORD_KEPT_IN_TREES);
  EXPECT_EQ(TreeItems(), std::vector<CObjInstance*>{a});

  Collision_ResetTrees();
  EXPECT_EQ(TreeItems(), std::vector<CObjInstance*>{});
  EXPECT_EQ(Step(), std::vector<Fired>{});
  Collision_DestroyTrees();
  EXPECT_NE(Collision_GetTree(0), nullptr);  // made again on use
}

TEST_F(CollisionPairs_, UpdatesAreSkippedWhileTheTreeIsSearched) {
  HandleCollisions({{objA, objC}});
  CObjInstance* a = Make(objA, 0, 0);
  Collision_FlushPending();
  struct Probe {
    CObjInstance* a;
  } probe{a};
  Collision_GetTree(0)->Search(
      RTreeRect{0, 0, 1, 1},
      [](CObjInstance*, void* user) {
        CObjInstance* moved = static_cast<Probe*>(user)->a;
        moved->SetPosition(900, 900);
        moved->ComputeBoundingBox(true);  // the tree is walked: its entry stays put
        return true;
      },
      &probe);
  EXPECT_EQ(Collision_GetTree(0)->Search(RTreeRect{0, 0, 1, 1}, nullptr, nullptr), 1);
  a->ComputeBoundingBox(true);
  EXPECT_EQ(Collision_GetTree(0)->Search(RTreeRect{0, 0, 1, 1}, nullptr, nullptr), 0);
  EXPECT_EQ(TreeItems(), std::vector<CObjInstance*>{a});
}

TEST_F(CollisionPairs_, AnAnimatedPreciseMaskIsTestedAgainWithoutMoving) {
  HandleCollisions({{objA, objC}});
  CObjInstance* a = Make(objA, 0, 0);
  a->SetSpriteIndex(MakeSprite(2, SPRITE_MASK_PRECISE));
  Step();
  // a was set aside and rejoins the moved list; a non-animated one would not.
  CObjInstance* c = Make(objC, 100, 100);
  Step();
  // c reaches a behind the moved list's back; only a, set aside again, searches.
  c->x = 0, c->y = 0;
  c->ComputeBoundingBox(true);
  EXPECT_EQ(Step().size(), 1u);
}

TEST_F(CollisionPairs_, CompatibilityModeMovesSolidPairsOnceMoreAndBackWhenTheyStillMeet) {
  HandleCollisions({{objA, objC}});
  CollisionCompatibilityMode = true;
  Make(objC, 0, 0, true);
  CObjInstance* mover = Make(objA, 40, 0);
  mover->state.hspeed = -4;
  mover->SetPosition(10, 0);
  EXPECT_EQ(Step().size(), 1u);
  // Back to (40, 0), then one more move by hspeed to (36, 0), which is clear of the wall.
  EXPECT_EQ(mover->x, 36.0f);
  mover->state.xprevious = 20;
  mover->state.hspeed = -10;
  mover->SetPosition(12, 0);
  EXPECT_EQ(Step().size(), 1u);
  // Back to (20, 0), moved to (10, 0), still in the wall: back to (20, 0) again.
  EXPECT_EQ(mover->x, 20.0f);
}

}  // namespace
