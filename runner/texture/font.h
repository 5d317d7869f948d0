// The font table: fonts from the game data file and fonts added at run time.
//
// A font is built either from a font file (a face at a size, over a character range)
// or from a sprite whose frames are the glyphs. Glyph rasterising and caching belong to
// the text-drawing code; the table keeps what the font builtins read.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runner/script/asset_slot_table.h"
#include "runner/texture/font_effects.h"

class CFontZV {
 public:
  std::string name;      // the asset name
  std::string faceName;  // the font face (file name for fonts added from files)
  float size = 0.0f;
  bool bold = false;
  bool italic = false;
  int32_t first = 32;
  int32_t last = 127;
  bool antiAlias = true;
  // Sprite fonts.
  int32_t spriteIndex = -1;
  std::vector<int32_t> characters;  // code point of each glyph frame, in frame order
  bool proportional = false;
  int32_t separation = 0;
  // Signed-distance-field drawing: the effects scripts set.
  FontEffectParams effects;

  bool GetBold() const { return bold; }
  bool GetItalic() const { return italic; }
  int32_t GetFirst() const { return first; }
  int32_t GetLast() const { return last; }
  const char* GetFaceName() const { return faceName.c_str(); }
  float GetSize() const { return size; }
};

AssetSlotTable<CFontZV>& Font_Table();
// Number of font slots: the bound for font references.
int32_t Font_GetCount();
// Number of fonts (occupied slots).
int32_t Font_Count();
CFontZV* Font_GetByIndex(int32_t index);
bool Font_Exists(int32_t index);
const char* Font_GetName(int32_t index);
int32_t Font_FindByName(const char* name);
void Font_ListIds(std::vector<int32_t>& out);
// Adds a font under a name (game data, tests); its index.
int32_t Font_Add(const char* name, const char* faceName, float size);

// Run-time fonts: a new slot named "__newfont<index>"; -1 (slot removed again) when the
// build fails: a file that cannot be read.
int32_t Font_AddFromFile(const char* file, float size, bool bold, bool italic, int32_t first, int32_t last);
// The slot of a run-time font that `build` fills (fonts from sprites: sprite_fonts.h).
int32_t Font_AddRuntime(const std::function<bool(CFontZV&)>& build);
// Destroys the font and frees its name; false when none.
bool Font_Delete(int32_t index);
void Fonts_FreeAll();

// Anti-aliasing for fonts added at run time (read by Font_AddFromFile).
extern bool FontAddAntiAlias;
