#include "runner/room/layer_pools.h"

#include <new>

#include "runner/room/layer_draw.h"
#include "runner/room/layer_element_pending.h"
#include "runner/room/room.h"
#include "runner/room/tilemap_cells.h"
#include "runner/value/memory.h"

namespace {

constexpr int32_t kLayerPool = 0;
constexpr int32_t kOtherKindPool = 10;  // elements of a kind outside 1 to 9
constexpr int32_t kPoolCount = 11;

// First batch sizes, by pool: layers, then element kinds 1 to 9, then other kinds.
constexpr int32_t kFirstBatch[kPoolCount] = {32, 32, 256, 32, 64, 32, 32, 1024, 32, 32, 32};

// A free list used as a stack: takes and gives work on the head.
template <typename Record>
struct RecordPool {
  Record* head = nullptr;
  Record* tail = nullptr;
  int32_t freeCount = 0;
  int32_t batchSize = 0;
  int64_t recordsMade = 0;

  void Push(Record* record) {
    record->link.prev = nullptr;
    record->link.next = head;
    if (head)
      head->link.prev = record;
    else
      tail = record;
    head = record;
    ++freeCount;
  }

  Record* Pop() {
    Record* record = head;
    head = record->link.next;
    if (head)
      head->link.prev = nullptr;
    else
      tail = nullptr;
    record->link.next = record->link.prev = nullptr;
    --freeCount;
    return record;
  }
};

struct Pools {
  RecordPool<RoomLayer> layers;
  RecordPool<LayerElement> elements[kPoolCount];  // index 0 unused
  bool ready = false;
};

// Never destroyed: records handed out live until the process ends, and rooms released
// during static destruction still give theirs back.
Pools& ThePools() {
  static auto* pools = new Pools;
  return *pools;
}

int32_t PoolOfKind(int32_t kind) { return kind >= 1 && kind <= 9 ? kind : kOtherKindPool; }

// Allocates a batch of records, each zero-filled by the memory manager, then constructed
// with its defaults, and pushes them; the batch size then doubles.
template <typename Record, typename SetDefaults>
void Refill(RecordPool<Record>& pool, int32_t poolIndex, SetDefaults setDefaults) {
  if (pool.batchSize <= 0) pool.batchSize = kFirstBatch[poolIndex];
  const int32_t count = pool.batchSize;
  auto* block = static_cast<Record*>(ZV_ALLOC(sizeof(Record) * static_cast<size_t>(count)));
  for (int32_t i = 0; i < count; ++i) {
    Record* record = new (&block[i]) Record();
    setDefaults(*record);
    pool.Push(record);
  }
  pool.recordsMade += count;
  pool.batchSize = count * 2;
}

void RefillLayers() { Refill(ThePools().layers, kLayerPool, [](RoomLayer&) {}); }

void RefillElements(int32_t poolIndex, int32_t kind) {
  Refill(ThePools().elements[poolIndex], poolIndex, [kind](LayerElement& e) { LayerElement_SetDefaults(e, kind); });
}

}  // namespace

void LayerElement_SetDefaults(LayerElement& element, int32_t kind) {
  element = LayerElement{};
  element.type = kind;
  switch (kind) {
    case LAYER_ELEMENT_SPRITE:
    case LAYER_ELEMENT_SEQUENCE:
      element.blend = static_cast<int32_t>(0xFFFFFFFFu);  // every bit: colour white, alpha byte set
      break;
    case LAYER_ELEMENT_TILE:
      element.blend = static_cast<int32_t>(0xFFFFFFFFu);
      element.visible = false;
      break;
    case LAYER_ELEMENT_TEXT:
      element.frameWidth = element.frameHeight = -1.0f;  // no frame: the text is not wrapped or clipped
      break;
    default:
      break;
  }
}

void LayerPools_Init() {
  Pools& pools = ThePools();
  if (!pools.ready) {
    if (pools.layers.recordsMade == 0) RefillLayers();
    for (int32_t kind = 1; kind <= 9; ++kind)
      if (pools.elements[kind].recordsMade == 0) RefillElements(kind, kind);
    // A hidden instance left from an earlier game would run this game's layer scripts.
    LayerScripts_Shutdown();
    pools.ready = true;
  }
  TileMask_Global() = 0x7FFFFFFF;
}

bool LayerPools_Ready() { return ThePools().ready; }

RoomLayer* LayerPool_Take() {
  RecordPool<RoomLayer>& pool = ThePools().layers;
  if (pool.freeCount == 0) RefillLayers();
  return pool.Pop();
}

void LayerPool_Give(RoomLayer* layer) {
  if (!layer) return;
  layer->elements.clear();
  *layer = RoomLayer{};
  layer->link.owner = nullptr;
  ThePools().layers.Push(layer);
}

LayerElement* ElementPool_Take(int32_t kind) {
  const int32_t poolIndex = PoolOfKind(kind);
  RecordPool<LayerElement>& pool = ThePools().elements[poolIndex];
  if (pool.freeCount == 0) RefillElements(poolIndex, kind);
  LayerElement* element = pool.Pop();
  // The other-kinds pool holds records of whatever kind they were made for.
  if (element->type != kind) LayerElement_SetDefaults(*element, kind);
  return element;
}

LayerElement* BackgroundElementPool_Take() { return ElementPool_Take(LAYER_ELEMENT_BACKGROUND); }
LayerElement* InstanceElementPool_Take() { return ElementPool_Take(LAYER_ELEMENT_INSTANCE); }
LayerElement* TileBatchElementPool_Take() { return ElementPool_Take(LAYER_ELEMENT_TILE_BATCH); }
LayerElement* SpriteElementPool_Take() { return ElementPool_Take(LAYER_ELEMENT_SPRITE); }
LayerElement* TilemapElementPool_Take() { return ElementPool_Take(LAYER_ELEMENT_TILEMAP); }
LayerElement* ParticleElementPool_Take() { return ElementPool_Take(LAYER_ELEMENT_PARTICLE_SYSTEM); }
LayerElement* TileElementPool_Take() { return ElementPool_Take(LAYER_ELEMENT_TILE); }
LayerElement* SequenceElementPool_Take() { return ElementPool_Take(LAYER_ELEMENT_SEQUENCE); }
LayerElement* TextElementPool_Take() { return ElementPool_Take(LAYER_ELEMENT_TEXT); }

void ElementPool_Give(LayerElement* element) {
  if (!element) return;
  // A record back on its pool must not be removed again at the end of the step, when it
  // may already hold another element.
  if (element->type & kLayerElementPendingRemoval) LayerElements_Unqueue(element);
  const int32_t kind = element->Kind();
  // Resetting frees the name, the text, the cells and the clip rectangle.
  LayerElement_SetDefaults(*element, kind);
  element->link.owner = nullptr;
  ThePools().elements[PoolOfKind(kind)].Push(element);
}

void InstanceElementPool_Give(LayerElement* element) { ElementPool_Give(element); }

LayerPoolState LayerPools_State(int32_t pool) {
  LayerPoolState state;
  if (pool == kLayerPool) {
    const RecordPool<RoomLayer>& p = ThePools().layers;
    state = {p.freeCount, p.batchSize, p.recordsMade};
  } else if (pool > 0 && pool < kPoolCount) {
    const RecordPool<LayerElement>& p = ThePools().elements[pool];
    state = {p.freeCount, p.batchSize, p.recordsMade};
  }
  return state;
}
