// The query commands below the builtins: the line-box test that steers line searches,
// touching boxes in tree searches, result lists, and the activation lists.
#include <functional>

#include "runner/instance/instance_queries_tilemap.h"
#include "runner/room/tileset.h"
#include "tests/instance/query_world.h"

struct LineBoxCase {
  const char* what;
  float x1, y1, x2, y2;
  bool expected;
};

TEST(InstanceQueries, TheLineBoxTestClipsTheLineToTheBoxColumns) {
  // Box (10, 10) to (20, 20); its right and bottom reach one further (right + 1).
  const LineBoxCase cases[] = {
      {"through the middle", 0, 15, 30, 15, true},
      {"drawn right to left", 30, 15, 0, 15, true},
      {"ends left of the box", 0, 15, 9.5f, 15, false},
      {"starts at right + 1", 21, 0, 30, 30, false},
      {"starts inside the extra column", 20.5f, 15, 40, 15, true},
      {"passes above", 0, 5, 30, 5, false},
      {"passes below bottom + 1", 0, 21, 30, 21, false},
      {"diagonal missing the corner", 0, 9, 9, 0, false},
      {"diagonal across the box", 0, 0, 30, 30, true},
      {"steep, clipped to the columns above the box", 12, -100, 14, 9, false},
      {"vertical inside", 15, 0, 15, 30, true},
  };
  for (const LineBoxCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Collision_LineTouchesBox(c.x1, c.y1, c.x2, c.y2, 10, 10, 20, 20), c.expected);
  }
}

