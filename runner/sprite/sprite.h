// Sprites: the sprite record and the sprite table.
//
// A sprite is a run of frames of one size with an origin, a bounding box and a collision
// mask setting. Sprites from the game data file draw their frames from texture pages
// (one page entry per frame); sprites made or duplicated at run time also keep their own
// frame bitmaps, which the operations that edit pixels need. Vector and skeleton sprites
// have neither: they are drawn by their own renderers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/script/asset_slot_table.h"

class BkObjectBase;
class CBitmap32;
struct TexturePageEntry;

enum SpriteKind : int32_t {
  SPRITE_KIND_BITMAP = 0,
  SPRITE_KIND_VECTOR = 1,
  SPRITE_KIND_SKELETON = 2,
  SPRITE_KIND_VECTOR_SWF = 3,
};
inline bool SpriteKind_IsVector(int32_t kind) { return kind == SPRITE_KIND_VECTOR || kind == SPRITE_KIND_VECTOR_SWF; }

enum BBoxMode : int32_t {
  BBOX_MODE_AUTOMATIC = 0,
  BBOX_MODE_FULL_IMAGE = 1,
  BBOX_MODE_MANUAL = 2,
};

// Collision mask kinds that are not per-pixel.
enum BBoxKind : int32_t {
  BBOX_KIND_RECTANGULAR = 1,
  BBOX_KIND_SPINE = 4,
};

// The non-rectangular mask setting of a sprite.
enum SpriteMaskSetting : int32_t {
  SPRITE_MASK_RECTANGLE = 0,
  SPRITE_MASK_PRECISE = 1,
  SPRITE_MASK_SKELETON = 3,
};

// A skeleton sprite's data, as far as texture prefetching needs it: its atlas pages.
struct SkeletonSpriteData {
  std::vector<int32_t> atlasPageTextures;  // texture index per page, -1 when none
  int32_t GetAtlasPageCount() const { return static_cast<int32_t>(atlasPageTextures.size()); }
  int32_t GetAtlasPageTexture(int32_t page) const {
    return page >= 0 && page < GetAtlasPageCount() ? atlasPageTextures[static_cast<size_t>(page)] : -1;
  }
};

// The sequence that drives a sprite's animation; its playback settings win over the sprite's.
struct SpriteSequence {
  float playbackSpeed = 1.0f;
  int32_t playbackSpeedType = 0;
  // The sequence asset whose frames track picks the frame at each head position; -1 none.
  int32_t sequenceIndex = -1;
};

// What the last collision mask build was asked for.
struct CollisionMaskSettings {
  bool separateMasks = false;
  int32_t bboxMode = BBOX_MODE_AUTOMATIC;
  float left = 0, top = 0, right = 0, bottom = 0;
  int32_t kind = BBOX_KIND_RECTANGULAR;
  uint32_t alphaThreshold = 0;  // the tolerance in the top byte of a pixel word
  int32_t builds = 0;           // masks built so far
};

class CSprite {
 public:
  CSprite();
  ~CSprite();
  CSprite(const CSprite&) = delete;
  CSprite& operator=(const CSprite&) = delete;

  std::string name;
  int32_t index = -1;
  int32_t kind = SPRITE_KIND_BITMAP;
  int32_t frameCount = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t xOrigin = 0;
  int32_t yOrigin = 0;
  float bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;
  int32_t bboxMode = BBOX_MODE_AUTOMATIC;
  int32_t boundingRadius = 0;
  float playbackSpeed = 1.0f;
  int32_t playbackSpeedType = 0;
  int32_t maskSetting = SPRITE_MASK_RECTANGLE;
  CollisionMaskSettings mask;
  std::unique_ptr<SpriteSequence> sequence;              // null when no sequence drives it
  std::unique_ptr<SkeletonSpriteData> skeleton;          // skeleton sprites only
  std::vector<std::unique_ptr<CBitmap32>> frameBitmaps;  // own frame data (empty when none)
  std::vector<TexturePageEntry*> framePageEntries;       // owned by the texture table
  BkObjectBase* nineSlice = nullptr;                     // CNineSliceData or null

  bool HasFrameBitmaps() const { return !frameBitmaps.empty(); }

