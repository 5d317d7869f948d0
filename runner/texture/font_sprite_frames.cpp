// The sprite operations sprite fonts draw through (see font_sprite_frames.h).
#include "runner/texture/font_sprite_frames.h"

namespace {
SpriteFontFrames g_Frames;
}  // namespace

bool SpriteFontFrames_Lend(const SpriteFontFrames& frames) {
  g_Frames = frames;
  return true;
}

const SpriteFontFrames& SpriteFontFrames_Get() { return g_Frames; }