TEST(InstanceQueries, GeometryHelpers) {
  const GeometryPoint square[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  float lo = 0, hi = 0;
  Geometry_ProjectPoints(square, 4, GeometryPoint{1, 1}, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 4);
  Geometry_ProjectPoints(square + 2, 1, GeometryPoint{1, 0}, &lo, &hi);
  EXPECT_EQ(lo, 2);
  EXPECT_EQ(hi, 2);
  EXPECT_EQ(CollisionResult_CompareDistance({nullptr, 1}, {nullptr, 2}), -1);
  EXPECT_EQ(CollisionResult_CompareDistance({nullptr, 2}, {nullptr, 2}), 0);
  EXPECT_EQ(CollisionResult_CompareDistance({nullptr, 3}, {nullptr, 2}), 1);
  EXPECT_TRUE(Geometry_PointInTriangle(1, 1, 0, 0, 0, 10, 10, 0));  // either winding
  EXPECT_FALSE(Geometry_PointInTriangle(-1, 1, 0, 0, 0, 10, 10, 0));
}

TEST(InstanceQueries, TileSourceCornersFollowTheTurnBits) {
  TilesetRecord tileset;
  tileset.horizontalSeparator = 2, tileset.verticalSeparator = 1;
  auto corners = [&](uint32_t flags) {
    GeometryPoint q[4];
    Tileset_TileSourceQuad(q, 1, 2, 8, 4, flags, tileset);  // top-left at (20, 5), 8 by 4
    std::string text;
    for (const GeometryPoint& p : q) text += "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
    return text;
  };
  EXPECT_EQ(corners(0), "(20,5)(28,5)(28,9)(20,9)");
  EXPECT_EQ(corners(TILE_MIRROR_BIT), "(28,5)(20,5)(20,9)(28,9)");
  EXPECT_EQ(corners(TILE_FLIP_BIT), "(20,9)(28,9)(28,5)(20,5)");
  EXPECT_EQ(corners(TILE_ROTATE_BIT), "(20,9)(20,5)(28,5)(28,9)");
  EXPECT_EQ(corners(TILE_MIRROR_BIT | TILE_FLIP_BIT), "(28,9)(20,9)(20,5)(28,5)");
}

class InstanceQueries_ : public QueryWorld {};

TEST_F(InstanceQueries_, ATreeSearchOffersBoxesThatOnlyTouch) {
  CollisionCompatibilityMode = true;           // inclusive edges: touching boxes meet
  CObjInstance* wall = Place(objWall, 16, 0);  // box [16, 31] x [0, 15]
  ASSERT_EQ(Collision_PrepareObjectQuery(objWall, nullptr), QUERY_USE_TREES);
  // The rectangle's right edge lies on the wall's left edge: the tree must still offer
  // the wall to the precise test, which takes it.
  EXPECT_EQ(Collision_FindRectangle(nullptr, 0, 0, 16, 8, 0, objWall, false, false, nullptr), wall);
  EXPECT_EQ(Collision_FindRectangle(nullptr, 0, 0, 15.5f, 8, 0, objWall, false, false, nullptr), nullptr);
}

// Solid instances stand in their trees without any query over their object, so a free
// place answers from the trees alone: nothing fills them for it.
TEST_F(InstanceQueries_, ASolidInstanceOfAnObjectNeverQueriedBlocksAPlace) {
  CObjInstance* wall = Place(objWall, 32, 0);
  wall->SetSolid(true);
  Place(objCoin, 0, 64);  // neither solid nor queried: stays out of the trees
  CObjInstance* self = Place(objQuiet, 0, 0);
  EXPECT_FALSE(CObjInstance::PlaceFree(self, 24, 0));
  EXPECT_TRUE(CObjInstance::PlaceFree(self, 0, 64));
  EXPECT_FALSE(g_CollisionAllInstancesMode);
  EXPECT_EQ(self->x, 0);
}

TEST_F(InstanceQueries_, AResultListCollectsEveryHitAndTheCommandAnswersNull) {
  CObjInstance* a = Place(objCoin, 0, 0);
  CObjInstance* b = Place(objCoin, 8, 8);
  Place(objCoin, 100, 100);
  InstanceHitList hits;
  EXPECT_EQ(CObjInstance::FindCollisionPoint(nullptr, 10, 10, objCoin, false, false, &hits), nullptr);
  EXPECT_EQ(hits, (InstanceHitList{a, b}));
  hits.clear();
  CObjInstance* self = Place(objQuiet, 200, 200);
  EXPECT_EQ(CObjInstance::FindPlaceMeeting(self, 4, 4, objCoin, &hits), nullptr);
  EXPECT_EQ(hits.size(), 2u);
  EXPECT_EQ(self->x, 200);
}

TEST_F(InstanceQueries_, LineAndRectangleKeepToTheirSpacePointAndEllipseDoNot) {
  CObjInstance* ui = Place(objCoin, 0, 0);
  ui->instanceFlags |= INSTANCE_FLAG_COLLISION_SPACE_1;
  EXPECT_EQ(Collision_FindRectangle(nullptr, 0, 0, 4, 4, 0, objCoin, false, false, nullptr), nullptr);
  EXPECT_EQ(Collision_FindRectangle(nullptr, 0, 0, 4, 4, 1, objCoin, false, false, nullptr), ui);
  EXPECT_EQ(Collision_FindLine(nullptr, 0, 0, 4, 4, 0, objCoin, false, false, nullptr), nullptr);
  EXPECT_EQ(CObjInstance::FindCollisionPoint(nullptr, 2, 2, objCoin, false, false, nullptr), ui);
  EXPECT_EQ(CObjInstance::FindCollisionEllipse(nullptr, 0, 0, 4, 4, objCoin, false, false, nullptr), ui);
  EXPECT_FALSE(Instance_PositionMeeting(2, 2, 0, -3));
  EXPECT_TRUE(Instance_PositionMeeting(2, 2, 1, -3));
}

TEST_F(InstanceQueries_, TheActivationListsFollowEveryChange) {
  CObjInstance* a = Place(objCoin, 0, 0);
  EXPECT_EQ(Instance_ListActiveInSpace(3, nullptr), (std::vector<CObjInstance*>{a}));
  CObjInstance* b = Place(objCoin, 0, 0);  // made after the list was built
  EXPECT_EQ(Instance_ListActiveInSpace(3, nullptr), (std::vector<CObjInstance*>{a, b}));
  a->Deactivate();
  EXPECT_EQ(Instance_ListActiveInSpace(3, nullptr), (std::vector<CObjInstance*>{b}));
  EXPECT_EQ(Instance_ListDeactivatedInSpace(3, nullptr), (std::vector<CObjInstance*>{a}));
  room->ApplyActivationChanges();
  EXPECT_EQ(Instance_ListDeactivatedInSpace(0, nullptr), (std::vector<CObjInstance*>{a}));
  EXPECT_TRUE(Instance_ListDeactivatedInSpace(1, nullptr).empty());
  Instance_ActivateById(nullptr, nullptr, objCoin, 0);
  EXPECT_TRUE(a->IsActive());
  // Activated this stage, still in the room's deactivated list: already listed as active.
  EXPECT_EQ(Instance_ListActiveInSpace(0, nullptr), (std::vector<CObjInstance*>{b, a}));
  EXPECT_TRUE(Instance_ListDeactivatedInSpace(0, nullptr).empty());
}

// The lists are kept between calls: each change they depend on must show in the next
// call, whether it moved the room's lists, a flag that filters them or the room itself.
TEST_F(InstanceQueries_, TheActivationListsAreRebuiltAfterEveryChangeTheyDependOn) {
  RoomLayer& uiLayer = room->layers[1];
  const struct {
    const char* what;
    std::function<void(CObjInstance* changed)> change;
    bool stillListed;  // in the active list of space 0
  } cases[] = {
      {"nothing", [](CObjInstance*) {}, true},
      {"destroyed", [](CObjInstance* i) { CObjInstance::DestroyWithEvents(i); }, false},
      {"taken out of the room", [&](CObjInstance* i) { room->DeleteInstance(i, true, true); }, false},
      {"moved to a user-interface layer",
       [&](CObjInstance* i) {
         uiLayer.kind = 2;
         room->AddInstanceToLayer(&uiLayer, i, 0);
       },
       false},
      {"deactivated by its layer", [](CObjInstance* i) { i->SetDeactivated(true); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CObjInstance* kept = Place(objCoin, 0, 0);
    CObjInstance* changed = Place(objCoin, 0, 0);
    EXPECT_EQ(Instance_ListActiveInSpace(0, nullptr), (std::vector<CObjInstance*>{kept, changed}));
    c.change(changed);
    const std::vector<CObjInstance*> expected =
        c.stillListed ? std::vector<CObjInstance*>{kept, changed} : std::vector<CObjInstance*>{kept};
    EXPECT_EQ(Instance_ListActiveInSpace(0, nullptr), expected);
    room->RemoveActiveInstances(false);
    room->RemoveDeactivatedInstances(false);
    uiLayer.kind = 1;
  }
  // Another room's lists, even with the same change count history, are another list.
  RoomInstanceList elsewhere;
  Room_SetCurrentInstances(&elsewhere);
  EXPECT_TRUE(Instance_ListActiveInSpace(0, nullptr).empty());
  CObjInstance* there = Place(objCoin, 0, 0);
  EXPECT_EQ(Instance_ListActiveInSpace(0, nullptr), (std::vector<CObjInstance*>{there}));
  elsewhere.Remove(there);
  Room_SetCurrentInstances(&room->instanceLists);
}

TEST_F(InstanceQueries_, BoxDistanceIsLargeForMissingOrSameInstances) {
  CObjInstance* a = Place(objCoin, 0, 0);
  CObjInstance* b = Place(objCoin, 19, 20);
  EXPECT_EQ(Instance_BoxDistance(a, b), 5.0f);
  EXPECT_EQ(Instance_BoxDistance(b, a), 5.0f);
  EXPECT_EQ(Instance_BoxDistance(a, a), 1000000.0f);
  EXPECT_EQ(Instance_BoxDistance(nullptr, a), 1000000.0f);
  a->Deactivate();
  EXPECT_EQ(Instance_BoxDistance(a, b), 1000000.0f);
}
