// Rooms written by the data builder and read back by the room loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <limits>

#include "room/room_file.h"
#include "runner/room/tile_rle.h"

namespace {

datafile::RoomDescription MakeRoom(const std::string& name) {
  datafile::RoomDescription room;
  room.name = name;
  return room;
}

std::vector<int32_t> Depths(const CRoom& room) {
  std::vector<int32_t> depths;
  for (const RoomLayer& layer : room.layers) depths.push_back(layer.depth);
  return depths;
}

std::vector<int32_t> InstanceIdsOf(const RoomLayer& layer) {
  std::vector<int32_t> ids;
  for (const LayerElement& element : layer.elements) ids.push_back(element.instanceId);
  return ids;
}

TEST_F(RoomFile, RoomSettingsViewsAndPlacedInstancesSurviveTheRoundTrip) {
  datafile::RoomDescription room = MakeRoom("rHall");
  room.caption = "The Hall";
  room.width = 800;
  room.height = 600;
  room.speed = 45;
  room.persistent = true;
  room.creationCode = "zvk_Room_rHall_Create";
  room.viewsEnabled = true;
  room.clearDisplayBuffer = false;  // flags 0x0005 together with views enabled
  datafile::RoomViewDescription view;
  view.visible = true;
  view.viewX = 10;
  view.viewW = 320;
  view.portH = 240;
  view.followObject = 3;
  room.views = {view};
  datafile::RoomInstanceDescription first;
  first.object = "oPlayer";
  first.x = 16;
  first.y = 32;
  first.creationCode = "zvk_Inst_first";
  first.colour = 0x80FF0000;
  datafile::RoomInstanceDescription second;
  second.objectIndex = 9;
  second.id = 100050;
  second.xScale = 2;
  room.instances = {first, second};
  Build({MakeRoom("rFirst"), room}, {{"oPlayer", 4}});
  ASSERT_TRUE(Load()) << GameData_FirstError();

  ASSERT_EQ(Room_GetCount(), 2);
  const CRoom* loaded = Room_GetByIndex(1);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->name, "rHall");
  EXPECT_EQ(loaded->caption, "The Hall");
  EXPECT_EQ(loaded->width, 800);
  EXPECT_EQ(loaded->height, 600);
  EXPECT_EQ(loaded->speed, 45);
  EXPECT_TRUE(loaded->persistent);
  EXPECT_EQ(loaded->creationCode, codes.IndexOf("zvk_Room_rHall_Create"));
  EXPECT_TRUE(loaded->viewsEnabled);
  EXPECT_FALSE(loaded->clearViewportBackground);
  EXPECT_FALSE(loaded->clearDisplayBuffer);
  EXPECT_TRUE(loaded->views[0].visible);
  EXPECT_EQ(loaded->views[0].viewX, 10.0f);
  EXPECT_EQ(loaded->views[0].viewW, 320.0f);
  EXPECT_EQ(loaded->views[0].portH, 240);
  EXPECT_EQ(loaded->views[0].followObject, 3);
  EXPECT_FALSE(loaded->views[1].visible);
  EXPECT_EQ(loaded->views[1].hSpeed, -1);

  ASSERT_EQ(loaded->instanceDefinitions.size(), 2u);
  const InstanceDefinition& placed = loaded->instanceDefinitions[0];
  EXPECT_EQ(placed.objectIndex, 4);  // resolved by name
  EXPECT_EQ(placed.x, 16);
  EXPECT_EQ(placed.y, 32);
  EXPECT_EQ(placed.instanceId, 100001);
  EXPECT_EQ(placed.creationCode, codes.IndexOf("zvk_Inst_first"));
  EXPECT_EQ(placed.preCreationCode, -1);
  EXPECT_EQ(static_cast<uint32_t>(placed.colour), 0x80FF0000u);
  EXPECT_EQ(loaded->instanceDefinitions[1].objectIndex, 9);
  EXPECT_EQ(loaded->instanceDefinitions[1].instanceId, 100050);
  EXPECT_EQ(loaded->instanceDefinitions[1].xScale, 2.0f);
  EXPECT_EQ(loaded->creationOrder, (std::vector<int32_t>{100001, 100050}));
}

