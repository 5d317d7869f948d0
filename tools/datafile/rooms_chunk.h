// Writing rooms into a game data file being built, and reading room descriptions from a
// JSON manifest.
//
// Objects are named in a manifest. A room's instances name their object; the writer turns
// names into object indices through the `objectIndices` map the composer passes (the
// object order of the file's object chunk). An instance may also give an index directly
// (`objectIndex` >= 0), which wins over the name.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <json-c/json.h>

#include "tools/datafile/code_table.h"
#include "tools/datafile/writer.h"

namespace datafile {

struct RoomViewDescription {
  bool visible = false;
  int32_t viewX = 0, viewY = 0, viewW = 640, viewH = 480;
  int32_t portX = 0, portY = 0, portW = 640, portH = 480;
  int32_t hBorder = 32, vBorder = 32, hSpeed = -1, vSpeed = -1;
  int32_t followObject = -1;
};

// An asset placed on an assets layer. `kind` uses the element numbering: 4 sprite,
// 6 particle system, 7 tile, 8 sequence, 9 text; fields a kind does not use are ignored.
struct RoomAssetDescription {
  int32_t kind = 4;
  std::string name;
  int32_t asset = -1;  // sprite, sequence or particle system asset; font of a text
  int32_t x = 0, y = 0;
  float xScale = 1, yScale = 1, angle = 0;
  uint32_t colour = 0xFFFFFFFF;  // blend in the low 24 bits, alpha in the high byte
  float imageIndex = 0, imageSpeed = 1;
  int32_t speedType = 0;
  // Tiles: the region of the sprite.
  int32_t regionLeft = 0, regionTop = 0, regionWidth = 0, regionHeight = 0;
  std::string text;
};

struct RoomEffectParameterDescription {
  int32_t kind = 0;  // 0 number, 1 colour ("#RRGGBBAA"), 2 texture or text
  std::string name;
  std::string value;
};

// An element named by its kind (2: an instance, `instance` an index into the room's
// instance list); an instances layer lists these after `instances`.
struct RoomElementDescription {
  int32_t type = 2;
  std::string name;
  int32_t instance = -1;
};

// `type`: 1 background, 2 instances, 3 assets, 4 tilemap, 6 effect.
struct RoomLayerDescription {
  std::string name;
  int32_t id = -1;  // -1: the writer numbers layers from 1 in room order
  int32_t type = 2;
  int32_t depth = 0;
  bool visible = true;
  float xOffset = 0, yOffset = 0, hSpeed = 0, vSpeed = 0;
  bool effectEnabled = true;
  std::string effect;  // effect type name, empty for none
  std::vector<RoomEffectParameterDescription> effectParameters;
  // Background.
  bool backgroundVisible = true, foreground = false, hTiled = false, vTiled = false, stretch = false;
  int32_t sprite = -1;
  uint32_t colour = 0xFFFFFFFF;
  float imageIndex = 0, imageSpeed = 1;
  int32_t speedType = 0;
  // Instances: indices into the room's instance list.
  std::vector<int32_t> instances;
  std::vector<RoomElementDescription> elements;
  // Assets.
  std::vector<RoomAssetDescription> assets;
  // Tilemap: cells row by row, run-length coded by the writer.
  int32_t tileset = -1;
  int32_t tilesWide = 0, tilesHigh = 0;
  std::vector<uint32_t> cells;
};

struct RoomInstanceDescription {
  int32_t x = 0, y = 0;
  std::string object;
  int32_t objectIndex = -1;
  int32_t id = -1;  // -1: the writer numbers instances from 100001 in file order
  std::string creationCode;     // compiled name, empty for none
  std::string preCreationCode;  // compiled name, empty for none
  float xScale = 1, yScale = 1, imageSpeed = 1, angle = 0;
  int32_t imageIndex = 0;
  uint32_t colour = 0xFFFFFFFF;
};

struct RoomDescription {
  std::string name;
  std::string caption;
  int32_t width = 1024, height = 768;
  int32_t speed = 60;
  bool persistent = false;
  std::string creationCode;  // compiled name, empty for none
  bool viewsEnabled = false, clearViewBackground = false, clearDisplayBuffer = true;
  int32_t version = 4;  // record version: 2 layers, 3 room sequences, 4 creation order
  bool physicsWorld = false;
  float gravityX = 0, gravityY = 10, pixelsToMetres = 0.1f;
  std::vector<RoomViewDescription> views;  // padded to eight
  std::vector<RoomLayerDescription> layers;
  std::vector<RoomInstanceDescription> instances;
  std::vector<int32_t> sequences;
};

// The run-length coding the loader decodes: equal neighbours become repeat runs.
std::vector<uint8_t> EncodeTileCells(const std::vector<uint32_t>& cells);

// Writes the "ROOM" chunk. Instance objects named but missing from `objectIndices` are
// written as -1.
void WriteRoomsChunk(Writer& writer, CodeTable& code, const std::vector<RoomDescription>& rooms,
                     const std::unordered_map<std::string, int32_t>& objectIndices = {});

// Reads a JSON array of room descriptions; false with a message on a malformed entry.
bool ParseRoomDescriptions(json_object* array, std::vector<RoomDescription>& out, std::string& error);

}  // namespace datafile
