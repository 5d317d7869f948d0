// Finding, counting, measuring, creating, destroying and (de)activating instances through
// their builtins, and the pure geometry builtins.
#include "runner/builtins/collision_builtins.h"
#include "runner/instance/instance_collections.h"
#include "tests/builtins/collision_call.h"
#include "tests/instance/query_world.h"

using cc::Call;
using tv::Real;

class InstanceBuiltins_ : public QueryWorld {
 protected:
  std::string Run(BuiltinFunction fn, BkObjectBase* self, std::vector<BkValue> args, BkObjectBase* other = nullptr) {
    return cc::Describe(Call(fn, self, std::move(args), other));
  }
};

// [SECTION] Nearest, furthest, distances

TEST_F(InstanceBuiltins_, NearestAndFurthestKeepTheFirstOfEqualDistancesAndSeeDescendants) {
  CObjInstance* a1 = Place(objA, 10, 0);
  CObjInstance* a2 = Place(objA, -10, 0);  // as near as a1, later in the list
  CObjInstance* b = Place(objB, 0, 40);    // a child of oA, furthest
  CObjInstance* dead = Place(objA, 100, 100);
  dead->instanceFlags |= INSTANCE_FLAG_DESTROYED;
  EXPECT_EQ(Run(F_instance_nearest, nullptr, {Real(0), Real(0), Real(objA)}), cc::Id(a1->instanceId));
  EXPECT_EQ(Run(F_instance_furthest, nullptr, {Real(0), Real(0), Real(objA)}), cc::Id(b->instanceId));
  EXPECT_EQ(Run(F_instance_nearest, nullptr, {Real(0), Real(45), Real(-3)}), cc::Id(b->instanceId));
  // An instance id names no candidates.
  EXPECT_EQ(Run(F_instance_nearest, nullptr, {Real(0), Real(0), Real(a2->instanceId)}), "noone");
  EXPECT_EQ(Run(F_instance_furthest, nullptr, {Real(0), Real(0), Real(objWall)}), "noone");
}

TEST_F(InstanceBuiltins_, DistanceToObjectIsTheGapBetweenBoxes) {
  CObjInstance* self = Place(objQuiet, 0, 0);  // box [0, 16) x [0, 16)
  Place(objWall, 48, 0);                       // 32 to the right
  Place(objWall, 19, 20);                      // 3 right and 4 down: 5
  EXPECT_EQ(Run(F_distance_to_object, self, {Real(objWall)}), cc::Number(5));
  Place(objCoin, 16, 16);  // touching at the corner
  EXPECT_EQ(Run(F_distance_to_object, self, {Real(objCoin)}), cc::Number(0));
  EXPECT_EQ(Run(F_distance_to_object, self, {Real(objFiller)}), cc::Number(1000000));
  // Never measured against itself.
  EXPECT_EQ(Run(F_distance_to_object, self, {Real(objQuiet)}), cc::Number(1000000));
  EXPECT_EQ(Run(F_distance_to_point, self, {Real(19), Real(20)}), cc::Number(5));
  EXPECT_EQ(Run(F_distance_to_point, self, {Real(8), Real(8)}), cc::Number(0));
}

TEST_F(InstanceBuiltins_, PlaceSnappedAllowsAThousandth) {
  CObjInstance* self = Place(objQuiet, 32.0005f, 48);
  EXPECT_EQ(Run(F_place_snapped, self, {Real(16), Real(16)}), cc::Number(1));
  EXPECT_EQ(Run(F_place_snapped, self, {Real(16), Real(20)}), cc::Number(0));
  EXPECT_EQ(Run(F_place_snapped, self, {Real(0), Real(20)}), cc::Number(0));
  EXPECT_EQ(Run(F_place_snapped, self, {Real(0), Real(0)}), cc::Number(1));  // no grid: snapped
}

// [SECTION] Counting and finding

