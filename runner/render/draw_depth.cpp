// The drawing depth.
#include "runner/render/draw_depth.h"

#include <algorithm>

float& Draw_Depth() {
  static float depth = 0.0f;
  return depth;
}

void Draw_SetDepth(float depth) { Draw_Depth() = std::clamp(depth, -16000.0f, 16000.0f); }
