// Sprite origin, bounding box, collision mask and alpha edits. Every edit that can move
// an instance's bounding box ends by refreshing the instances that collide with the
// sprite.
#include <utility>

#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/base/runtime_error.h"
#include "runner/sprite/sprite.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

ZV_RESOURCE_BUILTIN(sprite_set_offset) {
  FixedArguments<3> a(argc, args);
  const int32_t index = Arg_GetSprite(a.data(), 0, RefCheck::Strict);
  const int32_t x = BkGI32(a.data(), 1);
  const int32_t y = BkGI32(a.data(), 2);
  CSprite* sprite = Sprite_GetByIndex(index);
  if (!sprite) return;
  sprite->xOrigin = x;
  sprite->yOrigin = y;
  sprite->ComputeBoundingRadius();
  Sprite_RefreshInstanceBounds(index);
}

ZV_RESOURCE_BUILTIN(sprite_set_bbox_mode) {
  FixedArguments<2> a(argc, args);
  const int32_t index = Arg_GetSprite(a.data(), 0, RefCheck::Strict);
  const int32_t mode = BkGI32(a.data(), 1);
  CSprite* sprite = Sprite_GetByIndex(index);
  if (!sprite) return;
  if (sprite->kind == SPRITE_KIND_SKELETON && mode == BBOX_MODE_AUTOMATIC) {
    ShowRuntimeError("sprite_set_bbox_mode: bboxmode_automatic cannot be set on Spine sprites (except via the IDE)");
    return;
  }
  sprite->SetBBoxMode(mode);
  Sprite_RefreshInstanceBounds(index);
}

ZV_RESOURCE_BUILTIN(sprite_set_bbox) {
  FixedArguments<5> a(argc, args);
  const int32_t index = Arg_GetSprite(a.data(), 0, RefCheck::Strict);
  const float left = BkGF(a.data(), 1), top = BkGF(a.data(), 2), right = BkGF(a.data(), 3), bottom = BkGF(a.data(), 4);
  CSprite* sprite = Sprite_GetByIndex(index);
  if (!sprite) return;
  sprite->SetBBox(left, top, right, bottom);
  Sprite_RefreshInstanceBounds(index);
}

ZV_RESOURCE_BUILTIN(sprite_collision_mask) {
  FixedArguments<9> a(argc, args);
  const int32_t index = Arg_GetSprite(a.data(), 0, RefCheck::Strict);
  const int32_t separate = BkGI32(a.data(), 1);
  const int32_t mode = BkGI32(a.data(), 2);
  float left = BkGF(a.data(), 3), top = BkGF(a.data(), 4), right = BkGF(a.data(), 5), bottom = BkGF(a.data(), 6);
  const int32_t kind = BkGI32(a.data(), 7);
  const int32_t tolerance = BkGI32(a.data(), 8);
  if (bottom < top) std::swap(top, bottom);
  if (left > right) std::swap(left, right);
  CSprite* sprite = Sprite_GetByIndex(index);
  if (!sprite || sprite->frameCount <= 0) return;

  if (sprite->kind == SPRITE_KIND_SKELETON) {
    if (mode != BBOX_MODE_FULL_IMAGE && mode != BBOX_MODE_MANUAL) {
      ShowRuntimeError(
          "sprite_collision_mask: bboxmode must be bboxmode_fullimage or bboxmode_manual for Spine sprites");
      return;
    }
    if (kind != BBOX_KIND_RECTANGULAR && kind != BBOX_KIND_SPINE) {
      ShowRuntimeError("sprite_collision_mask: kind must be bboxkind_rectangular or bboxkind_spine for Spine sprites");
      return;
    }
    sprite->SetBBoxMode(mode);
    sprite->SetBBox(left, top, right, bottom);
    sprite->ComputeBoundingBox();
    sprite->maskSetting = kind == BBOX_KIND_RECTANGULAR ? SPRITE_MASK_RECTANGLE : SPRITE_MASK_SKELETON;
  } else if (SpriteKind_IsVector(sprite->kind)) {
    ShowRuntimeError("sprite_collision_mask: not supported for this sprite type");
    return;
  } else {
    // A skeleton kind on a bitmap sprite is reported, and the mask is built anyway.
    if (kind == BBOX_KIND_SPINE)
      ShowRuntimeError("sprite_collision_mask: kind cannot be bboxkind_spine for bitmap sprites");
    sprite->maskSetting = kind == BBOX_KIND_RECTANGULAR ? SPRITE_MASK_RECTANGLE : SPRITE_MASK_PRECISE;
    sprite->BuildCollisionMask(separate > 0, mode, left, top, right, bottom, kind,
                               static_cast<uint32_t>(tolerance) << 24);
  }
  Sprite_RefreshInstanceBounds(index);
}

ZV_RESOURCE_BUILTIN(sprite_set_alpha_from_sprite) {
  FixedArguments<2> a(argc, args);
  CSprite* sprite = Sprite_GetByIndex(Arg_GetSprite(a.data(), 0, RefCheck::Strict));
  CSprite* source = Sprite_GetByIndex(Arg_GetSprite(a.data(), 1, RefCheck::Strict));
  if (!sprite || !source) return;
  if (sprite->kind != SPRITE_KIND_BITMAP) {
    ShowRuntimeError(
        "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a vector sprite");
    return;
  }
  if (source->kind != SPRITE_KIND_BITMAP) {
    ShowRuntimeError(
        "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive transparency from is a "
        "vector sprite");
    return;
  }
  sprite->SetAlphaFromSprite(source);
}
