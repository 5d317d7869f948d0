// The size glyph cache textures start from (the `font_texture_page_size` builtin
// variable). The display's bookkeeping keeps the variable; it lends its reader here.
#pragma once

#include <cstdint>

int64_t Font_TexturePageSize();
// Installs the reader (null: the default of 1024).
bool Font_SetTexturePageSizeSource(int64_t (*source)());
