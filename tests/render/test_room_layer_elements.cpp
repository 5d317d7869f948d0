// Layer elements drawn by the room through the real frame: disabled elements stay undrawn,
// a tiled sprite fills the area it is given (or the view without one), and an element's
// clip rectangle cuts what it draws; pixels are read back from the frame.
#include <gtest/gtest.h>

#include <vector>

#include "golden_frame.h"
#include "runner/app/runner_session.h"
#include "runner/render/device.h"
#include "runner/room/room.h"
#include "runner/room/room_state.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/texture_table.h"
#include "tools/datafile/game_description.h"

namespace room_layer_elements {

constexpr int32_t kFrameWidth = 64, kFrameHeight = 48;
constexpr int32_t kTileSide = 8;
// Packed colours, red in the lowest byte.
constexpr uint32_t kBody = 0xFF2828DCu;  // red
constexpr uint32_t kEdge = 0xFFFFFFFFu;  // the tile's left column: shows where each tile starts

// An 8 by 8 sprite whose left column is white and the rest red, origin at its top-left.
int32_t AddTileSprite() {
  std::vector<uint32_t> pixels(static_cast<size_t>(kTileSide * kTileSide), kBody);
  for (int32_t row = 0; row < kTileSide; ++row) pixels[static_cast<size_t>(row * kTileSide)] = kEdge;
  const int32_t texture = Texture_CreateFromPixels(kTileSide, kTileSide, reinterpret_cast<const uint8_t*>(pixels.data()),
                                                   pixels.size() * 4, 6, 0);
  EXPECT_GE(texture, 0);
  TexturePageEntry* entry = TexturePageEntry_Create(static_cast<int16_t>(texture));
  entry->w = entry->cropWidth = entry->frameWidth = kTileSide;
  entry->h = entry->cropHeight = entry->frameHeight = kTileSide;
  CSprite* sprite = Sprite_Add("sprTile", kTileSide, kTileSide, 1);
  sprite->framePageEntries = {entry};
  return sprite->index;
}

// One room the size of the window over a dark colour background.
datafile::GameDescription EmptyRoomGame() {
  datafile::GameDescription game;
  game.header.windowWidth = kFrameWidth;
  game.header.windowHeight = kFrameHeight;
  datafile::RoomDescription room;
  room.name = "rElements";
  room.width = kFrameWidth;
  room.height = kFrameHeight;
  datafile::RoomLayerDescription background;
  background.name = "Back";
  background.type = 1;
  background.depth = 300;
  background.colour = 0xFF50321Eu;
  room.layers = {background};
  game.rooms = {room};
  return game;
}

class RoomLayerElements : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = datafile::BuildGameData(EmptyRoomGame());
    RunnerSessionOptions options;
    options.window = true;
    ASSERT_TRUE(Runner_StartFromMemory(bytes_.data(), bytes_.size(), options));
    ASSERT_TRUE(Graphics_DeviceReady()) << "no graphics device: the offscreen driver's OpenGL is missing";
    sprite_ = AddTileSprite();
    CRoom* room = CurrentRoom_Get();
    ASSERT_NE(room, nullptr);
    layer_ = room->CreateLayer(0, "Elements", 1);
    ASSERT_NE(layer_, nullptr);
  }
  void TearDown() override { Runner_Shutdown(); }

  // A sprite element at (x, y) showing the tile sprite.
  LayerElement SpriteAt(float x, float y) const {
    LayerElement element;
    element.type = LAYER_ELEMENT_SPRITE;
    element.spriteIndex = sprite_;
    element.x = x;
    element.y = y;
    return element;
  }
  void Add(const LayerElement& element) { CurrentRoom_Get()->AddLayerElement(layer_, element); }
  // Draws one frame and keeps its pixels.
  void DrawFrame() {
    ASSERT_EQ(Runner_RunFrames(1), 1);
    frame_ = ReadFrameTarget(kFrameWidth, kFrameHeight);
  }
  uint32_t At(int32_t x, int32_t y) const { return frame_[static_cast<size_t>(y * kFrameWidth + x)]; }
  bool Drawn(int32_t x, int32_t y) const { return At(x, y) == kBody || At(x, y) == kEdge; }

  int32_t sprite_ = -1;
  RoomLayer* layer_ = nullptr;

 private:
  std::vector<uint8_t> bytes_;
  std::vector<uint32_t> frame_;
};

// Regression: disabled elements were drawn like enabled ones.
TEST_F(RoomLayerElements, ADisabledElementIsSkippedAndItsNeighboursStillDraw) {
  LayerElement hidden = SpriteAt(4, 4);
  hidden.enabled = false;
  Add(hidden);
  Add(SpriteAt(30, 4));
  DrawFrame();
  EXPECT_FALSE(Drawn(6, 6));
  EXPECT_EQ(At(32, 6), kBody);
}

