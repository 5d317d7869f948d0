// Every collision, instance, activation and geometry builtin called with arguments of the
// wrong kind, with ids of destroyed instances and of instances that never existed, with
// out-of-range indices and from callers that are not instances: each reports or answers
// its neutral value, and none crashes or leaves the caller moved.
#include "runner/builtins/collision_builtins.h"
#include "runner/value/array.h"
#include "runner/value/object.h"
#include "runner/value/shared_string.h"
#include "tests/builtins/collision_call.h"
#include "tests/instance/query_world.h"

using cc::Call;
using tv::Real;

namespace {

struct Builtin {
  const char* name;
  BuiltinFunction fn;
  int argc;
};

// The registered builtins of this family with their registered argument counts; -1
// (any) is called with 5.
const Builtin kBuiltins[] = {
    {"place_free", F_place_free, 2},
    {"place_empty", F_place_empty, 3},
    {"place_meeting", F_place_meeting, 3},
    {"place_snapped", F_place_snapped, 2},
    {"distance_to_point", F_distance_to_point, 2},
    {"distance_to_object", F_distance_to_object, 1},
    {"collision_point", F_collision_point, 5},
    {"collision_rectangle", F_collision_rectangle, 7},
    {"collision_circle", F_collision_circle, 6},
    {"collision_ellipse", F_collision_ellipse, 7},
    {"collision_line", F_collision_line, 7},
    {"instance_find", F_instance_find, 2},
    {"instance_exists", F_instance_exists, 1},
    {"instance_number", F_instance_number, 1},
    {"instance_position", F_instance_position, 3},
    {"instance_nearest", F_instance_nearest, 3},
    {"instance_furthest", F_instance_furthest, 3},
    {"instance_place", F_instance_place, 3},
    {"instance_create_depth", F_instance_create_depth, 5},
    {"instance_create_layer", F_instance_create_layer, 5},
    {"instance_copy", F_instance_copy, 1},
    {"instance_change", F_instance_change, 2},
    {"instance_destroy", F_instance_destroy, 2},
    {"position_empty", F_position_empty, 2},
    {"position_meeting", F_position_meeting, 3},
    {"position_destroy", F_position_destroy, 2},
    {"position_change", F_position_change, 4},
    {"instance_id_get", F_instance_id_get, 1},
    {"instance_deactivate_all", F_instance_deactivate_all, 2},
    {"instance_deactivate_object", F_instance_deactivate_object, 2},
    {"instance_deactivate_region", F_instance_deactivate_region, 7},
    {"instance_activate_all", F_instance_activate_all, 1},
    {"instance_activate_object", F_instance_activate_object, 2},
    {"instance_activate_region", F_instance_activate_region, 6},
    {"point_in_rectangle", F_point_in_rectangle, 6},
    {"point_in_triangle", F_point_in_triangle, 8},
    {"point_in_circle", F_point_in_circle, 5},
    {"rectangle_in_rectangle", F_rectangle_in_rectangle, 8},
    {"rectangle_in_triangle", F_rectangle_in_triangle, 10},
    {"rectangle_in_circle", F_rectangle_in_circle, 7},
};

class CollisionBuiltinsBadInput_ : public QueryWorld {
 protected:
  BkValue text{}, array{}, sprite{};
  BkObjectBase* plainStruct = nullptr;

