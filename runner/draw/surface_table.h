// Surfaces: render-target textures on the device that scripts and the room draw make,
// draw into (through the surface target stack) and draw with.
//
// A surface is a texture slot whose device texture is a render target with a depth and
// stencil buffer of its own; its pixels live on the device only (a device loss reads
// them back and gives them to the new device). Ids are table indices: a freed id is
// taken again by the next surface made. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

class CBitmap32;

constexpr int32_t kSurfaceDefaultFormat = 6;  // "surface_rgba8unorm"

struct SurfaceRecord {
  int32_t texture = -1;  // the texture slot holding the render target
  int32_t width = 0, height = 0;
  int32_t format = kSurfaceDefaultFormat;
};

// A new surface of width x height in `format`, with the given id (an existing surface of
// that id is replaced) or, for -1, the first free id; -1 when it cannot be made (a side
// not positive or above the largest texture, a bad id, no texture for the format).
int32_t Surface_Create(int32_t width, int32_t height, int32_t id, int32_t format);
bool Surface_Exists(int32_t id);
// Frees the surface and its texture. A surface on the target stack is kept (false), even
// when forced: the stack still draws into it.
bool Surface_Free(int32_t id, bool force);
// Gives the surface a new, cleared texture of that size. Refused with a runtime error
// while the surface is on the target stack; false for a missing surface or a bad size.
bool Surface_Resize(int32_t id, int32_t width, int32_t height);
const SurfaceRecord* Surface_Find(int32_t id);
// Texture index and size of a surface, -1 when absent.
int32_t Surface_GetTexture(int32_t id);
int32_t Surface_GetWidth(int32_t id);
int32_t Surface_GetHeight(int32_t id);
// The number of entries of the surface table (freed ids included).
int32_t SurfaceTableCount();
// The validity test the argument reader is given for surface references.
bool SurfaceValidityTest(int32_t id);

// Makes the surface the render target of colour slot `stage` (0 to 3; slot 0 draws with
// `depthSurface`'s depth and stencil, or the surface's own for -1) with a default 2D view
// of its size, saving the active camera, the viewport, the view and the sprite-cull
// switch. False (nothing changes) for a missing surface or a full stack.
bool Surface_PushTarget(int32_t stage, int32_t colourSurface, int32_t depthSurface);
// Back to the previous target with what the push saved; false when the stack is empty.
// While the GUI pass draws, returning to the frame target sets up the GUI view again.
bool Surface_PopTarget();
// Entries on the surface target stack (0 when balanced).
int32_t Surface_StackDepth();
// Pops every entry (end of the run, a test's clean start).
void Surface_ResetStack();
// Whether the surface is a target of any entry of the stack.
bool Surface_IsOnStack(int32_t id);
// A camera that goes away is not restored by a pop that saved it.
void Surface_ForgetCamera(int32_t cameraId);
// Draws the surface stretched over the rectangle with the colour (0xBBGGRR) and alpha;
// nothing when the width or height is not positive or the surface is missing.
void Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha);
// Drops the device objects of every surface texture (their records stay and are made
// again, cleared, when next used).
void Surface_ReleaseAllTextures();

// The pixels of a rectangle of the surface (clipped to it), read back from the device as
// a new image; null when the surface does not exist, there is no device or nothing of
// the rectangle lies on the surface.
std::unique_ptr<CBitmap32> GR_Surface_Screenshot_Part(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h);
// Writes packed pixels (0xAARRGGBB, rows top first) into a rectangle of the surface.
bool Surface_WritePixels(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* argb);

// The GUI flag: set while the room draw's GUI pass draws, with the GUI view set-up that
// a pop back to the frame target runs then (the application lends it).
bool& Gui_Active();
void Surface_SetGuiViewSetup(void (*setup)());

// End of the run: the stack is emptied and every surface forgotten (the texture table
// frees the textures).
void Surfaces_FreeAll();
