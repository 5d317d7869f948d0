// The layer update in a running game: a game data file with a scrolling background layer
// and a sprite element, run frame by frame through the session.
#include <gtest/gtest.h>

#include <vector>

#include "runner/app/runner_session.h"
#include "runner/room/room.h"
#include "runner/sprite/sprite.h"
#include "tools/datafile/game_description.h"

namespace {

datafile::GameDescription ScrollingGame() {
  datafile::GameDescription game;
  game.header.windowWidth = 320;
  game.header.windowHeight = 240;
  datafile::RoomDescription room;
  room.name = "rScroll";
  datafile::RoomLayerDescription background;
  background.name = "Sky";
  background.type = 1;
  background.depth = 100;
  background.hSpeed = 3;
  background.vSpeed = -1;
  background.speedType = 1;  // a frame per game frame
  datafile::RoomLayerDescription assets;
  assets.name = "Props";
  assets.type = 3;
  datafile::RoomAssetDescription spinner;
  spinner.kind = 4;
  spinner.name = "spinner";
  spinner.imageSpeed = 2;
  spinner.speedType = 1;
  assets.assets.push_back(spinner);
  room.layers = {background, assets};
  game.rooms.push_back(room);
  return game;
}

const LayerElement& FirstElementOf(const char* layerName) {
  for (const RoomLayer& layer : Room_Current().record->layers)
    if (layer.name == layerName && !layer.elements.empty()) return layer.elements.front();
  static LayerElement none;
  ADD_FAILURE() << "no element on " << layerName;
  return none;
}

TEST(ElementRuntimeGame, EveryFrameScrollsLayersAndAnimatesBackgroundsAndSprites) {
  const std::vector<uint8_t> bytes = datafile::BuildGameData(ScrollingGame());
  ASSERT_TRUE(Runner_StartFromMemory(bytes.data(), bytes.size(), RunnerSessionOptions{}));
  ASSERT_NE(Room_Current().record, nullptr);
  // Both elements show a 5-frame sprite that plays a frame per game frame.
  CSprite* sprite = Sprite_Add("sSpin", 8, 8, 5);
  sprite->playbackSpeedType = 1;
  for (RoomLayer& layer : Room_Current().record->layers)
    for (LayerElement& element : layer.elements) element.spriteIndex = sprite->index;

  EXPECT_EQ(Runner_RunFrames(3), 3);
  const RoomLayer* sky = nullptr;
  for (const RoomLayer& layer : Room_Current().record->layers)
    if (layer.name == "Sky") sky = &layer;
  ASSERT_NE(sky, nullptr);
  EXPECT_FLOAT_EQ(sky->xOffset, 9);
  EXPECT_FLOAT_EQ(sky->yOffset, -3);
  EXPECT_FLOAT_EQ(FirstElementOf("Sky").imageIndex, 3);
  EXPECT_FLOAT_EQ(FirstElementOf("Props").imageIndex, 1);  // 2, 4, then 6 wraps to 1

  // The room asset does not move: only its running copy does.
  const CRoom* asset = Room_GetByIndex(Room_Current().index);
  ASSERT_NE(asset, nullptr);
  ASSERT_FALSE(asset->layers.empty());
  for (const RoomLayer& layer : asset->layers) EXPECT_EQ(layer.xOffset, 0) << layer.name;
  Runner_Shutdown();
}

}  // namespace
