// The per-step layer update and the run-time parts of elements: layers scroll by their
// speeds; backgrounds, sprites and tilemaps animate and wrap; particle system elements
// find or make their system once; teardown lets instances go.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "room/room_world.h"
#include "runner/script/game_speed.h"
#include "runner/effects/particle_system_instances.h"
#include "runner/effects/particle_system_table.h"
#include "runner/room/element_runtime.h"
#include "runner/room/tileset.h"
#include "runner/sequence/sequence_manager.h"
#include "runner/sprite/sprite.h"

namespace {

class ElementRuntime : public RoomWorld {
 protected:
  void SetUp() override {
    RoomWorld::SetUp();
    savedFps_ = GameSpeed_Global().targetFps.load();
    savedFixed_ = GameSpeed_Global().fixedRate.load();
    SetFps(60);
  }
  void TearDown() override {
    GameSpeed_Global().targetFps = savedFps_;
    GameSpeed_Global().fixedRate = savedFixed_;
    ParticleSystemRegistry::Clear();
    ParticleSystemTable_Clear();
    RoomWorld::TearDown();
  }
  static void SetFps(double fps) {
    GameSpeed_Global().fixedRate = 1;
    GameSpeed_Global().targetFps = fps;
  }
  // A sprite of `frames` frames; its index.
  static int32_t MakeSprite(int32_t frames, float playbackSpeed = 1, int32_t speedType = 1) {
    CSprite* sprite = Sprite_Add("sAnim", 8, 8, frames);
    sprite->playbackSpeed = playbackSpeed;
    sprite->playbackSpeedType = speedType;
    return sprite->index;
  }
  // An element put on a fresh room layer of the current room; the layer's id.
  int32_t LayerWith(const LayerElement& element, int32_t kind = 1) {
    RoomLayer* layer = run->CreateLayer(0, "L", kind);
    const int32_t id = layer->id;
    run->AddLayerElement(layer, element);
    return id;
  }
  LayerElement& Only(int32_t layerId) { return run->FindLayerById(layerId)->elements.front(); }
  // The image index after each of `steps` updates.
  std::vector<float> Indices(int32_t layerId, int steps) {
    std::vector<float> seen;
    for (int i = 0; i < steps; ++i) {
      RoomRun_UpdateLayers();
      seen.push_back(Only(layerId).imageIndex);
    }
    return seen;
  }

