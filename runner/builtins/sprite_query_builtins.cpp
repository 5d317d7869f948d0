// Sprite queries, playback speed, and the builtins kept for old scripts that do nothing.
#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/sprite/sprite.h"
#include "runner/value/arguments.h"
#include "runner/value/builtin_table.h"
#include "runner/value/value_holder.h"

namespace {

// A number read from the sprite an argument names, or -1 when it names none.
template <class Read>
void SpriteNumber(BkValue& result, int argc, BkValue* args, RefCheck check, Read read) {
  FixedArguments<1> a(argc, args);
  const CSprite* sprite = Sprite_GetByIndex(Arg_GetSprite(a.data(), 0, check));
  BkValue_AssignReal(result, sprite ? static_cast<double>(read(*sprite)) : -1.0);
}

// The playback settings of a sprite: its driving sequence's when it has one.
float PlaybackSpeed(const CSprite& s) { return s.sequence ? s.sequence->playbackSpeed : s.playbackSpeed; }
int32_t PlaybackSpeedType(const CSprite& s) { return s.sequence ? s.sequence->playbackSpeedType : s.playbackSpeedType; }

template <class Read>
void SpritePlayback(BkValue& result, int argc, BkValue* args, Read read) {
  BkValue_AssignReal(result, -1);
  FixedArguments<1> a(argc, args);
  const int32_t index = Arg_GetSprite(a.data(), 0, RefCheck::Strict);
  const CSprite* sprite = Sprite_GetByIndex(index);
  if (!sprite) {
    DebugConsole_Printf("Sprite id %d not found\n", index);
    return;
  }
  BkValue_AssignReal(result, read(*sprite));
}

}  // namespace

ZV_RESOURCE_BUILTIN(sprite_exists) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, Sprite_Exists(Arg_GetSprite(a.data(), 0, RefCheck::Quiet)) ? 1 : 0);
}

ZV_RESOURCE_BUILTIN(sprite_get_name) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignCString(result, Sprite_GetName(Arg_GetSprite(a.data(), 0, RefCheck::Typed)));
}

ZV_RESOURCE_BUILTIN(sprite_get_number) {
  SpriteNumber(result, argc, args, RefCheck::Typed, [](const CSprite& s) { return s.frameCount; });
}
ZV_RESOURCE_BUILTIN(sprite_get_width) {
  SpriteNumber(result, argc, args, RefCheck::Typed, [](const CSprite& s) { return s.width; });
}
ZV_RESOURCE_BUILTIN(sprite_get_height) {
  SpriteNumber(result, argc, args, RefCheck::Strict, [](const CSprite& s) { return s.height; });
}
ZV_RESOURCE_BUILTIN(sprite_get_xoffset) {
  SpriteNumber(result, argc, args, RefCheck::Strict, [](const CSprite& s) { return s.xOrigin; });
}
ZV_RESOURCE_BUILTIN(sprite_get_yoffset) {
  SpriteNumber(result, argc, args, RefCheck::Strict, [](const CSprite& s) { return s.yOrigin; });
}
ZV_RESOURCE_BUILTIN(sprite_get_bbox_mode) {
  SpriteNumber(result, argc, args, RefCheck::Strict, [](const CSprite& s) { return s.bboxMode; });
}
ZV_RESOURCE_BUILTIN(sprite_get_bbox_left) {
  SpriteNumber(result, argc, args, RefCheck::Strict, [](const CSprite& s) { return s.bboxLeft; });
}
ZV_RESOURCE_BUILTIN(sprite_get_bbox_right) {
  SpriteNumber(result, argc, args, RefCheck::Strict, [](const CSprite& s) { return s.bboxRight; });
}
ZV_RESOURCE_BUILTIN(sprite_get_bbox_top) {
  SpriteNumber(result, argc, args, RefCheck::Strict, [](const CSprite& s) { return s.bboxTop; });
}
ZV_RESOURCE_BUILTIN(sprite_get_bbox_bottom) {
  SpriteNumber(result, argc, args, RefCheck::Strict, [](const CSprite& s) { return s.bboxBottom; });
}

ZV_RESOURCE_BUILTIN(sprite_get_tpe) {
  BkValue_AssignReal(result, 0);
  FixedArguments<2> a(argc, args);
  Arg_GetSprite(a.data(), 0, RefCheck::Strict);
  if (BkValue_Kind(a[1]) != KIND_REAL) ShowRuntimeError("%s argument %d should be a Real!", CurrentBuiltin_Name(), 1);
}

ZV_RESOURCE_BUILTIN(sprite_get_speed) { SpritePlayback(result, argc, args, PlaybackSpeed); }
ZV_RESOURCE_BUILTIN(sprite_get_speed_type) { SpritePlayback(result, argc, args, PlaybackSpeedType); }

ZV_RESOURCE_BUILTIN(sprite_set_speed) {
  FixedArguments<3> a(argc, args);
  const int32_t index = Arg_GetSprite(a.data(), 0, RefCheck::Strict);
  const float speed = BkGF(a.data(), 1);
  const int32_t type = BkGI32(a.data(), 2);
  CSprite* sprite = Sprite_GetByIndex(index);
  if (!sprite) {
    DebugConsole_Printf("Sprite id %d not found\n", index);
    return;
  }
  sprite->playbackSpeed = speed;
  sprite->playbackSpeedType = type;
  if (sprite->sequence) {
    sprite->sequence->playbackSpeed = speed;
    sprite->sequence->playbackSpeedType = type;
  }
}

// sprite_set_cache_size and sprite_set_cache_size_ext: sprites are no longer cached.
ZV_RESOURCE_BUILTIN(sprite_set_cache_size) { BkValue_AssignReal(result, 0); }
