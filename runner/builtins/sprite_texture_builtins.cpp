// Making a sprite's textures resident ahead of drawing, and releasing them.
//
// Bitmap sprites have one texture page entry per frame; skeleton sprites have atlas
// pages. Vector sprites draw without textures, so they are refused.
#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/vertex_batch.h"
#include "runner/base/console.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/texture_group.h"
#include "runner/texture/texture_table.h"
#include "runner/value/array.h"
#include "runner/value/value_holder.h"

namespace {

enum class Outcome { Done, Missing, Stop };

void PrefetchTexture(int32_t texture, int32_t* lastGroup) {
  // Prefetching asks for the page whatever the loading mode, and waits for it.
  TextureSlot* slot = Texture_GetForDraw(texture, false, true, true, true);
  if (!slot) return;
  Texture_Prefetch(texture);
  *lastGroup = slot->group;
}

void FlushTexture(int32_t texture) {
  TextureSlot* slot = Texture_GetIfValid(texture);
  if (slot && !slot->externallyOwned && slot->device && !slot->borrowed) GpuTexture_Release(slot->device);
}

// Prefetches or flushes one sprite, printing the builtin's messages. Skeleton sprites
// and vector sprites answer Stop (the builtin then gives -1).
Outcome HandleSprite(int32_t index, bool prefetch, const char* name) {
  const CSprite* sprite = Sprite_GetByIndex(index);
  if (!sprite) {
    DebugConsole_Printf("%s: Sprite id %d not found\n", name, index);
    return Outcome::Missing;
  }
  if (SpriteKind_IsVector(sprite->kind)) {
    DebugConsole_Printf("%s: not supported for vector sprites (sprite id %d)\n", name, index);
    return Outcome::Stop;
  }
  if (sprite->kind == SPRITE_KIND_SKELETON) {
    if (!sprite->skeleton) {
      DebugConsole_Printf("%s: spine sprite does not have skeleton (sprite id %d)\n", name, index);
      return Outcome::Stop;
    }
    for (int32_t page = 0; page < sprite->skeleton->GetAtlasPageCount(); ++page) {
      const int32_t texture = sprite->skeleton->GetAtlasPageTexture(page);
      if (!Texture_GetIfValid(texture)) {
        DebugConsole_Printf("%s: spine sprite atlas texture not valid (sprite id %d)\n", name, index);
        continue;
      }
      if (prefetch) {
        int32_t group = -1;
        PrefetchTexture(texture, &group);
        TextureGroup_RefreshState(group);
      } else {
        FlushTexture(texture);
      }
    }
    return Outcome::Stop;
  }
  int32_t lastGroup = -1;
  for (int32_t frame = 0; frame < sprite->frameCount; ++frame) {
    const TexturePageEntry* entry = sprite->GetFramePageEntry(frame);
    // Frames made at run time have no page entry yet.
    if (!entry) continue;
    if (prefetch)
      PrefetchTexture(entry->texture, &lastGroup);
    else
      FlushTexture(entry->texture);
  }
  if (prefetch) TextureGroup_RefreshState(lastGroup);
  return Outcome::Done;
}

void Single(BkValue& result, int argc, BkValue* args, bool prefetch, const char* name) {
  BkValue_AssignReal(result, -1);
  FixedArguments<1> a(argc, args);
  const int32_t index = Arg_GetSprite(a.data(), 0, RefCheck::Strict);
  if (!prefetch && Sprite_Exists(index)) Batch_Flush();
  switch (HandleSprite(index, prefetch, name)) {
    case Outcome::Done:
    case Outcome::Missing: BkValue_AssignReal(result, 0); break;
    case Outcome::Stop: break;
  }
}

void Multi(BkValue& result, int argc, BkValue* args, bool prefetch, const char* name) {
  BkValue_AssignReal(result, -1);
  FixedArguments<1> a(argc, args);
  if (BkValue_Kind(a[0]) != KIND_ARRAY) {
    DebugConsole_Printf("%s: parameter should be array of sprite indices\n", name);
    return;
  }
  const ValueArray* sprites = a[0].arr;
  if (!sprites) {
    DebugConsole_Printf("%s: array parameter invalid\n", name);
    return;
  }
  if (!prefetch) Batch_Flush();
  for (int32_t i = 0; i < sprites->length; ++i) {
    // Each element is read as a sprite argument of its own.
    BkValue element = sprites->elements[i];
    if (HandleSprite(Arg_GetSprite(&element, 0, RefCheck::Strict), prefetch, name) == Outcome::Stop) return;
  }
  BkValue_AssignReal(result, 0);
}

}  // namespace

ZV_RESOURCE_BUILTIN(sprite_prefetch) { Single(result, argc, args, true, "sprite_prefetch"); }
ZV_RESOURCE_BUILTIN(sprite_flush) { Single(result, argc, args, false, "sprite_flush"); }
ZV_RESOURCE_BUILTIN(sprite_prefetch_multi) { Multi(result, argc, args, true, "sprite_prefetch_multi"); }
ZV_RESOURCE_BUILTIN(sprite_flush_multi) { Multi(result, argc, args, false, "sprite_flush_multi"); }
