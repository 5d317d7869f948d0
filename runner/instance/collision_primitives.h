// Geometry shared by the collision tests of instances: the game-wide box convention,
// oriented rectangles with their separating-axis tests, and the collision sprite.
#pragma once

#include <cstdint>

class CObjInstance;
class CSprite;

// Game-wide: boxes are whole numbers with inclusive right and bottom edges when set,
// real numbers with exclusive right and bottom edges otherwise.
extern bool CollisionCompatibilityMode;

// The sprite's box turned with the instance (collision kind 2).
constexpr int32_t SPRITE_MASK_ROTATED_RECTANGLE = 2;

struct CollisionPoint {
  float x = 0.0f, y = 0.0f;
};

// Four corners of a convex quadrilateral, in order around it.
struct OrientedRect {
  CollisionPoint corners[4];
};

bool OrientedRect_ContainsPoint(const OrientedRect& rect, float px, float py);
bool OrientedRect_Overlaps(const OrientedRect& a, const OrientedRect& b);
bool OrientedRect_OverlapsLine(const OrientedRect& rect, float x1, float y1, float x2, float y2);
// The axis-aligned ellipse of that centre and radii; a zero radius gives a segment.
bool OrientedRect_OverlapsEllipse(const OrientedRect& rect, float cx, float cy, float rx, float ry);

// The mask sprite when the mask index is 0 or more, else the sprite; null when none.
CSprite* Instance_GetCollisionSprite(const CObjInstance* instance);
// The collision sprite's box, scaled, turned by the image angle about (x, y); false
// (and the rectangle untouched) without a collision sprite.
bool Instance_GetOrientedRect(const CObjInstance* instance, OrientedRect& out);
// Edges of the collision sprite's box relative to the instance, scaled, before turning.
struct ScaledSpriteBox {
  float x0 = 0.0f, x1 = 0.0f, y0 = 0.0f, y1 = 0.0f;
};
ScaledSpriteBox Instance_ScaledSpriteBox(const CObjInstance* instance, const CSprite& sprite);
