// The font table.
#include "runner/texture/font.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "runner/value/asset_names.h"

bool FontAddAntiAlias = true;

AssetSlotTable<CFontZV>& Font_Table() {
  static auto* table = new AssetSlotTable<CFontZV>;
  return *table;
}

int32_t Font_GetCount() { return Font_Table().SlotCount(); }
int32_t Font_Count() { return Font_Table().LiveCount(); }
CFontZV* Font_GetByIndex(int32_t index) { return Font_Table().Get(index); }
bool Font_Exists(int32_t index) { return Font_Table().Exists(index); }
const char* Font_GetName(int32_t index) { return Font_Table().NameOf(index); }
int32_t Font_FindByName(const char* name) { return Font_Table().FindByName(name); }
void Font_ListIds(std::vector<int32_t>& out) { Font_Table().ListIds(out); }

int32_t Font_Add(const char* name, const char* faceName, float size) {
  auto font = std::make_unique<CFontZV>();
  font->name = name ? name : "";
  font->faceName = faceName ? faceName : "";
  font->size = size;
  return Font_Table().Add(std::move(font));
}

int32_t Font_AddFromFile(const char* file, float size, bool bold, bool italic, int32_t first, int32_t last) {
  return Font_AddRuntime([&](CFontZV& font) {
    // The face is rasterised when first drawn; a file that cannot be opened fails now.
    FILE* handle = file && *file ? std::fopen(file, "rb") : nullptr;
    if (!handle) return false;
    std::fclose(handle);
    font.faceName = file;
    font.size = size;
    font.bold = bold;
    font.italic = italic;
    font.first = first;
    font.last = last;
    font.antiAlias = FontAddAntiAlias;
    return true;
  });
}

int32_t Font_AddRuntime(const std::function<bool(CFontZV&)>& build) {
  auto font = std::make_unique<CFontZV>();
  const int32_t index = Font_Table().Add(std::move(font));
  CFontZV* record = Font_Table().Get(index);
  record->name = "__newfont" + std::to_string(index);
  if (!build(*record)) {
    Font_Table().DropLast();
    return -1;
  }
  return index;
}

namespace {

// References to fonts print the font's name.
[[maybe_unused]] const bool g_AssetNamesRegistered =
    AssetNames_Register(ASSET_TYPE_FONT, [](int32_t index) -> const char* { return Font_Exists(index) ? Font_GetName(index) : nullptr; });

}  // namespace
