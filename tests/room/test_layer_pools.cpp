// The pools layers and elements come from: batches that double, records reused by the
// next take with their kind's defaults, and what a record owned freed on the way back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runner/room/layer_pools.h"
#include "runner/room/room.h"
#include "runner/room/tilemap_cells.h"

namespace layer_pool_tests {

TEST(LayerPools, AnEmptyPoolRefillsWithABatchTwiceTheSizeOfTheLast) {
  for (int32_t pool : {0, int32_t{LAYER_ELEMENT_SPRITE}}) {
    SCOPED_TRACE(pool);
    auto take = [pool]() -> void* { return pool == 0 ? static_cast<void*>(LayerPool_Take()) : ElementPool_Take(pool); };
    std::vector<void*> taken;
    // Empty the pool, then one more take refills it.
    while (LayerPools_State(pool).freeCount > 0) taken.push_back(take());
    const LayerPoolState before = LayerPools_State(pool);
    taken.push_back(take());
    const LayerPoolState after = LayerPools_State(pool);
    EXPECT_EQ(after.recordsMade, before.recordsMade + before.batchSize);
    EXPECT_EQ(after.batchSize, before.batchSize * 2);
    EXPECT_EQ(after.freeCount, before.batchSize - 1);
    for (void* record : taken) {
      if (pool == 0)
        LayerPool_Give(static_cast<RoomLayer*>(record));
      else
        ElementPool_Give(static_cast<LayerElement*>(record));
    }
    EXPECT_EQ(LayerPools_State(pool).recordsMade, after.recordsMade) << "giving back allocates nothing";
  }
}

struct KindDefaults {
  int32_t kind;
  int32_t blend;
  bool visible;
  float frameWidth;
};

TEST(LayerPools, AGivenElementIsTheNextTakeOfItsKindResetToThatKindsDefaults) {
  const KindDefaults cases[] = {
      {LAYER_ELEMENT_BACKGROUND, 0xFFFFFF, true, 0},
      {LAYER_ELEMENT_INSTANCE, 0xFFFFFF, true, 0},
      {LAYER_ELEMENT_TILE_BATCH, 0xFFFFFF, true, 0},
      {LAYER_ELEMENT_SPRITE, -1, true, 0},
      {LAYER_ELEMENT_TILEMAP, 0xFFFFFF, true, 0},
      {LAYER_ELEMENT_PARTICLE_SYSTEM, 0xFFFFFF, true, 0},
      {LAYER_ELEMENT_TILE, -1, false, 0},
      {LAYER_ELEMENT_SEQUENCE, -1, true, 0},
      {LAYER_ELEMENT_TEXT, 0xFFFFFF, true, -1},
  };
  for (const KindDefaults& c : cases) {
    SCOPED_TRACE(c.kind);
    LayerElement* element = ElementPool_Take(c.kind);
    EXPECT_EQ(element->type, c.kind);
    EXPECT_EQ(element->id, -1);
    EXPECT_EQ(element->blend, c.blend);
    EXPECT_EQ(element->visible, c.visible);
    EXPECT_EQ(element->frameWidth, c.frameWidth);
    EXPECT_EQ(element->frameHeight, c.frameWidth);
    // Everything a removal must free or forget.
    element->id = 77;
    element->instanceId = 100001;
    element->hasName = true;
    element->name = "a name long enough to live on the heap, not in the string itself";
    element->text = element->name;
    element->hasClipRect = true;
    element->clipRect[2] = 9;
    element->uiItem = element;
    element->blend = 0x123456;
    auto cells = std::make_shared<std::vector<uint32_t>>(16, 1u);
    std::weak_ptr<std::vector<uint32_t>> watch = cells;
    element->ownedTileCells = std::move(cells);
    ElementPool_Give(element);
    EXPECT_TRUE(watch.expired()) << "the cells were freed";

    LayerElement* again = ElementPool_Take(c.kind);
    EXPECT_EQ(again, element) << "the pool works as a stack";
    EXPECT_EQ(again->id, -1);
    EXPECT_EQ(again->instanceId, -1);
    EXPECT_FALSE(again->hasName);
    EXPECT_TRUE(again->name.empty());
    EXPECT_TRUE(again->text.empty());
    EXPECT_FALSE(again->hasClipRect);
    EXPECT_EQ(again->uiItem, nullptr);
    EXPECT_EQ(again->blend, c.blend);
    EXPECT_EQ(again->Layer(), nullptr);
    ElementPool_Give(again);
  }
}

TEST(LayerPools, AnInstanceElementGivenBackComesBackWithoutItsIds) {
  LayerElement* element = InstanceElementPool_Take();
  element->id = 5;
  element->instanceId = 100005;
  InstanceElementPool_Give(element);
  LayerElement* again = InstanceElementPool_Take();
  EXPECT_EQ(again, element);
  EXPECT_EQ(again->type, LAYER_ELEMENT_INSTANCE);
  EXPECT_EQ(again->id, -1);
  EXPECT_EQ(again->instanceId, -1);
  InstanceElementPool_Give(again);
  InstanceElementPool_Give(nullptr);  // ignored
}

TEST(LayerPools, AGivenLayerLosesItsElementsToTheirPoolsAndComesBackWithTheDefaults) {
  RoomLayer* layer = LayerPool_Take();
  layer->id = 12;
  layer->name = "Backgrounds";
  layer->kind = 2;
  layer->dynamic = true;
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  LayerElement* element = &*layer->elements.insert(layer->elements.end(), sprite);
  LayerPool_Give(layer);
  EXPECT_EQ(ElementPool_Take(LAYER_ELEMENT_SPRITE), element) << "the element went back to its pool";
  ElementPool_Give(element);

  RoomLayer* again = LayerPool_Take();
  EXPECT_EQ(again, layer);
  EXPECT_EQ(again->id, -1);
  EXPECT_TRUE(again->name.empty());
  EXPECT_EQ(again->kind, 1);
  EXPECT_FALSE(again->dynamic);
  EXPECT_TRUE(again->visible);
  EXPECT_TRUE(again->elements.empty());
  EXPECT_EQ(BkValue_Kind(again->beginScript), KIND_REAL);
  EXPECT_EQ(again->beginScript.real, -1.0);
  LayerPool_Give(again);
}

TEST(LayerPools, InitFillsThePoolsOnceAndEveryCallResetsTheTileMask) {
  LayerPools_Init();
  ASSERT_TRUE(LayerPools_Ready());
  const int64_t made = LayerPools_State(LAYER_ELEMENT_TILE).recordsMade;
  EXPECT_GE(made, 1024);
  TileMask_Global() = 5;
  LayerPools_Init();
  EXPECT_EQ(TileMask_Global(), 0x7FFFFFFFu);
  EXPECT_EQ(LayerPools_State(LAYER_ELEMENT_TILE).recordsMade, made) << "the second call fills nothing";
}

}  // namespace layer_pool_tests
