// Layers that belong to the game rather than to one room (UI layers, every type but 1)
// across real room changes: they leave the room that ends with their elements, enter
// the next room, and the instances on them keep their one element on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "runner/app/runner_session.h"
#include "runner/instance/instance.h"
#include "runner/instance/lifecycle.h"
#include "runner/instance/room_instances.h"
#include "runner/room/layer_pending.h"
#include "runner/room/room.h"
#include "runner/sequence/sequence_manager.h"
#include "test_startup_fixture.h"

namespace room_change_layer_tests {

// What the first room holds besides its data: a screen-space layer "Hud" with a sprite
// and a sequence element, and a runner made at run time on it.
struct Hud {
  int32_t layerId = -1;
  int32_t spriteId = -1;
  int32_t sequenceId = -1;
  int32_t sequenceInstance = -1;
  CObjInstance* runner = nullptr;
  CObjInstance* carried = nullptr;
};

CObjInstance* FirstOfObject(int32_t objectIndex) {
  for (CObjInstance* instance : Room_GetActiveInstances()->instances)
    if (instance->objectIndex == objectIndex) return instance;
  return nullptr;
}

Hud MakeHud() {
  Hud hud;
  CRoom* room = Room_Current().record;
  RoomLayer* layer = room->CreateLayer(-100, "Hud", 2);
  hud.layerId = layer->id;
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  hud.spriteId = room->AddLayerElement(layer, sprite);
  LayerElement sequence;
  sequence.type = LAYER_ELEMENT_SEQUENCE;
  sequence.sequence = SequenceManager::AddSequence("seqHud")->index;
  hud.sequenceId = room->AddLayerElement(layer, sequence);
  room->BuildElementRuntime(layer, room->FindElementById(hud.sequenceId));
  hud.sequenceInstance = room->FindElementById(hud.sequenceId)->sequenceInstance;
  hud.carried = FirstOfObject(1);
  hud.runner = Instance_Create(0, 5, 5);
  room->RemoveInstanceFromLayer(hud.runner);  // wherever creation put it
  room->AddInstanceToLayer(layer, hud.runner, 0);
  return hud;
}

// The instance elements in the room that name the instance.
int32_t ElementsOf(const CRoom& room, const CObjInstance* instance) {
  int32_t count = 0;
  for (const RoomLayer& layer : room.layers)
    for (const LayerElement& element : layer.elements)
      count += element.Kind() == LAYER_ELEMENT_INSTANCE && element.instanceId == instance->instanceId;
  return count;
}

int32_t Listed(const CRoom& room, int32_t elementId) {
  return static_cast<int32_t>(std::count(room.sequenceElementIds.begin(), room.sequenceElementIds.end(), elementId));
}

// The hud arrived whole in the current room and its instance kept exactly one element.
void ExpectHudIn(const Hud& hud, const char* where) {
  SCOPED_TRACE(where);
  CRoom* room = Room_Current().record;
  ASSERT_NE(room, nullptr);
  RoomLayer* layer = room->FindLayerById(hud.layerId);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->kind, 2);
  EXPECT_EQ(room->FindLayerByName("hud"), layer);
  RoomLayer* holder = nullptr;
  EXPECT_NE(room->FindElementById(hud.spriteId, &holder), nullptr);
  EXPECT_EQ(holder, layer);
  // The sequence keeps playing: same instance, listed once by the room that holds it.
  LayerElement* sequence = room->FindElementById(hud.sequenceId);
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence->sequenceInstance, hud.sequenceInstance);
  EXPECT_NE(SequenceManager::GetInstance(hud.sequenceInstance), nullptr);
  EXPECT_EQ(Listed(*room, hud.sequenceId), 1);

  EXPECT_EQ(Instance_FindById(hud.runner->instanceId), hud.runner);
  EXPECT_EQ(ElementsOf(*room, hud.runner), 1);
  EXPECT_TRUE(hud.runner->instanceFlags & INSTANCE_FLAG_ON_LAYER);
  EXPECT_EQ(hud.runner->state.layerId, hud.layerId);
  EXPECT_EQ(room->GetInstanceLayerId(hud.runner->instanceId), hud.layerId);
  // The ordinary persistent instance is placed again on a room layer, once.
  EXPECT_EQ(ElementsOf(*room, hud.carried), 1);
  EXPECT_EQ(Layers_PendingCount(), 0);
}

using RoomChangeLayers = AppSession;

// Regression: room changes never parked UI layers, so a freed room took them to the pool
// and a carried UI-layer instance landed on a new dynamic layer; with the layer flushed
// in, placing it again by the layer's name gave it a second element.
TEST_F(RoomChangeLayers, AUiLayerCrossesIntoTheNextRoomWhetherTheRoomLeftIsKeptOrFreed) {
  for (const bool persistentFirstRoom : {false, true}) {
    SCOPED_TRACE(persistentFirstRoom ? "kept room" : "freed room");
    datafile::GameDescription game = AppGameDescription({1, 1}, 0);
    game.rooms[0].persistent = persistentFirstRoom;
    ASSERT_TRUE(Start(game));
    const Hud hud = MakeHud();

    Room_RequestGoto(1, 0);
    Runner_RunFrames(1);
    ASSERT_EQ(Room_Current().index, 1);
    ExpectHudIn(hud, "after the first change");
    if (persistentFirstRoom) {
      // The kept room no longer holds or lists what left with the layer.
      const CRoom* kept = Room_GetKept(0);
      ASSERT_NE(kept, nullptr);
      EXPECT_EQ(const_cast<CRoom*>(kept)->FindLayerById(hud.layerId), nullptr);
      EXPECT_EQ(Listed(*kept, hud.sequenceId), 0);
    }

    // And back: into a kept room entered again, or a fresh copy of the first room.
    Room_RequestGoto(0, 0);
    Runner_RunFrames(1);
    ASSERT_EQ(Room_Current().index, 0);
    ExpectHudIn(hud, "after the way back");
    Runner_RunFrames(1);
    ExpectHudIn(hud, "a frame later");
    EXPECT_EQ(Runner_Shutdown(), 0);
  }
}

TEST_F(RoomChangeLayers, ARestartKeepsTheUiLayerWithItsInstance) {
  ASSERT_TRUE(Start(AppGameDescription({1, 1}, 0)));
  const Hud hud = MakeHud();
  Game_RequestRestart();
  Runner_RunFrames(1);
  ASSERT_EQ(Room_Current().index, 0);
  ExpectHudIn(hud, "after the restart");
}

TEST_F(RoomChangeLayers, TheEndOfTheGameGivesBackTheLayersStillWaiting) {
  ASSERT_TRUE(Start(AppGameDescription({1}, 0)));
  const Hud hud = MakeHud();
  const RoomLayer* layer = Room_Current().record->FindLayerById(hud.layerId);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(Runner_Shutdown(), 0);
  EXPECT_EQ(Layers_PendingCount(), 0);
  // Back on the pool: reset, in no room.
  EXPECT_EQ(layer->Room(), nullptr);
  EXPECT_TRUE(layer->elements.empty());
}

}  // namespace room_change_layer_tests
