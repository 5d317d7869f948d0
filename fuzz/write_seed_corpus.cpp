// fuzz_seed_corpus <folder>: writes the loader's seed inputs with the data builder, one
// small file per shape of data the loader reads: the sample game whole and cut short, a
// header alone, a header of an old format, bytecode with its variable and function
// chains in the newer and the older layouts, rooms with every kind of layer and element,
// objects with physics and parents, paths, extension packages, and timelines, asset
// tags and the language table, and shaders. The fuzz test and the
// fuzzer start from these; the committed corpus in fuzz/corpus is this tool's output,
// with the inputs fuzzing found added.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tools/datafile/code_chunks.h"
#include "tools/datafile/game_description.h"
#include "tools/datafile/sample_game.h"
#include "tools/datafile/script_chunks.h"
#include "tools/datafile/sdf_shaders.h"

namespace {

using namespace datafile;

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The sample game's script entry carries 32 bytes of bytecode; its variable and function
// references are chained through them, in the layout of `format`.
std::vector<uint8_t> BytecodeGame(uint8_t format) {
  Writer writer;
  HeaderDescription header;
  header.format = format;
  header.name = "Bytecode";
  WriteHeaderChunk(writer, header);
  CodeTable codes;
  codes.IndexOf(std::string("zvk_Script_") + kSampleScript);
  std::vector<uint8_t> code(32, 0);
  code[0] = 0xF5;  // the instruction before the first call word reads 0xFFF5
  code[1] = 0xFF;
  code[19] = 0x45;  // an instruction with an operand, for the older layout's renumbering
  const uint32_t base = WriteCodeChunk(writer, codes, {{0, code}}, format)[0];
  WriteVariablesChunk(writer, 2, 2, {{"seed_score", {base + 8, base + 16}}, {"seed_lives", {base + 24}}}, format);
  WriteScriptsChunk(writer, codes, {kSampleScript});
  WriteFunctionsChunk(writer, {{"string_length", {base + 4}}, {"real", {base + 12}}}, format);
  return writer.Finish();
}

ObjectDescription PhysicsObject(const char* name, const char* parent) {
  ObjectDescription object;
  object.name = name;
  object.parentName = parent;
  object.usesPhysics = true;
  object.vertices = {{0, 0}, {16, 0}, {16, 16}};
  object.events = {{0, 0, kSampleCreateEvent}, {3, 0, ""}, {2, 4, ""}};
  return object;
}

// Every kind of layer and placed element.
std::vector<RoomLayerDescription> EveryLayer() {
  RoomLayerDescription instances;
  instances.name = "Instances";
  instances.instances = {0, 1};
  RoomLayerDescription assets;
  assets.type = 3;
  assets.name = "Assets";
  RoomAssetDescription tile, sprite, sequence, particles, text;
  tile.kind = 7;
  tile.regionWidth = tile.regionHeight = 16;
  sequence.kind = 8;
  particles.kind = 6;
  text.kind = 9;
  text.text = "seed";
  assets.assets = {tile, sprite, sequence, particles, text};
  RoomLayerDescription map;
  map.type = 4;
  map.name = "Tiles";
  map.tileset = 0;
  map.tilesWide = 3;
  map.tilesHigh = 2;
  map.cells = {1, 1, 1, 2, 3, 4};
  RoomLayerDescription effect;
  effect.type = 6;
  effect.effect = "fx";
  effect.effectParameters = {{0, "p", "1"}, {1, "c", "#FF8000FF"}, {2, "t", "image.png"}};
  RoomLayerDescription background;
  background.type = 1;
  background.name = "Backdrop";
  return {instances, assets, map, effect, background};
}

// Views, instances (one of an object with a parent) and the lists of the later room
// record versions, over every kind of layer.
RoomDescription FullRoom() {
  RoomDescription room;
  room.name = "rSeedFull";
  room.caption = "Full";
  room.physicsWorld = true;
  room.views.resize(2);
  room.views[1].visible = true;
  room.instances.resize(2);
  room.instances[0].object = kSampleObject;
  room.instances[1].object = "oSeedChild";
  room.layers = EveryLayer();
  room.sequences = {1};
  return room;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seed_corpus <folder>\n");
    return 1;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);

