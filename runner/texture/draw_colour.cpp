// The drawing colour and alpha (see draw_colour.h).
#include "runner/texture/draw_colour.h"

#include <algorithm>
#include <cmath>

#include "runner/script/runner_globals.h"

namespace {
DrawColourState g_State;
[[maybe_unused]] const bool g_ResetRegistered = RunnerGlobals_AddResetHook([] { Draw_ResetState(); });
}  // namespace

DrawColourState& DrawColour_State() { return g_State; }

uint32_t Draw_GetColour() { return (g_State.colour & 0x00FFFFFFu) | static_cast<uint32_t>(Draw_AlphaByte(g_State.alpha)) << 24; }
void Draw_SetColour(uint32_t colour) { g_State.colour = colour & 0x00FFFFFFu; }
void Draw_SetAlpha(double alpha) { g_State.alpha = alpha > 0.0 ? static_cast<float>(std::min(alpha, 1.0)) : 0.0f; }
double Draw_GetAlpha() { return g_State.alpha; }
float Draw_GetDepth() { return Draw_Depth(); }
void Draw_SetCornerId(bool on) { g_State.cornerIds = on; }
bool Draw_CornerIdEnabled() { return g_State.cornerIds; }

uint8_t Draw_AlphaByte(double alpha) {
  if (!(alpha > 0.0)) return 0;  // NaN too
  if (alpha >= 1.0) return 255;
  return static_cast<uint8_t>(std::lround(alpha * 255.0));
}

uint32_t DrawColour_Vertex(uint32_t colour, float alpha) {
  return (colour & 0xFFFFFFu) | static_cast<uint32_t>(Draw_AlphaByte(alpha)) << 24;
}

uint32_t DrawColour_Merge(uint32_t a, uint32_t b, float amount) {
  const float t = std::clamp(amount, 0.0f, 1.0f);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float ca = static_cast<float>((a >> shift) & 0xFF), cb = static_cast<float>((b >> shift) & 0xFF);
    out |= static_cast<uint32_t>(ca + (cb - ca) * t) << shift;
  }
  return out;
}

void Draw_ApplyCornerIds(uint32_t colours[4]) {
  if (!g_State.cornerIds) return;
  // Bit 0 of red and bit 0 of blue (bit 16) name the corner.
  static const uint32_t kBits[4] = {0x000000u, 0x000001u, 0x010000u, 0x010001u};
  for (int i = 0; i < 4; ++i) colours[i] = (colours[i] & ~0x010001u) | kBits[i];
}

void Draw_GetQuadColours(uint32_t colour, double alpha, uint32_t out[4]) {
  const uint32_t packed = (colour & 0x00FFFFFFu) | static_cast<uint32_t>(Draw_AlphaByte(alpha)) << 24;
  for (int i = 0; i < 4; ++i) out[i] = packed;
  Draw_ApplyCornerIds(out);
}

void Draw_ResetState() {
  g_State = DrawColourState{};
  Draw_Depth() = 0.0f;
}