// Regression: a tiled sprite element tiled the whole view whatever area it was given.
TEST_F(RoomLayerElements, ATiledSpriteFillsItsAreaExactlyWithTilesAnchoredAtItsPosition) {
  LayerElement tiled = SpriteAt(3, 2);
  tiled.hTiled = tiled.vTiled = true;
  const float area[4] = {10, 8, 21, 13};  // x 10..30, y 8..20: both ends cut through a tile
  std::copy(area, area + 4, tiled.tileArea);
  Add(tiled);
  DrawFrame();
  struct Probe {
    int32_t x, y;
    bool drawn;
  } probes[] = {{10, 8, true},  {30, 20, true}, {9, 8, false},  {31, 20, false},
                {10, 7, false}, {30, 21, false}, {0, 0, false}, {63, 47, false}};
  for (const Probe& probe : probes)
    EXPECT_EQ(Drawn(probe.x, probe.y), probe.drawn) << "at " << probe.x << ", " << probe.y;
  // Tiles start at 3 + 8k: x 10 is the last column of the tile from 3, x 11 starts one.
  EXPECT_EQ(At(10, 12), kBody);
  EXPECT_EQ(At(11, 12), kEdge);
  EXPECT_EQ(At(27, 12), kEdge);
}

TEST_F(RoomLayerElements, ATiledSpriteWithAMirroredScaleKeepsItsTilesInsideTheArea) {
  LayerElement tiled = SpriteAt(0, 0);
  tiled.hTiled = true;
  tiled.xScale = -1;
  const float area[4] = {12, 0, 20, 8};
  std::copy(area, area + 4, tiled.tileArea);
  Add(tiled);
  DrawFrame();
  EXPECT_FALSE(Drawn(11, 4));
  EXPECT_FALSE(Drawn(32, 4));
  // Mirrored, each tile's white column is its right-hand one: cells 8..15, 16..23, 24..31.
  EXPECT_EQ(At(15, 4), kEdge);
  EXPECT_EQ(At(23, 4), kEdge);
  EXPECT_EQ(At(12, 4), kBody);
  EXPECT_EQ(At(31, 4), kEdge);
}

TEST_F(RoomLayerElements, ATiledSpriteWithoutAnAreaCoversTheView) {
  LayerElement tiled = SpriteAt(3, 2);
  tiled.hTiled = tiled.vTiled = true;
  Add(tiled);
  DrawFrame();
  EXPECT_TRUE(Drawn(0, 0));
  EXPECT_TRUE(Drawn(63, 47));
  EXPECT_EQ(At(11, 20), kEdge);
}

// Regression: clip rectangles were kept on the element but never applied. A room layer
// (type 1) clips in window pixels; a GUI layer (type 4) maps its rectangle through the GUI
// view, which here is the window's own size.
TEST_F(RoomLayerElements, AClipRectangleCutsItsElementAndAnUnclippedOneAfterItDrawsWhole) {
  for (int32_t kind : {1, 4}) {
    SCOPED_TRACE(kind == 1 ? "room layer" : "GUI layer");
    RoomLayer* layer = CurrentRoom_Get()->CreateLayer(-20 - kind, kind == 1 ? "Clipped" : "ClippedGui", kind);
    ASSERT_NE(layer, nullptr);
    LayerElement clipped = SpriteAt(0, 0);
    clipped.xScale = clipped.yScale = 4;  // 32 by 32 from the top-left corner
    clipped.hasClipRect = true;
    const float clip[4] = {10, 10, 19, 19};
    std::copy(clip, clip + 4, clipped.clipRect);
    CurrentRoom_Get()->AddLayerElement(layer, clipped);
    LayerElement whole = SpriteAt(40, 8);
    whole.xScale = whole.yScale = 2;  // 40..55 by 8..23, outside the clip rectangle
    CurrentRoom_Get()->AddLayerElement(layer, whole);
    DrawFrame();
    struct Probe {
      int32_t x, y;
      bool drawn;
    } probes[] = {{10, 10, true}, {19, 19, true}, {9, 10, false},  {20, 19, false}, {10, 9, false},
                  {19, 20, false}, {0, 0, false}, {40, 8, true},  {55, 23, true}};
    for (const Probe& probe : probes)
      EXPECT_EQ(Drawn(probe.x, probe.y), probe.drawn) << "at " << probe.x << ", " << probe.y;
    CurrentRoom_Get()->DestroyLayer(layer->id);
  }
}

// An inverted rectangle (right before left) is bad input: it clips all of its element away.
TEST_F(RoomLayerElements, AnInvertedClipRectangleShowsNothingOfItsElement) {
  LayerElement clipped = SpriteAt(0, 0);
  clipped.xScale = clipped.yScale = 4;
  clipped.hasClipRect = true;
  const float inverted[4] = {19, 19, 10, 10};
  std::copy(inverted, inverted + 4, clipped.clipRect);
  Add(clipped);
  Add(SpriteAt(40, 30));
  DrawFrame();
  EXPECT_FALSE(Drawn(15, 15));
  EXPECT_FALSE(Drawn(0, 0));
  EXPECT_EQ(At(44, 34), kBody);
}

TEST_F(RoomLayerElements, TheScissorIsRestoredForTheLayersDrawnAfterAClippedElement) {
  LayerElement clipped = SpriteAt(0, 0);
  clipped.hasClipRect = true;
  const float clip[4] = {2, 2, 3, 3};
  std::copy(clip, clip + 4, clipped.clipRect);
  Add(clipped);
  RoomLayer* front = CurrentRoom_Get()->CreateLayer(-10, "Front", 1);
  ASSERT_NE(front, nullptr);
  CurrentRoom_Get()->AddLayerElement(front, SpriteAt(40, 30));
  DrawFrame();
  EXPECT_TRUE(Drawn(2, 2));
  EXPECT_FALSE(Drawn(4, 4));
  EXPECT_EQ(At(44, 34), kBody);
}

}  // namespace room_layer_elements
