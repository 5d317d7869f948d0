// The 2D draw settings that the GPU state builtins set and the drawing code reads: the
// depth 2D vertices are given, and whether sprites outside the view are still drawn.
// The surface target stack saves and restores the sprite-cull switch with each target.
#pragma once

struct DrawSettings {
  float depth = 0.0f;               // the z of 2D vertices (sprites, primitives, layers)
  bool spriteCullDisabled = false;  // set: sprites outside the view are not skipped
};
DrawSettings& Draw_Settings();
