// Instances with 16x16 boxes (origin at the top left) in the lifecycle world, for the
// motion tests: a box at x covers [x, x + 16), so a mover left of a wall at 100 touches
// it once its x passes 84.
#pragma once

#include <string>

#include "runner/instance/collision_primitives.h"
#include "runner/sprite/sprite.h"
#include "tests/instance/lifecycle_world.h"

class MotionWorld : public LifecycleWorld {
 protected:
  void TearDown() override {
    LifecycleWorld::TearDown();
    Sprites_FreeAll();
  }

  int32_t Box(float width = 16, float height = 16) {
    CSprite* sprite = Sprite_Add(("sBox" + std::to_string(Sprite_Count())).c_str(), 64, 64, 1);
    sprite->bboxLeft = 0, sprite->bboxTop = 0;
    sprite->bboxRight = width - 1, sprite->bboxBottom = height - 1;
    sprite->xOrigin = 0, sprite->yOrigin = 0;
    sprite->maskSetting = SPRITE_MASK_RECTANGLE;
    return sprite->index;
  }

  // The moving instance: object oQuiet.
  CObjInstance* Mover(float x, float y) { return Boxed(objQuiet, x, y, false); }
  // An obstacle: object oB, solid unless told otherwise.
  CObjInstance* Wall(float x, float y, bool solid = true, float width = 16, float height = 16) {
    return Boxed(objB, x, y, solid, width, height);
  }

  CObjInstance* Boxed(int32_t object, float x, float y, bool solid, float width = 16, float height = 16) {
    CObjInstance* instance = Instance_Create(object, x, y);
    instance->state.spriteIndex = Box(width, height);
    instance->SetSolid(solid);
    instance->MarkBoundsDirty();
    instance->ComputeBoundingBox(true);
    return instance;
  }
};
