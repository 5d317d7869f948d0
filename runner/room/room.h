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

#include "runner/instance/room_instances.h"
#include "runner/script/asset_slot_table.h"
#include "runner/room/layer_element_list.h"
#include "runner/value/int_hash_map.h"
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
  LAYER_ELEMENT_TILE_BATCH = 3,
  LAYER_ELEMENT_SPRITE = 4,
  LAYER_ELEMENT_TILEMAP = 5,
  LAYER_ELEMENT_PARTICLE_SYSTEM = 6,
  LAYER_ELEMENT_TILE = 7,
  LAYER_ELEMENT_SEQUENCE = 8,
  LAYER_ELEMENT_TEXT = 9,
};
// The kind of an element without the removal-queue bit of its kind word.
constexpr int32_t kLayerElementKindMask = 0xFFFF;

class CRoom;
struct RoomLayer;

// The links of a pooled record: its place in a list (a layer's, a room's, the pending
// list or its pool) and its owner. A record's links belong to the record, not to its
// contents, so copying a record copies none of them.
template <typename Record, typename Owner>
struct RecordLinks {
  Record* next = nullptr;
  Record* prev = nullptr;
  Owner* owner = nullptr;
  RecordLinks() = default;
  RecordLinks(const RecordLinks&) {}
  RecordLinks& operator=(const RecordLinks&) { return *this; }
};

// One element of a layer. Every kind shares this record; the fields a kind does not use
// stay at their defaults. Elements live in per-kind pools (layer_pools.h): a record in a
// layer keeps its address until it is removed, and removal resets it and returns it to
// its pool for the next element of its kind.
struct LayerElement {
  // The kind (LayerElementType) in the low bits; kLayerElementPendingRemoval while queued.
  int32_t type = 0;
  int32_t id = -1;
  // The room draw skips an element whose flag is clear.
  bool enabled = true;
  bool hasName = false;
  std::string name;
  // Sort key on layers other than room layers: keys fall from the front to the back.
  int32_t orderKey = 0;
  bool runtimeBuilt = false;
  // The UI-layer item that shows this element, null when none.
  void* uiItem = nullptr;
  // The clip rectangle (left, top, right, bottom) a UI layer gave the element.
  bool hasClipRect = false;
  float clipRect[4] = {0, 0, 0, 0};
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
  // Sprites whose frames come from a sequence: the playback position and its direction.
  float frameTime = 0, frameDirection = 1;
  // The area a tiled sprite fills (x, y, width, height), set by the UI layers.
  float tileArea[4] = {0, 0, 0, 0};
  // Backgrounds.
  bool hTiled = false, vTiled = false, stretch = false, foreground = false;
  // Instances, particle systems, sequences, tile sets, fonts: the asset or instance it shows.
  int32_t instanceId = -1;
  int32_t particleSystem = -1;
  int32_t sequence = -1;
  int32_t sequenceInstance = -1;  // the sequence instance of a built sequence element
  float headPosition = 0;
  float headDirection = 1;
  float speedScale = 1;
  // Carried from the room data into copies of sequence and text elements; no other use.
  int32_t carriedValue = 0;
  // Tilemaps: tile words, run-length coded when they lie in the game data file.
  int32_t tilesetIndex = -1;
  int32_t dataMask = 0x7FFFFFFF;  // the tilemap's own mask over its cells (tilemap_cells.h)
  // The sprite whose frames are the tiles' collision masks; below 0 the tile set's own.
  int32_t collisionSprite = -1;
  const void* tileData = nullptr;
  size_t tileDataBytes = 0;  // readers stop here even when the coding claims more
  // Cells decoded or copied for a run-time room; tileData then points into them. Shared by
  // plain copies of the element so the pointer never outlives its cells.
  std::shared_ptr<std::vector<uint32_t>> ownedTileCells;
  float animationFrame = 0;  // tilemaps: position in the tile set's animation
  // Tiles: the offset of the tile in its sprite.
  int32_t xo = 0, yo = 0;
  // Text.
  int32_t fontIndex = -1;
  float xOrigin = 0, yOrigin = 0;
  int32_t origin = 0;
  std::string text;
  uint32_t alignment = 0;  // low byte horizontal, second byte vertical
  float charSpacing = 0, lineSpacing = 0, paragraphSpacing = 0, frameWidth = 0, frameHeight = 0;
  bool wrap = false;
  int32_t wrapMode = 0;

  // Place in the layer's list (or the pool); `link.owner` is the layer it is on.
  RecordLinks<LayerElement, RoomLayer> link;

