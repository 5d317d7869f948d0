// The running room's instances: entering and leaving rooms, the sweep of dead instances
// and the moves between the active and deactivated lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "room/room_world.h"
#include "runner/instance/collision_tree.h"
#include "runner/sprite/sprite.h"

namespace {

bool CollectItem(CObjInstance* item, void* user) {
  static_cast<std::vector<CObjInstance*>*>(user)->push_back(item);
  return true;
}

// Every entry of the room's collision tree.
std::vector<CObjInstance*> TreeItems() {
  std::vector<CObjInstance*> items;
  Collision_GetTree(0)->Search(RTreeRect{-1e6f, -1e6f, 1e6f, 1e6f}, CollectItem, &items);
  return items;
}

std::vector<int32_t> IdsOf(const InstanceList& list) {
  std::vector<int32_t> ids;
  for (const CObjInstance* instance : list) ids.push_back(instance->instanceId);
  return ids;
}

TEST_F(RoomWorld, SweepRemovesTheDeadOfBothListsAndTheirElements) {
  CObjInstance* dead = Make(0);
  CObjInstance* deadAsleep = Make(0);
  CObjInstance* alive = Make(0);
  for (CObjInstance* instance : {dead, deadAsleep, alive}) run->PlaceInstanceOnLayer(instance);
  deadAsleep->Deactivate();
  run->ApplyActivationChanges();
  ASSERT_EQ(IdsOf(run->instanceLists.deactivated), (std::vector<int32_t>{deadAsleep->instanceId}));
  // Destroyed and deactivated in one step: found in the deactivated list.
  dead->instanceFlags |= INSTANCE_FLAG_DESTROYED;
  deadAsleep->instanceFlags |= INSTANCE_FLAG_DESTROYED;
  Lifecycle_State().deadCount = 2;
  const int32_t deadIds[] = {dead->instanceId, deadAsleep->instanceId};

  run->RemoveDeadInstances(0);
  EXPECT_EQ(IdsOf(run->instanceLists.instances), (std::vector<int32_t>{alive->instanceId}));
  EXPECT_TRUE(run->instanceLists.deactivated.empty());
  EXPECT_EQ(Lifecycle_State().deadCount, 0);
  ASSERT_EQ(run->layers.size(), 1u);
  EXPECT_EQ(Ids(run->layers[0]), (std::vector<int32_t>{alive->instanceId}));
  // Swept instances were found by id until the collector freed them.
  for (int32_t id : deadIds) EXPECT_EQ(Instance_FindById(id), nullptr);
  EXPECT_EQ(Instance_FindById(alive->instanceId), alive);
}

// The sweep takes all the dead off their layers in one pass; what the removal of each
// element would leave, it leaves.
TEST_F(RoomWorld, TheSweepTakesTheDeadOffTheirLayersAsOneRemovalEachWould) {
  RoomLayer* data = run->CreateLayer(50, "Data", 1);
  const int32_t dataId = data->id;
  CObjInstance* onData = Make(0);
  run->AddInstanceToLayer(run->FindLayerById(dataId), onData, 0);
  CObjInstance* aloneAt10 = Make(10);
  CObjInstance* deadAt20 = Make(20);
  CObjInstance* aliveAt20 = Make(20);
  for (CObjInstance* instance : {aloneAt10, deadAt20, aliveAt20}) run->PlaceInstanceOnLayer(instance);
  const int32_t layer10 = aloneAt10->state.layerId;
  RoomLayer* idle = run->CreateDynamicLayer(30);  // empty before the sweep: not the sweep's to remove
  const int32_t idleId = idle->id;
  for (CObjInstance* instance : {onData, aloneAt10, deadAt20}) instance->instanceFlags |= INSTANCE_FLAG_DESTROYED;
  Lifecycle_State().deadCount = 3;

  run->RemoveDeadInstances(0);
  ASSERT_NE(run->FindLayerById(dataId), nullptr) << "a layer of the room data stays, empty";
  EXPECT_TRUE(run->FindLayerById(dataId)->elements.empty());
  EXPECT_EQ(run->FindLayerById(layer10), nullptr) << "a dynamic layer left empty goes";
  ASSERT_NE(run->FindLayerById(aliveAt20->state.layerId), nullptr);
  EXPECT_EQ(Ids(*run->FindLayerById(aliveAt20->state.layerId)), (std::vector<int32_t>{aliveAt20->instanceId}));
  EXPECT_NE(run->FindLayerById(idleId), nullptr);
  EXPECT_EQ(Depths(*run), (std::vector<int32_t>{20, 30, 50}));
}

// Above 250 dead the sweep rebuilds the trees instead of taking each out of them; either
// way the living are in the trees afterwards and the dead are not.
TEST_F(RoomWorld, TheSweepLeavesTheLivingInTheCollisionTrees) {
  CSprite* box = Sprite_Add("sSweepBox", 8, 8, 1);
  box->bboxLeft = 0, box->bboxTop = 0, box->bboxRight = 7, box->bboxBottom = 7;
  Object_GetRecord(object)->flags |= OBJECT_RECORD_KEPT_IN_TREES;
  for (const int32_t deadCount : {250, 251}) {
    SCOPED_TRACE(deadCount);
    std::vector<CObjInstance*> made;
    for (int32_t i = 0; i < 300; ++i) {
      CObjInstance* instance = Instance_Create(object, static_cast<float>(i % 20) * 10, static_cast<float>(i / 20) * 10);
      instance->SetSpriteIndex(box->index);
      made.push_back(instance);
    }
    Collision_FlushPending();
    ASSERT_EQ(TreeItems().size(), 300u);
    for (int32_t i = 0; i < deadCount; ++i) made[static_cast<size_t>(i)]->instanceFlags |= INSTANCE_FLAG_DESTROYED;
    Lifecycle_State().deadCount = deadCount;
    run->RemoveDeadInstances(0);
    Collision_FlushPending();
    std::vector<CObjInstance*> living(made.begin() + deadCount, made.end());
    std::vector<CObjInstance*> found = TreeItems();
    std::sort(living.begin(), living.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, living);
    run->RemoveActiveInstances(false);
  }
  Sprites_FreeAll();
}

TEST_F(RoomWorld, DeferredDestroyRunsOnlyOnceItsFrameIsBelowTheDueFrame) {
  CObjInstance* doomed = Make(0);
  doomed->instanceFlags |= INSTANCE_FLAG_DEFERRED_DESTROY;
  doomed->state.destroyFrame = 5;
  Lifecycle_State().deferredCount = 1;

  run->RemoveDeadInstances(5);  // stamped 5, due 5: not yet
  EXPECT_EQ(run->instanceLists.instances.size(), 1u);
  EXPECT_EQ(Lifecycle_State().deferredCount, 1);

  run->RemoveDeadInstances(6);
  EXPECT_TRUE(run->instanceLists.instances.empty());
  EXPECT_EQ(Lifecycle_State().deferredCount, 0);
  EXPECT_EQ(Lifecycle_State().deadCount, 0);
}

TEST_F(RoomWorld, ActivationChangesMoveInstancesAndTheirElements) {
  CObjInstance* a = Make(0);
  CObjInstance* b = Make(0);
  CObjInstance* c = Make(0);
  for (CObjInstance* instance : {a, b, c}) run->PlaceInstanceOnLayer(instance);
  ASSERT_EQ(Ids(run->layers[0]), (std::vector<int32_t>{c->instanceId, b->instanceId, a->instanceId}));

  c->Deactivate();
  b->Deactivate();
  Instance_Activate(b);  // undone before the change is applied: stays where it was
  run->ApplyActivationChanges();
  EXPECT_EQ(IdsOf(run->instanceLists.instances), (std::vector<int32_t>{a->instanceId, b->instanceId}));
  EXPECT_EQ(IdsOf(run->instanceLists.deactivated), (std::vector<int32_t>{c->instanceId}));
  EXPECT_TRUE(c->instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST);
  EXPECT_EQ(Ids(run->layers[0]), (std::vector<int32_t>{b->instanceId, a->instanceId, c->instanceId}));
  EXPECT_TRUE(Instance_Collections().set.empty());

  Instance_Activate(c);
  run->ApplyActivationChanges();
  EXPECT_EQ(IdsOf(run->instanceLists.instances), (std::vector<int32_t>{a->instanceId, b->instanceId, c->instanceId}));
  EXPECT_FALSE(c->instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST);
  EXPECT_EQ(Ids(run->layers[0]).front(), c->instanceId);
}

TEST_F(RoomWorld, EnteringARoomCreatesItsPlacedInstancesInCreationOrder) {
  RoomRun_Leave(false);
  CRoom* asset = Room_AddNamed("rPlaced");
  const int32_t index = Room_FindByName("rPlaced");
  const int32_t firstId = asset->AddInstanceDefinition(8, 9, object);
  asset->AddInstanceDefinition(0, 0, -1);  // creates nothing
  const int32_t thirdId = asset->AddInstanceDefinition(1, 2, object);
  asset->creationOrder = {thirdId, firstId};
  const int32_t addedLater = asset->AddInstanceDefinition(3, 3, object);  // not in the order
  LayerElement placed;
  placed.type = LAYER_ELEMENT_INSTANCE;
  placed.instanceId = firstId;
  asset->AddLayerElement(asset->CreateLayer(0, "Instances", 1), placed);
  // The first room of the order, entered for the first time: the creation order is the
  // one the game data gives.
  RoomOrder_Set({index});
  Room_FirstRoomEntered() = false;

  bool fresh = false;
  ASSERT_TRUE(RoomRun_Enter(index, &fresh));
  EXPECT_TRUE(fresh);
  CRoom* entered = Room_Current().record;
  ASSERT_NE(entered, asset);  // a run-time copy
  ASSERT_EQ(entered->instanceLists.instances.size(), 3u);
  const std::vector<CObjInstance*> entries = entered->instanceLists.instances.ToVector();
  CObjInstance* first = entries[0];
  CObjInstance* third = entries[1];
  CObjInstance* later = entries[2];
  EXPECT_EQ(first->x, 8.0f);
  EXPECT_EQ(first->instanceId, firstId);  // placed instances keep their record's id
  EXPECT_EQ(third->instanceId, thirdId);
  EXPECT_EQ(later->instanceId, addedLater);
  EXPECT_EQ(Instance_Create(object, 0, 0)->instanceId, addedLater + 1);
  // Regression: an instance missing from a loaded creation order never got its events.
  EXPECT_EQ(RoomRun_TakeCreationList(), (std::vector<int32_t>{thirdId, firstId, addedLater}));
  EXPECT_TRUE(RoomRun_TakeCreationList().empty());  // handed over once

  RoomRun_StartLayers();
  EXPECT_EQ(first->state.layerId, entered->layers[0].id);
  EXPECT_FALSE(asset->layers[0].elements[0].runtimeBuilt);  // the asset is untouched

  RoomRun_Leave(false);
  EXPECT_EQ(Room_GetKept(index), nullptr);
  EXPECT_EQ(Room_GetActiveInstances(), nullptr);

  // Entered again, the room builds its creation order from its records, in their order.
  ASSERT_TRUE(RoomRun_Enter(index, &fresh));
  EXPECT_EQ(RoomRun_TakeCreationList(), (std::vector<int32_t>{firstId, thirdId, addedLater}));
}

TEST_F(RoomWorld, APersistentRoomIsEnteredAgainWithItsInstances) {
  RoomRun_Leave(false);
  CRoom* asset = Room_AddNamed("rKept");
  asset->persistent = true;
  asset->AddInstanceDefinition(4, 4, object);
  const int32_t index = Room_FindByName("rKept");
  bool fresh = false;
  ASSERT_TRUE(RoomRun_Enter(index, &fresh));
  const std::vector<int32_t> before = IdsOf(Room_Current().record->instanceLists.instances);
  ASSERT_TRUE(RoomRun_CurrentIsPersistent());
  RoomRun_Leave(true);
  EXPECT_NE(Room_GetKept(index), nullptr);

  ASSERT_TRUE(RoomRun_Enter(index, &fresh));
  EXPECT_FALSE(fresh);
  EXPECT_EQ(IdsOf(Room_Current().record->instanceLists.instances), before);
  EXPECT_EQ(Room_GetActiveInstances(), &Room_Current().record->instanceLists);
  EXPECT_FALSE(RoomRun_Enter(9999, &fresh));
}

TEST_F(RoomWorld, APlacedInstanceWhoseIdLivesOnIsNotMadeTwice) {
  RoomRun_Leave(false);
  CRoom* asset = Room_AddNamed("rAgain");
  const int32_t placedId = asset->AddInstanceDefinition(0, 0, object);
  const int32_t index = Room_FindByName("rAgain");
  ASSERT_TRUE(RoomRun_Enter(index, nullptr));
  CObjInstance* carried = Instance_FindById(placedId);
  ASSERT_NE(carried, nullptr);
  carried->instanceFlags |= INSTANCE_FLAG_PERSISTENT;
  RoomRun_Leave(false);  // a persistent instance leaves the room alive
  EXPECT_EQ(Instance_FindById(placedId), carried);

  ASSERT_TRUE(RoomRun_Enter(index, nullptr));
  EXPECT_TRUE(Room_Current().record->instanceLists.instances.empty());
  EXPECT_TRUE(RoomRun_TakeCreationList().empty());

  // Once the instance is gone the next visit makes it again under the same id.
  RoomRun_PlaceCarriedInstance(carried, "");
  EXPECT_EQ(Room_Current().record->instanceLists.instances.front(), carried);
  carried->instanceFlags &= ~INSTANCE_FLAG_PERSISTENT;
  RoomRun_Leave(false);
  ASSERT_TRUE(RoomRun_Enter(index, nullptr));
  ASSERT_EQ(Room_Current().record->instanceLists.instances.size(), 1u);
  EXPECT_NE(Room_Current().record->instanceLists.instances.front(), carried);
  EXPECT_EQ(Instance_FindById(placedId), Room_Current().record->instanceLists.instances.front());
}

}  // namespace
