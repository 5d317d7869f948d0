// The decoded-image size limit.
#include "runner/texture/image_limits.h"

#include <atomic>

namespace {
// Read by decoders on the job workers too.
std::atomic<int64_t> g_MaxPixels{kImage_DefaultMaxPixels};
}  // namespace

int64_t Image_GetMaxPixels() { return g_MaxPixels.load(std::memory_order_relaxed); }

void Image_SetMaxPixels(int64_t pixels) { g_MaxPixels.store(pixels > 0 ? pixels : 1, std::memory_order_relaxed); }

bool Image_SizeFits(int64_t width, int64_t height) {
  if (width < 1 || height < 1) return false;
  const int64_t limit = Image_GetMaxPixels();
  // Divided rather than multiplied, so no header value can overflow the test.
  return width <= limit / height;
}
