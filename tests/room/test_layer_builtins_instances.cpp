// The layer builtins on instances and elements, called by index in a running room:
// instances moved between layers, tested, destroyed, activated and deactivated by layer;
// elements listed, their kind and layer read, and moved between layers.
#include <gtest/gtest.h>

#include "room/layer_builtin_world.h"
#include "runner/room/tileset.h"

namespace {

using LayerInstances = LayerBuiltinWorld;

TEST_F(LayerInstances, AddInstanceMovesAnInstanceBetweenLayers) {
  const int32_t from = NewLayer(0, "from");
  const int32_t to = NewLayer(40, "to");
  CObjInstance* instance = MakeOn(from);
  Call("layer_add_instance", {Str("TO"), Real(instance->instanceId)});
  EXPECT_TRUE(errors.empty()) << errors.only();
  EXPECT_EQ(instance->state.layerId, to);
  EXPECT_EQ(instance->state.depth, 40.0f);
  EXPECT_TRUE(run->FindLayerById(from)->elements.empty());
  EXPECT_EQ(Ids(*run->FindLayerById(to)), (std::vector<int32_t>{instance->instanceId}));
  EXPECT_EQ(Call("layer_has_instance", {LayerRef(to), Real(instance->instanceId)}).kind(), KIND_BOOL);
  EXPECT_EQ(Call("layer_has_instance", {LayerRef(to), Real(instance->instanceId)}).real(), 1);
  EXPECT_EQ(Call("layer_has_instance", {LayerRef(from), Real(instance->instanceId)}).real(), 0);
}

// Regression: taking the instance off its dynamic layer emptied and destroyed the layer it
// was being put back on.
TEST_F(LayerInstances, AddingAnInstanceToTheDynamicLayerItIsAloneOnKeepsTheLayer) {
  CObjInstance* instance = Make(30);
  run->PlaceInstanceOnLayer(instance);
  const int32_t dynamicId = instance->state.layerId;
  Call("layer_add_instance", {LayerRef(dynamicId), Real(instance->instanceId)});
  ASSERT_NE(run->FindLayerById(dynamicId), nullptr);
  EXPECT_EQ(instance->state.layerId, dynamicId);
  EXPECT_EQ(run->FindLayerById(dynamicId)->elements.size(), 1u);
}

TEST_F(LayerInstances, AddInstanceToARoomNotEnteredPlacesItsIdThere) {
  Room_AddNamed("rLater");
  const int32_t later = Room_FindByName("rLater");
  CObjInstance* instance = MakeOn(NewLayer(0, "here"));
  Call("layer_set_target_room", {Real(later)});
  const int32_t there = NewLayer(5, "there");
  Call("layer_add_instance", {LayerRef(there), Real(instance->instanceId)});
  Call("layer_add_instance", {LayerRef(there), Real(424242)});  // any id is taken
  Call("layer_add_instance", {LayerRef(there), Real(instance->instanceId)});  // replaces its element
  EXPECT_TRUE(errors.empty()) << errors.only();
  EXPECT_EQ(Ids(*Room_GetByIndex(later)->FindLayerById(there)), (std::vector<int32_t>{instance->instanceId, 424242}));
  // The instance itself, in the current room, did not move.
  EXPECT_NE(instance->state.layerId, there);
}

TEST_F(LayerInstances, HasInstanceByObjectCountsChildObjects) {
  const int32_t child = Object_Add("oChild", object)->index;
  const int32_t other = Object_Add("oOther", OBJECT_NO_PARENT)->index;
  const int32_t id = NewLayer(0, "mixed");
  CObjInstance* instance = Instance_Create(child, 0, 0);
  run->AddInstanceToLayer(run->FindLayerById(id), instance, 0);
  EXPECT_EQ(Call("layer_has_instance", {LayerRef(id), Real(object)}).real(), 1);
  EXPECT_EQ(Call("layer_has_instance", {LayerRef(id), Real(child)}).real(), 1);
  EXPECT_EQ(Call("layer_has_instance", {LayerRef(id), Real(other)}).real(), 0);
  // Below 100000 the argument is an object index, however large.
  EXPECT_EQ(Call("layer_has_instance", {LayerRef(id), Real(99999)}).real(), 0);
  EXPECT_EQ(console.text, "");
}

TEST_F(LayerInstances, HasInstanceOfADestroyedInstanceWarnsAndIsFalse) {
  const int32_t id = NewLayer(0, "L");
  CObjInstance* instance = MakeOn(id);
  const int32_t instanceId = instance->instanceId;
  CObjInstance::DestroyWithEvents(instance);
  run->RemoveDeadInstances(0);
  OwnedValue has = Call("layer_has_instance", {LayerRef(id), Real(instanceId)});
  EXPECT_EQ(has.kind(), KIND_BOOL);
  EXPECT_EQ(has.real(), 0);
  EXPECT_TRUE(Warned("layer_has_instance() - could not find specified instance\n")) << console.text;
}

TEST_F(LayerInstances, InstanceGetInstanceGivesTheInstanceOfAnInstanceElement) {
  const int32_t id = NewLayer(0, "L");
  CObjInstance* instance = MakeOn(id);
  const int32_t elementId = run->FindLayerById(id)->elements[0].id;
  EXPECT_TRUE(Call("layer_instance_get_instance", {Real(elementId)}).IsRef(REFTYPE_INSTANCE, instance->instanceId));
  EXPECT_TRUE(Call("layer_instance_get_instance", {Real(elementId + 100)}).IsRef(REFTYPE_INSTANCE, -4));
}

TEST_F(LayerInstances, DestroyInstancesLeavesTheLayerAndItsOtherElements) {
  CObjInstance* first = Make(60);
  run->PlaceInstanceOnLayer(first);
  const int32_t dynamicId = first->state.layerId;
  CObjInstance* second = MakeOn(dynamicId);
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  const int32_t spriteId = run->AddLayerElement(run->FindLayerById(dynamicId), sprite);
  Call("layer_destroy_instances", {LayerRef(dynamicId)});
  EXPECT_TRUE(first->instanceFlags & INSTANCE_FLAG_DESTROYED);
  EXPECT_TRUE(second->instanceFlags & INSTANCE_FLAG_DESTROYED);
  ASSERT_NE(run->FindLayerById(dynamicId), nullptr);
  EXPECT_EQ(Ids(*run->FindLayerById(dynamicId)), (std::vector<int32_t>{-1}));
  EXPECT_EQ(run->FindLayerById(dynamicId)->elements[0].id, spriteId);

  // Emptied of everything, the dynamic layer still stays.
  run->RemoveElement(spriteId, false);
  Call("layer_destroy_instances", {LayerRef(dynamicId)});
  EXPECT_NE(run->FindLayerById(dynamicId), nullptr);
}

TEST_F(LayerInstances, DeactivateAndActivateByLayerStopAtTheFirstInstanceAlreadyThere) {
  const int32_t id = NewLayer(0, "sleepy");
  CObjInstance* a = MakeOn(id);
  CObjInstance* b = MakeOn(id);
  // b is at the front (newest first); deactivated already (the room has not moved it to
  // the back yet), it stops the walk at once.
  b->Deactivate();
  Call("instance_deactivate_layer", {LayerRef(id)});
  EXPECT_FALSE(a->instanceFlags & INSTANCE_FLAG_DEACTIVATED);

  Instance_Activate(b);
  RoomRun_ApplyActivationChanges();
  Call("instance_deactivate_layer", {LayerRef(id)});
  EXPECT_TRUE(a->instanceFlags & INSTANCE_FLAG_DEACTIVATED);
  EXPECT_TRUE(b->instanceFlags & INSTANCE_FLAG_DEACTIVATED);
  RoomRun_ApplyActivationChanges();
  EXPECT_EQ(run->instanceLists.deactivated.size(), 2u);

  Call("instance_activate_layer", {LayerRef(id)});
  RoomRun_ApplyActivationChanges();
  EXPECT_FALSE(a->instanceFlags & INSTANCE_FLAG_DEACTIVATED);
  EXPECT_FALSE(b->instanceFlags & INSTANCE_FLAG_DEACTIVATED);
  EXPECT_EQ(run->instanceLists.deactivated.size(), 0u);
}

TEST_F(LayerInstances, AllElementsListsIdsInOrderWithoutDeadInstances) {
  const int32_t id = NewLayer(0, "L");
  CObjInstance* alive = MakeOn(id);
  CObjInstance* dead = MakeOn(id);
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  const int32_t spriteId = run->AddLayerElement(run->FindLayerById(id), sprite);
  CObjInstance::DestroyWithEvents(dead);
  const RoomLayer& layer = *run->FindLayerById(id);
  OwnedValue all = Call("layer_get_all_elements", {LayerRef(id)});
  ASSERT_EQ(all.length(), static_cast<int32_t>(layer.elements.size()) - 1);
  std::vector<double> ids;
  for (int32_t i = 0; i < all.length(); ++i) ids.push_back(all.at(i).real);
  const RoomLayer* holder = nullptr;
  (void)holder;
  int32_t aliveElement = -1;
  for (const LayerElement& element : layer.elements)
    if (element.instanceId == alive->instanceId) aliveElement = element.id;
  EXPECT_EQ(ids, (std::vector<double>{static_cast<double>(aliveElement), static_cast<double>(spriteId)}));
  EXPECT_EQ(Call("layer_get_element_type", {Real(spriteId)}).real(), LAYER_ELEMENT_SPRITE);
  EXPECT_EQ(Call("layer_get_element_layer", {Real(spriteId)}).real(), id);
}

TEST_F(LayerInstances, MovingAnInstanceElementToAGuiLayerSetsItsUiFlagsAndBackClearsThem) {
  const int32_t room = NewLayer(0, "room");
  const int32_t gui = NewLayer(0, "hud_gui_gui_layer");
  CObjInstance* instance = MakeOn(room);
  const int32_t elementId = run->FindLayerById(room)->elements[0].id;
  Call("layer_element_move", {Real(elementId), LayerRef(gui)});
  EXPECT_EQ(instance->state.layerId, gui);
  EXPECT_TRUE(instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_1);
  EXPECT_TRUE(instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_2);
  EXPECT_TRUE(run->FindLayerById(room)->elements.empty());
  EXPECT_EQ(Call("layer_get_element_layer", {Real(elementId)}).real(), gui);

  Call("layer_element_move", {Real(elementId), Str("ROOM")});
  EXPECT_EQ(instance->state.layerId, room);
  EXPECT_FALSE(instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_1);
  EXPECT_FALSE(instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_2);
  EXPECT_TRUE(errors.empty()) << errors.only();
  EXPECT_EQ(console.text, "");
}

TEST_F(LayerInstances, ADeactivatedInstanceMovedToARoomLayerGoesBehindTheOtherElements) {
  const int32_t from = NewLayer(0, "from");
  const int32_t to = NewLayer(0, "to");
  CObjInstance* sleeper = MakeOn(from);
  sleeper->Deactivate();
  RoomRun_ApplyActivationChanges();
  CObjInstance* awake = MakeOn(to);
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  run->AddLayerElement(run->FindLayerById(to), sprite);
  Call("layer_element_move", {Real(run->FindLayerById(from)->elements[0].id), LayerRef(to)});
  EXPECT_EQ(Ids(*run->FindLayerById(to)), (std::vector<int32_t>{awake->instanceId, -1, sleeper->instanceId}));
}

TEST_F(LayerInstances, DrawTileChecksTheTileIndexAgainstTheTileSet) {
  TilesetRecord* tiles = Tileset_Add("tsGround");
  tiles->tileCount = 10;
  const int32_t tileset = Tileset_FindByName("tsGround");
  struct Case {
    double data;
    bool warns;
  } cases[] = {{9, false}, {10, true}, {10 + (1 << 19), true}, {9 + (1 << 20), false}};
  for (const Case& c : cases) {
    console.text.clear();
    EXPECT_EQ(Call("draw_tile", {Real(tileset), Real(c.data), Real(0), Real(0), Real(0)}).real(), -1);
    EXPECT_EQ(Warned("draw_tile() - tile index outside tile set count\n"), c.warns) << c.data;
  }
  Call("draw_tile", {Real(tileset + 1), Real(0), Real(0), Real(0), Real(0)});
  EXPECT_TRUE(Warned("draw_tile() - couldn't find specified tilemap\n"));
  Tilesets_FreeAll();
}

TEST_F(LayerInstances, DrawTilemapNeedsATilemapElementWithCells) {
  const int32_t id = NewLayer(0, "tiles");
  LayerElement tilemap;
  tilemap.type = LAYER_ELEMENT_TILEMAP;
  const int32_t empty = run->AddLayerElement(run->FindLayerById(id), tilemap);
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  const int32_t notTilemap = run->AddLayerElement(run->FindLayerById(id), sprite);
  Call("draw_tilemap", {Real(empty), Real(0), Real(0)});
  EXPECT_EQ(errors.only(), "draw_tilemap() - tilemap element corrupted");
  Call("draw_tilemap", {Real(notTilemap), Real(0), Real(0)});
  EXPECT_TRUE(Warned("draw_tilemap() - couldn't find specified tilemap\n"));
}

}  // namespace
