// The collision, placement and position builtins against answers worked out by hand, on
// both ways a query is answered: one instance at a time (an object with fewer instances
// than the collision tree is deep) and through the collision trees.
#include <functional>

#include "runner/builtins/collision_builtins.h"
#include "runner/value/array.h"
#include "tests/builtins/collision_call.h"
#include "tests/instance/query_world.h"

using cc::Call;
using tv::Real;

namespace {

struct QueryCase {
  const char* what;
  std::function<BkValue()> call;
  std::string expected;
};

class CollisionBuiltins_ : public QueryWorld {
 protected:
  // P is the caller (16 by 16 at the origin); W a solid wall to its right; C an instance
  // of oB (a child of oA) below it; R a 10 by 10 square turned 45 degrees about (100, 100);
  // D a deactivated coin, X a destroyed one.
  CObjInstance *P = nullptr, *W = nullptr, *C = nullptr, *R = nullptr, *D = nullptr, *X = nullptr;

  void Scene() {
    P = Place(objQuiet, 0, 0);
    W = Place(objWall, 32, 0);
    W->SetSolid(true);
    C = Place(objB, 0, 32);
    R = Place(objCoin, 100, 100, diamond10, 45);
    D = Place(objCoin, 64, 0);
    D->Deactivate();
    X = Place(objCoin, 64, 32);
    X->instanceFlags |= INSTANCE_FLAG_DESTROYED;
  }

