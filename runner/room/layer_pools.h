// The pools that layers and layer elements come from.
//
// Layers and elements are never returned to the memory manager while the game runs: a
// record that leaves its room is reset to its kind's defaults and pushed back onto its
// kind's pool, and the next take reuses it, so creating and destroying many elements per
// step (tiles, sprites, instances) makes no memory-manager calls once the pools are warm.
// A pool refills in batches that double, so refills grow only logarithmically.
//
// The pools are process-wide and main-thread only. A take never fails short of the memory
// manager's own failure report.
#pragma once

#include <cstdint>

struct LayerElement;
struct RoomLayer;

// Fills every pool with its first batch (once per process) and drops the hidden instance
// that runs layer scripts when one is left from an earlier game; every call resets the
// global tile mask.
void LayerPools_Init();
bool LayerPools_Ready();

// A layer with the defaults: id -1, depth 0, visible, type 1, no scripts, no elements.
RoomLayer* LayerPool_Take();
// Frees what the layer owns (its elements go back to their pools), resets it and pushes
// it onto the layer pool. The layer must be in no list; null is ignored.
void LayerPool_Give(RoomLayer* layer);

// An element of `kind` with that kind's defaults; a kind outside 1 to 9 comes from a pool
// of its own and carries the kind as given.
LayerElement* ElementPool_Take(int32_t kind);
LayerElement* BackgroundElementPool_Take();
LayerElement* InstanceElementPool_Take();
LayerElement* TileBatchElementPool_Take();
LayerElement* SpriteElementPool_Take();
LayerElement* TilemapElementPool_Take();
LayerElement* ParticleElementPool_Take();
LayerElement* TileElementPool_Take();
LayerElement* SequenceElementPool_Take();
LayerElement* TextElementPool_Take();
// Frees what the element owns (name, text, cells, clip rectangle), takes it out of the
// removal queue, resets it to its kind's defaults and pushes it onto its kind's pool. The
// element must be in no list; null is ignored.
void ElementPool_Give(LayerElement* element);
// ElementPool_Give for an instance element.
void InstanceElementPool_Give(LayerElement* element);

// Sets the defaults of `kind` on an element (the head and the kind's own fields).
void LayerElement_SetDefaults(LayerElement& element, int32_t kind);

// A pool's state, for tests and benchmarks: 0 names the layer pool, 1 to 9 the element
// kinds.
struct LayerPoolState {
  int32_t freeCount = 0;
  int32_t batchSize = 0;
  int64_t recordsMade = 0;  // records ever allocated for the pool
};
LayerPoolState LayerPools_State(int32_t pool);
