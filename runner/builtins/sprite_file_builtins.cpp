// Saving sprite frames as PNG files.
#include <algorithm>
#include <cstring>

#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/bitmap.h"
#include "runner/texture/png_file.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

ZV_RESOURCE_BUILTIN(sprite_save) {
  FixedArguments<3> a(argc, args);
  const CSprite* sprite = Sprite_GetByIndex(Arg_GetSprite(a.data(), 0, RefCheck::Strict));
  const int32_t frame = BkGI32(a.data(), 1);
  const char* file = BkGS(a.data(), 2);
  if (!sprite) return;
  if (sprite->kind != SPRITE_KIND_BITMAP) {
    ShowRuntimeError("sprite_save: not supported for vector sprites");
    return;
  }
  const CBitmap32* bitmap = sprite->GetFrameBitmap(frame);
  if (!bitmap) {
    DebugConsole_Printf("sprite_save() failed - no bitmap data available\n");
    return;
  }
  // A merged frame may be smaller than the sprite; never read past its pixels.
  const int32_t width = std::min(sprite->width, bitmap->GetWidth());
  const int32_t height = std::min(sprite->height, bitmap->GetHeight());
  Bitmap32_WritePngFile(file, CBitmap32(*bitmap, 0, 0, width, height));
}

ZV_RESOURCE_BUILTIN(sprite_save_strip) {
  FixedArguments<2> a(argc, args);
  const CSprite* sprite = Sprite_GetByIndex(Arg_GetSprite(a.data(), 0, RefCheck::Strict));
  const char* file = BkGS(a.data(), 1);
  if (!sprite) return;
  if (sprite->kind != SPRITE_KIND_BITMAP) {
    ShowRuntimeError("sprite_save_strip: not supported for vector sprites");
    return;
  }
  if (sprite->frameCount < 1) return;
  const int32_t width = sprite->width, height = sprite->height;
  CBitmap32 strip(width * sprite->frameCount, height, 0xFF000000);
  for (int32_t frame = 0; frame < sprite->frameCount; ++frame) {
    const CBitmap32* bitmap = sprite->GetFrameBitmap(frame);
    if (!bitmap) {
      DebugConsole_Printf("sprite_save_strip() failed - Missing bitmap data\n");
      return;
    }
    const int32_t rows = std::min(height, bitmap->GetHeight());
    const int32_t columns = std::min(width, bitmap->GetWidth());
    for (int32_t y = 0; y < rows; ++y)
      std::memcpy(strip.GetPixelBuffer() + static_cast<size_t>(y) * static_cast<size_t>(strip.GetWidth()) +
                      static_cast<size_t>(frame) * static_cast<size_t>(width),
                  bitmap->GetPixelBuffer() + static_cast<size_t>(y) * static_cast<size_t>(bitmap->GetWidth()),
                  static_cast<size_t>(columns) * sizeof(uint32_t));
  }
  Bitmap32_WritePngFile(file, strip);
}
