// The glyph cache page size (see font_page_size.h).
#include "runner/texture/font_page_size.h"

namespace {
constexpr int64_t kDefaultPageSize = 1024;
int64_t (*g_Source)() = nullptr;
}  // namespace

int64_t Font_TexturePageSize() { return g_Source ? g_Source() : kDefaultPageSize; }

bool Font_SetTexturePageSizeSource(int64_t (*source)()) {
  g_Source = source;
  return true;
}
