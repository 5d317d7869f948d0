// A made-up texture page that looks like real ones to a decoder: sprites of flat colour
// with outlines and gradients, soft shading, a little noise, and transparent gaps between
// them. Deterministic for a seed.
#pragma once

#include <cstdint>
#include <vector>

namespace images {

// One sprite per cell of `cell` x `cell` pixels.
std::vector<uint8_t> SamplePage(int32_t width, int32_t height, uint32_t seed, int32_t cell = 64);

}  // namespace images
