// Copying rooms: a copy has the source's layers and elements (same ids, same order,
// unbuilt) and owns what it holds, so changing either room leaves the other as it was;
// with instances asked for, the copy makes and places the instances of its definitions.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "room/room_world.h"
#include "runner/app/runner_session.h"
#include "runner/render/camera_manager.h"
#include "runner/room/tile_rle.h"
#include "runner/base/console.h"
#include "tools/datafile/game_description.h"
#include "tools/datafile/rooms_chunk.h"
#include "support/console_recorder.h"

namespace {

class RoomCopy : public RoomWorld {
 protected:
  void TearDown() override {
    GameData_SetImage(nullptr, 0);
    Room_FirstRoomEntered() = false;
    RoomWorld::TearDown();
  }

  // A source room with one layer of each copied kind; the elements as given.
  static void Fill(CRoom& source) {
    RoomLayer* back = source.CreateLayer(200, "Back", 1);
    back->hSpeed = 1.5f;
    back->shaderIndex = 3;
    LayerElement background;
    background.type = LAYER_ELEMENT_BACKGROUND;
    background.spriteIndex = 4;
    background.hTiled = true;
    background.imageSpeed = 0.25f;
    background.speedType = 1;
    background.hasName = true;
    background.name = "Back";
    source.AddLayerElement(back, background);

    RoomLayer* props = source.CreateLayer(100, "Props", 1);
    for (int i = 0; i < 3; ++i) {
      LayerElement sprite;
      sprite.type = LAYER_ELEMENT_SPRITE;
      sprite.spriteIndex = i;
      sprite.imageIndex = 1.5f + i;
      sprite.x = 10.0f * i;
      sprite.blend = 0x123456;
      sprite.hasName = true;
      sprite.name = "prop" + std::to_string(i);
      source.AddLayerElement(props, sprite);
    }
    LayerElement particles;
    particles.type = LAYER_ELEMENT_PARTICLE_SYSTEM;
    particles.particleSystem = 900;
    particles.sequence = 2;
    particles.alpha = 0.5f;
    source.AddLayerElement(source.FindLayerById(props->id), particles);
    LayerElement text;
    text.type = LAYER_ELEMENT_TEXT;
    text.text = "hello";
    text.fontIndex = 1;
    source.AddLayerElement(source.FindLayerById(props->id), text);

    RoomLayer* ui = source.CreateLayer(0, "Hud", 2);
    LayerElement tile;
    tile.type = LAYER_ELEMENT_TILE;
    tile.xo = 16;
    tile.width = 8;
    source.AddLayerElement(ui, tile);
  }

