// The motion and path builtins as scripts call them: the motion vector they set, and bad
// input of every sort (callers that are not instances, destroyed callers, arguments of
// the wrong kind, paths that do not exist) answered with the error named for it.
#include <string>
#include <vector>

#include "instance/motion_world.h"
#include "runner/builtins/motion_builtins.h"
#include "runner/instance/path.h"
#include "runner/value/array.h"
#include "support/test_values.h"

using tv::Real;
using tv::Ref;

class MotionBuiltins_ : public MotionWorld {
 protected:
  void TearDown() override {
    BkValue_Free(result);
    for (BkValue& v : owned) BkValue_Free(v);
    MotionWorld::TearDown();
  }

  void Call(BuiltinFunction f, BkObjectBase* self, std::vector<BkValue> args, BkObjectBase* other = nullptr) {
    BkValue_Free(result);
    BkValue_SetUndefined(result);
    f(result, self, other, static_cast<int>(args.size()), args.data());
  }

  BkValue Text(const char* text) {
    BkValue v;
    v.flags = 0;
    BkValue_ConstructCString(v, text);
    owned.push_back(v);
    return v;
  }

  // An open straight path from (10, 20) to (110, 20).
  int32_t Line() {
    const int32_t index = Path_Add();
    CPath* path = Path_GetByIndex(index);
    Path_SetClosed(path, false);
    Path_AddPoint(path, 10, 20, 100);
    Path_AddPoint(path, 110, 20, 100);
    return index;
  }

  BkValue result{};
  std::vector<BkValue> owned;
};

TEST_F(MotionBuiltins_, MotionSetAndMotionAdd) {
  CObjInstance* a = Mover(0, 0);
  Call(F_motion_set, a, {Real(-90), Real(4)});
  EXPECT_FLOAT_EQ(a->state.direction, 270) << "directions are kept in 0..360";
  EXPECT_FLOAT_EQ(a->state.vspeed, 4);
  EXPECT_NEAR(a->state.hspeed, 0, 1e-6);
  Call(F_motion_add, a, {Real(0), Real(3)});
  EXPECT_FLOAT_EQ(a->state.hspeed, 3);
  EXPECT_FLOAT_EQ(a->state.vspeed, 4);
  EXPECT_FLOAT_EQ(a->state.speed, 5);
  EXPECT_TRUE(errors.empty());
}

TEST_F(MotionBuiltins_, PathStartAndPathEnd) {
  CObjInstance* a = Mover(300, 300);
  const int32_t path = Line();
  Call(F_path_start, a, {Ref(REFTYPE_PATH, path), Real(-4), Real(PATH_END_STOP), Real(1)});
  EXPECT_EQ(a->x, 110) << "absolute with a negative speed starts at the end";
  EXPECT_EQ(a->y, 20);
  EXPECT_EQ(a->state.pathTimeline->pathScale, 1);
  Instance_ComputePathPosition(a);
  EXPECT_FLOAT_EQ(a->x, 106);
  Call(F_path_start, a, {Real(path), Real(4), Real(PATH_END_STOP), Real(0)});
  EXPECT_FLOAT_EQ(a->x, 106) << "relative keeps the instance where it is";
  Call(F_path_end, a, {});
  EXPECT_EQ(a->state.pathTimeline->pathIndex, -1);
  EXPECT_TRUE(errors.empty()) << errors.only();
  CObjInstance* fresh = Mover(0, 0);
  Call(F_path_end, fresh, {});
  EXPECT_EQ(fresh->state.pathTimeline, nullptr) << "nothing to stop, nothing made";
}

TEST_F(MotionBuiltins_, CallersThatAreNotInstances) {
  struct Case {
    const char* name;
    BuiltinFunction f;
    std::vector<BkValue> args;
    std::string message;
  };
  const std::string notInstance = "current self is not an instance";
  const Case cases[] = {
      {"motion_set", F_motion_set, {Real(0), Real(1)}, "motion_set() can only be called from an instance\n"},
      {"motion_add", F_motion_add, {Real(0), Real(1)}, "motion_add() can only be called from an instance\n"},
      {"move_random", F_move_random, {Real(0), Real(0)}, "move_random() can only be called from an instance\n"},
      {"move_snap", F_move_snap, {Real(8), Real(8)}, notInstance},
      {"move_towards_point", F_move_towards_point, {Real(1), Real(2), Real(3)}, notInstance},
      {"move_contact_solid", F_move_contact_solid, {Real(0), Real(5)}, notInstance},
      {"move_contact_all", F_move_contact_all, {Real(0), Real(5)}, notInstance},
      {"move_outside_solid", F_move_outside_solid, {Real(0), Real(5)}, notInstance},
      {"move_outside_all", F_move_outside_all, {Real(0), Real(5)}, notInstance},
      {"move_bounce_solid", F_move_bounce_solid, {Real(1)}, notInstance},
      {"move_bounce_all", F_move_bounce_all, {Real(0)}, notInstance},
      {"move_wrap", F_move_wrap, {Real(1), Real(1), Real(0)}, notInstance},
      {"move_and_collide", F_move_and_collide, {Real(1), Real(1), Real(objB)},
       "Error:: move_and_collide::current self is not an instance"},
      {"path_start", F_path_start, {Real(0), Real(1), Real(0), Real(0)},
       "path_start :: function cannot be called from outside the scope of an instance"},
      {"path_end", F_path_end, {}, "path_end :: function cannot be called from outside the scope of an instance"},
  };
  Line();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    Call(c.f, nullptr, c.args);
    EXPECT_EQ(errors.only(), c.message);
    EXPECT_EQ(BkValue_Kind(result), KIND_UNDEFINED);
  }
}

