// The drawing colour and depth (see draw_colour.h).
#include "runner/texture/draw_colour.h"

#include <algorithm>
#include <cmath>

#include "runner/render/draw_depth.h"

namespace {
uint32_t g_Colour = 0xFFFFFFFFu;
bool g_CornerId = false;
}  // namespace

uint32_t Draw_GetColour() { return g_Colour; }
void Draw_SetColour(uint32_t colour) { g_Colour = (g_Colour & 0xFF000000u) | (colour & 0x00FFFFFFu); }
void Draw_SetAlpha(double alpha) {
  g_Colour = (g_Colour & 0x00FFFFFFu) | static_cast<uint32_t>(Draw_AlphaByte(alpha)) << 24;
}
double Draw_GetAlpha() { return (g_Colour >> 24) / 255.0; }
float Draw_GetDepth() { return Draw_Depth(); }
void Draw_SetCornerId(bool on) { g_CornerId = on; }
bool Draw_CornerIdEnabled() { return g_CornerId; }

uint8_t Draw_AlphaByte(double alpha) {
  if (!(alpha > 0.0)) return 0;  // NaN too
  if (alpha >= 1.0) return 255;
  return static_cast<uint8_t>(std::lround(alpha * 255.0));
}

void Draw_ApplyCornerIds(uint32_t colours[4]) {
  if (!g_CornerId) return;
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
  g_Colour = 0xFFFFFFFFu;
  Draw_Depth() = 0.0f;
  g_CornerId = false;
}