  std::vector<QueryCase> Cases() {
    const double wall = objWall, coin = objCoin, a = objA, quiet = objQuiet;
    auto on = [this](BuiltinFunction fn, std::vector<BkValue> args) { return [=, this] { return Call(fn, P, args); }; };
    return {
        {"place_meeting overlapping the wall", on(F_place_meeting, {Real(20), Real(0), Real(wall)}), cc::Number(1)},
        {"place_meeting only touching the wall", on(F_place_meeting, {Real(16), Real(0), Real(wall)}), cc::Number(0)},
        {"place_meeting finds a descendant", on(F_place_meeting, {Real(0), Real(20), Real(a)}), cc::Number(1)},
        {"place_meeting skips deactivated", on(F_place_meeting, {Real(64), Real(0), Real(coin)}), cc::Number(0)},
        {"place_meeting skips destroyed", on(F_place_meeting, {Real(64), Real(32), Real(coin)}), cc::Number(0)},
        {"place_empty with a descendant there", on(F_place_empty, {Real(0), Real(20), Real(a)}), cc::Number(0)},
        {"place_empty over a deactivated coin", on(F_place_empty, {Real(64), Real(0), Real(coin)}), cc::Number(1)},
        {"instance_place finds the child", on(F_instance_place, {Real(0), Real(20), Real(a)}), cc::Id(C->instanceId)},
        {"instance_place never reports self", on(F_instance_place, {Real(0), Real(0), Real(quiet)}), "noone"},
        {"collision_line crossing the child",
         on(F_collision_line, {Real(0), Real(40), Real(200), Real(40), Real(a), Real(0), Real(0)}),
         cc::Id(C->instanceId)},
        {"collision_line passing between", on(F_collision_line, {Real(20), Real(20), Real(30), Real(30), Real(a), Real(0), Real(0)}),
         "noone"},
        {"collision_line through the turned square",
         on(F_collision_line, {Real(90), Real(90), Real(110), Real(110), Real(coin), Real(0), Real(0)}),
         cc::Id(R->instanceId)},
        {"collision_line in the turned square's box corner only",
         on(F_collision_line, {Real(93.5), Real(93.5), Real(94.5), Real(93.5), Real(coin), Real(0), Real(0)}), "noone"},
        {"collision_rectangle over the wall",
         on(F_collision_rectangle, {Real(30), Real(0), Real(40), Real(10), Real(wall), Real(0), Real(0)}),
         cc::Id(W->instanceId)},
        {"collision_rectangle over the deactivated coin",
         on(F_collision_rectangle, {Real(60), Real(-5), Real(70), Real(5), Real(coin), Real(0), Real(0)}), "noone"},
        {"collision_circle at the turned square",
         on(F_collision_circle, {Real(100), Real(100), Real(3), Real(coin), Real(0), Real(0)}), cc::Id(R->instanceId)},
        {"collision_circle of radius 1 inside the wall",
         on(F_collision_circle, {Real(40), Real(8), Real(1), Real(wall), Real(0), Real(0)}), cc::Id(W->instanceId)},
        {"collision_circle over the deactivated coin",
         on(F_collision_circle, {Real(66), Real(8), Real(4), Real(coin), Real(0), Real(0)}), "noone"},
        {"collision_point in the wall", on(F_collision_point, {Real(40), Real(8), Real(wall), Real(0), Real(0)}),
         cc::Id(W->instanceId)},
        {"collision_point in the turned square", on(F_collision_point, {Real(106), Real(100), Real(coin), Real(0), Real(0)}),
         cc::Id(R->instanceId)},
        {"collision_point in the box corner outside the turned square",
         on(F_collision_point, {Real(105), Real(105), Real(coin), Real(0), Real(0)}), "noone"},
        {"collision_point with notme skips the caller",
         on(F_collision_point, {Real(8), Real(8), Real(quiet), Real(0), Real(1)}), "noone"},
        {"collision_point without notme finds the caller",
         on(F_collision_point, {Real(8), Real(8), Real(quiet), Real(0), Real(0)}), cc::Id(P->instanceId)},
        {"position_meeting on the turned square", on(F_position_meeting, {Real(106), Real(100), Real(coin)}), cc::Number(1)},
        {"position_meeting on the deactivated coin", on(F_position_meeting, {Real(66), Real(2), Real(coin)}), cc::Number(0)},
        {"instance_position on the child", on(F_instance_position, {Real(8), Real(40), Real(a)}), cc::Id(C->instanceId)},
        // Queries over every instance come last: they put every object into the trees.
        {"collision_rectangle over all", on(F_collision_rectangle, {Real(30), Real(0), Real(40), Real(10), Real(-3), Real(0), Real(0)}),
         cc::Id(W->instanceId)},
        {"place_free against the solid wall", on(F_place_free, {Real(20), Real(0)}), cc::Number(0)},
        {"place_free over a non-solid instance", on(F_place_free, {Real(0), Real(20)}), cc::Number(1)},
        {"place_empty against all", on(F_place_empty, {Real(0), Real(20)}), cc::Number(0)},
        {"position_empty on the deactivated coin", on(F_position_empty, {Real(66), Real(2)}), cc::Number(1)},
    };
  }