  static std::vector<int32_t> LayerIds(const CRoom& r) {
    std::vector<int32_t> ids;
    for (const RoomLayer& layer : r.layers) ids.push_back(layer.id);
    return ids;
  }
  static std::vector<int32_t> ElementIds(const CRoom& r) {
    std::vector<int32_t> ids;
    for (const RoomLayer& layer : r.layers)
      for (const LayerElement& element : layer.elements) ids.push_back(element.id);
    return ids;
  }
};

TEST_F(RoomCopy, ACopyHasEqualLayersAndElementsInTheSourcesOrderAllUnbuilt) {
  CRoom source;
  Fill(source);
  for (RoomLayer& layer : source.layers)
    for (LayerElement& element : layer.elements) element.runtimeBuilt = true;  // as if running
  // An order the ordering rule would not give: the copy keeps it all the same.
  std::swap(source.layers[0], source.layers[2]);

  CRoom copy;
  copy.CopyLayersFrom(&source);
  EXPECT_EQ(LayerIds(copy), LayerIds(source));
  EXPECT_EQ(ElementIds(copy), ElementIds(source));
  for (size_t l = 0; l < source.layers.size(); ++l) {
    const RoomLayer& from = source.layers[l];
    const RoomLayer& to = copy.layers[l];
    EXPECT_EQ(to.name, from.name);
    EXPECT_EQ(to.depth, from.depth);
    EXPECT_EQ(to.kind, from.kind);
    EXPECT_EQ(to.hSpeed, from.hSpeed);
    EXPECT_EQ(to.shaderIndex, from.shaderIndex);
    for (size_t e = 0; e < from.elements.size(); ++e) {
      const LayerElement& a = from.elements[e];
      const LayerElement& b = to.elements[e];
      EXPECT_FALSE(b.runtimeBuilt);
      EXPECT_EQ(b.type, a.type);
      EXPECT_EQ(b.name, a.name);
      EXPECT_EQ(b.spriteIndex, a.spriteIndex);
      EXPECT_EQ(b.imageIndex, a.imageIndex);
      EXPECT_EQ(b.imageSpeed, a.imageSpeed);
      EXPECT_EQ(b.x, a.x);
      EXPECT_EQ(b.blend, a.blend);
      EXPECT_EQ(b.alpha, a.alpha);
      EXPECT_EQ(b.hTiled, a.hTiled);
      EXPECT_EQ(b.particleSystem, a.particleSystem);
      EXPECT_EQ(b.text, a.text);
      EXPECT_EQ(b.xo, a.xo);
      if (a.type == LAYER_ELEMENT_SPRITE) {
        EXPECT_EQ(b.headPosition, a.imageIndex);
      }
    }
  }
}

TEST_F(RoomCopy, ChangingOneRoomLeavesTheOther) {
  auto source = std::make_unique<CRoom>();
  Fill(*source);
  CRoom copy;
  copy.CopyFrom(source.get(), true, false);
  const int32_t propsId = source->layers[1].id;
  const int32_t spriteId = source->layers[1].elements[0].id;

  copy.FindElementById(spriteId)->x = 999;
  copy.FindLayerById(propsId)->name = "Changed";
  EXPECT_NE(source->FindElementById(spriteId)->x, 999);
  EXPECT_EQ(source->FindLayerById(propsId)->name, "Props");

  source->FindElementById(spriteId)->imageSpeed = 7;
  source->RemoveLayer(propsId);
  EXPECT_NE(copy.FindElementById(spriteId)->imageSpeed, 7);
  ASSERT_NE(copy.FindLayerById(propsId), nullptr);

  source.reset();  // the copy holds nothing of its source
  EXPECT_EQ(copy.FindLayerById(propsId)->elements.size(), 5u);
  EXPECT_EQ(copy.FindLayerByName("Back")->elements[0].name, "Back");
}

TEST_F(RoomCopy, TileCellsAreDecodedOnceFromTheGameDataThenCopiedAsTheyAre) {
  const std::vector<uint32_t> cells{7, 7, 7, 1, 2, 3};
  std::vector<uint8_t> image = datafile::EncodeTileCells(cells);
  GameData_SetImage(image.data(), image.size());
  CRoom asset;
  RoomLayer* layer = asset.CreateLayer(0, "Tiles", 1);
  LayerElement tilemap;
  tilemap.type = LAYER_ELEMENT_TILEMAP;
  tilemap.width = 3;
  tilemap.height = 2;
  tilemap.tileData = image.data();
  tilemap.tileDataBytes = image.size();
  const int32_t id = asset.AddLayerElement(layer, tilemap);

  CRoom first;
  first.CopyLayersFrom(&asset);
  const LayerElement& decoded = *first.FindElementById(id);
  ASSERT_EQ(decoded.tileDataBytes, cells.size() * 4);
  std::vector<uint32_t> seen(cells.size());
  std::memcpy(seen.data(), decoded.tileData, decoded.tileDataBytes);
  EXPECT_EQ(seen, cells);

  CRoom second;
  second.CopyLayersFrom(&first);
  const LayerElement& copied = *second.FindElementById(id);
  ASSERT_NE(copied.tileData, decoded.tileData);  // its own cells
  std::memcpy(seen.data(), copied.tileData, copied.tileDataBytes);
  EXPECT_EQ(seen, cells);

  // A cell written in one copy stays out of the other.
  first.FindElementById(id)->ownedTileCells->at(0) = 42;
  std::memcpy(seen.data(), copied.tileData, copied.tileDataBytes);
  EXPECT_EQ(seen[0], 7u);

  // Cells shorter than the map are copied as far as they go, never read past. (They used
  // to be padded to the map's size, which let a corrupt size allocate gigabytes.)
  LayerElement& shortMap = *second.FindElementById(id);
  shortMap.ownedTileCells = std::make_shared<std::vector<uint32_t>>(2, 5u);
  shortMap.tileData = shortMap.ownedTileCells->data();
  shortMap.tileDataBytes = 8;
  CRoom third;
  third.CopyLayersFrom(&second);
  const LayerElement& shortCopy = *third.FindElementById(id);
  ASSERT_EQ(shortCopy.tileDataBytes, 8u);
  EXPECT_EQ(static_cast<const uint32_t*>(shortCopy.tileData)[1], 5u);
}

TEST_F(RoomCopy, CopyFromTakesTheRoomSettingsAndGivesViewsTheirOwnCameras) {
  CRoom source;
  source.caption = "Caves";
  source.width = 2000;
  source.speed = 45;
  source.persistent = true;
  source.creationCode = 12;
  source.viewsEnabled = true;
  source.views[1].visible = true;
  source.views[1].viewW = 300;
  source.views[1].cameraId = Cameras().CreateCamera()->id;
  source.views[1].surfaceId = 5;
  CRoom copy;
  copy.views[1].surfaceId = 9;
  copy.CopyFrom(&source, true, false);
  EXPECT_EQ(copy.caption, "Caves");
  EXPECT_EQ(copy.width, 2000);
  EXPECT_EQ(copy.speed, 45);
  EXPECT_TRUE(copy.persistent);
  EXPECT_EQ(copy.creationCode, 12);
  EXPECT_TRUE(copy.viewsEnabled);
  EXPECT_TRUE(copy.views[1].visible);
  EXPECT_EQ(copy.views[1].viewW, 300);
  EXPECT_EQ(copy.views[1].surfaceId, 9);  // not the source's surface
  EXPECT_NE(copy.views[1].cameraId, -1);
  EXPECT_NE(copy.views[1].cameraId, source.views[1].cameraId);
  EXPECT_EQ(copy.views[0].cameraId, -1);

  // A null source with clearing leaves an empty room.
  copy.CopyFrom(nullptr, true, true);
  EXPECT_TRUE(copy.layers.empty());
  EXPECT_EQ(copy.caption, "");
  Cameras_Reset();
}

TEST_F(RoomCopy, InstancesOfTheDefinitionsAreMadeWithTheirIdsAndPlacedOnTheirLayers) {
  CRoom source;
  RoomLayer* layer = source.CreateLayer(50, "Instances", 1);
  const int32_t layerId = layer->id;
  const int32_t placed = source.AddInstanceDefinition(10, 20, object);
  const int32_t unplaced = source.AddInstanceDefinition(30, 40, object);
  source.AddInstanceDefinition(0, 0, -1);  // no object: nothing is made
  source.instanceDefinitions[0].xScale = 2;
  source.instanceDefinitions[0].colour = static_cast<int32_t>(0x80FF0000u);
  LayerElement element;
  element.type = LAYER_ELEMENT_INSTANCE;
  element.instanceId = placed;
  source.AddLayerElement(source.FindLayerById(layerId), element);
  // A persistent instance that came along already holds the unplaced id.
  const int32_t counter = InstanceId_Counter();
  InstanceId_Counter() = unplaced - 1;
  CObjInstance* carried = Instance_Create(object, 0, 0);
  InstanceId_Counter() = counter;
  ASSERT_EQ(carried->instanceId, unplaced);

  CRoom copy;
  copy.CopyFrom(&source, true, true);
  ASSERT_EQ(copy.instanceLists.instances.size(), 1u);
  CObjInstance* made = copy.instanceLists.instances.front();
  EXPECT_EQ(made->instanceId, placed);
  EXPECT_EQ(Instance_FindById(placed), made);
  EXPECT_EQ(made->x, 10);
  EXPECT_EQ(made->y, 20);
  EXPECT_EQ(made->state.imageXScale, 2);
  EXPECT_EQ(static_cast<uint32_t>(made->state.imageBlend), 0xFF0000u);
  EXPECT_NEAR(made->state.imageAlpha, 128.0f / 255, 1e-6);
  EXPECT_TRUE(made->instanceFlags & INSTANCE_FLAG_ON_LAYER);
  EXPECT_EQ(made->state.layerId, layerId);
  EXPECT_EQ(InstanceId_Counter(), counter);  // the id counter is not touched
  EXPECT_EQ(copy.creationOrder, (std::vector<int32_t>{placed}));
  EXPECT_EQ(Instance_FindById(unplaced), carried);  // not made a second time
  // The current room's lists did not receive it.
  for (CObjInstance* instance : run->instanceLists.instances) EXPECT_NE(instance, made);
}

TEST_F(RoomCopy, TheFirstRoomTakesItsDataCreationOrderOnlyOnTheFirstEntry) {
  CRoom* first = Room_GetByIndex(RoomOrder_GetFirst());
  ASSERT_EQ(first, room);
  const int32_t a = first->AddInstanceDefinition(0, 0, object);
  const int32_t b = first->AddInstanceDefinition(0, 0, object);
  first->creationOrder = {b, a};
  Room_FirstRoomEntered() = false;

  CRoom entered;
  entered.CopyFrom(first, true, false);
  EXPECT_EQ(entered.creationOrder, (std::vector<int32_t>{b, a}));
  EXPECT_TRUE(Room_FirstRoomEntered());

  CRoom again;
  again.CopyFrom(first, true, true);  // records in table order from now on
  EXPECT_EQ(again.creationOrder, (std::vector<int32_t>{a, b}));
}

// Regression: a tilemap whose size is corrupt (16384 by 16384 cells, a gigabyte of cells,
// described by a handful of bytes) made the room copy allocate and clear the whole map
// when the game entered the room. The copy holds what the stream can describe. (The cells
// are checked too: the loaded file was never made known as the game data image, so a
// real run copied its coded cells as if they were plain.)
TEST(RoomCopyOfGameData, ACorruptTilemapSizeCostsOnlyTheCellsItsBytesDescribe) {
  datafile::GameDescription game;
  datafile::RoomDescription room;
  room.name = "rCorrupt";
  datafile::RoomLayerDescription tiles;
  tiles.name = "Tiles";
  tiles.type = 4;
  tiles.tileset = 0;
  tiles.tilesWide = 16384;
  tiles.tilesHigh = 16384;
  tiles.cells = {7, 7, 7, 1, 2};
  room.layers = {tiles};
  game.rooms = {room};
  const std::vector<uint8_t> bytes = datafile::BuildGameData(game);
  ConsoleText release;
  tagIConsole* previous = ReleaseConsole_Set(&release);
  const bool started = Runner_StartFromMemory(bytes.data(), bytes.size(), RunnerSessionOptions{});
  ReleaseConsole_Set(previous);
  ASSERT_TRUE(started);
  ASSERT_NE(Room_Current().record, nullptr);
  const RoomLayer* layer = Room_Current().record->FindLayerByName("Tiles");
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->elements.size(), 1u);
  const LayerElement& map = layer->elements.front();
  EXPECT_EQ(map.width, 16384);
  // The stream runs to the end of the file: no more cells than the file's bytes describe.
  EXPECT_LE(map.tileDataBytes, TileData_MaxCells(bytes.size()) * sizeof(uint32_t));
  ASSERT_GE(map.tileDataBytes, 5 * sizeof(uint32_t));
  const auto* cells = static_cast<const uint32_t*>(map.tileData);
  EXPECT_EQ(std::vector<uint32_t>(cells, cells + 5), (std::vector<uint32_t>{7, 7, 7, 1, 2}));
  EXPECT_NE(release.text.find("size mismatch got"), std::string::npos) << release.text;
  EXPECT_NE(release.text.find("expected 268435456"), std::string::npos) << release.text;
  EXPECT_EQ(Runner_Shutdown(), 0);
}

}  // namespace
