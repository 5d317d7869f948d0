#include "tools/datafile/textures_chunk.h"

namespace datafile {

void WriteTextureChunks(Writer& w, const TexturesDescription& textures, std::map<std::string, uint32_t>* imageEntries) {
  if (textures.Empty()) return;
  const PackedTextures packed = PackTextures(textures);
  if (!packed.error.empty()) return;

  // Page entries, each on an even offset: the runner reads them in place.
  std::vector<uint32_t> entryOffsets;
  w.BeginChunk("TPAG");
  w.U32(static_cast<uint32_t>(packed.entries.size()));
  std::vector<uint32_t> slots;
  for (size_t i = 0; i < packed.entries.size(); ++i) slots.push_back(w.Reserve32());
  for (size_t i = 0; i < packed.entries.size(); ++i) {
    const PackedEntry& e = packed.entries[i];
    w.Align(4);
    w.PatchHere(slots[i]);
    entryOffsets.push_back(w.Here());
    for (int16_t field : {e.x, e.y, e.w, e.h, int16_t(0), int16_t(0), e.w, e.h, e.w, e.h, static_cast<int16_t>(e.page)})
      w.U16(static_cast<uint16_t>(field));
  }
  w.EndChunk();
  if (imageEntries)
    for (size_t i = 0; i < textures.images.size() && i < entryOffsets.size(); ++i)
      (*imageEntries)[textures.images[i].name] = entryOffsets[i];

  w.BeginChunk("TXTR");
  w.U32(static_cast<uint32_t>(packed.pages.size()));
  slots.clear();
  for (size_t i = 0; i < packed.pages.size(); ++i) slots.push_back(w.Reserve32());
  std::vector<uint32_t> dataSlots;
  for (size_t i = 0; i < packed.pages.size(); ++i) {
    const PackedPage& page = packed.pages[i];
    const bool inFile = packed.groups[static_cast<size_t>(page.group)].kind == 0;
    w.PatchHere(slots[i]);
    w.U32(1);  // a PNG page follows the global texture scale
    w.U32(0);
    w.U32(static_cast<uint32_t>(page.stored.size()));
    w.U32(static_cast<uint32_t>(page.width));
    w.U32(static_cast<uint32_t>(page.height));
    w.U32(static_cast<uint32_t>(page.indexInGroup));
    dataSlots.push_back(inFile ? w.Reserve32() : 0);
    if (!inFile) w.U32(0);
  }
  for (size_t i = 0; i < packed.pages.size(); ++i) {
    if (!dataSlots[i]) continue;
    w.Align(4);
    w.PatchHere(dataSlots[i]);
    w.Bytes(packed.pages[i].stored.data(), packed.pages[i].stored.size());
  }
  w.EndChunk();

  // Each group lists its pages by their position in "TXTR".
  w.BeginChunk("TGIN");
  w.U32(1);
  w.U32(static_cast<uint32_t>(packed.groups.size()));
  slots.clear();
  for (size_t i = 0; i < packed.groups.size(); ++i) slots.push_back(w.Reserve32());
  for (size_t g = 0; g < packed.groups.size(); ++g) {
    const TextureGroupDescription& group = packed.groups[g];
    w.PatchHere(slots[g]);
    w.String(group.name);
    if (group.directory.empty()) w.NoString(); else w.String(group.directory);
    if (group.extension.empty()) w.NoString(); else w.String(group.extension);
    w.U32(group.kind);
    std::vector<int32_t> pages;
    for (size_t p = 0; p < packed.pages.size(); ++p)
      if (packed.pages[p].group == static_cast<int32_t>(g)) pages.push_back(static_cast<int32_t>(p));
    uint32_t lists[4];
    for (uint32_t& list : lists) list = w.Reserve32();
    const std::vector<int32_t>* contents[4] = {&pages, &group.sprites, &group.fonts, &group.tilesets};
    for (int l = 0; l < 4; ++l) {
      w.PatchHere(lists[l]);
      w.U32(static_cast<uint32_t>(contents[l]->size()));
      for (int32_t index : *contents[l]) w.I32(index);
    }
  }
  w.EndChunk();

  if (textures.embedded.empty()) return;
  w.BeginChunk("EMBI");
  w.U32(1);
  w.U32(static_cast<uint32_t>(textures.embedded.size()));
  for (const auto& [name, image] : textures.embedded) {
    w.String(name);
    uint32_t offset = 0;
    for (size_t i = 0; i < textures.images.size(); ++i)
      if (textures.images[i].name == image) offset = entryOffsets[i];
    w.U32(offset);
  }
  w.EndChunk();
}

}  // namespace datafile
