// Sprites made, replaced, copied and deleted at run time.
#include <memory>

#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/draw/surface_table.h"
#include "runner/base/runtime_error.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/bitmap.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

// Flags of the file loaders count as set when greater than 0.
bool Flag(BkValue* args, int n) { return BkGR(args, n) > 0; }

int32_t Arg_GetSurface(BkValue* args, int n) {
  return Arg_GetRefValidated(args, n, REFTYPE_SURFACE, SurfaceValidityTest, false, false);
}

// The errors two-sprite operations raise, in their order; false when one was raised.
bool CheckPair(const CSprite* destination, const CSprite* source, const char* operation) {
  if (!destination || !source) {
    ShowRuntimeError("Cannot %s to or from non-existing sprite", operation);
    return false;
  }
  if (SpriteKind_IsVector(destination->kind)) {
    ShowRuntimeError("sprite_%s: not supported for vector sprites - destination sprite is a vector sprite", operation);
    return false;
  }
  if (SpriteKind_IsVector(source->kind)) {
    ShowRuntimeError("sprite_%s: not supported for vector sprites - source sprite is a vector sprite", operation);
    return false;
  }
  if (destination->kind == SPRITE_KIND_SKELETON) {
    ShowRuntimeError("sprite_%s: not supported for skeleton based sprites - destination sprite is a skeleton sprite",
                     operation);
    return false;
  }
  if (source->kind == SPRITE_KIND_SKELETON) {
    ShowRuntimeError("sprite_%s: not supported for skeleton based sprites - source sprite is a skeleton sprite",
                     operation);
    return false;
  }
  return true;
}

}  // namespace

ZV_RESOURCE_BUILTIN(sprite_add) {
  FixedArguments<6> a(argc, args);
  const char* file = BkGS(a.data(), 0);
  const int32_t frames = BkGI32(a.data(), 1);
  const bool removeBackground = Flag(a.data(), 2), smooth = Flag(a.data(), 3);
  const int32_t xOrigin = BkGI32(a.data(), 4), yOrigin = BkGI32(a.data(), 5);
  Result_SetRef(result, REFTYPE_SPRITE, Sprite_AddFromFile(file, frames, removeBackground, smooth, xOrigin, yOrigin));
}

ZV_RESOURCE_BUILTIN(sprite_add_ext) {
  FixedArguments<5> a(argc, args);
  const char* file = BkGS(a.data(), 0);
  const int32_t frames = BkGI32(a.data(), 1);
  const int32_t xOrigin = BkGI32(a.data(), 2), yOrigin = BkGI32(a.data(), 3);
  const bool prefetch = BkGB(a.data(), 4);
  Result_SetRef(result, REFTYPE_SPRITE, Sprite_AddFromFileExt(file, frames, xOrigin, yOrigin, prefetch));
}

ZV_RESOURCE_BUILTIN(sprite_replace) {
  FixedArguments<7> a(argc, args);
  const int32_t index = Arg_GetSprite(a.data(), 0, RefCheck::Strict);
  const char* file = BkGS(a.data(), 1);
  const int32_t frames = BkGI32(a.data(), 2);
  const bool removeBackground = Flag(a.data(), 3), smooth = Flag(a.data(), 4);
  const int32_t xOrigin = BkGI32(a.data(), 5), yOrigin = BkGI32(a.data(), 6);
  // The index part tells what happened: 1 replaced, 0 failed, -1 no such sprite.
  int32_t outcome = -1;
  if (Sprite_Exists(index))
    outcome = Sprite_Replace(index, file, frames, removeBackground, smooth, xOrigin, yOrigin) ? 1 : 0;
  Result_SetRef(result, REFTYPE_SPRITE, outcome);
}

