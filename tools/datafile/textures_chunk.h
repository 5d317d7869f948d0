// Writes the texture chunks of a game data file from a texture description: "TPAG" (a
// count, then the offset of each 22-byte page entry), "TXTR" (a count, then the offset of
// each page record of seven 32-bit words: flags, mip count, data size, width, height,
// index in its group, offset of the stored image or 0 for a page file), "TGIN" (version 1,
// a count, then the offset of each group record: offsets of name, directory and extension,
// the kind, then offsets of its texture, sprite, font and tileset lists) and "EMBI"
// (version 1, a count, then per entry the offsets of its name and page entry).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tools/datafile/texture_pages.h"
#include "tools/datafile/writer.h"

namespace datafile {

// Nothing when there are no images. Packing errors are not written: check them with
// PackTextures first (zvdata does). With `imageEntries`, the file offset of each image's
// page entry is put there by image name (for the chunks that name images).
void WriteTextureChunks(Writer& w, const TexturesDescription& textures,
                        std::map<std::string, uint32_t>* imageEntries = nullptr);

}  // namespace datafile