TEST_F(InstanceBuiltins_, InstanceNumberCountsAChangeAndAReactivationOfTheSameStage) {
  CObjInstance* self = Place(objQuiet, 0, 0);
  Place(objCoin, 10, 10);
  CObjInstance* sleeper = Place(objCoin, 20, 20);
  sleeper->Deactivate();
  room->ApplyActivationChanges();  // a previous stage: the sleeper is in the deactivated list
  ASSERT_EQ(Run(F_instance_number, nullptr, {Real(objCoin)}), cc::Number(1));

  EXPECT_EQ(Run(F_instance_change, self, {Real(objCoin), Real(0)}), "undefined");
  EXPECT_EQ(Run(F_instance_number, nullptr, {Real(objCoin)}), cc::Number(2));
  EXPECT_EQ(Run(F_instance_number, nullptr, {Real(objQuiet)}), cc::Number(0));

  EXPECT_EQ(Run(F_instance_activate_object, nullptr, {Real(sleeper->instanceId)}), "undefined");
  EXPECT_EQ(Run(F_instance_number, nullptr, {Real(objCoin)}), cc::Number(3));
  // The room's active list does not hold the reactivated instance until the stage ends.
  EXPECT_EQ(Run(F_instance_number, nullptr, {Real(-3)}), cc::Number(2));
  EXPECT_EQ(Run(F_instance_exists, nullptr, {Real(sleeper->instanceId)}), cc::Number(1));
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(InstanceBuiltins_, InstanceNumberOfSelfAndOther) {
  CObjInstance* self = Place(objQuiet, 0, 0);
  EXPECT_EQ(Run(F_instance_number, self, {Real(-1)}), cc::Number(1));
  self->instanceFlags |= INSTANCE_FLAG_DESTROYED;
  EXPECT_EQ(Run(F_instance_number, self, {Real(-1)}), cc::Number(0));
  EXPECT_EQ(Run(F_instance_exists, self, {Real(-1)}), cc::Number(0));
}

TEST_F(InstanceBuiltins_, InstanceFindSkipsInstancesThatAreNotLive) {
  CObjInstance* asleep = Place(objCoin, 0, 0);
  asleep->Deactivate();
  CObjInstance* dead = Place(objCoin, 0, 0);
  dead->instanceFlags |= INSTANCE_FLAG_DESTROYED;
  CObjInstance* live = Place(objCoin, 0, 0);
  EXPECT_EQ(Run(F_instance_find, nullptr, {Real(objCoin), Real(0)}), cc::Id(live->instanceId));
  EXPECT_EQ(Run(F_instance_find, nullptr, {Real(objCoin), Real(1)}), "noone");
  EXPECT_EQ(Run(F_instance_find, nullptr, {Real(objCoin), Real(-1)}), "noone");
  EXPECT_EQ(Run(F_instance_id_get, nullptr, {Real(0)}), cc::Id(live->instanceId));
  EXPECT_EQ(Run(F_instance_id_get, nullptr, {Real(1)}), "noone");
}

TEST_F(InstanceBuiltins_, InstanceExistsReadsStructsAndReferences) {
  CObjInstance* coin = Place(objCoin, 0, 0);
  BkValue asStruct;
  asStruct.flags = 0;
  BkValue_ConstructStruct(asStruct, coin);
  EXPECT_EQ(Run(F_instance_exists, nullptr, {asStruct}), cc::Number(1));
  EXPECT_EQ(Run(F_instance_exists, nullptr, {tv::Ref(REFTYPE_INSTANCE, coin->instanceId)}), cc::Number(1));
  EXPECT_EQ(Run(F_instance_exists, nullptr, {tv::Ref(REFTYPE_OBJECT, objCoin)}), cc::Number(1));
  EXPECT_EQ(Run(F_instance_exists, nullptr, {tv::Ref(REFTYPE_OBJECT, objWall)}), cc::Number(0));
  EXPECT_EQ(Run(F_instance_exists, nullptr, {tv::Ref(REFTYPE_SPRITE, coin->instanceId)}), cc::Number(0));
  EXPECT_EQ(Run(F_instance_exists, nullptr, {tv::Undefined()}), cc::Number(0));
  // -2 without another instance.
  EXPECT_EQ(Run(F_instance_exists, nullptr, {Real(-2)}), cc::Number(0));
  EXPECT_TRUE(errors.empty()) << errors.only();
}

// [SECTION] Creating, copying and destroying

TEST_F(InstanceBuiltins_, CreateDepthAndLayerAnswerTheirFailureReferences) {
  EXPECT_EQ(Run(F_instance_create_depth, nullptr, {Real(0), Real(0), Real(0)}), cc::Id(-1));
  EXPECT_EQ(errors.only(), "Insufficient arguments for instance_create_depth");
  errors.clear();
  EXPECT_EQ(Run(F_instance_create_layer, nullptr, {Real(0), Real(0), Real(99), Real(objCoin)}), "noone");
  EXPECT_EQ(errors.only(), "instance_create_layer :: specified layer (99) does not exist");
  errors.clear();
  const std::string made = Run(F_instance_create_depth, nullptr, {Real(5), Real(6), Real(10), Real(objCoin), Real(3)});
  EXPECT_EQ(errors.only(), "argument 5 needs to be a struct");  // and the instance is made anyway
  EXPECT_EQ(made.rfind("id ", 0), 0u) << made;
  errors.clear();
  BkValue layerName;
  layerName.flags = 0;
  BkValue_ConstructUndefined(layerName);
  const std::string onLayer = Run(F_instance_create_layer, nullptr, {Real(1), Real(2), Real(7), Real(objCoin)});
  EXPECT_EQ(onLayer.rfind("id ", 0), 0u) << onLayer;
  EXPECT_EQ(Run(F_instance_number, nullptr, {Real(objCoin)}), cc::Number(2));
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(InstanceBuiltins_, InstanceCopyMakesALiveCopyWithItsOwnId) {
  CObjInstance* self = Place(objCoin, 12, 34);
  self->state.hspeed = 3;
  const std::string copied = Run(F_instance_copy, self, {Real(0)});
  ASSERT_EQ(copied.rfind("id ", 0), 0u) << copied;
  const int32_t id = std::stoi(copied.substr(3));
  CObjInstance* copy = Instance_FindById(id);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, self);
  EXPECT_EQ(copy->instanceId, id);
  EXPECT_EQ(copy->x, 12);
  EXPECT_EQ(copy->state.hspeed, 3);
  EXPECT_EQ(Run(F_instance_number, nullptr, {Real(objCoin)}), cc::Number(2));
  EXPECT_EQ(Run(F_instance_copy, nullptr, {Real(0)}), cc::Number(-1));
  EXPECT_EQ(errors.only(), "instance_copy : source is not an instance");
}

TEST_F(InstanceBuiltins_, InstanceDestroyRunsDestroyOrOnlyCleanUp) {
  Handle({objA}, EVENT_DESTROY);
  Handle({objA}, EVENT_CLEAN_UP);
  CObjInstance* first = Place(objA, 0, 0);
  CObjInstance* second = Place(objA, 0, 0);
  CObjInstance* asleep = Place(objA, 0, 0);
  asleep->Deactivate();
  Run(F_instance_destroy, first, {});
  BkValue second_(Real(second->instanceId));
  Run(F_instance_destroy, nullptr, {second_, Real(0)});
  Run(F_instance_destroy, nullptr, {Real(asleep->instanceId)});  // deactivated: left alone
  EXPECT_EQ(lw::g_Events, (std::vector<std::string>{Line(first, "Destroy"), Line(first, "CleanUp"),
                                                    Line(second, "CleanUp")}));
  EXPECT_TRUE(first->instanceFlags & INSTANCE_FLAG_DESTROYED);
  EXPECT_TRUE(second->instanceFlags & INSTANCE_FLAG_DESTROYED);
  EXPECT_FALSE(asleep->instanceFlags & INSTANCE_FLAG_DESTROYED);
  Run(F_instance_destroy, nullptr, {Real(second->instanceId)});  // already gone: nothing twice
  EXPECT_EQ(lw::g_Events.size(), 3u);
}

// [SECTION] Activation

TEST_F(InstanceBuiltins_, DeactivateAllKeepsTheCallerWithNotme) {
  CObjInstance* self = Place(objQuiet, 0, 0);
  CObjInstance* other = Place(objCoin, 0, 0);
  Run(F_instance_deactivate_all, self, {Real(1)});
  EXPECT_TRUE(self->IsActive());
  EXPECT_FALSE(other->IsActive());
  Run(F_instance_activate_all, self, {});
  EXPECT_TRUE(other->IsActive());
  // A new instance made after the lists were last built is still found.
  CObjInstance* late = Place(objCoin, 0, 0);
  Run(F_instance_deactivate_all, self, {Real(0)});
  EXPECT_FALSE(late->IsActive());
  EXPECT_FALSE(self->IsActive());
}

TEST_F(InstanceBuiltins_, RegionsUseBoxesAndPositionsWithoutSprites) {
  CObjInstance* inside = Place(objCoin, 10, 10);
  CObjInstance* outside = Place(objCoin, 200, 200);
  CObjInstance* bare = Place(objWall, 50, 50, -1);  // no sprite: its position decides
  // inside false: the instances outside the region go.
  Run(F_instance_deactivate_region, nullptr, {Real(0), Real(0), Real(100), Real(100), Real(0), Real(0)});
  EXPECT_TRUE(inside->IsActive());
  EXPECT_FALSE(outside->IsActive());
  Run(F_instance_deactivate_region, nullptr, {Real(0), Real(0), Real(100), Real(100), Real(1), Real(0)});
  EXPECT_FALSE(inside->IsActive());
  EXPECT_FALSE(bare->IsActive());
  Run(F_instance_activate_region, nullptr, {Real(40), Real(40), Real(20), Real(20), Real(1)});
  EXPECT_TRUE(bare->IsActive());
  EXPECT_FALSE(inside->IsActive());  // its box [10, 26) misses the region
  Run(F_instance_activate_region, nullptr, {Real(40), Real(40), Real(20), Real(20), Real(0)});
  EXPECT_TRUE(inside->IsActive());
  EXPECT_TRUE(outside->IsActive());
}

TEST_F(InstanceBuiltins_, DeactivateObjectKeepsToTheSpace) {
  CObjInstance* roomCoin = Place(objCoin, 0, 0);
  CObjInstance* uiCoin = Place(objCoin, 0, 0);
  uiCoin->instanceFlags |= INSTANCE_FLAG_COLLISION_SPACE_1;
  Run(F_instance_deactivate_object, nullptr, {Real(objCoin)});  // the caller's space: 0
  EXPECT_FALSE(roomCoin->IsActive());
  EXPECT_TRUE(uiCoin->IsActive());
  Run(F_instance_deactivate_object, nullptr, {Real(objCoin), Real(3)});
  EXPECT_FALSE(uiCoin->IsActive());
  Run(F_instance_activate_object, nullptr, {Real(objCoin), Real(1)});
  EXPECT_TRUE(uiCoin->IsActive());
  EXPECT_FALSE(roomCoin->IsActive());
}

// [SECTION] Geometry

struct GeometryCase {
  const char* what;
  BuiltinFunction fn;
  std::vector<double> args;
  double expected;
};

TEST_F(InstanceBuiltins_, GeometryAgainstWorkedAnswers) {
  const GeometryCase cases[] = {
      {"point in rectangle", F_point_in_rectangle, {5, 5, 0, 0, 10, 10}, 1},
      {"point on the rectangle's edge", F_point_in_rectangle, {10, 0, 0, 0, 10, 10}, 1},
      {"rectangle given right to left holds nothing", F_point_in_rectangle, {5, 5, 10, 10, 0, 0}, 0},
      {"point in circle on its rim", F_point_in_circle, {3, 4, 0, 0, 5}, 1},
      {"point outside circle", F_point_in_circle, {4, 4, 0, 0, 5}, 0},
      {"point in triangle", F_point_in_triangle, {1, 1, 0, 0, 10, 0, 0, 10}, 1},
      {"point on the triangle's far edge", F_point_in_triangle, {5, 5, 0, 0, 10, 0, 0, 10}, 0},
      {"degenerate triangle", F_point_in_triangle, {1, 1, 0, 0, 2, 2, 4, 4}, 0},
      {"rectangle inside rectangle", F_rectangle_in_rectangle, {2, 2, 4, 4, 0, 0, 10, 10}, 1},
      {"rectangles with swapped corners", F_rectangle_in_rectangle, {4, 4, 2, 2, 10, 10, 0, 0}, 1},
      {"rectangles overlapping", F_rectangle_in_rectangle, {5, 5, 15, 15, 0, 0, 10, 10}, 2},
      {"rectangles apart", F_rectangle_in_rectangle, {20, 20, 30, 30, 0, 0, 10, 10}, 0},
      {"rectangles touching count as overlapping", F_rectangle_in_rectangle, {10, 0, 20, 10, 0, 0, 10, 10}, 2},
      {"rectangle inside circle", F_rectangle_in_circle, {-1, -1, 1, 1, 0, 0, 5}, 1},
      {"rectangle across circle", F_rectangle_in_circle, {0, 0, 10, 10, 0, 0, 5}, 2},
      {"rectangle apart from circle", F_rectangle_in_circle, {10, 10, 20, 20, 0, 0, 5}, 0},
      {"rectangle inside triangle", F_rectangle_in_triangle, {1, 1, 2, 2, 0, 0, 10, 0, 0, 10}, 1},
      {"rectangle with a corner in triangle", F_rectangle_in_triangle, {1, 1, 20, 20, 0, 0, 10, 0, 0, 10}, 2},
      {"rectangle around triangle", F_rectangle_in_triangle, {-5, -5, 20, 20, 0, 0, 10, 0, 0, 10}, 2},
      {"rectangle apart from triangle", F_rectangle_in_triangle, {8, 8, 12, 12, 0, 0, 10, 0, 0, 10}, 0},
      {"rectangle touching the triangle's edge", F_rectangle_in_triangle, {10, 0, 12, 5, 0, 0, 10, 0, 0, 10}, 0},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<BkValue> args;
    for (double d : c.args) args.push_back(Real(d));
    EXPECT_EQ(cc::Describe(Call(c.fn, nullptr, args)), cc::Number(c.expected));
  }
}