TEST_F(RoomFile, EmptyRoomSlotsKeepTheirIndexAndTheOrderListIsRead) {
  Build({MakeRoom("rA"), MakeRoom("rB")});
  SetWord(chunkOffset + 4, 0);  // no room at index 0
  ASSERT_TRUE(Load()) << GameData_FirstError();
  EXPECT_FALSE(Room_Exists(0));
  EXPECT_EQ(Room_FindByName("rB"), 1);

  const std::vector<uint8_t> order = {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  bytes.insert(bytes.end(), order.begin(), order.end());
  ASSERT_TRUE(RoomOrder_Load(View(), static_cast<uint32_t>(bytes.size() - order.size())));
  EXPECT_EQ(RoomOrder_Get(), (std::vector<int32_t>{1, 0}));
}

TEST_F(RoomFile, RecordVersionDecidesWhatIsRead) {
  struct Case {
    int32_t version;
    size_t layers, creationOrder, sequences;
  };
  for (const Case& c : {Case{1, 0, 0, 0}, Case{2, 1, 0, 0}, Case{3, 1, 0, 1}, Case{4, 1, 1, 1}}) {
    SCOPED_TRACE(c.version);
    Rooms_FreeAll();
    datafile::RoomDescription room = MakeRoom("rVersioned");
    room.version = c.version;
    room.instances.resize(1);
    room.layers.resize(1);
    room.sequences = {7};
    Build({room});
    ASSERT_TRUE(Load()) << GameData_FirstError();
    const CRoom* loaded = Room_GetByIndex(0);
    EXPECT_EQ(loaded->layers.size(), c.layers);
    EXPECT_EQ(loaded->creationOrder.size(), c.creationOrder);
    EXPECT_EQ(loaded->roomSequences.size(), c.sequences);
    EXPECT_EQ(loaded->instanceDefinitions.size(), 1u);
  }
}

TEST_F(RoomFile, PhysicsSettingsAreReadFromFormatSixWithGravityInWholeUnits) {
  datafile::RoomDescription room = MakeRoom("rPhysics");
  room.physicsWorld = true;
  room.gravityX = -2.5f;
  room.gravityY = 9.8f;
  room.pixelsToMetres = 0.5f;
  Build({room});
  format = 5;
  ASSERT_TRUE(Load());
  EXPECT_FALSE(Room_GetByIndex(0)->physicsWorld);

  Rooms_FreeAll();
  format = 6;
  ASSERT_TRUE(Load());
  const CRoom* loaded = Room_GetByIndex(0);
  EXPECT_TRUE(loaded->physicsWorld);
  EXPECT_EQ(loaded->physicsGravityX, -2);
  EXPECT_EQ(loaded->physicsGravityY, 9);
  EXPECT_EQ(loaded->physicsPixToMeters, 0.5f);
}

// Gravity comes from floats in the file: a corrupt one must convert to a defined integer.
TEST_F(RoomFile, GravityThatIsNoNumberOrOutOfRangeLoadsAsTheLeastInteger) {
  datafile::RoomDescription room = MakeRoom("rBadGravity");
  room.physicsWorld = true;
  room.gravityX = std::numeric_limits<float>::quiet_NaN();
  room.gravityY = 1e30f;
  Build({room});
  format = 6;
  ASSERT_TRUE(Load());
  const CRoom* loaded = Room_GetByIndex(0);
  EXPECT_EQ(loaded->physicsGravityX, INT32_MIN);
  EXPECT_EQ(loaded->physicsGravityY, INT32_MIN);
}

TEST_F(RoomFile, LayersFollowDepthAndElementsTheReverseOfTheirLists) {
  datafile::RoomDescription room = MakeRoom("rLayers");
  room.instances.resize(3);
  for (int32_t i = 0; i < 3; ++i) room.instances[static_cast<size_t>(i)].id = 5 + i;
  datafile::RoomLayerDescription instances;
  instances.name = "Instances";
  instances.id = 40;
  instances.depth = 100;
  instances.instances = {0, 1, 2};
  datafile::RoomLayerDescription background;
  background.name = "Backdrop";
  background.type = 1;
  background.depth = 0;
  background.sprite = 12;
  background.hTiled = true;
  background.colour = 0x7F00FF00;
  datafile::RoomLayerDescription assets;
  assets.name = "Assets";
  assets.type = 3;
  assets.depth = 100;
  datafile::RoomAssetDescription sprite1, sprite2, text;
  sprite1.name = "s1";
  sprite1.asset = 3;
  sprite1.imageIndex = 2;
  sprite2.name = "s2";
  text.kind = 9;
  text.text = "Hello";
  assets.assets = {sprite1, sprite2, text};
  room.layers = {instances, background, assets};
  Build({room});
  ASSERT_TRUE(Load()) << GameData_FirstError();
  const CRoom* loaded = Room_GetByIndex(0);

  ASSERT_EQ(Depths(*loaded), (std::vector<int32_t>{0, 100, 100}));
  EXPECT_EQ(loaded->layers[0].name, "Backdrop");
  EXPECT_EQ(loaded->layers[1].name, "Instances");  // equal depths keep file order
  EXPECT_EQ(loaded->layers[2].name, "Assets");
  EXPECT_EQ(loaded->layers[1].id, 40);

  EXPECT_EQ(InstanceIdsOf(loaded->layers[1]), (std::vector<int32_t>{7, 6, 5}));
  // Element ids are handed out in file order, so the newest-first list runs down.
  const LayerElementList& onInstances = loaded->layers[1].elements;
  EXPECT_GT(onInstances[0].id, onInstances[1].id);
  EXPECT_GT(onInstances[1].id, onInstances[2].id);
  for (const LayerElement& element : loaded->layers[1].elements) EXPECT_EQ(element.type, LAYER_ELEMENT_INSTANCE);

  ASSERT_EQ(loaded->layers[0].elements.size(), 1u);
  const LayerElement& back = loaded->layers[0].elements[0];
  EXPECT_EQ(back.type, LAYER_ELEMENT_BACKGROUND);
  EXPECT_EQ(back.name, "Backdrop");
  EXPECT_EQ(back.spriteIndex, 12);
  EXPECT_TRUE(back.hTiled);
  EXPECT_FALSE(back.vTiled);
  EXPECT_EQ(back.blend, 0x00FF00);
  EXPECT_FLOAT_EQ(back.alpha, 127.0f / 255.0f);

  const LayerElementList& placed = loaded->layers[2].elements;
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0].type, LAYER_ELEMENT_TEXT);
  EXPECT_EQ(placed[0].text, "Hello");
  EXPECT_EQ(placed[1].name, "s2");
  EXPECT_EQ(placed[2].name, "s1");
  EXPECT_EQ(placed[2].spriteIndex, 3);
  EXPECT_EQ(placed[2].headPosition, 2.0f);

  // Element ids are given in file order across the room and are all different.
  std::vector<int32_t> ids;
  for (const RoomLayer& layer : loaded->layers)
    for (const LayerElement& element : layer.elements) ids.push_back(element.id);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());

  // A layer made later takes an id above every id the data gave.
  EXPECT_EQ(Room_GetByIndex(0)->CreateLayer(5, "Later", 1)->id, 41);
}

