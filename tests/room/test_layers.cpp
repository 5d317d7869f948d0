// The layer order of a room, the element order within layers, ids, and instances placed
// on layers by depth.
#include <gtest/gtest.h>

#include "room/room_world.h"

namespace {

TEST_F(RoomWorld, LayersKeepUiLayersFirstThenRisingDepthInOrderOfMaking) {
  const int32_t first100 = run->CreateLayer(100, "a", 1)->id;
  run->CreateLayer(0, "b", 1);
  const int32_t second100 = run->CreateLayer(100, "c", 1)->id;
  run->CreateLayer(500, "ui", 2);
  EXPECT_EQ(Depths(*run), (std::vector<int32_t>{500, 0, 100, 100}));
  EXPECT_EQ(run->layers[2].id, first100);
  EXPECT_EQ(run->layers[3].id, second100);
  EXPECT_EQ(run->layers[0].kind, 2);
}

TEST_F(RoomWorld, NewLayerIdsPassTheLargestIdFromTheData) {
  LayerIds_NoteDataLayer(40);
  EXPECT_EQ(run->CreateLayer(0, nullptr, 1)->id, 41);
  EXPECT_EQ(run->CreateLayer(0, nullptr, 1)->id, 42);
}

TEST_F(RoomWorld, RoomLayerElementsRunActiveInstancesOthersThenDeactivated) {
  RoomLayer* layer = run->CreateLayer(0, "L", 1);
  const int32_t layerId = layer->id;
  CObjInstance* active = Make(0);
  CObjInstance* asleep = Make(0);
  asleep->instanceFlags |= INSTANCE_FLAG_IN_DEACTIVATED_LIST;
  run->AddInstanceToLayer(layer, asleep, 0);
  run->AddInstanceToLayer(run->FindLayerById(layerId), active, 0);
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  const int32_t s1 = run->AddLayerElement(run->FindLayerById(layerId), sprite);
  const int32_t s2 = run->AddLayerElement(run->FindLayerById(layerId), sprite);
  const RoomLayer& result = *run->FindLayerById(layerId);
  ASSERT_EQ(result.elements.size(), 4u);
  EXPECT_EQ(result.elements[0].instanceId, active->instanceId);
  EXPECT_EQ(result.elements[1].id, s2);
  EXPECT_EQ(result.elements[2].id, s1);
  EXPECT_EQ(result.elements[3].instanceId, asleep->instanceId);
  EXPECT_EQ(s2, s1 + 1);
}

TEST_F(RoomWorld, UiLayerElementsFallByOrderKeyAndEqualKeysKeepTheirOrder) {
  RoomLayer* layer = run->CreateLayer(0, "ui", 2);
  for (int32_t key : {5, 3, 5}) {
    LayerElement element;
    element.type = LAYER_ELEMENT_SPRITE;
    element.orderKey = key;
    element.spriteIndex = static_cast<int32_t>(layer->elements.size());  // its position of arrival
    run->AddLayerElement(layer, element);
  }
  std::vector<int32_t> arrival;
  for (const LayerElement& element : layer->elements) arrival.push_back(element.spriteIndex);
  EXPECT_EQ(arrival, (std::vector<int32_t>{0, 2, 1}));
}

TEST_F(RoomWorld, AddingAtADepthUsesOrMakesLayers) {
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  EXPECT_EQ(run->AddElementAtDepth(7, sprite, false), -1);  // no layer has the depth
  EXPECT_EQ(run->AddLayerElement(nullptr, sprite), -1);
  run->CreateLayer(7, "fixed", 1);
  EXPECT_GE(run->AddElementAtDepth(7, sprite, false), 0);
  EXPECT_EQ(run->layers.size(), 1u);
  EXPECT_GE(run->AddElementAtDepth(7, sprite, true), 0);  // a named layer is not dynamic
  ASSERT_EQ(run->layers.size(), 2u);
  EXPECT_TRUE(run->layers[1].dynamic);
}

TEST_F(RoomWorld, InstancesAtOneDepthShareADynamicLayerNewestFirst) {
  run->CreateLayer(10, "Placed", 1);  // made by the room data: not used for placement
  CObjInstance* first = Make(10);
  CObjInstance* second = Make(10.9f);
  run->PlaceInstanceOnLayer(first);
  run->PlaceInstanceOnLayer(second);
  ASSERT_EQ(run->layers.size(), 2u);
  const RoomLayer& dynamic = run->layers[1];
  EXPECT_TRUE(dynamic.dynamic);
  EXPECT_EQ(Ids(dynamic), (std::vector<int32_t>{second->instanceId, first->instanceId}));
  EXPECT_EQ(second->state.depth, 10.0f);
  EXPECT_EQ(second->state.layerId, dynamic.id);
  EXPECT_TRUE(second->instanceFlags & INSTANCE_FLAG_ON_LAYER);

  errors.clear();
  run->AddInstanceToLayer(&run->layers[0], first, 0);  // already on a layer: nothing
  EXPECT_EQ(run->layers[0].elements.size(), 0u);
}

TEST_F(RoomWorld, InstancesOnUiLayersJoinTheirCollisionSpaces) {
  struct Case {
    int32_t kind;
    bool space1, space2;
  };
  for (const Case& c : {Case{1, false, false}, Case{2, true, false}, Case{4, true, true}}) {
    SCOPED_TRACE(c.kind);
    CObjInstance* instance = Make(0);
    run->AddInstanceToLayer(run->CreateLayer(0, nullptr, c.kind), instance, 0);
    EXPECT_EQ((instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_1) != 0, c.space1);
    EXPECT_EQ((instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_2) != 0, c.space2);
  }
}

TEST_F(RoomWorld, ASmallDepthChangeTakesALonelyLayerAlongALargeOneMovesTheInstance) {
  CObjInstance* mover = Make(10);
  run->PlaceInstanceOnLayer(mover);
  const int32_t layerId = mover->state.layerId;
  mover->state.depth = 25;  // 15 away: the layer follows
  run->UpdateInstanceDepth(mover);
  ASSERT_EQ(run->layers.size(), 1u);
  EXPECT_EQ(run->layers[0].id, layerId);
  EXPECT_EQ(run->layers[0].depth, 25);

  mover->state.depth = 60;  // 35 away: a new layer at 60, the emptied one goes
  run->UpdateInstanceDepth(mover);
  ASSERT_EQ(run->layers.size(), 1u);
  EXPECT_NE(run->layers[0].id, layerId);
  EXPECT_EQ(run->layers[0].depth, 60);
  EXPECT_EQ(mover->state.layerId, run->layers[0].id);
}

TEST_F(RoomWorld, MovingALayerKeepsTheLayerOrder) {
  const int32_t a = run->CreateLayer(0, "a", 1)->id;
  run->CreateLayer(10, "b", 1);
  run->CreateLayer(20, "c", 1);
  run->SetLayerDepth(a, 10);  // deeper: after the layer already at 10
  EXPECT_EQ(run->layers[1].id, a);
  run->SetLayerDepth(a, 20);
  EXPECT_EQ(run->layers[2].id, a);
  run->SetLayerDepth(a, 10);  // shallower: before the layer already at 10
  EXPECT_EQ(run->layers[0].id, a);
  EXPECT_EQ(Depths(*run), (std::vector<int32_t>{10, 10, 20}));
}

TEST_F(RoomWorld, StartingTheRoomBindsPlacedElementsAndDropsOrphans) {
  CObjInstance* placed = Make(0);
  CObjInstance* loose = Make(30);
  RoomLayer* layer = run->CreateLayer(5, "Instances", 1);
  for (int32_t id : {placed->instanceId, 999}) {
    LayerElement element;
    element.type = LAYER_ELEMENT_INSTANCE;
    element.instanceId = id;
    run->AddLayerElement(layer, element);
  }
  run->StartLayers();
  const RoomLayer* instances = run->FindLayerById(run->layers[0].id);
  EXPECT_EQ(Ids(*instances), (std::vector<int32_t>{placed->instanceId}));
  EXPECT_EQ(placed->state.layerId, instances->id);
  EXPECT_EQ(placed->state.depth, 0.0f);  // binding a placed element keeps the depth
  ASSERT_EQ(run->layers.size(), 2u);
  EXPECT_EQ(run->layers[1].depth, 30);
  EXPECT_EQ(loose->state.layerId, run->layers[1].id);
}

}  // namespace