  const std::vector<uint8_t> sample = BuildGameData(SampleGameDescription());
  WriteFile(folder / "sample.zvd", sample);
  WriteFile(folder / "sample_half.zvd", std::vector<uint8_t>(sample.begin(), sample.begin() + sample.size() / 2));

  GameDescription empty;
  empty.header.name = "Empty";
  WriteFile(folder / "empty.zvd", BuildGameData(empty));

  GameDescription old = SampleGameDescription();
  old.header.format = 7;  // before window sizes, display names and usage flags
  old.objects.clear();
  old.rooms.clear();
  WriteFile(folder / "old_header.zvd", BuildGameData(old));

  WriteFile(folder / "bytecode_newer.zvd", BytecodeGame(17));
  WriteFile(folder / "bytecode_older.zvd", BytecodeGame(14));

  GameDescription world = SampleGameDescription();
  world.objects.push_back(PhysicsObject("oSeedParent", ""));
  world.objects.push_back(PhysicsObject("oSeedChild", "oSeedParent"));
  world.rooms.push_back(FullRoom());
  PathDescription line{"pthSeedLine", 0, false, 4, {{0, 0, 100}, {30, 40, 50}}, false};
  PathDescription round{"pthSeedRound", 1, true, 8, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}, false};
  PathDescription none;
  none.emptySlot = true;
  world.paths = {line, none, round};
  WriteFile(folder / "world.zvd", BuildGameData(world));

  GameDescription extensions = SampleGameDescription();
  ExtensionDescription package;
  package.name = "SeedExtension";
  ExtensionFileDescription scripts;
  scripts.fileName = "seed_helpers.zvk";  // a script file: nothing to load from disk
  scripts.kind = 2;
  scripts.functions = {{"seed_add", 0, 1, kExtensionNumber, "", {kExtensionNumber, kExtensionNumber}},
                       {"seed_name", 1, 1, kExtensionString, "", {kExtensionString}}};
  package.files = {scripts};
  package.options = {{"seedOption", "on", 2}};
  extensions.extensions = {package};
  WriteFile(folder / "extensions.zvd", BuildGameData(extensions));

  // The registries read from their own chunks: timelines (an empty slot, moments with
  // and without code), asset tags and the language table.
  GameDescription registries = SampleGameDescription();
  TimelineDescription noTimeline;
  noTimeline.emptySlot = true;
  TimelineDescription timeline;
  timeline.name = "tlSeed";
  timeline.moments = {{0, kSampleCreateEvent}, {4, ""}, {9, kSampleCreateEvent}};
  registries.timelines = {noTimeline, timeline};
  registries.writeTags = true;
  registries.tags.assets = {{0, 0, {"seed", "enemy"}}, {3, 0, {"level"}}, {1, 7, {"seed"}}};
  registries.writeLanguages = true;
  registries.languages.keys = {"hello", "bye"};
  registries.languages.languages = {{{"en", "English"}, {"Hello", "Bye"}}, {{"de", "Deutsch"}, {"Hallo"}}};
  WriteFile(folder / "registries.zvd", BuildGameData(registries));
  // Shaders: the three SDF shaders' stage blobs, an empty slot and a build error.
  GameDescription shaders = SampleGameDescription();
  shaders.shaders = SdfShaderDescriptions();
  ShaderDescription deleted;
  deleted.emptySlot = true;
  ShaderDescription failed;
  failed.name = "shFailed";
  failed.buildError = "no compiler for this target";
  shaders.shaders.push_back(deleted);
  shaders.shaders.push_back(failed);
  WriteFile(folder / "shaders.zvd", BuildGameData(shaders));
  return 0;
}