TEST_F(RoomFile, TilemapCellsStayCodedInTheFileAndDecodeToTheGrid) {
  datafile::RoomDescription room = MakeRoom("rTiles");
  datafile::RoomLayerDescription tiles;
  tiles.name = "Tiles";
  tiles.type = 4;
  tiles.tileset = 2;
  tiles.tilesWide = 3;
  tiles.tilesHigh = 2;
  tiles.cells = {7, 7, 7, 1, 2, 7};
  datafile::RoomLayerDescription noTileset = tiles;
  noTileset.tileset = -1;
  room.layers = {tiles, noTileset};
  Build({room});
  ASSERT_TRUE(Load()) << GameData_FirstError();
  const CRoom* loaded = Room_GetByIndex(0);
  ASSERT_EQ(loaded->layers.size(), 2u);
  EXPECT_TRUE(loaded->layers[1].elements.empty());
  ASSERT_EQ(loaded->layers[0].elements.size(), 1u);
  const LayerElement& map = loaded->layers[0].elements[0];
  EXPECT_EQ(map.type, LAYER_ELEMENT_TILEMAP);
  EXPECT_EQ(map.tilesetIndex, 2);
  EXPECT_EQ(map.name, "Tiles");
  const auto* coded = static_cast<const uint8_t*>(map.tileData);
  EXPECT_TRUE(coded >= bytes.data() && coded < bytes.data() + bytes.size());
  std::vector<uint32_t> cells(6);
  EXPECT_EQ(TileData_DecodeRle(coded, map.tileDataBytes, cells.data(), 6), 6);
  EXPECT_EQ(cells, tiles.cells);
}

