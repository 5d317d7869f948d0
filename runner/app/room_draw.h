// The draw phase of a frame: the current room for every visible view through its camera,
// Post-Draw, then the GUI pass (see room_draw.cpp for the order).
#pragma once

// The whole draw phase; the main loop calls it once per frame.
void Room_DrawFrame();
// Per-frame camera follow of the visible views, their window ports and the port scale.
void Views_Update();
// Window viewport, GUI projection and GUI view with its culling rectangle.
void GuiView_Setup();
// The render size from the current room: its size with views off, else the largest
// right and bottom port edges of the visible views (at least 8), within the window.
void Display_FitToRoom();
// The factor from port units to target pixels of the frame being drawn.
void RoomDraw_PortScale(float* x, float* y);