  void RunTable() {
    for (const QueryCase& c : Cases()) {
      SCOPED_TRACE(c.what);
      const float x = P->x, y = P->y;
      EXPECT_EQ(cc::Describe(c.call()), c.expected);
      EXPECT_EQ(P->x, x);  // the placement tests put the caller back
      EXPECT_EQ(P->y, y);
    }
    EXPECT_TRUE(errors.empty()) << errors.only();
  }
};

TEST_F(CollisionBuiltins_, AnswersOneInstanceAtATime) {
  DeepenTree();
  Scene();
  ASSERT_EQ(Collision_PrepareObjectQuery(objWall, nullptr), QUERY_ONE_BY_ONE);
  ASSERT_EQ(Collision_PrepareObjectQuery(objA, nullptr), QUERY_ONE_BY_ONE);
  ASSERT_EQ(Collision_PrepareObjectQuery(objCoin, nullptr), QUERY_ONE_BY_ONE);
  RunTable();
  // Still below the tree's depth: never pulled into the trees by an object query.
  EXPECT_EQ(Collision_PrepareObjectQuery(objWall, nullptr), QUERY_ONE_BY_ONE);
}

TEST_F(CollisionBuiltins_, AnswersThroughTheTrees) {
  Scene();
  ASSERT_EQ(Collision_PrepareObjectQuery(-3, nullptr), QUERY_USE_TREES);
  Collision_FlushPending();
  for (CObjInstance* instance : {P, W, C, R}) EXPECT_TRUE(instance->instanceFlags & INSTANCE_FLAG_IN_COLLISION_TREE);
  EXPECT_FALSE(D->instanceFlags & INSTANCE_FLAG_IN_COLLISION_TREE);
  EXPECT_EQ(Collision_PrepareObjectQuery(objWall, nullptr), QUERY_USE_TREES);
  RunTable();
}

TEST_F(CollisionBuiltins_, AnObjectQueryFillsTheTreesWithThatObjectOnly) {
  Scene();
  EXPECT_EQ(Collision_PrepareObjectQuery(objA, nullptr), QUERY_USE_TREES);
  Collision_FlushPending();
  EXPECT_TRUE(C->instanceFlags & INSTANCE_FLAG_IN_COLLISION_TREE);  // a descendant's instance
  EXPECT_TRUE(Object_GetRecord(objB)->flags & OBJECT_RECORD_KEPT_IN_TREES);
  EXPECT_FALSE(R->instanceFlags & INSTANCE_FLAG_IN_COLLISION_TREE);
  EXPECT_EQ(Collision_PrepareObjectQuery(objCoin + 1000, nullptr), QUERY_NOTHING);
}

TEST_F(CollisionBuiltins_, MeetingAndPlaceTestsResolveSelfAndOther) {
  Scene();
  CObjInstance* twin = Place(objQuiet, 4, 4);
  // -1 is the caller itself: it never meets itself.
  EXPECT_EQ(cc::Describe(Call(F_place_meeting, P, {Real(0), Real(0), Real(-1)})), cc::Number(0));
  // -2 is the other instance.
  EXPECT_EQ(cc::Describe(Call(F_place_meeting, P, {Real(0), Real(0), Real(-2)}, twin)), cc::Number(1));
  EXPECT_EQ(cc::Describe(Call(F_position_meeting, P, {Real(6), Real(6), Real(-2)}, twin)), cc::Number(1));
  // instance_place does not translate -1: it names no object.
  EXPECT_EQ(cc::Describe(Call(F_instance_place, P, {Real(0), Real(0), Real(-1)})), "noone");
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(CollisionBuiltins_, ArrayTargetsAreTriedInOrder) {
  Scene();
  BkValue list;
  list.flags = 0;
  BkValue_SetRealArray(list, 2, double(objCoin), double(objWall));
  ValueArray* array = list.arr;
  EXPECT_EQ(cc::Describe(Call(F_instance_place, P, {Real(20), Real(0), list})), cc::Id(W->instanceId));
  EXPECT_EQ(cc::Describe(Call(F_collision_point, P, {Real(40), Real(8), list, Real(0), Real(0)})),
            cc::Id(W->instanceId));
  EXPECT_EQ(cc::Describe(Call(F_place_meeting, P, {Real(0), Real(20), list})), cc::Number(0));
  // A tilemap handle answers no hit until tile masks exist; the walk goes on past it.
  *ValueArray_At(array, 0) = tv::Ref(REFTYPE_TILEMAP, 3);
  EXPECT_EQ(cc::Describe(Call(F_collision_point, P, {Real(40), Real(8), list, Real(0), Real(0)})),
            cc::Id(W->instanceId));
  BkValue_Free(list);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(CollisionBuiltins_, ADeactivatedInstanceLeavesThePositionEmptyAndAPlaceFree) {
  Scene();
  D->SetSolid(true);
  EXPECT_EQ(cc::Describe(Call(F_place_free, P, {Real(64), Real(0)})), cc::Number(1));
  EXPECT_EQ(cc::Describe(Call(F_position_empty, P, {Real(66), Real(2)})), cc::Number(1));
  EXPECT_EQ(cc::Describe(Call(F_position_empty, P, {Real(40), Real(8)})), cc::Number(0));
}

}  // namespace
