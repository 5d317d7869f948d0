// The process-wide pseudo-random generator.
//
// One WELL512a generator serves every random draw of the game: the random builtins, the
// typed maths calls of compiled code, array and list shuffles, particles, move_random and
// rollback sessions. It is deliberately a single unlocked global: all its users run on
// the main thread, and a game seeded with the same number must draw the same sequence
// whichever of those paths asks, so rollback sessions save, restore and reseed it.
// At process start it holds the state that seed 0 gives.
#pragma once

#include <cstdint>

// The generator's whole state: 16 words, the position in them and the seed last given.
struct RandomState {
  uint32_t words[16];
  uint32_t position;
  uint32_t seed;
};

// The next draw of the WELL512a recurrence.
uint32_t Random_Next();
// A draw in [0, |n|) (n must not be 0).
uint32_t Random_IntBelow(int32_t n);
// A draw in [0, n) for positive n, in (n, 0] for negative n (n must not be 0).
int64_t Random_Int64(int64_t n);
// A draw in [0, 1) scaled by x (x exactly 1 is not multiplied).
double Random_Real(double x);
// Seed fills: the 16-bit fill (random_set_seed) and the 31-bit fill (randomize). Both
// store the seed and restart at position 0; each returns the seed.
uint32_t Random_SetSeed(uint32_t seed);
uint32_t Random_SetSeed31(uint32_t seed);
uint32_t Random_GetSeed();
void Random_SaveState(RandomState& record);
void Random_RestoreState(const RandomState& record);

// The read-only mark of rollback sessions: while set, random_set_seed and randomize
// report before they seed.
void Random_SetSeedReadOnly(bool readOnly);
bool Random_IsSeedReadOnly();

// The seed randomize takes from the clock (microseconds since start-up plus the raw
// counter reading taken when timing started, folded to 32 bits).
uint32_t Random_SeedFromClock();