  int32_t Kind() const { return type & kLayerElementKindMask; }
  RoomLayer* Layer() const { return link.owner; }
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
  // Set while the layer is being destroyed: a second destroy request meanwhile is ignored.
  bool destroying = false;
  // Made at run time for a depth (instance placement, elements added at a depth) rather
  // than by the room data or a named creation; only such layers are shared by depth.
  bool dynamic = false;
  // Layer space: 1 room layer, 2 UI layer drawn in each view, 4 UI layer drawn in GUI space.
  int32_t kind = 1;
  // Method values or anything else; the collector keeps methods alive through the
  // layer's proxy in the full room subsystem.
  BkValue beginScript{};
  BkValue endScript{};
  BkValue effect{};
  bool effectEnabled = true;
  bool effectToBeEnabled = true;
  int32_t shaderIndex = -1;
  std::unique_ptr<LayerEffectInfo> effectInfo;
  LayerElementList elements{this};
  // Place in the room's layer list, the pending list or the pool; `link.owner` is the
  // room whose list holds it (null on the pending list, the pool or standing alone).
  RecordLinks<RoomLayer, CRoom> link;

  // The room holding the layer, null when none.
  CRoom* Room() const { return link.owner; }

  RoomLayer();
  RoomLayer(const RoomLayer& other);
  RoomLayer& operator=(const RoomLayer& other);
  ~RoomLayer();
};

// Layer ids: a runner-wide counter and the largest id of the layers read from the game
// data; a new layer takes the larger plus one. Element ids: a counter from 0, never reused.
int32_t LayerIds_Next();
void LayerIds_NoteDataLayer(int32_t id);
// Sets the floor below which no new layer id is given (the sequence player raises it to
// the layers it makes).
void Layers_SetIdFloor(int32_t value);
int32_t ElementIds_Next();
// Back to the start-up state (end of a game, tests).
void LayerIds_Reset();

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

class CObjInstance;

// Gives a placed instance what its definition sets: creation code, scales, angle, image
// speed and index, blend colour and alpha (the colour's top byte).
void InstanceDefinition_Apply(const InstanceDefinition& definition, CObjInstance* instance);

class CRoom {
 public:
  static constexpr int32_t kViewCount = 8;

  CRoom();
  ~CRoom();
  // A room is copied only with CopyFrom, which gives the copy its own cameras, cells and
  // instances; a member-wise copy would share what must not be shared.
  CRoom(const CRoom&) = delete;
  CRoom& operator=(const CRoom&) = delete;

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
  int32_t speed = 30;  // steps per second
  bool clearDisplayBuffer = true;
  int32_t recordVersion = 0;  // of the room record in the game data file

 private:
  // The id maps the layer lists keep (declared before the layers, which leave them as
  // they go): layers by id, elements by id, instance elements by instance id. A key held
  // by two records at once (a corrupt file can list an instance twice) makes the room
  // answer that kind of lookup by walking, first in list order, until it is rebuilt.
  IntHashMap layerMap_{8};
  IntHashMap elementMap_{8};
  IntHashMap instanceMap_{8};
  // The element found last: repeated lookups of one element cost one comparison. It
  // never names an element that is not in the element map.
  LayerElement* elementCache_ = nullptr;
  bool sharedLayerIds_ = false;
  bool sharedElementKeys_ = false;
  bool mapsStale_ = false;  // a shared key lost a holder: rebuild before the next lookup
  void RefreshMaps();

 public:
  // Room layers in order: UI layers (kinds 2 and 4) first, then room layers, each group by
  // rising depth, a later layer after earlier ones of equal depth. Drawn last to first.
  RoomLayerList layers{this};
  std::vector<InstanceDefinition> instanceDefinitions;
  // Instance ids in the order their creation code runs when the room is entered.
  std::vector<int32_t> creationOrder;
  // Sequences listed by the room data, placed on a "Sequence" layer once the sequence
  // player exists to build them.
  std::vector<int32_t> roomSequences;
  std::vector<int32_t> effectLayerIds;
  // The ids of the sequence elements whose sequence instances were made, in the order
  // they were made (the sequence player adds them; sequence_instance_exists reads them).
  std::vector<int32_t> sequenceElementIds;

  // Appends an instance definition with a new instance id, scale 1 and white; its id.
  int32_t AddInstanceDefinition(float x, float y, int32_t objectIndex);
  void ClearInstanceDefinitions();
  void PushCreationOrder(int32_t instanceId) { creationOrder.push_back(instanceId); }
  RoomLayer* FindLayerById(int32_t id);
  // The first layer in list order whose name equals `name` ignoring case; layers without a
  // name never match. Null when none.
  RoomLayer* FindLayerByName(const char* name);
  void AddEffectLayer(int32_t layerId);
  void RemoveEffectLayer(int32_t layerId);
  // Back to the defaults of an empty room; the effect-layer list stays.
  void Clear();
  // Clear's fields alone, without starting the collision trees again (a room being read).
  void ResetFields();