  void SetUp() override {
    QueryWorld::SetUp();
    text.flags = 0;
    BkValue_ConstructStringRecord(text, SharedString_CreateFromText("wall"));
    array.flags = 0;
    BkValue_SetRealArray(array, 2, 1.0, 2.0);
    sprite = tv::Ref(REFTYPE_SPRITE, 0);
    plainStruct = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  }
  void TearDown() override {
    BkValue_Free(text);
    BkValue_Free(array);
    QueryWorld::TearDown();
  }
};

TEST_F(CollisionBuiltinsBadInput_, EveryBuiltinSurvivesWrongKindsAndBadIds) {
  CObjInstance* caller = Place(objQuiet, 8, 8);
  CObjInstance* gone = Place(objCoin, 0, 0);
  gone->instanceFlags |= INSTANCE_FLAG_DESTROYED;
  Place(objWall, 4, 4)->SetSolid(true);
  const int32_t goneId = gone->instanceId;
  struct Fill {
    const char* what;
    BkValue value;
  };
  const Fill fills[] = {
      {"strings", text},
      {"arrays", array},
      {"undefined", tv::Undefined()},
      {"a sprite reference", sprite},
      {"a destroyed instance's id", Real(goneId)},
      {"an id that never existed", Real(999999)},
      {"an object index out of range", Real(5000)},
      {"a negative index", Real(-7)},
      {"a huge number", Real(1e300)},
  };
  BkObjectBase* callers[] = {caller, nullptr, plainStruct, gone};
  for (const Builtin& b : kBuiltins)
    for (const Fill& fill : fills)
      for (BkObjectBase* self : callers) {
        SCOPED_TRACE(std::string(b.name) + " with " + fill.what);
        std::vector<BkValue> args(static_cast<size_t>(b.argc), fill.value);
        const float x = caller->x, y = caller->y;
        const BkValue result = Call(b.fn, self, args);
        EXPECT_NE(BkValue_Kind(result), KIND_UNSET);
        EXPECT_EQ(caller->x, x);
        EXPECT_EQ(caller->y, y);
        // Every call made with no arguments too: nothing reads past the end.
        Call(b.fn, self, {});
        errors.clear();
      }
}

struct SelfCase {
  const char* what;
  BuiltinFunction fn;
  std::vector<double> args;
  std::string expected;
  std::string message;
};

TEST_F(CollisionBuiltinsBadInput_, CallersThatAreNotInstancesGetTheNeutralAnswer) {
  Place(objWall, 0, 0);
  const std::string notInstance = "current self is not an instance";
  const SelfCase cases[] = {
      {"place_meeting", F_place_meeting, {0, 0, double(objWall)}, cc::Number(0), notInstance},
      {"place_empty with obj", F_place_empty, {0, 0, double(objWall)}, cc::Number(1), notInstance},
      {"place_empty", F_place_empty, {0, 0}, cc::Number(1), notInstance},
      {"place_free", F_place_free, {0, 0}, cc::Number(1), notInstance},
      {"instance_place", F_instance_place, {0, 0, double(objWall)}, "noone", notInstance},
      {"distance_to_point", F_distance_to_point, {0, 0}, "undefined",
       "distance_to_point() can only be called from an instance\n"},
      {"place_snapped", F_place_snapped, {16, 16}, "undefined", "place_snapped() can only be called from an instance\n"},
      {"instance_change", F_instance_change, {double(objWall), 0}, "undefined",
       "instance_change() can only be called from an instance\n"},
      {"instance_copy", F_instance_copy, {0}, cc::Number(-1), "instance_copy : source is not an instance"},
      // The point query ignores notme for a caller that is not an instance.
      {"collision_point with notme", F_collision_point, {2, 2, double(objWall), 0, 1}, "id", ""},
  };
  for (const SelfCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<BkValue> args;
    for (double d : c.args) args.push_back(Real(d));
    const std::string got = cc::Describe(Call(c.fn, plainStruct, args));
    EXPECT_EQ(got.substr(0, c.expected.size()), c.expected);
    if (c.message.empty())
      EXPECT_TRUE(errors.empty()) << errors.only();
    else
      EXPECT_EQ(ErrorCapture::MessageOf(errors.only()), ErrorCapture::MessageOf(c.message));
    errors.clear();
  }
}

TEST_F(CollisionBuiltinsBadInput_, AHandleOfAnotherKindIsReportedThenReadAsAnId) {
  CObjInstance* self = Place(objQuiet, 0, 0);
  CObjInstance* wall = Place(objWall, 0, 0);
  // A sprite reference whose index is the wall's object index: read as that object.
  const BkValue handle = tv::Ref(REFTYPE_SPRITE, objWall);
  EXPECT_EQ(cc::Describe(Call(F_collision_point, self, {Real(2), Real(2), handle, Real(0), Real(0)})),
            cc::Id(wall->instanceId));
  EXPECT_EQ(errors.only(), "collision_point being called with handle that isn't a tilemap, instance or object " +
                               std::to_string(REFTYPE_SPRITE) + "\n");
  errors.clear();
  EXPECT_EQ(cc::Describe(Call(F_place_meeting, self, {Real(0), Real(0), handle})), cc::Number(1));
  EXPECT_EQ(errors.only(), "Collision test being called with handle that isn't a tilemap, instance or object " +
                               std::to_string(REFTYPE_SPRITE) + "\n");
}

TEST_F(CollisionBuiltinsBadInput_, QueriesWithoutARoomAnswerNeutrally) {
  CObjInstance* self = Place(objQuiet, 0, 0);
  Room_EndCurrent();
  EXPECT_EQ(cc::Describe(Call(F_place_meeting, self, {Real(0), Real(0), Real(-3)})), cc::Number(0));
  EXPECT_EQ(cc::Describe(Call(F_place_free, self, {Real(0), Real(0)})), cc::Number(1));
  EXPECT_EQ(cc::Describe(Call(F_collision_rectangle, self, {Real(0), Real(0), Real(9), Real(9), Real(-3), Real(0), Real(0)})),
            "noone");
  EXPECT_EQ(cc::Describe(Call(F_instance_number, self, {Real(-3)})), cc::Number(0));
  EXPECT_EQ(cc::Describe(Call(F_instance_copy, self, {Real(0)})), cc::Number(-1));
  Call(F_instance_deactivate_all, self, {Real(0)});
  EXPECT_TRUE(self->IsActive());
  Room_SetCurrentInstances(&room->instanceLists);
}

}  // namespace
