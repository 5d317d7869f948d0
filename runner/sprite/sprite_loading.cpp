// Sprites from image files. A file holds a strip of equal frames side by side; the
// sprite keeps the frames as its own bitmaps, as every sprite made at run time does.
#include <cstring>
#include <memory>

#include "runner/sprite/sprite.h"
#include "runner/texture/bitmap.h"
#include "runner/texture/image_file.h"

namespace {

bool IsWebAddress(const char* file) {
  return std::strncmp(file, "http://", 7) == 0 || std::strncmp(file, "https://", 8) == 0;
}

// The image of a local file. Web addresses load asynchronously in the full loader; here
// they fail like an unreadable file.
std::unique_ptr<CBitmap32> ReadImage(const char* file) {
  if (!file || !*file || IsWebAddress(file)) return nullptr;
  return Image_ReadFile(file);
}

// Cuts the strip into `frames` frames (at least one; never more than the image is wide).
void FillFrames(CSprite& sprite, const CBitmap32& strip, int32_t frames, bool removeBackground, bool smooth,
                int32_t xOrigin, int32_t yOrigin) {
  if (frames < 1) frames = 1;
  if (frames > strip.GetWidth()) frames = strip.GetWidth() > 0 ? strip.GetWidth() : 1;
  const int32_t frameWidth = strip.GetWidth() / frames;
  for (int32_t f = 0; f < frames; ++f) {
    CBitmap32 frame(frameWidth, strip.GetHeight(), 0);
    for (int32_t y = 0; y < strip.GetHeight(); ++y)
      std::memcpy(frame.GetPixelBuffer() + static_cast<size_t>(y) * static_cast<size_t>(frameWidth),
                  strip.GetPixelBuffer() + static_cast<size_t>(y) * static_cast<size_t>(strip.GetWidth()) +
                      static_cast<size_t>(f) * static_cast<size_t>(frameWidth),
                  static_cast<size_t>(frameWidth) * sizeof(uint32_t));
    if (f == 0) {
      sprite.SetFromBitmap(frame, removeBackground, smooth, xOrigin, yOrigin);
    } else {
      CSprite single;
      single.SetFromBitmap(frame, removeBackground, smooth, xOrigin, yOrigin);
      sprite.AddFrameFromBitmap(*single.GetFrameBitmap(0));
    }
  }
  sprite.bboxMode = BBOX_MODE_AUTOMATIC;
  sprite.ComputeBoundingBox();
  sprite.ComputeBoundingRadius();
}

}  // namespace

int32_t Sprite_AddFromFile(const char* file, int32_t frames, bool removeBackground, bool smooth, int32_t xOrigin,
                           int32_t yOrigin) {
  std::unique_ptr<CBitmap32> strip = ReadImage(file);
  if (!strip) return -1;
  CSprite* sprite = Sprite_GetByIndex(Sprite_AddNew());
  FillFrames(*sprite, *strip, frames, removeBackground, smooth, xOrigin, yOrigin);
  return sprite->index;
}

int32_t Sprite_AddFromFileExt(const char* file, int32_t frames, int32_t xOrigin, int32_t yOrigin, bool /*prefetch*/) {
  return Sprite_AddFromFile(file, frames, false, false, xOrigin, yOrigin);
}

bool Sprite_Replace(int32_t index, const char* file, int32_t frames, bool removeBackground, bool smooth,
                    int32_t xOrigin, int32_t yOrigin) {
  CSprite* sprite = Sprite_GetByIndex(index);
  if (!sprite) return false;
  std::unique_ptr<CBitmap32> strip = ReadImage(file);
  if (!strip) return false;
  sprite->kind = SPRITE_KIND_BITMAP;
  sprite->skeleton.reset();
  sprite->frameBitmaps.clear();
  sprite->framePageEntries.clear();
  sprite->frameCount = 0;
  FillFrames(*sprite, *strip, frames, removeBackground, smooth, xOrigin, yOrigin);
  return true;
}