namespace {

TEST_F(RoomWorld, ADynamicLayerMovedOntoAnotherMergesInRoomLayerOrder) {
  CObjInstance* mover = Make(10);
  CObjInstance* resident = Make(20);
  CObjInstance* asleep = Make(20);
  run->PlaceInstanceOnLayer(mover);
  run->PlaceInstanceOnLayer(resident);
  asleep->instanceFlags |= INSTANCE_FLAG_IN_DEACTIVATED_LIST;
  run->PlaceInstanceOnLayer(asleep);
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  const int32_t spriteId = run->AddElementAtDepth(20, sprite, true);
  const int32_t moverSprite = run->AddElementAtDepth(10, sprite, true);
  ASSERT_EQ(run->layers.size(), 2u);

  const int32_t moverLayer = mover->state.layerId;
  run->SetLayerDepth(moverLayer, 20, false);  // without merging: two layers at 20
  EXPECT_EQ(Depths(*run), (std::vector<int32_t>{20, 20}));
  EXPECT_EQ(run->layers[1].id, moverLayer);  // deeper: after the layer already there
  run->SetLayerDepth(moverLayer, 10, false);
  EXPECT_EQ(mover->state.depth, 10.0f);  // instances follow their layer

  run->SetLayerDepth(moverLayer, 20, true);
  ASSERT_EQ(run->layers.size(), 1u);
  const RoomLayer& merged = run->layers[0];
  EXPECT_EQ(Ids(merged), (std::vector<int32_t>{mover->instanceId, resident->instanceId, -1, -1, asleep->instanceId}));
  EXPECT_EQ(merged.elements[2].id, moverSprite);
  EXPECT_EQ(merged.elements[3].id, spriteId);
  EXPECT_EQ(mover->state.layerId, merged.id);
}

}  // namespace
