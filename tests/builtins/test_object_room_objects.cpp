// Object definitions and paths: reading and changing object records, the ancestor walk,
// the path table, path points, transforms and positions along a path.
#include <gtest/gtest.h>

#include <cmath>

#include "asset_world.h"

namespace {

class ObjectRoomObjects : public AssetWorld {};

TEST_F(ObjectRoomObjects, ObjectGettersReadTheRecordAndDefaultForMissingObjects) {
  ObjectRecord* child = Object_GetRecord(childObject);
  child->spriteIndex = 3;
  child->maskIndex = 4;
  child->flags = OBJECT_RECORD_SOLID | OBJECT_RECORD_PERSISTENT;
  child->usesPhysics = true;
  struct Case {
    const char* name;
    double present;
  };
  const Case flags[] = {
      {"object_get_solid", 1}, {"object_get_visible", 0}, {"object_get_persistent", 1}, {"object_get_physics", 1}};
  for (const Case& c : flags) {
    EXPECT_EQ(Number(Call(c.name, {Object(childObject)})), c.present) << c.name;
    EXPECT_EQ(Number(Call(c.name, {tv::Real(50)})), 0) << c.name;
  }
  EXPECT_EQ(RefIndex(Call("object_get_sprite", {Object(childObject)})), 3);
  EXPECT_EQ(RefTypeOf(Call("object_get_mask", {Object(childObject)})), REFTYPE_SPRITE);
  EXPECT_EQ(RefIndex(Call("object_get_mask", {Object(childObject)})), 4);
  tv::Owned parent = Call("object_get_parent", {Object(childObject)});
  EXPECT_EQ(RefTypeOf(parent), REFTYPE_OBJECT);
  EXPECT_EQ(RefIndex(parent), parentObject);
  // No parent and no object both give the index part 0xFFFFFFFF.
  EXPECT_EQ(static_cast<uint32_t>(Call("object_get_parent", {Object(parentObject)}).v.bits), 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<uint32_t>(Call("object_get_sprite", {tv::Real(50)}).v.bits), 0xFFFFFFFFu);
  EXPECT_EQ(Call("object_get_name", {Object(childObject)}).text(), "oChild");
  EXPECT_EQ(Call("object_get_name", {tv::Real(50)}).text(), "<undefined>");
  tv::Owned exists = Call("object_exists", {Object(childObject)});
  EXPECT_EQ(exists.kind(), KIND_BOOL);
  EXPECT_EQ(exists.v.real, 1);
  EXPECT_EQ(Call("object_exists", {tv::Real(50)}).v.real, 0);
}

TEST_F(ObjectRoomObjects, OnlyStrictReadersReportAnObjectPastTheTable) {
  Call("object_exists", {tv::Real(50)});
  Call("object_get_name", {tv::Real(50)});
  EXPECT_TRUE(errors.empty()) << errors.only();
  Call("object_get_solid", {tv::Real(50)});
  EXPECT_EQ(errors.only(), "object_get_solid argument 1 invalid reference to (object) - requested 50 max is 2");
}

TEST_F(ObjectRoomObjects, SettersWriteTheRecord) {
  Call("object_set_sprite", {Object(parentObject), tv::Real(7)});
  Call("object_set_mask", {Object(parentObject), tv::Real(-1)});
  Call("object_set_solid", {Object(parentObject), tv::Real(1)});
  Call("object_set_visible", {Object(parentObject), tv::Real(0)});
  const ObjectRecord* record = Object_GetRecord(parentObject);
  EXPECT_EQ(record->spriteIndex, 7);
  EXPECT_EQ(record->maskIndex, -1);
  EXPECT_EQ(record->flags, OBJECT_RECORD_SOLID);
  Call("object_set_persistent", {Object(parentObject), tv::Real(1)});
  Call("object_set_solid", {Object(parentObject), tv::Real(0)});
  EXPECT_EQ(record->flags, OBJECT_RECORD_PERSISTENT);
}

TEST_F(ObjectRoomObjects, AncestorsAreFoundUpTheParentChain) {
  const int32_t grandchild = Object_Add("oGrandchild", childObject)->index;
  const int32_t orphan = Object_Add("oOrphan", 99)->index;  // a parent index that names no object
  const int32_t selfParent = Object_Add("oLoop", -1)->index;
  Object_GetRecord(selfParent)->parentIndex = selfParent;
  struct Case {
    int32_t object;
    int32_t ancestor;
    double expected;
  };
  const Case cases[] = {
      {grandchild, parentObject, 1},
      {grandchild, childObject, 1},
      {childObject, grandchild, 0},
      {childObject, childObject, 0},  // not its own ancestor
      {orphan, 99, 0},
      {selfParent, selfParent, 1},  // unless it is on its own chain
      {50, parentObject, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Number(Call("object_is_ancestor", {tv::Real(c.object), tv::Real(c.ancestor)})), c.expected)
        << c.object << " of " << c.ancestor;
}

TEST_F(ObjectRoomObjects, PathsMadeAtRunTimeAreNamedByIndexAndDuplicatesAreNumbers) {
  tv::Owned added = Call("path_add", {});
  EXPECT_EQ(RefTypeOf(added), REFTYPE_PATH);
  EXPECT_EQ(Call("path_get_name", {added.v}).text(), "__newpath0");
  Call("path_add_point", {added.v, tv::Real(10), tv::Real(20), tv::Real(50)});
  tv::Owned copy = Call("path_duplicate", {added.v});
  ASSERT_EQ(copy.kind(), KIND_REAL) << "a plain number, not a reference";
  EXPECT_EQ(copy.v.real, 1);
  EXPECT_EQ(Call("path_get_name", {copy.v}).text(), "__newpath1");
  EXPECT_EQ(Number(Call("path_get_number", {copy.v})), 1);
  EXPECT_EQ(Number(Call("path_exists", {copy.v})), 1);
  EXPECT_EQ(Number(Call("path_delete", {copy.v})), 1);
  EXPECT_EQ(Number(Call("path_exists", {copy.v})), 0);
  EXPECT_EQ(Number(Call("path_duplicate", {copy.v})), 0);
  EXPECT_EQ(Number(Call("path_delete", {copy.v})), 0);
  EXPECT_EQ(errors.messages(), (std::vector<std::string>{"Trying to duplicate non-existing path.",
                                                         "Trying to delete non-existing path."}));
}

TEST_F(ObjectRoomObjects, PointsOutsideTheListReadAsTheDefaultPoint) {
  const BkValue p = Path(Path_AddNamed("pth_three"));
  for (int i = 0; i < 3; ++i) Call("path_add_point", {p, tv::Real(i * 10), tv::Real(i), tv::Real(100)});
  EXPECT_EQ(Number(Call("path_get_point_x", {p, tv::Real(2)})), 20);
  EXPECT_EQ(Number(Call("path_get_point_x", {p, tv::Real(99)})), 0);
  EXPECT_EQ(Number(Call("path_get_point_y", {p, tv::Real(-1)})), 0);
  EXPECT_EQ(Number(Call("path_get_point_speed", {p, tv::Real(99)})), 1);
  // A missing path gives -1 from every getter.
  for (const char* getter : {"path_get_point_x", "path_get_x", "path_get_length", "path_get_kind", "path_get_closed",
                             "path_get_precision", "path_get_number"})
    EXPECT_EQ(Number(Call(getter, {tv::Real(9), tv::Real(0)})), -1) << getter;
}

TEST_F(ObjectRoomObjects, PositionsAlongAStraightPathFollowDistance) {
  const BkValue p = Path(Path_AddNamed("pth_l"));
  Call("path_set_closed", {p, tv::Real(0)});
  Call("path_add_point", {p, tv::Real(0), tv::Real(0), tv::Real(100)});
  Call("path_add_point", {p, tv::Real(30), tv::Real(0), tv::Real(50)});
  Call("path_add_point", {p, tv::Real(30), tv::Real(10), tv::Real(50)});
  EXPECT_EQ(Number(Call("path_get_length", {p})), 40);
  EXPECT_EQ(Number(Call("path_get_x", {p, tv::Real(0.5)})), 20);
  EXPECT_EQ(Number(Call("path_get_speed", {p, tv::Real(0.375)})), 75);
  EXPECT_EQ(Number(Call("path_get_y", {p, tv::Real(1)})), 10);
  EXPECT_EQ(Number(Call("path_get_y", {p, tv::Real(7)})), 10) << "positions are clamped";
  // Closing adds the way back to the first point.
  Call("path_set_closed", {p, tv::Real(1)});
  EXPECT_NEAR(Number(Call("path_get_length", {p})), 40 + std::hypot(30.0, 10.0), 1e-4);
  EXPECT_EQ(Number(Call("path_get_closed", {p})), 1);
  // A smooth path cuts the corners, so it is shorter.
  Call("path_set_kind", {p, tv::Real(PATH_KIND_SMOOTH)});
  EXPECT_LT(Number(Call("path_get_length", {p})), 40 + std::hypot(30.0, 10.0));
  Call("path_set_precision", {p, tv::Real(20)});
  EXPECT_EQ(Number(Call("path_get_precision", {p})), 8);
}

TEST_F(ObjectRoomObjects, PointEditsAndTransforms) {
  const BkValue p = Path(Path_AddNamed("pth_edit"));
  Call("path_add_point", {p, tv::Real(0), tv::Real(0), tv::Real(100)});
  Call("path_add_point", {p, tv::Real(10), tv::Real(0), tv::Real(100)});
  Call("path_insert_point", {p, tv::Real(1), tv::Real(5), tv::Real(5), tv::Real(10)});
  Call("path_change_point", {p, tv::Real(0), tv::Real(0), tv::Real(10), tv::Real(100)});
  auto points = [&] {
    std::vector<std::pair<double, double>> out;
    const int32_t n = static_cast<int32_t>(Number(Call("path_get_number", {p})));
    for (int32_t i = 0; i < n; ++i)
      out.emplace_back(std::round(Number(Call("path_get_point_x", {p, tv::Real(i)})) * 1000) / 1000,
                       std::round(Number(Call("path_get_point_y", {p, tv::Real(i)})) * 1000) / 1000);
    return out;
  };
  using Points = std::vector<std::pair<double, double>>;
  EXPECT_EQ(points(), (Points{{0, 10}, {5, 5}, {10, 0}}));
  Call("path_reverse", {p});
  EXPECT_EQ(points(), (Points{{10, 0}, {5, 5}, {0, 10}}));
  Call("path_mirror", {p});  // about x = 5
  EXPECT_EQ(points(), (Points{{0, 0}, {5, 5}, {10, 10}}));
  Call("path_flip", {p});  // about y = 5
  EXPECT_EQ(points(), (Points{{0, 10}, {5, 5}, {10, 0}}));
  Call("path_shift", {p, tv::Real(1), tv::Real(-1)});
  EXPECT_EQ(points(), (Points{{1, 9}, {6, 4}, {11, -1}}));
  Call("path_rescale", {p, tv::Real(2), tv::Real(1)});  // about the centre (6, 4)
  EXPECT_EQ(points(), (Points{{-4, 9}, {6, 4}, {16, -1}}));
  Call("path_rotate", {p, tv::Real(90)});  // counter-clockwise on screen, about (6, 4)
  EXPECT_EQ(points(), (Points{{11, 14}, {6, 4}, {1, -6}}));
  Call("path_delete_point", {p, tv::Real(1)});
  EXPECT_EQ(Number(Call("path_get_number", {p})), 2);
  Call("path_clear_points", {p});
  EXPECT_EQ(Number(Call("path_get_number", {p})), 0);
}

TEST_F(ObjectRoomObjects, AppendingAndAssigningReportMissingPaths) {
  const int32_t a = Path_AddNamed("pth_a"), b = Path_AddNamed("pth_b");
  Call("path_add_point", {Path(b), tv::Real(1), tv::Real(2), tv::Real(3)});
  Call("path_append", {Path(a), Path(b)});
  Call("path_append", {Path(a), Path(a)});
  EXPECT_EQ(Number(Call("path_get_number", {Path(a)})), 2);
  Path_Delete(b);
  errors.clear();
  Call("path_append", {Path(a), Path(b)});
  EXPECT_EQ(errors.only(), "Appending a non-existing path.") << "only that one";
  errors.clear();
  Call("path_append", {Path(b), Path(a)});
  EXPECT_EQ(errors.only(), "Appending to non-existing path.");

  errors.clear();
  Call("path_assign", {Path(b), Path(a)});  // an empty slot gets a new path
  EXPECT_TRUE(errors.empty()) << errors.only();
  EXPECT_EQ(Number(Call("path_get_number", {Path(b)})), 2);
  Call("path_assign", {Path(a), Path(a)});
  EXPECT_EQ(errors.messages(),
            (std::vector<std::string>{"ERROR: Can not assign a path to itself!", "Error assigning a path."}));
}

TEST_F(ObjectRoomObjects, ThePathTableGrowsByHalfAndCountsItsLivePaths) {
  std::vector<int32_t> capacities;
  for (int i = 0; i < 17; ++i) {
    Path_Add();
    if (capacities.empty() || capacities.back() != Path_Table().capacity) capacities.push_back(Path_Table().capacity);
  }
  EXPECT_EQ(capacities, (std::vector<int32_t>{11, 16, 24}));
  Path_Delete(3);
  Path_Delete(16);
  EXPECT_EQ(PathTable_CountLive(), 15);
  EXPECT_EQ(Path_GetCount(), 17) << "deleting leaves the slot";
  Paths_FreeAll();
  EXPECT_EQ(PathTable_CountLive(), 0);
  EXPECT_EQ(Path_Table().capacity, 0);
}

}  // namespace
