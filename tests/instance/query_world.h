// A room with a few placed instances for the query tests: boxes from real sprites, the
// collision trees reset between tests, and helpers to force the one-by-one path (a tree
// deep enough that an object with one instance is cheaper to test directly).
#pragma once

#include <string>

#include "runner/instance/collision_primitives.h"
#include "runner/instance/collision_tree.h"
#include "runner/instance/instance_queries.h"
#include "runner/sprite/sprite.h"
#include "tests/instance/lifecycle_world.h"

class QueryWorld : public LifecycleWorld {
 protected:
  int32_t objWall = -1, objCoin = -1, objFiller = -1;
  int32_t box16 = -1, diamond10 = -1;

  void SetUp() override {
    LifecycleWorld::SetUp();
    // The room's own lists, so that the room can apply activation changes to them.
    Room_EndCurrent();
    Room_SetCurrentInstances(&room->instanceLists);
    Collision_ResetTrees();
    g_CollisionAllInstancesMode = false;
    objWall = Object_Add("oWall", OBJECT_NO_PARENT)->index;
    objCoin = Object_Add("oCoin", OBJECT_NO_PARENT)->index;
    objFiller = Object_Add("oFiller", OBJECT_NO_PARENT)->index;
    box16 = MakeSprite(0, 0, 15, 15, 0, 0, SPRITE_MASK_RECTANGLE);
    // A 10 by 10 square about its centre, turned with the instance.
    diamond10 = MakeSprite(0, 0, 9, 9, 5, 5, SPRITE_MASK_ROTATED_RECTANGLE);
  }

  void TearDown() override {
    CollisionCompatibilityMode = false;
    Instance_ResetActivationLists();
    Instance_ActivationRegion() = ActivationRegion{};
    LifecycleWorld::TearDown();
    Collision_ResetTrees();
    g_CollisionAllInstancesMode = false;
    Sprites_FreeAll();
  }

  int32_t MakeSprite(float left, float top, float right, float bottom, int32_t xo, int32_t yo, int32_t mask) {
    CSprite* sprite = Sprite_Add(("s" + std::to_string(Sprite_Count())).c_str(), 64, 64, 1);
    sprite->bboxLeft = left, sprite->bboxTop = top, sprite->bboxRight = right, sprite->bboxBottom = bottom;
    sprite->xOrigin = xo, sprite->yOrigin = yo;
    sprite->maskSetting = mask;
    return sprite->index;
  }

  // An instance with a 16 by 16 box at (x, y), created with no event.
  CObjInstance* Place(int32_t object, float x, float y, int32_t sprite = -2, float angle = 0) {
    CObjInstance* instance = Instance_Create(object, x, y);
    instance->SetSpriteIndex(sprite == -2 ? box16 : sprite);
    if (angle != 0) instance->SetImageAngle(angle);
    instance->MarkBoundsDirty();
    return instance;
  }

  // Fills the room tree deep enough (root level 4 or more) that an object with up to
  // three instances is answered one by one.
  void DeepenTree() {
    for (int32_t i = 0; i < 2000; ++i) Place(objFiller, 1000.0f + 20.0f * (i % 50), 1000.0f + 20.0f * (i / 50));
    ASSERT_EQ(Collision_PrepareObjectQuery(objFiller, nullptr), QUERY_USE_TREES);
    Collision_FlushPending();
    ASSERT_GE(Collision_GetTree(0)->RootLevel(), 4);
  }
};
