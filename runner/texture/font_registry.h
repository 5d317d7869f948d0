// The font registry: the runner's table of fonts by index (the fonts of the game data
// file and those scripts add at run time), their asset names, the fonts the data file
// loaded (so a replaced one can be put back), the process-wide FreeType library and the
// library-wide signed-distance-field spread new fonts start with.
//
// Indices are never reused within a run: new fonts are appended and a deleted font
// leaves an empty entry. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "runner/texture/font.h"

struct FT_LibraryRec_;

// Start of game data loading: FreeType started, its spread read, the table emptied.
void Font_Init();
// The process-wide FreeType library, started on first need; null when it failed.
FT_LibraryRec_* Font_FreeType();
int32_t Font_LibrarySpread();
void Font_SetLibrarySpread(int32_t spread);
// Sets the spread FreeType's distance fields are rendered with ("bsdf"'s "spread"
// property) and, when it takes it, the library-wide spread; false when it refuses (out of
// its range, or no library).
bool Font_SetFreeTypeSpread(int32_t spread);

// Runs `font`'s entry in as the data-file font at `index` (the chunk reader), growing the
// table to `count` entries first.
void Font_SetLoaded(int32_t count, int32_t index, std::unique_ptr<CFontZV> font, const char* assetName);

int32_t Font_AddFromFile(const char* file, float size, bool bold, bool italic, int32_t first, int32_t last);
// Enters a font made elsewhere (sprite fonts, tests): its index, or -1 (the font destroyed
// and no index used) when it is not valid. Run-time fonts are named "__newfont<index>";
// `assetName` names it otherwise.
int32_t Font_AddMade(std::unique_ptr<CFontZV> font, const char* assetName = nullptr);
// Puts a valid font in place of the one at `index` (destroyed, unless the data file's
// table still refers to it), keeping the asset name; false for an invalid font or index.
bool Font_Replace(int32_t index, std::unique_ptr<CFontZV> font);
bool Font_Delete(int32_t index);
CFontZV* Font_GetByIndex(int32_t index);
bool Font_Exists(int32_t index);
// Number of indices, deleted ones included: the bound of font references.
int32_t Font_GetCount();
// Number of fonts present (the resource counts' "fontCount").
int32_t Font_CountLive();
const char* Font_GetName(int32_t index);
int32_t Font_FindByName(const char* name);
// Appends every index that has a font, ascending.
void Font_CollectIndices(std::vector<int32_t>& out);
int32_t Font_GetLoadedCount();
// Puts the data file's font back at an index below the loaded count.
void Font_RestoreLoaded(int32_t index);
// End of the game: every cache texture released, the table emptied.
void Font_Shutdown();