 private:
  double savedFps_ = 60;
  uint8_t savedFixed_ = 1;
};

struct BackgroundCase {
  const char* name;
  int32_t frames;  // 0: no sprite
  int32_t speedType;
  float imageSpeed;
  std::vector<float> expected;
};

TEST_F(ElementRuntime, BackgroundsAdvanceByTheirSpeedAndWrapOnceAroundTheirFrames) {
  const BackgroundCase cases[] = {
      {"per game frame cycles", 4, 1, 1, {1, 2, 3, 0, 1}},
      {"per second divides by the frame rate", 4, 0, 30, {0.5f, 1, 1.5f, 2}},
      {"negative speed wraps below zero to the end", 4, 1, -1, {3, 2, 1, 0, 3}},
      {"no sprite means no wrapping", 0, 1, 1, {1, 2, 3, 4, 5}},
  };
  for (const BackgroundCase& c : cases) {
    LayerElement background;
    background.type = LAYER_ELEMENT_BACKGROUND;
    background.spriteIndex = c.frames > 0 ? MakeSprite(c.frames) : -1;
    background.speedType = c.speedType;
    background.imageSpeed = c.imageSpeed;
    const int32_t layer = LayerWith(background);
    EXPECT_EQ(Indices(layer, static_cast<int>(c.expected.size())), c.expected) << c.name;
    run->RemoveLayer(layer);
  }
}

TEST_F(ElementRuntime, LayersScrollByTheirSpeedsEveryStep) {
  RoomLayer* layer = run->CreateLayer(0, "sky", 1);
  layer->hSpeed = 2;
  layer->vSpeed = -0.5f;
  const int32_t id = layer->id;
  for (int i = 0; i < 3; ++i) RoomRun_UpdateLayers();
  EXPECT_FLOAT_EQ(run->FindLayerById(id)->xOffset, 6);
  EXPECT_FLOAT_EQ(run->FindLayerById(id)->yOffset, -1.5f);
}

TEST_F(ElementRuntime, SpritesAnimateBySpritePlaybackSpeedTimesTheirImageSpeed) {
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  sprite.spriteIndex = MakeSprite(4, 10, 0);  // 10 frames a second
  sprite.imageSpeed = 3;                      // at 60 a second: half a frame a step
  sprite.speedType = 1;                       // the element's own speed type is not consulted
  const int32_t layer = LayerWith(sprite);
  const std::vector<float> expected{0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 0, 0.5f};
  const std::vector<float> seen = Indices(layer, static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5) << "step " << i + 1;
}

TEST_F(ElementRuntime, SequenceDrivenSpritesMoveTheirHeadNotTheirIndex) {
  const int32_t index = MakeSprite(4);
  Sprite_GetByIndex(index)->sequence = std::make_unique<SpriteSequence>();
  Sprite_GetByIndex(index)->sequence->playbackSpeed = 2;
  Sprite_GetByIndex(index)->sequence->playbackSpeedType = 1;
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  sprite.spriteIndex = index;
  sprite.imageSpeed = 0.5f;
  sprite.headDirection = -1;
  sprite.headPosition = 5;
  const int32_t layer = LayerWith(sprite);
  RoomRun_UpdateLayers();
  EXPECT_FLOAT_EQ(Only(layer).headPosition, 4);
  EXPECT_FLOAT_EQ(Only(layer).imageIndex, 0);
}

TEST_F(ElementRuntime, ElementsOfMissingSpritesAndTileSetsStayAsTheyAre) {
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  sprite.spriteIndex = 77;
  sprite.imageIndex = 9;
  const int32_t spriteLayer = LayerWith(sprite);
  LayerElement tilemap;
  tilemap.type = LAYER_ELEMENT_TILEMAP;
  tilemap.tilesetIndex = 5;
  tilemap.animationFrame = 2;
  const int32_t tilemapLayer = LayerWith(tilemap);
  RoomRun_UpdateLayers();
  EXPECT_EQ(Only(spriteLayer).imageIndex, 9);
  EXPECT_EQ(Only(tilemapLayer).animationFrame, 2);
}

TEST_F(ElementRuntime, TilemapsAdvanceByTheTileSetsFrameTimeAndWrapAtItsFrameCount) {
  TilesetRecord* tileset = Tileset_Add("tAnim");
  tileset->framesPerTile = 4;
  tileset->frameLengthMicroseconds = 100000;
  LayerElement tilemap;
  tilemap.type = LAYER_ELEMENT_TILEMAP;
  tilemap.tilesetIndex = Tileset_FindByName("tAnim");
  const int32_t layer = LayerWith(tilemap);
  RoomRun_UpdateLayers();
  EXPECT_NEAR(Only(layer).animationFrame, 1.0 / 6, 1e-5);
  for (int i = 0; i < 24; ++i) RoomRun_UpdateLayers();  // four whole frames later
  EXPECT_NEAR(Only(layer).animationFrame, 1.0 / 6, 1e-4);

  // A frame time of 0 would make the step infinite: the frame stays where it is.
  Tileset_GetByIndex(Only(layer).tilesetIndex)->frameLengthMicroseconds = 0;
  const float before = Only(layer).animationFrame;
  RoomRun_UpdateLayers();
  EXPECT_EQ(Only(layer).animationFrame, before);
}

TEST_F(ElementRuntime, ADeactivatedInstanceEndsTheWalkOfARoomLayerOnly) {
  const int32_t sprite = MakeSprite(8);
  for (int32_t kind : {1, 2}) {
    CObjInstance* asleep = Make(0);
    asleep->instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
    RoomLayer* layer = run->CreateLayer(0, "L", kind);
    const int32_t id = layer->id;
    LayerElement background;
    background.type = LAYER_ELEMENT_BACKGROUND;
    background.spriteIndex = sprite;
    background.speedType = 1;
    LayerElement instance;
    instance.type = LAYER_ELEMENT_INSTANCE;
    instance.instanceId = asleep->instanceId;
    for (const LayerElement& e : {background, instance, background}) layer->elements.push_back(e);
    RoomRun_UpdateLayers();
    const RoomLayer& after = *run->FindLayerById(id);
    EXPECT_EQ(after.elements[0].imageIndex, 1) << "kind " << kind;
    EXPECT_EQ(after.elements[2].imageIndex, kind == 1 ? 0 : 1) << "kind " << kind;
    run->RemoveLayer(id);
  }
}

TEST_F(ElementRuntime, ParticleElementsMakeTheirSystemOnceAndItOutlivesTheirTeardown) {
  ParticleSystemTable_Add("psSmoke", 0);
  RoomLayer* layer = run->CreateLayer(0, "fx", 1);
  const int32_t layerId = layer->id;
  LayerElement particles;
  particles.type = LAYER_ELEMENT_PARTICLE_SYSTEM;
  particles.particleSystem = 4100;
  particles.sequence = 0;  // the asset
  LayerElement unknownAsset = particles;
  unknownAsset.particleSystem = 4200;
  unknownAsset.sequence = 9;
  const int32_t made = run->AddLayerElement(layer, particles);
  const int32_t missing = run->AddLayerElement(run->FindLayerById(layerId), unknownAsset);

  for (int32_t id : {made, missing}) run->BuildElementRuntime(run->FindLayerById(layerId), run->FindElementById(id));
  ASSERT_NE(ParticleSystemRegistry::Find(4100), nullptr);
  EXPECT_EQ(ParticleSystemRegistry::Find(4100)->assetIndex, 0);
  EXPECT_EQ(ParticleSystemRegistry::Find(4100)->layerId, layerId);
  EXPECT_EQ(ParticleSystemRegistry::Find(4200), nullptr);
  EXPECT_TRUE(run->FindElementById(missing)->runtimeBuilt);  // built all the same

  run->ReleaseAllRuntimes();
  EXPECT_FALSE(run->FindElementById(made)->runtimeBuilt);
  ASSERT_NE(ParticleSystemRegistry::Find(4100), nullptr);  // the particle code frees it
  // Built again (the next room start), the element finds its system by the handle.
  run->BuildElementRuntime(run->FindLayerById(layerId), run->FindElementById(made));
  EXPECT_TRUE(run->FindElementById(made)->runtimeBuilt);
  EXPECT_EQ(ParticleSystemRegistry::Find(4100)->layerId, layerId);
}

TEST_F(ElementRuntime, TeardownLetsAnInstanceGoAndBuildingBindsItAgain) {
  RoomLayer* layer = run->CreateLayer(0, "Instances", 1);
  const int32_t layerId = layer->id;
  CObjInstance* instance = Make(0);
  run->AddInstanceToLayer(layer, instance, 0);
  LayerElement* element = run->FindInstanceElement(instance->instanceId);
  ASSERT_TRUE(element && element->runtimeBuilt);

  run->ReleaseAllRuntimes();
  EXPECT_FALSE(element->runtimeBuilt);
  EXPECT_FALSE(instance->instanceFlags & INSTANCE_FLAG_ON_LAYER);
  EXPECT_EQ(instance->state.layerId, -1);
  CRoom::ReleaseElementRuntime(nullptr, element);  // twice is harmless, and no room is needed

  run->BuildElementRuntime(run->FindLayerById(layerId), element);
  EXPECT_TRUE(element->runtimeBuilt);
  EXPECT_TRUE(instance->instanceFlags & INSTANCE_FLAG_ON_LAYER);
  EXPECT_EQ(instance->state.layerId, layerId);
  EXPECT_EQ(run->FindLayerById(layerId)->elements.size(), 1u);
}

TEST_F(ElementRuntime, SequenceElementsStayUnbuiltWithoutASequencePlayer) {
  LayerElement sequence;
  sequence.type = LAYER_ELEMENT_SEQUENCE;
  const int32_t layer = LayerWith(sequence);
  run->BuildElementRuntime(run->FindLayerById(layer), &Only(layer));
  EXPECT_FALSE(Only(layer).runtimeBuilt);
  run->BuildElementRuntime(nullptr, &Only(layer));  // no layer: nothing
  run->BuildElementRuntime(run->FindLayerById(layer), nullptr);
}

// Guards against a sequence instance outliving its element: removing the element or
// ending the room must end the instance and drop the element from the room's list, or
// the room answers for a sequence that is gone.
TEST_F(ElementRuntime, ReleasingASequenceElementEndsItsInstanceAndUnlistsIt) {
  LayerElement sequence;
  sequence.type = LAYER_ELEMENT_SEQUENCE;
  sequence.sequence = SequenceManager::AddSequence("seqRun")->index;
  for (const bool byRoomEnd : {false, true}) {
    SCOPED_TRACE(byRoomEnd ? "room end" : "element removed");
    const int32_t layer = LayerWith(sequence);
    LayerElement& element = Only(layer);
    run->BuildElementRuntime(run->FindLayerById(layer), &element);
    const int32_t instance = element.sequenceInstance;
    const int32_t id = element.id;
    ASSERT_NE(SequenceManager::GetInstance(instance), nullptr);
    ASSERT_EQ(run->sequenceElementIds, std::vector<int32_t>{id});
    if (byRoomEnd)
      run->ReleaseAllRuntimes();
    else
      EXPECT_TRUE(run->RemoveElement(id));
    EXPECT_EQ(SequenceManager::GetInstance(instance), nullptr);
    EXPECT_TRUE(run->sequenceElementIds.empty());
    run->RemoveLayer(layer);
  }
}

TEST_F(ElementRuntime, FrameCountsOfSkeletonAndMissingSprites) {
  EXPECT_EQ(Sprite_GetFrameCount(-1), 0);
  EXPECT_EQ(Sprite_GetFrameCount(MakeSprite(6)), 6);
  CSprite* skeleton = Sprite_Add("sBones", 8, 8, 0);
  skeleton->kind = SPRITE_KIND_SKELETON;
  EXPECT_EQ(Sprite_GetFrameCount(skeleton->index), 1);
}

}  // namespace
