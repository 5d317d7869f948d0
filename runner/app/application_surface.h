// The application surface: the off-screen target the room is drawn into each frame and
// then drawn into the window, scaled (letterboxed when the aspect is kept).
//
// Its record is the display's AppSurfaceState (runner/draw/display_state.h), which the
// application-surface builtins switch. Main thread only.
#pragma once

#include <cstdint>

// The frame's housekeeping before anything draws: made when enabled and missing (at its
// width and height, the requested size when it was just switched on), a pending resize
// carried out, or freed when disabled. True when the room is drawn into it this frame.
bool ApplicationSurface_Prepare();
// Whether the application surface is the room's target this frame.
bool ApplicationSurface_InUse();
// Draws the surface into (x, y, width, height) of the current target: with `keepAspect`
// it is scaled whole and centred, else stretched. With `resetStates` it is drawn opaque
// with no culling, depth, lighting, fog, blending, alpha test, stencil or shader, and
// the states and shader of the game are given back afterwards.
void ApplicationSurface_Draw(int32_t surface, float x, float y, float width, float height, bool keepAspect,
                             bool resetStates);
// The size the room asks for (its own, or its ports'): the size of a surface made from
// now on, and a resize of an existing one of another size.
void ApplicationSurface_Request(int32_t width, int32_t height);