TEST_F(MotionBuiltins_, ArgumentsOfTheWrongKindAreReportedNotFollowed) {
  CObjInstance* a = Mover(5, 5);
  struct Case {
    const char* name;
    BuiltinFunction f;
    std::vector<BkValue> args;
  };
  const Case cases[] = {
      {"motion_set", F_motion_set, {Text("up"), Real(1)}},
      {"move_snap", F_move_snap, {Text("eight"), Real(8)}},
      {"move_contact_solid", F_move_contact_solid, {Real(0), Text("far")}},
      {"move_and_collide", F_move_and_collide, {Text("x"), Real(0), Real(objB)}},
      {"path_start", F_path_start, {Text("pth"), Real(1), Real(0), Real(0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    Call(c.f, a, c.args);
    EXPECT_FALSE(errors.empty());
  }
  EXPECT_TRUE(a->state.pathTimeline == nullptr || a->state.pathTimeline->pathIndex == -1);
}

TEST_F(MotionBuiltins_, PathsThatDoNotExist) {
  CObjInstance* a = Mover(5, 5);
  const int32_t deleted = Line();
  Path_Delete(deleted);
  for (BkValue path : {Real(999), Real(-1), Ref(REFTYPE_PATH, 999), Ref(REFTYPE_SPRITE, 0), Real(deleted)}) {
    errors.clear();
    Call(F_path_start, a, {path, Real(4), Real(0), Real(1)});
    EXPECT_EQ(a->x, 5);
    ASSERT_NE(a->state.pathTimeline, nullptr);
    EXPECT_EQ(a->state.pathTimeline->pathIndex, -1);
  }
}

TEST_F(MotionBuiltins_, DestroyedCallersDoNotCrash) {
  Wall(100, 0);
  CObjInstance* a = Mover(0, 0);
  a->instanceFlags |= INSTANCE_FLAG_DESTROYED;
  Call(F_move_contact_solid, a, {Real(0), Real(-1)});
  Call(F_move_bounce_all, a, {Real(1)});
  Call(F_move_and_collide, a, {Real(10), Real(0), Real(objB)});
  Call(F_move_random, a, {Real(0), Real(0)});
  Call(F_path_start, a, {Real(Line()), Real(4), Real(0), Real(1)});
  Call(F_path_end, a, {});
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(MotionBuiltins_, MoveAndCollideTargets) {
  CObjInstance* wall = Wall(20, 0);
  CObjInstance* a = Mover(0, 0);
  Call(F_move_and_collide, a, {Real(10), Real(0), Real(-4)});
  ASSERT_EQ(BkValue_Kind(result), KIND_ARRAY);
  EXPECT_EQ(result.arr->length, 0);
  EXPECT_EQ(a->x, 0) << "noone: nothing to move against, no move";
  // -2 is the other instance: the wall.
  Call(F_move_and_collide, a, {Real(20), Real(0), Real(-2)}, wall);
  ASSERT_EQ(BkValue_Kind(result), KIND_ARRAY);
  ASSERT_EQ(result.arr->length, 1);
  EXPECT_EQ(static_cast<int32_t>(result.arr->elements[0].bits & 0xFFFFFFFFu), wall->instanceId);
  // Undefined optional arguments keep their defaults.
  BkValue undefined;
  BkValue_SetUndefined(undefined);
  CObjInstance* b = Mover(0, 200);
  Call(F_move_and_collide, b, {Real(10), Real(0), Real(objB), undefined, undefined, undefined, Real(2), undefined});
  EXPECT_FLOAT_EQ(b->x, 2);
  errors.clear();
  Call(F_move_and_collide, b, {Real(10), Real(0)});
  EXPECT_FALSE(errors.empty());
}
