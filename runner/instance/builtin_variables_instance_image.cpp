// Instance variables of the sprite and image: sprite_index .. mask_index.
#include "runner/instance/instance_builtin_variables.h"
#include "runner/sprite/sprite.h"
#include "runner/value/arguments.h"

namespace {

using namespace bvar;

// A sprite reference checked against the sprite table. "No sprite" (-1) is a value scripts
// write on purpose, so only other indices are reported as invalid.
int32_t ReadSprite(BkValue* value) {
  return Arg_GetRef(value, 0, REFTYPE_SPRITE, Sprite_Count(), Sprite_Table().Slots(), IsNoAsset(value), false);
}

bool Get_sprite_index(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  return instance ? SetRef(out, REFTYPE_SPRITE, instance->state.spriteIndex) : SetUndefined(out);
}
bool Set_sprite_index(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  instance->SetSpriteIndex(ReadSprite(value));
  return true;
}

bool Get_mask_index(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  return instance ? SetRef(out, REFTYPE_SPRITE, instance->state.maskIndex) : SetUndefined(out);
}
bool Set_mask_index(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  instance->SetMaskIndex(ReadSprite(value));
  return true;
}

bool Get_image_index(BkObjectBase* self, int32_t, BkValue* out) { return SetReal(out, Instance_GetImageIndex(self)); }
bool Set_image_index(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  instance->state.imageIndex = NarrowToFloat(Number(value));
  instance->state.pendingFrameAdvance = 0.0f;
  return true;
}

bool Get_image_single(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  if (!instance) return SetUndefined(out);
  return SetReal(out, instance->state.imageSpeed != 0.0f ? -1.0 : instance->state.imageIndex);
}
bool Set_image_single(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  const double frame = Number(value);
  if (frame < 0) {
    instance->state.imageSpeed = 1.0f;
    return true;
  }
  instance->state.imageIndex = NarrowToFloat(frame);
  instance->state.pendingFrameAdvance = 0.0f;
  instance->state.imageSpeed = 0.0f;
  return true;
}

bool Get_image_number(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  return instance ? SetReal(out, Instance_GetImageNumber(instance)) : SetUndefined(out);
}

// A sprite dimension scaled by the instance's image scale; 0 without a sprite.
template <int32_t CSprite::*Size, float InstanceState::*Scale>
bool GetScaledSpriteSize(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  if (!instance) return SetUndefined(out);
  const CSprite* sprite = Sprite_GetByIndex(instance->state.spriteIndex);
  if (!sprite) return SetReal(out, 0.0);
  return SetReal(out, static_cast<float>(sprite->*Size) * (instance->state.*Scale));
}

bool Set_image_alpha(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  instance->state.imageAlpha = NarrowToFloat(Number(value));
  instance->UpdateSimpleDrawFlag();
  return true;
}

bool Get_image_blend(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  return instance ? SetReal(out, instance->state.imageBlend) : SetUndefined(out);
}
bool Set_image_blend(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  instance->state.imageBlend = BkGU32(value, 0);
  instance->UpdateSimpleDrawFlag();
  return true;
}

constexpr Row kRows[] = {
    {"sprite_index", Get_sprite_index, Set_sprite_index},
    {"image_index", Get_image_index, Set_image_index},
    {"image_single", Get_image_single, Set_image_single},
    {"image_number", Get_image_number, nullptr},
    {"sprite_width", GetScaledSpriteSize<&CSprite::width, &InstanceState::imageXScale>, nullptr},
    {"sprite_height", GetScaledSpriteSize<&CSprite::height, &InstanceState::imageYScale>, nullptr},
    {"sprite_xoffset", GetScaledSpriteSize<&CSprite::xOrigin, &InstanceState::imageXScale>, nullptr},
    {"sprite_yoffset", GetScaledSpriteSize<&CSprite::yOrigin, &InstanceState::imageYScale>, nullptr},
    {"image_xscale", GetStateFloat<&InstanceState::imageXScale>, SetStateThrough<&CObjInstance::SetImageXScale>},
    {"image_yscale", GetStateFloat<&InstanceState::imageYScale>, SetStateThrough<&CObjInstance::SetImageYScale>},
    {"image_angle", GetStateFloat<&InstanceState::imageAngle>, SetStateThrough<&CObjInstance::SetImageAngle>},
    {"image_alpha", GetStateFloat<&InstanceState::imageAlpha>, Set_image_alpha},
    {"image_blend", Get_image_blend, Set_image_blend},
    {"image_speed", GetStateFloat<&InstanceState::imageSpeed>, SetStateFloat<&InstanceState::imageSpeed>},
    {"mask_index", Get_mask_index, Set_mask_index},
};

}  // namespace

bvar::Rows bvar::InstanceImageRows() { return kRows; }
