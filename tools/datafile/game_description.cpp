#include "tools/datafile/game_description.h"

#include <map>
#include <unordered_map>

#include "tools/datafile/code_chunks.h"
#include "tools/datafile/script_chunks.h"
#include "tools/datafile/textures_chunk.h"

namespace datafile {

namespace {

// Writes every chunk with the given code table. The code chunk comes before the chunks
// that refer to code by index (the runner binds indices when it reads it), yet those
// chunks add the names; so a first build fills the table and a second writes the file.
// The same holds for page entries: fonts come before the texture chunks yet name their
// images' entries, whose offsets the first build finds.
std::vector<uint8_t> WriteGame(const GameDescription& game, CodeTable& codes,
                               std::map<std::string, uint32_t>& imageEntries) {
  Writer writer;
  HeaderDescription header = game.header;
  if (header.roomOrder.empty())
    for (size_t i = 0; i < game.rooms.size(); ++i) header.roomOrder.push_back(static_cast<int32_t>(i));
  WriteHeaderChunk(writer, header);
  WriteCodeChunk(writer, codes, {}, header.format);
  WriteVariablesChunk(writer, 0, 0, {}, header.format);
  WriteScriptsChunk(writer, codes, game.scripts);
  WriteFunctionsChunk(writer, {}, header.format);
  std::vector<std::string> globalNames;
  for (const std::string& name : game.globalInit) globalNames.push_back(GlobalScriptCompiledName(name));
  WriteCodeListChunk(writer, "GLOB", codes, globalNames);
  WriteObjectsChunk(writer, codes, game.objects);
  std::unordered_map<std::string, int32_t> objectIndices;
  for (size_t i = 0; i < game.objects.size(); ++i) objectIndices.emplace(game.objects[i].name, static_cast<int32_t>(i));
  WriteRoomsChunk(writer, codes, game.rooms, objectIndices);
  if (!game.paths.empty()) WritePathsChunk(writer, game.paths);
  if (!game.timelines.empty()) WriteTimelinesChunk(writer, codes, game.timelines);
  // Tile set images have no page entries until the texture pages are written.
  if (!game.tilesets.empty()) WriteTilesetsChunk(writer, game.tilesets, {});
  if (game.writeTags) WriteTagsChunk(writer, game.tags);
  if (!game.fonts.empty()) {
    std::vector<FontDescription> fonts = game.fonts;
    for (FontDescription& font : fonts)
      if (!font.image.empty()) {
        const auto found = imageEntries.find(font.image);
        font.pageEntryOffset = found == imageEntries.end() ? 0 : found->second;
      }
    WriteFontsChunk(writer, fonts, game.header.format);
  }
  if (game.writeLanguages) WriteLanguageChunk(writer, game.languages);
  if (!game.shaders.empty()) WriteShadersChunk(writer, game.shaders);
  WriteExtensionsChunk(writer, game.extensions);
  WriteTextureChunks(writer, game.textures, &imageEntries);
  WriteCodeListChunk(writer, "ZVEN", codes, game.gameEnd);
  for (const std::string& tag : game.emptyChunks)
    if (tag.size() == 4) WriteEmptyChunk(writer, tag.c_str());
  return writer.Finish();
}

}  // namespace

std::vector<uint8_t> BuildGameData(const GameDescription& game) {
  CodeTable codes;
  std::map<std::string, uint32_t> imageEntries;
  WriteGame(game, codes, imageEntries);
  return WriteGame(game, codes, imageEntries);
}

}  // namespace datafile
