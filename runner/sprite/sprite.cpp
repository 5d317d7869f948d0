// The sprite record: geometry, collision settings and frame data.
#include "runner/sprite/sprite.h"

#include <algorithm>
#include <cmath>

#include "runner/base/runtime_error.h"
#include "runner/sprite/sprite_nine_slice_roots.h"
#include "runner/texture/bitmap.h"

CSprite::CSprite() = default;

CSprite::~CSprite() { SetNineSlice(nullptr); }

void CSprite::SetBBoxMode(int32_t mode) {
  if (mode < BBOX_MODE_AUTOMATIC || mode > BBOX_MODE_MANUAL || mode == bboxMode) return;
  bboxMode = mode;
  ComputeBoundingBox();
  ++mask.builds;
}

void CSprite::SetBBox(float left, float top, float right, float bottom) {
  if (bboxMode != BBOX_MODE_MANUAL) return;
  if (left == bboxLeft && top == bboxTop && right == bboxRight && bottom == bboxBottom) return;
  bboxLeft = left;
  bboxTop = top;
  bboxRight = right;
  bboxBottom = bottom;
  ++mask.builds;
}

void CSprite::ComputeBoundingBox() {
  if (bboxMode == BBOX_MODE_MANUAL) return;
  float left = 0, top = 0;
  float right = static_cast<float>(std::max(width - 1, 0));
  float bottom = static_cast<float>(std::max(height - 1, 0));
  if (bboxMode == BBOX_MODE_AUTOMATIC && HasFrameBitmaps()) {
    // The smallest box holding every pixel with any alpha, over all frames.
    int32_t minX = width, minY = height, maxX = -1, maxY = -1;
    for (const auto& frame : frameBitmaps) {
      for (int32_t y = 0; y < frame->GetHeight(); ++y)
        for (int32_t x = 0; x < frame->GetWidth(); ++x)
          if (frame->PixelAt(x, y) >> 24) {
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
          }
    }
    if (maxX >= 0) {
      left = static_cast<float>(minX);
      top = static_cast<float>(minY);
      right = static_cast<float>(maxX);
      bottom = static_cast<float>(maxY);
    }
  }
  bboxLeft = left;
  bboxTop = top;
  bboxRight = right;
  bboxBottom = bottom;
}

void CSprite::ComputeBoundingRadius() {
  const double corners[4][2] = {{0, 0},
                                {static_cast<double>(width), 0},
                                {0, static_cast<double>(height)},
                                {static_cast<double>(width), static_cast<double>(height)}};
  double largest = 0;
  for (const auto& corner : corners) largest = std::max(largest, std::hypot(corner[0] - xOrigin, corner[1] - yOrigin));
  boundingRadius = static_cast<int32_t>(std::ceil(largest));
}

void CSprite::BuildCollisionMask(bool separateMasks, int32_t mode, float left, float top, float right, float bottom,
                                 int32_t maskKind, uint32_t alphaThreshold) {
  mask.separateMasks = separateMasks;
  mask.bboxMode = mode;
  mask.left = left;
  mask.top = top;
  mask.right = right;
  mask.bottom = bottom;
  mask.kind = maskKind;
  mask.alphaThreshold = alphaThreshold;
  ++mask.builds;
  if (mode >= BBOX_MODE_AUTOMATIC && mode <= BBOX_MODE_MANUAL) bboxMode = mode;
  if (bboxMode == BBOX_MODE_MANUAL) {
    bboxLeft = left;
    bboxTop = top;
    bboxRight = right;
    bboxBottom = bottom;
  } else {
    ComputeBoundingBox();
  }
}

void CSprite::SetAlphaFromSprite(CSprite* source) {
  if (!HasFrameBitmaps()) {
    ShowRuntimeError("sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated");
    return;
  }
  if (!source || !source->HasFrameBitmaps()) {
    ShowRuntimeError("sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated");
    return;
  }
  const size_t sourceFrames = source->frameBitmaps.size();
  for (size_t frame = 0; frame < frameBitmaps.size(); ++frame)
    frameBitmaps[frame]->SetAlphaFromBitmap(source->frameBitmaps[frame % sourceFrames].get());
}

void CSprite::Merge(const CSprite* source) {
  if (!source || source == this) return;
  for (const auto& bitmap : source->frameBitmaps) frameBitmaps.push_back(std::make_unique<CBitmap32>(*bitmap));
  framePageEntries.insert(framePageEntries.end(), source->framePageEntries.begin(), source->framePageEntries.end());
  frameCount += source->frameCount;
  width = std::max(width, source->width);
  height = std::max(height, source->height);
  ComputeBoundingBox();
}

void CSprite::AddFrameFromBitmap(const CBitmap32& bitmap) {
  if (frameCount == 0) {
    width = bitmap.GetWidth();
    height = bitmap.GetHeight();
  }
  frameBitmaps.push_back(std::make_unique<CBitmap32>(bitmap));
  ++frameCount;
  ComputeBoundingBox();
}

void CSprite::SetFromBitmap(const CBitmap32& bitmap, bool removeBackground, bool smooth, int32_t originX,
                            int32_t originY) {
  auto frame = std::make_unique<CBitmap32>(bitmap);
  if (removeBackground) frame->RemoveBackground(smooth);
  frameBitmaps.clear();
  framePageEntries.clear();
  frameBitmaps.push_back(std::move(frame));
  frameCount = 1;
  width = bitmap.GetWidth();
  height = bitmap.GetHeight();
  xOrigin = originX;
  yOrigin = originY;
  ComputeBoundingBox();
  ComputeBoundingRadius();
}

CBitmap32* CSprite::GetFrameBitmap(int32_t frame) const {
  if (frame < 0 || static_cast<size_t>(frame) >= frameBitmaps.size()) return nullptr;
  return frameBitmaps[static_cast<size_t>(frame)].get();
}

TexturePageEntry* CSprite::GetFramePageEntry(int32_t frame) const {
  if (frame < 0 || static_cast<size_t>(frame) >= framePageEntries.size()) return nullptr;
  return framePageEntries[static_cast<size_t>(frame)];
}

void CSprite::SetNineSlice(BkObjectBase* settings) {
  if (settings == nineSlice) return;
  BkObjectBase* previous = nineSlice;
  nineSlice = settings;
  NineSliceRoots_Hold(settings);
  NineSliceRoots_Drop(previous);
}

void CSprite::CopyFrom(const CSprite& source) {
  kind = source.kind;
  frameCount = source.frameCount;
  width = source.width;
  height = source.height;
  xOrigin = source.xOrigin;
  yOrigin = source.yOrigin;
  bboxLeft = source.bboxLeft;
  bboxTop = source.bboxTop;
  bboxRight = source.bboxRight;
  bboxBottom = source.bboxBottom;
  bboxMode = source.bboxMode;
  boundingRadius = source.boundingRadius;
  playbackSpeed = source.playbackSpeed;
  playbackSpeedType = source.playbackSpeedType;
  maskSetting = source.maskSetting;
  mask = source.mask;
  sequence = source.sequence ? std::make_unique<SpriteSequence>(*source.sequence) : nullptr;
  skeleton = source.skeleton ? std::make_unique<SkeletonSpriteData>(*source.skeleton) : nullptr;
  frameBitmaps.clear();
  for (const auto& bitmap : source.frameBitmaps) frameBitmaps.push_back(std::make_unique<CBitmap32>(*bitmap));
  framePageEntries = source.framePageEntries;
}