  // ---- Layers and elements (layer_model.cpp, layer_removal.cpp) -------------------------
  // Layers and elements are pooled records: a pointer to either stays valid while it is
  // in the room.

  // A new layer with the next layer id, inserted by the layer order.
  RoomLayer* CreateLayer(int32_t depth, const char* name, int32_t kind);
  // A new nameless room layer marked dynamic.
  RoomLayer* CreateDynamicLayer(int32_t depth);
  // Puts a copy of a built layer into the list by the layer order; where it landed.
  RoomLayer* InsertLayer(const RoomLayer& layer);
  // Puts a pooled layer in no list into the list by the layer order.
  RoomLayer* LinkLayer(RoomLayer* layer);
  // The first layer of that depth (only dynamic ones when `dynamicOnly`), walking from the
  // front and stopping at the first deeper layer; null when none.
  RoomLayer* FindLayerAtDepth(int32_t depth, bool dynamicOnly);
  // Puts an element (id already given) into a layer by the element order; where it landed.
  LayerElement* InsertElement(RoomLayer& layer, const LayerElement& element, bool append);
  // Gives the element the next element id and inserts a copy; the id, -1 when layer is null.
  int32_t AddLayerElement(RoomLayer* layer, const LayerElement& element);
  // The same for a record taken from its pool (ElementPool_Take), which the layer keeps;
  // with a null layer the record goes back to its pool and the result is -1.
  int32_t AddLayerElement(RoomLayer* layer, LayerElement* taken);
  // AddLayerElement on the layer for `depth`; with `dynamic` a dynamic layer there is used
  // or made, otherwise any layer of that depth; -1 when none.
  int32_t AddElementAtDepth(int32_t depth, const LayerElement& element, bool dynamic);
  // The element with that id and its layer; the one-entry cache answers a repeated id.
  LayerElement* FindElementById(int32_t elementId, RoomLayer** layerOut = nullptr);
  // The instance element that names this instance id, null when none.
  LayerElement* FindInstanceElement(int32_t instanceId, RoomLayer** layerOut = nullptr);
  // The id of the layer whose instance element holds that instance, -1 when none.
  int32_t GetInstanceLayerId(int32_t instanceId);
  // Removes one element of any kind from `layer`: out of the maps (and the removal queue
  // when `unqueue`), its run-time part freed, what it owns freed, back to its pool. An
  // instance element's instance leaves the layer; with `destroyInstance` it is destroyed
  // with its events. An unknown kind is reported and the element stays linked.
  void RemoveElementFromLayer(RoomLayer* layer, LayerElement* element, bool destroyInstance, bool unqueue);
  // Finds the element by id and removes it; then, with `destroyEmptiedDynamicLayer`, a
  // dynamic layer left without elements is destroyed. False when there is no such element.
  bool RemoveElement(int32_t elementId, bool destroyEmptiedDynamicLayer = true, bool destroyInstance = false,
                     bool unqueue = true);
  // The same for an element in hand (its layer taken from the element).
  void RemoveElementByPointer(LayerElement* element, bool destroyEmptiedDynamicLayer, bool destroyInstance,
                              bool unqueue);
  // Takes a layer out of the room and gives it back to the pool, its elements with it
  // (instances are let go, not destroyed).
  void RemoveLayer(int32_t layerId);
  // Destroys a layer and what is on it: every element is removed, the instances on it
  // destroyed with their events, then the layer leaves the room. A request for a layer
  // being destroyed already is ignored. False when the room has no such layer.
  bool DestroyLayer(int32_t layerId);
  void FreeLayers() { layers.clear(); }

  // Kept up to date by the layer lists as records join and leave the room.
  void IndexLayer(RoomLayer* layer);
  void UnindexLayer(RoomLayer* layer);
  void IndexElement(LayerElement* element);
  void UnindexElement(LayerElement* element);
  // The cached element, for tests.
  const LayerElement* CachedElement() const { return elementCache_; }

  // ---- Element run-time parts and the per-step layer update (element_runtime*.cpp) ------
  // Builds the element's run-time part once (particle system instance, instance binding).
  void BuildElementRuntime(RoomLayer* layer, LayerElement* element);
  // Tears the run-time part down; `room` may be null (the element is in no room).
  static void ReleaseElementRuntime(CRoom* room, LayerElement* element);
  // Room end: every room layer's elements.
  void ReleaseAllRuntimes();
  // Once per step: layers scroll by their speeds, backgrounds, sprites and tilemaps animate.
  void UpdateLayers();

