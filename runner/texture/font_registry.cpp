// The font registry (see font_registry.h).
#include "runner/texture/font_registry.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "runner/base/console.h"
#include "runner/value/asset_names.h"

namespace {

constexpr int32_t kDefaultSpread = 8;

struct Registry {
  std::vector<std::unique_ptr<CFontZV>> fonts;  // null: deleted or never loaded
  std::vector<std::string> names;               // asset names; empty with a null font
  // The data file's fonts: pointers that Font_RestoreLoaded puts back. A data-file font
  // taken out of the table by a replacement or deletion is kept alive here, so a restore
  // never hands out a destroyed font.
  std::vector<CFontZV*> loaded;
  std::vector<std::string> loadedNames;
  std::vector<std::unique_ptr<CFontZV>> parked;
  FT_Library library = nullptr;
  bool libraryTried = false;
  int32_t spread = kDefaultSpread;
};

Registry& R() {
  static auto* registry = new Registry;
  return *registry;
}

bool InTable(int32_t index) { return index >= 0 && index < static_cast<int32_t>(R().fonts.size()); }

bool IsLoadedFont(const CFontZV* font) {
  for (const CFontZV* loaded : R().loaded)
    if (loaded && loaded == font) return true;
  return false;
}

// Takes a font out of the table: a data-file font is parked, any other destroyed.
void Retire(std::unique_ptr<CFontZV> font) {
  if (font && IsLoadedFont(font.get())) R().parked.push_back(std::move(font));
}

void EmptyTable() {
  R().fonts.clear();
  R().names.clear();
  R().loaded.clear();
  R().loadedNames.clear();
  R().parked.clear();
}

void StartLibrary() {
  Registry& r = R();
  r.libraryTried = true;
  const FT_Error error = FT_Init_FreeType(&r.library);
  if (error) {
    DebugConsole_Get()->Output("Error while initialising FreeType %d\n", error);
    r.library = nullptr;
    return;
  }
  FT_Int spread = 0;
  const FT_Error spreadError = FT_Property_Get(r.library, "bsdf", "spread", &spread);
  if (spreadError) DebugConsole_Get()->Output("Couldn't get SDF spread value from FreeType %d\n", spreadError);
  else r.spread = spread;
}

// References to fonts print the font's name.
[[maybe_unused]] const bool g_AssetNamesRegistered =
    AssetNames_Register(ASSET_TYPE_FONT, [](int32_t index) -> const char* { return Font_Exists(index) ? Font_GetName(index) : nullptr; });

}  // namespace

void Font_Init() {
  if (!R().library) StartLibrary();
  EmptyTable();
}

FT_LibraryRec_* Font_FreeType() {
  if (!R().library && !R().libraryTried) StartLibrary();
  return R().library;
}

int32_t Font_LibrarySpread() { return R().spread; }
void Font_SetLibrarySpread(int32_t spread) { R().spread = spread; }

bool Font_SetFreeTypeSpread(int32_t spread) {
  FT_Library library = Font_FreeType();
  if (!library) return false;
  FT_Int value = spread;
  if (FT_Property_Set(library, "bsdf", "spread", &value) != 0) return false;
  R().spread = spread;
  return true;
}

void Font_SetLoaded(int32_t count, int32_t index, std::unique_ptr<CFontZV> font, const char* assetName) {
  Registry& r = R();
  const size_t size = static_cast<size_t>(std::max(count, 0));
  if (r.fonts.size() < size) r.fonts.resize(size);
  if (r.names.size() < size) r.names.resize(size);
  if (r.loaded.size() < size) r.loaded.resize(size, nullptr);
  if (r.loadedNames.size() < size) r.loadedNames.resize(size);
  if (index < 0 || static_cast<size_t>(index) >= size) return;
  r.loaded[static_cast<size_t>(index)] = font.get();
  r.loadedNames[static_cast<size_t>(index)] = assetName ? assetName : "";
  r.names[static_cast<size_t>(index)] = assetName ? assetName : "";
  r.fonts[static_cast<size_t>(index)] = std::move(font);
}

int32_t Font_AddMade(std::unique_ptr<CFontZV> font, const char* assetName) {
  if (!font || !font->IsValid()) return -1;
  Registry& r = R();
  const int32_t index = static_cast<int32_t>(r.fonts.size());
  r.fonts.push_back(std::move(font));
  r.names.push_back(assetName ? assetName : "__newfont" + std::to_string(index));
  return index;
}

int32_t Font_AddFromFile(const char* file, float size, bool bold, bool italic, int32_t first, int32_t last) {
  return Font_AddMade(CFontZV::FromFile(file, size, bold, italic, first, last));
}

bool Font_Replace(int32_t index, std::unique_ptr<CFontZV> font) {
  if (!InTable(index) || !font || !font->IsValid()) return false;
  std::unique_ptr<CFontZV>& entry = R().fonts[static_cast<size_t>(index)];
  Retire(std::move(entry));
  entry = std::move(font);
  return true;
}

bool Font_Delete(int32_t index) {
  if (!Font_Exists(index)) return false;
  Retire(std::move(R().fonts[static_cast<size_t>(index)]));
  R().fonts[static_cast<size_t>(index)].reset();
  R().names[static_cast<size_t>(index)].clear();
  return true;
}

CFontZV* Font_GetByIndex(int32_t index) { return InTable(index) ? R().fonts[static_cast<size_t>(index)].get() : nullptr; }
bool Font_Exists(int32_t index) { return Font_GetByIndex(index) != nullptr; }
int32_t Font_GetCount() { return static_cast<int32_t>(R().fonts.size()); }

int32_t Font_CountLive() {
  int32_t live = 0;
  for (const auto& font : R().fonts) live += font ? 1 : 0;
  return live;
}

const char* Font_GetName(int32_t index) {
  return Font_Exists(index) ? R().names[static_cast<size_t>(index)].c_str() : "<undefined>";
}

int32_t Font_FindByName(const char* name) {
  if (!name) return -1;
  for (size_t i = 0; i < R().fonts.size(); ++i)
    if (R().fonts[i] && R().names[i] == name) return static_cast<int32_t>(i);
  return -1;
}

void Font_CollectIndices(std::vector<int32_t>& out) {
  for (size_t i = 0; i < R().fonts.size(); ++i)
    if (R().fonts[i]) out.push_back(static_cast<int32_t>(i));
}

int32_t Font_GetLoadedCount() { return static_cast<int32_t>(R().loaded.size()); }

void Font_RestoreLoaded(int32_t index) {
  Registry& r = R();
  if (index < 0 || index >= Font_GetLoadedCount()) return;
  CFontZV* loaded = r.loaded[static_cast<size_t>(index)];
  std::unique_ptr<CFontZV>& entry = r.fonts[static_cast<size_t>(index)];
  if (entry.get() == loaded) return;
  Retire(std::move(entry));
  entry.reset();
  // The data file's font comes back from where it was parked.
  for (auto it = r.parked.begin(); it != r.parked.end(); ++it) {
    if (it->get() == loaded) {
      entry = std::move(*it);
      r.parked.erase(it);
      break;
    }
  }
  // A deletion freed the asset name: it comes back with the font.
  r.names[static_cast<size_t>(index)] = entry ? r.loadedNames[static_cast<size_t>(index)] : std::string();
}

void Font_Shutdown() {
  for (const auto& font : R().fonts)
    if (font) font->ReleaseTexture();
  EmptyTable();
}
