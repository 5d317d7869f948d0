// The 2D draw settings that the GPU state builtins set and the drawing code reads:
// whether sprites outside the view are still drawn (the depth is Draw_Depth's).
// The surface target stack saves and restores the sprite-cull switch with each target.
#pragma once

struct DrawSettings {
  bool spriteCullDisabled = false;  // set: sprites outside the view are not skipped
};
DrawSettings& Draw_Settings();