  // 0 automatic, 1 full image, 2 manual; an invalid or unchanged mode changes nothing.
  void SetBBoxMode(int32_t mode);
  // Effective only in manual mode; the masks are rebuilt when the box changed.
  void SetBBox(float left, float top, float right, float bottom);
  // The box of the mode: the opaque area of the frames (automatic), the whole image
  // (full image and sprites without frame bitmaps) or the stored box (manual).
  void ComputeBoundingBox();
  // The largest distance from the origin to an image corner, rounded up.
  void ComputeBoundingRadius();
  void BuildCollisionMask(bool separateMasks, int32_t mode, float left, float top, float right, float bottom,
                          int32_t maskKind, uint32_t alphaThreshold);
  // Each frame's alpha from the colours of the source frame (frame modulo the source's
  // frame count); raises the errors of sprites without own frame bitmaps.
  void SetAlphaFromSprite(CSprite* source);
  // Appends the source's frames.
  void Merge(const CSprite* source);
  // Appends a frame; the first frame sets the size.
  void AddFrameFromBitmap(const CBitmap32& bitmap);
  // Makes the sprite one frame of the bitmap with that origin. With `removeBackground`
  // every pixel of the bottom-left pixel's colour becomes transparent.
  void SetFromBitmap(const CBitmap32& bitmap, bool removeBackground, bool smooth, int32_t xOrigin, int32_t yOrigin);
  CBitmap32* GetFrameBitmap(int32_t frame) const;
  TexturePageEntry* GetFramePageEntry(int32_t frame) const;
  // The page entry drawn for image index `image`: whole frames counted from 0, wrapping
  // both ways; null when the sprite has no drawable frame.
  TexturePageEntry* GetDrawnFrameEntry(float image) const;

  // Drawing (sprite_draw.cpp); angles in degrees, counter-clockwise; colours packed with
  // red lowest (their low 24 bits blend). Nothing is drawn for a frame without an entry.
  // The frame with the origin at (x, y), scaled and turned about it.
  void DrawExt(float image, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
               float alpha) const;
  // The part (left, top, width, height) of the frame with its top-left corner at (x, y),
  // scaled and turned about that corner, its corners coloured top-left, top-right,
  // bottom-right, bottom-left.
  void DrawGeneral(float image, float left, float top, float width, float height, float x, float y, float xscale,
                   float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) const;
  // Attaches a nine-slice struct (or detaches with null). The sprite keeps it alive.
  void SetNineSlice(BkObjectBase* nineSlice);
  // Copies everything but name and index from another sprite (frame bitmaps copied).
  void CopyFrom(const CSprite& source);
};

AssetSlotTable<CSprite>& Sprite_Table();
// Number of sprite slots: the bound for sprite references.
int32_t Sprite_Count();
// The number of sprites that came from the game data file; those cannot be deleted.
int32_t Sprite_LoadedCount();
// Marks every sprite so far as loaded from the game data file.
void Sprite_MarkLoaded();
CSprite* Sprite_GetByIndex(int32_t index);
bool Sprite_Exists(int32_t index);
const char* Sprite_GetName(int32_t index);
int32_t Sprite_FindByName(const char* name);
void Sprite_ListIds(std::vector<int32_t>& out);
// A sprite under a name (game data, tests); its record.
CSprite* Sprite_Add(const char* name, int32_t width, int32_t height, int32_t frameCount);
// An empty sprite named "__newsprite<index>"; its index.
int32_t Sprite_AddNew();
// Releases the sprite's textures, destroys its record and its name; true on success.
bool Sprite_Delete(int32_t index);
// A new sprite copying one; its index, -1 when the source does not exist.
int32_t Sprite_Duplicate(int32_t index);
// Makes the destination a copy of the source; true on success.
bool Sprite_Assign(int32_t destination, int32_t source);
void Sprites_FreeAll();

// Loading from image files: PNG files, the image a strip of `frames` equal frames side
// by side. New sprite index, or -1 when the image cannot be read.
int32_t Sprite_AddFromFile(const char* file, int32_t frames, bool removeBackground, bool smooth, int32_t xOrigin,
                           int32_t yOrigin);
int32_t Sprite_AddFromFileExt(const char* file, int32_t frames, int32_t xOrigin, int32_t yOrigin, bool prefetch);
// Replaces the sprite's frames from an image file; true on success.
bool Sprite_Replace(int32_t index, const char* file, int32_t frames, bool removeBackground, bool smooth,
                    int32_t xOrigin, int32_t yOrigin);