  // ---- Copying rooms (room_copy.cpp) ----------------------------------------------------
  // Copies `source` (may be null) into this room; with `createInstances` the instances of
  // its instance definitions are made and placed, as entering the room needs.
  void CopyFrom(const CRoom* source, bool clearFirst, bool createInstances);
  // Replaces this room's layers by copies of the source's, elements unbuilt.
  void CopyLayersFrom(const CRoom* source);

  // ---- Instances of the running room (room_instances_run.cpp) ---------------------------
  // The active and deactivated lists; the room makes them current while it runs.
  RoomInstanceList instanceLists;

  // Takes every dead instance out of the room: first the deferred destroys stamped below
  // `dueFrame` run, then the dead of the active list, then of the deactivated list.
  void RemoveDeadInstances(int64_t dueFrame);
  // Moves instances between the two lists as their deactivated flag now says.
  void ApplyActivationChanges();
  // Takes one instance out of the room: off its layer (when `offLayer`), out of the
  // room-wide lists and out of the room list that holds it; a collector root no longer
  // when `unregister`.
  void DeleteInstance(CObjInstance* instance, bool unregister, bool offLayer);
  // Takes every instance out (keeping UI-layer ones when `keepUi`).
  void RemoveActiveInstances(bool keepUi);
  void RemoveDeactivatedInstances(bool keepUi);
  // The room going away: every instance leaves both lists at once. One that `movesOn`
  // only leaves its layer; every other one leaves the id map, its object and the
  // collector's roots, marked dead. Linear in the instances.
  void RemoveAllInstances(bool (*movesOn)(const CObjInstance*));
  // Clean Up of every active persistent instance (the end of the game).
  void RunPersistentCleanUp();

  // ---- Instance elements and depth (room_instance_layers.cpp) ----------------------------
  // Puts an instance that is on no layer onto the layer its layer id names, else onto a
  // dynamic layer at its depth (made when missing).
  void PlaceInstanceOnLayer(CObjInstance* instance);
  // Puts an instance that is on no layer onto `layer`; reuses an unbound element the room
  // data placed for its id.
  void AddInstanceToLayer(RoomLayer* layer, CObjInstance* instance, int32_t orderKey);
  // Takes the instance's element off its layer (a dynamic layer left empty goes too); an
  // instance whose layer no longer exists just loses its layer flags and id.
  void RemoveInstanceFromLayer(CObjInstance* instance);
  // The part of the above that checks the instance is on `layer` (and reports when not)
  // and gives its element back.
  void DetachInstanceElement(RoomLayer* layer, CObjInstance* instance);
  // Entering the room: places every instance that is on no layer, then drops the elements
  // the room data placed for instances that do not exist.
  void StartLayers();
  // Follows a changed instance depth: an instance alone on a dynamic layer takes the
  // layer along for a change below 20; otherwise it moves to a dynamic layer at the depth.
  void UpdateInstanceDepth(CObjInstance* instance);
  // Moves a layer to a new depth, keeping the layer order. With `merge`, a dynamic layer
  // that meets a dynamic layer already at the depth pours its elements into it and goes.
  void SetLayerDepth(int32_t layerId, int32_t depth, bool merge = false);

 private:
  void MergeLayerInto(RoomLayer* source, RoomLayer* target);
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
void RoomOrder_Set(std::vector<int32_t> order);
const std::vector<int32_t>& RoomOrder_Get();
int32_t RoomOrder_GetFirst();
// The room after `room` in the room order (a room outside the order gives the order's
// second room); the room before it. -1 when there is none or the order has fewer than 2.
int32_t RoomOrder_Next(int32_t room);
int32_t RoomOrder_Previous(int32_t room);
int32_t RoomOrder_GetLast();

// The running room and the kept state of persistent rooms.
struct RoomRunState {
  int32_t index = -1;
  CRoom* record = nullptr;                   // the running room, null before the first
  std::vector<std::unique_ptr<CRoom>> kept;  // by room index: the state kept for a persistent room
};
RoomRunState& Room_Current();
// The run-time rooms by room index (null while a room has no run-time copy).
inline std::vector<std::unique_ptr<CRoom>>& Room_RunList() { return Room_Current().kept; }
// Set once the first room of the room order has been copied for entry; until then that
// room's creation order comes from the game data (room_copy.cpp).
bool& Room_FirstRoomEntered();
// The last instance id given out; a new instance takes the next one.
extern int32_t LastInstanceId;
inline int32_t& InstanceId_Counter() { return LastInstanceId; }
// The kept state of a room, null when none.
CRoom* Room_GetKept(int32_t index);

// The loaded game data file's memory, so tile data there is known to be run-length coded.
void GameData_SetImage(const void* begin, size_t size);
bool GameData_ContainsPointer(const void* address);
