// Drawing a particle system's particles tinted by a colour and alpha (sequence particle
// tracks draw their systems this way).
#pragma once

#include <cstdint>

// Draws the particles of the system with that handle, blended with `colour` (red in the
// lowest byte) and `alpha`. False when no system has that handle. The system keeps no
// particles yet, so a found system draws nothing.
bool ParticleSystem_DrawColoured(int32_t id, uint32_t colour, float alpha);