ZV_RESOURCE_BUILTIN(sprite_create_from_surface) {
  FixedArguments<9> a(argc, args);
  const int32_t x = BkGI32(a.data(), 1), y = BkGI32(a.data(), 2), w = BkGI32(a.data(), 3), h = BkGI32(a.data(), 4);
  if (w <= 0 || h <= 0) {
    Result_SetRef(result, REFTYPE_SPRITE, -1);
    return;
  }
  const int32_t index = Sprite_AddNew();
  Result_SetRef(result, REFTYPE_SPRITE, index);
  const int32_t surface = Arg_GetSurface(a.data(), 0);
  const bool removeBackground = Flag(a.data(), 5), smooth = Flag(a.data(), 6);
  const int32_t xOrigin = BkGI32(a.data(), 7), yOrigin = BkGI32(a.data(), 8);
  std::unique_ptr<CBitmap32> pixels = GR_Surface_Screenshot_Part(surface, x, y, w, h);
  if (pixels) Sprite_GetByIndex(index)->SetFromBitmap(*pixels, removeBackground, smooth, xOrigin, yOrigin);
}

ZV_RESOURCE_BUILTIN(sprite_add_from_surface) {
  FixedArguments<8> a(argc, args);
  CSprite* sprite = Sprite_GetByIndex(Arg_GetSprite(a.data(), 0, RefCheck::Strict));
  const int32_t surface = Arg_GetSurface(a.data(), 1);
  const int32_t x = BkGI32(a.data(), 2), y = BkGI32(a.data(), 3), w = BkGI32(a.data(), 4), h = BkGI32(a.data(), 5);
  if (!sprite) return;
  if (sprite->kind != SPRITE_KIND_BITMAP) {
    ShowRuntimeError("sprite_add_from_surface: not supported with vector sprites");
    return;
  }
  if (!sprite->HasFrameBitmaps()) {
    ShowRuntimeError("sprite_add_from_surface() requires the destination sprite to have been duplicated");
    return;
  }
  std::unique_ptr<CBitmap32> pixels = GR_Surface_Screenshot_Part(surface, x, y, w, h);
  if (pixels) sprite->AddFrameFromBitmap(*pixels);
}

ZV_RESOURCE_BUILTIN(sprite_delete) {
  FixedArguments<1> a(argc, args);
  const int32_t index = Arg_GetSprite(a.data(), 0, RefCheck::Strict);
  // Sprites of the game data file stay.
  if (index < Sprite_LoadedCount()) {
    BkValue_AssignReal(result, -1);
    return;
  }
  BkValue_AssignReal(result, Sprite_Delete(index) ? 1 : 0);
}

ZV_RESOURCE_BUILTIN(sprite_duplicate) {
  Result_SetRef(result, REFTYPE_SPRITE, -1);
  FixedArguments<1> a(argc, args);
  const int32_t index = Arg_GetSprite(a.data(), 0, RefCheck::Strict);
  const CSprite* sprite = Sprite_GetByIndex(index);
  if (!sprite) return;
  if (SpriteKind_IsVector(sprite->kind)) {
    ShowRuntimeError("sprite_duplicate: not supported for vector sprites");
    return;
  }
  if (sprite->kind == SPRITE_KIND_SKELETON) {
    ShowRuntimeError("sprite_duplicate: not supported for skeleton based sprites");
    return;
  }
  Result_SetRef(result, REFTYPE_SPRITE, Sprite_Duplicate(index));
}

ZV_RESOURCE_BUILTIN(sprite_assign) {
  FixedArguments<2> a(argc, args);
  const int32_t destination = Arg_GetSprite(a.data(), 0, RefCheck::Strict);
  const int32_t source = Arg_GetSprite(a.data(), 1, RefCheck::Strict);
  if (!CheckPair(Sprite_GetByIndex(destination), Sprite_GetByIndex(source), "assign")) return;
  if (!Sprite_Assign(destination, source)) ShowRuntimeError("Error assigning a sprite.");
}

ZV_RESOURCE_BUILTIN(sprite_merge) {
  FixedArguments<2> a(argc, args);
  CSprite* destination = Sprite_GetByIndex(Arg_GetSprite(a.data(), 0, RefCheck::Strict));
  const CSprite* source = Sprite_GetByIndex(Arg_GetSprite(a.data(), 1, RefCheck::Strict));
  if (!CheckPair(destination, source, "merge")) return;
  destination->Merge(source);
}
