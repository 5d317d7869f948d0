// The sample texture page.
#include "tools/images/sample_page.h"

#include <algorithm>
#include <random>

namespace images {

std::vector<uint8_t> SamplePage(int32_t width, int32_t height, uint32_t seed, int32_t cell) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  std::mt19937 random(seed);
  // Each cell holds one round sprite, as a packer would place them.
  const int32_t kCell = std::max(cell, 4);
  for (int32_t cy = 0; cy < height; cy += kCell) {
    for (int32_t cx = 0; cx < width; cx += kCell) {
      const uint8_t baseR = static_cast<uint8_t>(random()), baseG = static_cast<uint8_t>(random()),
                    baseB = static_cast<uint8_t>(random());
      const int32_t radius = kCell / 5 + static_cast<int32_t>(random() % static_cast<uint32_t>(kCell / 4 + 1));
      const int kind = static_cast<int>(random() % 3);
      for (int32_t y = cy; y < std::min(cy + kCell, height); ++y) {
        for (int32_t x = cx; x < std::min(cx + kCell, width); ++x) {
          const int32_t dx = x - cx - kCell / 2, dy = y - cy - kCell / 2;
          const int32_t d2 = dx * dx + dy * dy;
          if (d2 > radius * radius) continue;  // transparent gap
          uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
          const bool outline = d2 > (radius - 2) * (radius - 2);
          const int shade = kind == 0 ? 0 : kind == 1 ? (dy * 2) : (dx + dy);
          const int noise = kind == 2 ? static_cast<int>(random() % 9) - 4 : 0;
          const auto channel = [&](uint8_t base) {
            return static_cast<uint8_t>(outline ? base / 4 : std::clamp(base + shade + noise, 0, 255));
          };
          p[0] = channel(baseR);
          p[1] = channel(baseG);
          p[2] = channel(baseB);
          p[3] = outline ? 192 : 255;
        }
      }
    }
  }
  return rgba;
}

}  // namespace images
