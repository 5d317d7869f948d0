// The draw colour (see draw_colour.h).
#include "runner/texture/draw_colour.h"

#include <algorithm>

#include "runner/script/runner_globals.h"

namespace {
DrawColourState g_State;
[[maybe_unused]] const bool g_ResetRegistered = RunnerGlobals_AddResetHook([] { g_State = DrawColourState{}; });
}  // namespace

DrawColourState& DrawColour_State() { return g_State; }

uint32_t DrawColour_Vertex(uint32_t colour, float alpha) {
  const float scaled = alpha * 255.0f;
  // NaN and negative alphas give 0, large ones 255.
  const uint32_t byte = scaled > 255.0f ? 255u : scaled > 0.0f ? static_cast<uint32_t>(scaled) : 0u;
  return (colour & 0xFFFFFFu) | byte << 24;
}

uint32_t Colour_Merge(uint32_t a, uint32_t b, float amount) {
  const float t = std::clamp(amount, 0.0f, 1.0f);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float ca = static_cast<float>((a >> shift) & 0xFF), cb = static_cast<float>((b >> shift) & 0xFF);
    out |= static_cast<uint32_t>(ca + (cb - ca) * t) << shift;
  }
  return out;
}
