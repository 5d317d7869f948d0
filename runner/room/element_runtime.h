// Element run-time parts and the per-step layer update: what is alive behind a layer
// element while its room runs, and the animation of backgrounds, sprites and tilemaps.
// The operations themselves are members of CRoom (room.h); this header holds the helpers
// the layer builtins share with them.
#pragma once

#include <cstdint>

// Frames of a sprite for animation wrapping: 0 when the sprite does not exist; a skeleton
// sprite counts 1 frame (its animations are not measured yet); any other its frame count.
int32_t Sprite_GetFrameCount(int32_t spriteIndex);

// Wraps an image index into [0, frames) with the floating remainder; unchanged when
// frames is 0 or less or the index already lies in range.
float ElementRuntime_WrapIndex(float index, int32_t frames);
