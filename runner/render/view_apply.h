// Making a camera show a rectangle for drawing, with a small cache of ready 2D cameras.
//
// Drawing a view or a surface asks for a camera showing some rectangle every frame, and
// most frames ask for the same few rectangles again: the cache keeps the matrices of the
// last 16 distinct 2D rectangles, so a repeat costs a copy instead of a look-at, a
// projection and three inverses. Entries are replaced least recently used first.
#pragma once

#include <cstdint>

struct ViewCamera;

// Makes the camera show (x, y, width, height) turned by `angle` and applies it; a
// perspective camera keeps its kind and its own rectangle. Nothing for a null camera.
void View_ApplyCamera(float x, float y, float width, float height, float angle, ViewCamera* camera);
// The default camera (or the fallback camera when there is none) applied to the
// rectangle and made the active camera; the camera that was active before.
ViewCamera* View_ApplyDefaultCamera(float x, float y, float width, float height, float angle);
// The camera View_ApplyDefaultCamera uses.
ViewCamera* View_DefaultCamera();

// The cache, for tests: the entry showing that rectangle (-1 none), the stamp of each of
// the 16 entries (-1 empty).
int32_t ViewApplyCache_Find(float x, float y, float width, float height, float angle);
void ViewApplyCache_Stamps(int64_t out[16]);
void ViewApplyCache_Clear();
