// The depth every 2D vertex is written at (DrawDepth). Layer drawing sets it to each
// layer's depth; draw calls read it.
#pragma once

// The current drawing depth.
float& Draw_Depth();
// Sets the depth clamped to -16000..16000 (the orthographic cameras' visible range).
void Draw_SetDepth(float depth);