TEST_F(RoomFile, EffectParametersGroupByNameAndSkipImageFiles) {
  datafile::RoomDescription room = MakeRoom("rEffects");
  datafile::RoomLayerDescription layer;
  layer.type = 6;
  layer.effect = "_filter_tint";
  layer.effectParameters = {{0, "a", "1"}, {1, "b", "#FF0000FF"}, {2, "c", "noise.png"}, {0, "a", "2.5"}};
  room.layers = {layer};
  Build({room});
  ASSERT_TRUE(Load()) << GameData_FirstError();
  const LayerEffectInfo* effect = Room_GetByIndex(0)->layers[0].effectInfo.get();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->name, "_filter_tint");
  ASSERT_EQ(effect->parameters.size(), 3u);  // a, b, then a again: a new name starts a new entry
  EXPECT_EQ(effect->parameters[0].name, "a");
  EXPECT_EQ(effect->parameters[0].numbers, (std::vector<double>{1.0}));
  EXPECT_EQ(effect->parameters[1].name, "b");
  EXPECT_EQ(effect->parameters[1].numbers, (std::vector<double>{1.0, 0.0, 0.0, 1.0}));
  EXPECT_EQ(effect->parameters[2].numbers, (std::vector<double>{2.5}));
}

TEST(TileRle, RunsDecodeAndShortStreamsStop) {
  struct Case {
    const char* name;
    std::vector<uint8_t> stream;
    int32_t expected;
    std::vector<uint32_t> cells;
  };
  const std::vector<Case> cases = {
      {"repeat run", {0x83, 7, 0, 0, 0}, 4, {7, 7, 7, 7}},
      {"literal run", {0x02, 1, 0, 0, 0, 2, 0, 0, 0}, 2, {1, 2}},
      {"repeat cut at the grid", {0x85, 9, 0, 0, 0}, 3, {9, 9, 9}},
      {"stream ends early", {0x03, 1, 0, 0, 0, 2, 0}, 3, {1}},
      {"empty stream", {}, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> cells(static_cast<size_t>(c.expected), 0xDEAD);
    const int32_t written = TileData_DecodeRle(c.stream.data(), c.stream.size(), cells.data(), c.expected);
    ASSERT_EQ(written, static_cast<int32_t>(c.cells.size()));
    cells.resize(static_cast<size_t>(written));
    EXPECT_EQ(cells, c.cells);
  }
}

TEST(TileRle, CellsBeyondTheCapacityAreReadAndDropped) {
  const std::vector<uint8_t> stream = {0x85, 9, 0, 0, 0, 0x01, 4, 0, 0, 0};  // six 9s, then a 4
  std::vector<uint32_t> cells(3, 0xDEAD);
  cells.push_back(0xBEEF);  // one past the capacity: never written
  EXPECT_EQ(TileData_DecodeRle(stream.data(), stream.size(), cells.data(), 3, 7), 3);
  EXPECT_EQ(cells, (std::vector<uint32_t>{9, 9, 9, 0xBEEF}));
}

// The bound the room copy sizes its cells by: the densest possible stream (all repeat
// runs of 128) reaches it exactly and nothing goes beyond it.
TEST(TileRle, AStreamDescribesAtMostItsBytesWorthOfCells) {
  std::vector<uint8_t> densest;
  for (int run = 0; run < 3; ++run) densest.insert(densest.end(), {0xFF, 1, 0, 0, 0});
  densest.push_back(0xFF);  // a header with no cell after it describes nothing
  ASSERT_EQ(TileData_MaxCells(densest.size()), 3u * 128u);
  std::vector<uint32_t> cells(1000);
  EXPECT_EQ(TileData_DecodeRle(densest.data(), densest.size(), cells.data(), 1000), 3 * 128);
  EXPECT_EQ(TileData_MaxCells(4), 0u);
}

TEST(TileRle, EncoderAndDecoderAgree) {
  const std::vector<uint32_t> grid = {1, 1, 2, 3, 3, 3, 4, 5, 6, 6, 7};
  const std::vector<uint8_t> coded = datafile::EncodeTileCells(grid);
  std::vector<uint32_t> cells(grid.size());
  EXPECT_EQ(TileData_DecodeRle(coded.data(), coded.size(), cells.data(), static_cast<int32_t>(grid.size())),
            static_cast<int32_t>(grid.size()));
  EXPECT_EQ(cells, grid);
}

// A room that uses every kind of record, for the corruption tests.
datafile::RoomDescription FullRoom() {
  datafile::RoomDescription room = MakeRoom("rFull");
  room.caption = "Full";
  room.views.resize(2);
  room.instances.resize(2);
  room.instances[0].object = "oThing";
  datafile::RoomLayerDescription instances;
  instances.instances = {0, 1};
  datafile::RoomLayerDescription assets;
  assets.type = 3;
  datafile::RoomAssetDescription tile, sprite, sequence, particles, text;
  tile.kind = 7;
  sequence.kind = 8;
  particles.kind = 6;
  text.kind = 9;
  text.text = "t";
  assets.assets = {tile, sprite, sequence, particles, text};
  datafile::RoomLayerDescription map;
  map.type = 4;
  map.tileset = 0;
  map.tilesWide = map.tilesHigh = 2;
  map.cells = {1, 2, 3, 4};
  datafile::RoomLayerDescription effect;
  effect.type = 6;
  effect.effect = "fx";
  effect.effectParameters = {{0, "p", "1"}};
  datafile::RoomLayerDescription background;
  background.type = 1;
  room.layers = {instances, assets, map, effect, background};
  room.sequences = {1};
  return room;
}

TEST_F(RoomFile, CorruptOffsetsAndCountsFailWithAMessage) {
  struct Case {
    const char* name;
    uint32_t field;  // in the room record
    uint32_t value;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"name outside the file", 0, 0x7FFFFFF0,
       "Error on load\nROOM: room 0: room record text at 2147483632 names no text inside the file\n"},
      {"view list outside", 44, 0xFFFFFFF0, "Error on load\nROOM: room 0: view at 4294967280 lies outside the file\n"},
      {"instance list outside", 48, 0x7FFFFFFF,
       "Error on load\nROOM: room 0: instance at 2147483647 lies outside the file\n"},
      {"creation order outside", 56, 0xFFFFFFFC,
       "Error on load\nROOM: room 0: creation order at 4294967292 lies outside the file\n"},
      {"layer list outside", 92, 0x10000000, "Error on load\nROOM: room 0: layer at 268435456 lies outside the file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rooms_FreeAll();
    GameData_ClearErrors();
    Build({FullRoom()}, {{"oThing", 0}});
    const uint32_t record = Word(chunkOffset + 4);
    SetWord(record + c.field, c.value);
    EXPECT_FALSE(Load());
    EXPECT_STREQ(GameData_FirstError(), c.message);
  }
}

TEST_F(RoomFile, ChunkWhoseRoomListOverrunsItFails) {
  Build({MakeRoom("rOnly")});
  SetWord(chunkOffset, 1000);
  EXPECT_FALSE(Load());
  EXPECT_STREQ(GameData_FirstError(),
               "Error on load\nROOM: room list of 1000 entries at 20 runs past the end of the chunk\n");
  EXPECT_FALSE(RoomOrder_Load(View(), static_cast<uint32_t>(bytes.size()) - 2));
}

// Every word of the chunk replaced in turn by values that make bad offsets and counts:
// the loader may accept or refuse the file but never reads outside it (the sanitizer
// build checks that).
TEST_F(RoomFile, NoSingleCorruptWordReadsOutsideTheFile) {
  Build({FullRoom()}, {{"oThing", 0}});
  const std::vector<uint8_t> original = bytes;
  for (uint32_t at = chunkOffset; at + 4 <= chunkOffset + chunkLength; at += 4) {
    for (uint32_t value : {0xFFFFFFFFu, 0x7FFFFFFFu, static_cast<uint32_t>(bytes.size()) - 2, 0x40000000u}) {
      bytes = original;
      SetWord(at, value);
      Rooms_FreeAll();
      GameData_ClearErrors();
      if (!Load()) {
        EXPECT_STRNE(GameData_FirstError(), "") << "word at " << at;
      }
    }
  }
}

}  // namespace
