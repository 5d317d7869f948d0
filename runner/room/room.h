// Rooms: the room record, the room table, the room order and the current room.
//
// A room record is what the game data describes (size, views, layers with their
// elements, instance definitions, physics settings, creation code) and what the room
// builtins edit. Entering a room turns the record into running state; a persistent room
// keeps that state (its kept instance) for when it is entered again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/room/asset_slot_table.h"
#include "runner/value/value.h"

// A view of a room record (ViewRecord names the running room's view in the builtin variables).
struct RoomView {
  bool visible = false;
  float viewX = 0, viewY = 0, viewW = 0, viewH = 0;
  int32_t portX = 0, portY = 0, portW = 0, portH = 0;
  float angle = 0;
  int32_t hBorder = 0, vBorder = 0, hSpeed = 0, vSpeed = 0;
  int32_t followObject = -1;  // an object index, an instance id (from 100000) or -1
  int32_t surfaceId = -1;
  int32_t cameraId = -1;
};

enum LayerElementType : int32_t {
  LAYER_ELEMENT_BACKGROUND = 1,
  LAYER_ELEMENT_INSTANCE = 2,
  LAYER_ELEMENT_SPRITE = 4,
  LAYER_ELEMENT_TILEMAP = 5,
  LAYER_ELEMENT_PARTICLE_SYSTEM = 6,
  LAYER_ELEMENT_TILE = 7,
  LAYER_ELEMENT_SEQUENCE = 8,
  LAYER_ELEMENT_TEXT = 9,
};

// One element of a layer. The fields a type does not use stay at their defaults.
struct LayerElement {
  int32_t type = 0;
  int32_t id = -1;
  bool hasName = false;
  std::string name;
  // Shared by several types.
  bool visible = true;
  float x = 0, y = 0;
  float xScale = 1, yScale = 1, angle = 0;
  int32_t blend = 0xFFFFFF;
  float alpha = 1;
  int32_t spriteIndex = -1;
  float imageIndex = 0, imageSpeed = 1;
  int32_t speedType = 0;
  int32_t width = 0, height = 0;
  // Backgrounds.
  bool hTiled = false, vTiled = false, stretch = false;
  // Instances, particle systems, sequences, tile sets, fonts: the asset or instance it shows.
  int32_t instanceId = -1;
  int32_t particleSystem = -1;
  int32_t sequence = -1;
  float headPosition = 0;
  // Tilemaps: tile words, run-length coded when they lie in the game data file.
  int32_t tilesetIndex = -1;
  int32_t dataMask = -1;
  const void* tileData = nullptr;
  size_t tileDataBytes = 0;  // readers stop here even when the coding claims more
  // Tiles: the offset of the tile in its sprite.
  int32_t xo = 0, yo = 0;
  // Text.
  int32_t fontIndex = -1;
  float xOrigin = 0, yOrigin = 0;
  int32_t origin = 0;
  std::string text;
  uint32_t alignment = 0;  // low byte horizontal, second byte vertical
  float charSpacing = 0, lineSpacing = 0, frameWidth = 0, frameHeight = 0;
  bool wrap = false;
  int32_t wrapMode = 0;
};

// A layer's effect and its parameters. Values by parameter type: 1 reals, 2 integers,
// 3 bools, 4 strings.
struct LayerEffectParameter {
  std::string name;
  int32_t type = 1;
  std::vector<double> numbers;       // types 1, 2 and 3
  std::vector<std::string> strings;  // type 4
};
struct LayerEffectInfo {
  std::string name;
  bool singleLayerOnly = false;
  std::vector<LayerEffectParameter> parameters;
};

struct RoomLayer {
  int32_t id = -1;
  std::string name;
  int32_t depth = 0;
  float xOffset = 0, yOffset = 0, hSpeed = 0, vSpeed = 0;
  bool visible = true;
  bool markedForRemoval = false;
  int32_t kind = 0;
  // Method values or anything else; the collector keeps methods alive through the
  // layer's proxy in the full room subsystem.
  BkValue beginScript{};
  BkValue endScript{};
  BkValue effect{};
  bool effectEnabled = true;
  bool effectToBeEnabled = true;
  int32_t shaderIndex = -1;
  std::unique_ptr<LayerEffectInfo> effectInfo;
  std::vector<LayerElement> elements;

  RoomLayer();
  RoomLayer(const RoomLayer& other);
  RoomLayer& operator=(const RoomLayer& other);
  ~RoomLayer();
};

struct InstanceDefinition {
  int32_t x = 0, y = 0;
  int32_t objectIndex = -1;
  int32_t instanceId = -1;
  int32_t creationCode = -1;     // code index, -1 when none
  int32_t preCreationCode = -1;  // code index, -1 when none
  float xScale = 1, yScale = 1, imageSpeed = 1, angle = 0;
  int32_t imageIndex = 0;
  int32_t colour = 0xFFFFFFFF;
};

class CRoom {
 public:
  static constexpr int32_t kViewCount = 8;

  std::string name;
  int32_t width = 1024;
  int32_t height = 768;
  std::string caption;
  bool persistent = false;
  bool viewsEnabled = false;
  bool clearViewportBackground = true;
  RoomView views[kViewCount];
  int32_t creationCode = -1;  // code index, -1 when none
  bool physicsWorld = false;
  int32_t physicsGravityX = 0;
  int32_t physicsGravityY = 10;
  float physicsPixToMeters = 0.1f;
  std::vector<RoomLayer> layers;
  std::vector<InstanceDefinition> instanceDefinitions;
  std::vector<int32_t> effectLayerIds;

  // Appends an instance definition with a new instance id, scale 1 and white; its id.
  int32_t AddInstanceDefinition(float x, float y, int32_t objectIndex);
  void ClearInstanceDefinitions();
  RoomLayer* FindLayerById(int32_t id);
  void AddEffectLayer(int32_t layerId);
  void RemoveEffectLayer(int32_t layerId);
};

AssetSlotTable<CRoom>& Room_Table();
// Number of room slots: the bound for room references.
int32_t Room_GetCount();
// Number of rooms (occupied slots).
int32_t Room_Count();
CRoom* Room_GetByIndex(int32_t index);
bool Room_Exists(int32_t index);
const char* Room_GetName(int32_t index);
int32_t Room_FindByName(const char* name);
void Room_ListIds(std::vector<int32_t>& out);
// A room under a name, appended to the room order (game data, tests); its record.
CRoom* Room_AddNamed(const char* name);
// An empty room named "__newroom<index>"; its index.
int32_t Room_Add();
// Replaces the room with a copy of the source; false when either index is invalid.
bool Room_Assign(int32_t room, int32_t source);
// A new room copying an existing one; its index (-1 when the source does not exist).
int32_t Room_Duplicate(int32_t source);
void Rooms_FreeAll();

// The room order: the first and last room index, -1 when there are none.
int32_t RoomOrder_GetFirst();
int32_t RoomOrder_GetLast();

// The running room and the kept state of persistent rooms.
struct RoomRunState {
  int32_t index = -1;
  CRoom* record = nullptr;                   // the running room, null before the first
  std::vector<std::unique_ptr<CRoom>> kept;  // by room index: the state kept for a persistent room
};
RoomRunState& Room_Current();
// The kept state of a room, null when none.
CRoom* Room_GetKept(int32_t index);

// The loaded game data file's memory, so tile data there is known to be run-length coded.
void GameData_SetImage(const void* begin, size_t size);
bool GameData_ContainsPointer(const void* address);
