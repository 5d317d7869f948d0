// How sprite fonts reach their sprites: the frames are drawn by the sprite layer, which
// lies above this one and lends these operations when it is linked in. Until it does, a
// sprite font draws nothing (its text still measures).
#pragma once

#include <cstdint>

struct SpriteFontFrames {
  // Whether the sprite exists; its origin in pixels of its frames.
  bool (*exists)(int32_t sprite) = nullptr;
  void (*origin)(int32_t sprite, float* x, float* y) = nullptr;
  // Frame `frame` with the sprite's origin at (x, y), scaled and turned about it (angle
  // in degrees, counter-clockwise); the colour's low 24 bits blend it.
  void (*drawExt)(int32_t sprite, int32_t frame, float x, float y, float xscale, float yscale, float angle,
                  uint32_t colour, float alpha) = nullptr;
  // The whole frame with its top-left corner at (x, y), scaled and turned about that
  // corner, its corners coloured top-left, top-right, bottom-right, bottom-left.
  void (*drawGeneral)(int32_t sprite, int32_t frame, float x, float y, float xscale, float yscale, float angle,
                      uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) = nullptr;
};

// Lends the operations (null members draw nothing); true, for use in an initialiser.
bool SpriteFontFrames_Lend(const SpriteFontFrames& frames);
const SpriteFontFrames& SpriteFontFrames_Get();
