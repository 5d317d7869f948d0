// Sprites drawn by the room through their texture page entries: instances without a Draw
// event draw their own sprite, scaled, turned and blended as their state says, on their
// layers in depth order; the scene is compared with a reference frame.
#include <gtest/gtest.h>

#include <vector>

#include "golden_frame.h"
#include "render_world.h"
#include "runner/app/runner_session.h"
#include "runner/render/device.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/texture_table.h"
#include "tools/datafile/game_description.h"

namespace room_sprites {

constexpr int32_t kFrameWidth = 64, kFrameHeight = 48;
constexpr int32_t kSpriteSide = 12;

// A sprite of one frame: a square of `colour` with a darker one-pixel frame, so a wrong
// texture region or orientation shows.
void AddSquareSprite(const char* name, uint32_t colour) {
  std::vector<uint32_t> pixels(static_cast<size_t>(kSpriteSide * kSpriteSide), colour);
  for (int32_t i = 0; i < kSpriteSide; ++i) {
    pixels[static_cast<size_t>(i)] = 0xFF000000u;                                       // top row
    pixels[static_cast<size_t>(i * kSpriteSide)] = 0xFFFFFFFFu;                         // left column
  }
  const int32_t texture = Texture_CreateFromPixels(kSpriteSide, kSpriteSide, reinterpret_cast<const uint8_t*>(pixels.data()),
                                                   pixels.size() * 4, 6, 0);
  ASSERT_GE(texture, 0);
  TexturePageEntry* entry = TexturePageEntry_Create(static_cast<int16_t>(texture));
  entry->w = entry->cropWidth = entry->frameWidth = kSpriteSide;
  entry->h = entry->cropHeight = entry->frameHeight = kSpriteSide;
  CSprite* sprite = Sprite_Add(name, kSpriteSide, kSpriteSide, 1);
  sprite->framePageEntries = {entry};
  sprite->xOrigin = sprite->yOrigin = kSpriteSide / 2;
}

datafile::RoomLayerDescription InstanceLayer(const char* name, int32_t depth, int32_t instance) {
  datafile::RoomLayerDescription layer;
  layer.name = name;
  layer.type = 2;
  layer.depth = depth;
  layer.instances = {instance};
  return layer;
}

// Three overlapping instances of objects without Draw events on three layers listed out of
// depth order, over a colour background; the objects name sprites 0 to 2, made once the
// game has started (the data file carries no sprites).
datafile::GameDescription SpriteScene() {
  datafile::GameDescription game;
  game.header.windowWidth = kFrameWidth;
  game.header.windowHeight = kFrameHeight;
  for (auto [name, sprite] : {std::pair{"oSprRed", 0}, {"oSprGreen", 1}, {"oSprBlue", 2}}) {
    datafile::ObjectDescription object;
    object.name = name;
    object.sprite = sprite;
    game.objects.push_back(object);
  }
  datafile::RoomDescription room;
  room.name = "rSprites";
  room.width = kFrameWidth;
  room.height = kFrameHeight;
  for (auto [object, x, y] : {std::tuple{"oSprRed", 16, 14}, {"oSprGreen", 24, 20}, {"oSprBlue", 32, 26}}) {
    datafile::RoomInstanceDescription placed;
    placed.object = object;
    placed.x = x;
    placed.y = y;
    room.instances.push_back(placed);
  }
  datafile::RoomLayerDescription background;
  background.name = "Back";
  background.type = 1;
  background.depth = 300;
  background.colour = 0xFF50321Eu;
  room.layers = {InstanceLayer("Front", 0, 2), background, InstanceLayer("Middle", 100, 1),
                 InstanceLayer("Rear", 200, 0)};
  game.rooms = {room};
  return game;
}

class RoomSprites : public ::testing::Test {
 protected:
  std::vector<uint8_t> bytes;
  void SetUp() override {
    bytes = datafile::BuildGameData(SpriteScene());
    RunnerSessionOptions options;
    options.window = true;
    ASSERT_TRUE(Runner_StartFromMemory(bytes.data(), bytes.size(), options));
    ASSERT_TRUE(Graphics_DeviceReady()) << "no graphics device: the offscreen driver's OpenGL is missing";
    AddSquareSprite("sprRed", 0xFF2828DCu);
    AddSquareSprite("sprGreen", 0xFF3CC828u);
    AddSquareSprite("sprBlue", 0xC8E65032u);  // a little translucent: what it covers shows
  }
  void TearDown() override { Runner_Shutdown(); }
};

TEST_F(RoomSprites, InstancesDrawTheirSpritesOnTheirLayersDeepestFirst) {
  ASSERT_EQ(Runner_RunFrames(1), 1);
  EXPECT_TRUE(MatchesGoldenFrame("room_sprites", ReadFrameTarget(kFrameWidth, kFrameHeight), kFrameWidth, kFrameHeight));
}

}  // namespace room_sprites
