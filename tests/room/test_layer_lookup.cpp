// Elements and layers of a room found by id through the room's maps and the one-entry
// cache, removed kind by kind (at once or at the end of the step), and instances taken
// off their layers, with the two reports of a broken layer system.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "room/room_world.h"
#include "runner/room/layer_element_pending.h"
#include "runner/room/layer_pools.h"
#include "support/console_recorder.h"

namespace layer_lookup_tests {

class LayerLookup : public RoomWorld {
 protected:
  void TearDown() override {
    LayerElements_RemovePending();
    RoomWorld::TearDown();
  }
  int32_t AddKind(RoomLayer* layer, int32_t kind) {
    LayerElement element;
    element.type = kind;
    return run->AddLayerElement(layer, element);
  }
};

TEST_F(LayerLookup, ARepeatedLookupIsAnsweredByTheCacheWhichNeverNamesARemovedElement) {
  RoomLayer* a = run->CreateLayer(0, "a", 1);
  RoomLayer* b = run->CreateLayer(10, "b", 1);
  const int32_t onA = AddKind(a, LAYER_ELEMENT_SPRITE);
  const int32_t onB = AddKind(b, LAYER_ELEMENT_TEXT);

  RoomLayer* found = nullptr;
  LayerElement* element = run->FindElementById(onB, &found);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(found, b);
  EXPECT_EQ(run->CachedElement(), element) << "a map hit becomes the cached element";
  found = nullptr;
  EXPECT_EQ(run->FindElementById(onB, &found), element);
  EXPECT_EQ(found, b) << "a cache hit gives the layer too";

  EXPECT_TRUE(run->RemoveElement(onB));
  EXPECT_EQ(run->CachedElement(), nullptr);
  EXPECT_EQ(run->FindElementById(onB), nullptr);
  // The record goes on to hold another element: the old id still finds nothing.
  const int32_t reused = AddKind(a, LAYER_ELEMENT_TEXT);
  EXPECT_EQ(run->FindElementById(reused), element) << "the text record was reused";
  EXPECT_EQ(run->FindElementById(onB), nullptr);
  EXPECT_NE(run->FindElementById(onA), nullptr);
  EXPECT_EQ(run->FindElementById(-1), nullptr);
}

TEST_F(LayerLookup, ElementsAndInstancesStayFindableAsLayersMoveAndAreDestroyed) {
  RoomLayer* layer = run->CreateLayer(0, "L", 1);
  const int32_t layerId = layer->id;
  CObjInstance* instance = Make(0);
  run->AddInstanceToLayer(layer, instance, 0);
  const int32_t sprite = AddKind(layer, LAYER_ELEMENT_SPRITE);
  EXPECT_EQ(run->GetInstanceLayerId(instance->instanceId), layerId);
  // Enough layers that the layer map grows past its first capacity.
  for (int32_t depth = 1; depth <= 40; ++depth) run->CreateLayer(depth * 10, nullptr, 1);
  run->SetLayerDepth(layerId, 1000);
  EXPECT_EQ(run->FindLayerById(layerId), layer) << "a layer keeps its address as it moves";
  EXPECT_EQ(run->FindElementById(sprite)->Layer(), layer);

  EXPECT_TRUE(run->DestroyLayer(layerId));
  EXPECT_EQ(run->FindLayerById(layerId), nullptr);
  EXPECT_EQ(run->FindElementById(sprite), nullptr);
  EXPECT_EQ(run->GetInstanceLayerId(instance->instanceId), -1);
  EXPECT_FALSE(run->DestroyLayer(layerId)) << "a second destroy finds nothing";
}

TEST_F(LayerLookup, RemovingEachKindGivesTheRecordBackForTheNextElementOfThatKind) {
  RoomLayer* layer = run->CreateLayer(0, "L", 1);
  for (int32_t kind : {LAYER_ELEMENT_BACKGROUND, LAYER_ELEMENT_SPRITE, LAYER_ELEMENT_TILEMAP,
                       LAYER_ELEMENT_PARTICLE_SYSTEM, LAYER_ELEMENT_TILE, LAYER_ELEMENT_SEQUENCE, LAYER_ELEMENT_TEXT}) {
    SCOPED_TRACE(kind);
    LayerElement element;
    element.type = kind;
    element.hasName = true;
    element.name = "an element name long enough for the heap";
    element.text = "a text long enough for the heap, not the string itself";
    element.ownedTileCells = std::make_shared<std::vector<uint32_t>>(64, 7u);
    std::weak_ptr<std::vector<uint32_t>> cells = element.ownedTileCells;
    element.ownedTileCells.reset();
    const int32_t id = run->AddLayerElement(layer, element);
    LayerElement* record = run->FindElementById(id);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(run->RemoveElement(id));
    EXPECT_TRUE(cells.expired());
    EXPECT_EQ(run->FindElementById(id), nullptr);

    LayerElement* next = ElementPool_Take(kind);
    EXPECT_EQ(next, record);
    EXPECT_EQ(next->id, -1);
    EXPECT_TRUE(next->name.empty());
    EXPECT_TRUE(next->text.empty());
    EXPECT_EQ(next->ownedTileCells, nullptr);
    ElementPool_Give(next);
  }
  EXPECT_TRUE(layer->elements.empty());
}

TEST_F(LayerLookup, ADynamicLayerGoesWithItsLastElementAndANamedLayerStays) {
  const int32_t dynamicId = run->AddElementAtDepth(300, [] {
    LayerElement e;
    e.type = LAYER_ELEMENT_SPRITE;
    return e;
  }(), true);
  RoomLayer* dynamic = run->FindElementById(dynamicId)->Layer();
  ASSERT_TRUE(dynamic->dynamic);
  const int32_t dynamicLayer = dynamic->id;
  RoomLayer* named = run->CreateLayer(400, "kept", 1);
  const int32_t namedElement = AddKind(named, LAYER_ELEMENT_SPRITE);

  EXPECT_TRUE(run->RemoveElement(dynamicId, true));
  EXPECT_EQ(run->FindLayerById(dynamicLayer), nullptr);
  EXPECT_TRUE(run->RemoveElement(namedElement, true));
  EXPECT_EQ(run->FindLayerById(named->id), named);
}

TEST_F(LayerLookup, AQueuedElementStaysFindableWithItsMarkUntilTheStepEnds) {
  RoomLayer* layer = run->CreateLayer(0, nullptr, 1);
  layer->dynamic = true;
  const int32_t layerId = layer->id;
  const int32_t id = AddKind(layer, LAYER_ELEMENT_SPRITE);
  LayerElements_MarkForRemoval(*run->FindElementById(id));
  LayerElement* queued = run->FindElementById(id);
  ASSERT_NE(queued, nullptr);
  EXPECT_EQ(queued->type, LAYER_ELEMENT_SPRITE | kLayerElementPendingRemoval);
  LayerElements_RemovePending();
  EXPECT_EQ(run->FindElementById(id), nullptr);
  EXPECT_EQ(run->FindLayerById(layerId), nullptr) << "the emptied dynamic layer went too";
  EXPECT_EQ(LayerElements_PendingCount(), 0);
}

// Guards against the queue naming a record that went back to its pool: the element that
// next took the record was removed at the end of the step in its place.
TEST_F(LayerLookup, AQueuedElementWhoseLayerIsDestroyedLeavesTheQueue) {
  RoomLayer* doomed = run->CreateLayer(0, "doomed", 1);
  const int32_t id = AddKind(doomed, LAYER_ELEMENT_SPRITE);
  LayerElement* record = run->FindElementById(id);
  LayerElements_MarkForRemoval(*record);
  ASSERT_TRUE(run->DestroyLayer(doomed->id));
  EXPECT_EQ(LayerElements_PendingCount(), 0);

  RoomLayer* other = run->CreateLayer(10, "other", 1);
  const int32_t successor = AddKind(other, LAYER_ELEMENT_SPRITE);
  ASSERT_EQ(run->FindElementById(successor), record) << "the record was reused";
  LayerElements_RemovePending();
  EXPECT_EQ(run->FindElementById(successor), record);
}

TEST_F(LayerLookup, AnInstanceOnAnotherLayerThanItsRecordSaysIsReportedAndLeftThere) {
  RoomLayer* a = run->CreateLayer(0, "a", 1);
  RoomLayer* b = run->CreateLayer(10, "b", 1);
  CObjInstance* instance = Make(0);
  run->AddInstanceToLayer(a, instance, 0);
  DebugConsoleRecorder console;
  run->DetachInstanceElement(b, instance);
  EXPECT_TRUE(console.Has("Layer system integrity compromised, instance " + std::to_string(instance->instanceId) +
                          " not on layer " + std::to_string(b->id) + "\n"));
  EXPECT_EQ(run->GetInstanceLayerId(instance->instanceId), a->id);
  EXPECT_TRUE(instance->instanceFlags & INSTANCE_FLAG_ON_LAYER);

  // Its layer gone without it, the instance only loses its record of the layer, quietly.
  instance->state.layerId = 999999;
  console.text.clear();
  run->RemoveInstanceFromLayer(instance);
  EXPECT_FALSE(instance->instanceFlags & INSTANCE_FLAG_ON_LAYER);
  EXPECT_EQ(instance->state.layerId, -1);
  EXPECT_TRUE(console.text.empty());
}

TEST_F(LayerLookup, AnElementOfUnknownKindIsReportedAndStaysOnItsLayer) {
  RoomLayer* layer = run->CreateLayer(0, "L", 1);
  const int32_t id = AddKind(layer, 12);
  DebugConsoleRecorder console;
  EXPECT_TRUE(run->RemoveElement(id));
  EXPECT_TRUE(console.Has("Trying to remove layer element of unknown type: 12\n"));
  EXPECT_NE(run->FindElementById(id), nullptr);
  EXPECT_EQ(layer->elements.size(), 1u);
  // Destroying the layer still takes it away.
  EXPECT_TRUE(run->DestroyLayer(layer->id));
  EXPECT_EQ(run->FindElementById(id), nullptr);
}

TEST_F(LayerLookup, ALayerBeingDestroyedTurnsAwayASecondDestroy) {
  RoomLayer* layer = run->CreateLayer(0, "L", 1);
  AddKind(layer, LAYER_ELEMENT_SPRITE);
  layer->destroying = true;  // as while its instances' destroy events run
  EXPECT_FALSE(run->DestroyLayer(layer->id));
  EXPECT_EQ(run->FindLayerById(layer->id), layer);
  EXPECT_EQ(layer->elements.size(), 1u);
  layer->destroying = false;
}

}  // namespace layer_lookup_tests
