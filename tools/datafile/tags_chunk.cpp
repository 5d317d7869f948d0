#include "tools/datafile/tags_chunk.h"

#include <algorithm>

namespace datafile {

void WriteTagsChunk(Writer& w, const TagsDescription& tags) {
  std::vector<std::string> distinct;
  for (const AssetTagsDescription& asset : tags.assets)
    for (const std::string& tag : asset.tags)
      if (std::find(distinct.begin(), distinct.end(), tag) == distinct.end()) distinct.push_back(tag);
  w.BeginChunk("TAGS");
  w.I32(tags.version);
  w.U32(static_cast<uint32_t>(distinct.size()));
  for (const std::string& tag : distinct) w.String(tag);
  w.U32(static_cast<uint32_t>(tags.assets.size()));
  std::vector<uint32_t> slots;
  for (size_t i = 0; i < tags.assets.size(); ++i) slots.push_back(w.Reserve32());
  for (size_t i = 0; i < tags.assets.size(); ++i) {
    const AssetTagsDescription& asset = tags.assets[i];
    w.PatchHere(slots[i]);
    w.U32((static_cast<uint32_t>(asset.type) << 24) | (static_cast<uint32_t>(asset.index) & 0xFFFFFF));
    w.U32(static_cast<uint32_t>(asset.tags.size()));
    for (const std::string& tag : asset.tags) w.String(tag);
  }
  w.EndChunk();
}

}  // namespace datafile
