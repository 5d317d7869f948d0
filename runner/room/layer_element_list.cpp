#include "runner/room/layer_element_list.h"

#include "runner/room/layer_pools.h"
#include "runner/room/room.h"

namespace {

// Links `record` into a list before `before` (null: at the end).
template <typename Record>
void LinkBefore(Record*& head, Record*& tail, int32_t& count, Record* before, Record* record) {
  record->link.next = before;
  record->link.prev = before ? before->link.prev : tail;
  if (record->link.prev)
    record->link.prev->link.next = record;
  else
    head = record;
  if (before)
    before->link.prev = record;
  else
    tail = record;
  ++count;
}

template <typename Record>
void UnlinkRecord(Record*& head, Record*& tail, int32_t& count, Record* record) {
  if (record->link.prev)
    record->link.prev->link.next = record->link.next;
  else
    head = record->link.next;
  if (record->link.next)
    record->link.next->link.prev = record->link.prev;
  else
    tail = record->link.prev;
  record->link.next = record->link.prev = nullptr;
  --count;
}

template <typename Record>
Record* At(Record* head, size_t index) {
  Record* record = head;
  while (index-- > 0) record = record->link.next;
  return record;
}

}  // namespace

// ---- A layer's elements -----------------------------------------------------------------

LayerElementList::LayerElementList(RoomLayer* owner) : owner_(owner) {}

LayerElementList::~LayerElementList() { clear(); }

LayerElementList::LayerElementList(const LayerElementList& other) { *this = other; }

LayerElementList& LayerElementList::operator=(const LayerElementList& other) {
  if (this == &other) return *this;
  clear();
  for (const LayerElement& element : other) push_back(element);
  return *this;
}

LayerElementList::LayerElementList(LayerElementList&& other) { TakeAll(other); }

LayerElementList& LayerElementList::operator=(LayerElementList&& other) {
  if (this == &other) return *this;
  clear();
  TakeAll(other);
  return *this;
}

void LayerElementList::TakeAll(LayerElementList& other) {
  while (other.head_) Link(end(), other.Unlink(other.begin()));
}

LayerElementList::LayerElementList(std::initializer_list<LayerElement> elements) {
  for (const LayerElement& element : elements) push_back(element);
}

LayerElementList& LayerElementList::operator=(std::initializer_list<LayerElement> elements) {
  clear();
  for (const LayerElement& element : elements) push_back(element);
  return *this;
}

LayerElement& LayerElementList::operator[](size_t index) { return *At(head_, index); }
const LayerElement& LayerElementList::operator[](size_t index) const { return *At(head_, index); }

CRoom* LayerElementList::IndexingRoom() const { return owner_ ? owner_->Room() : nullptr; }

LayerElementList::iterator LayerElementList::insert(const_iterator position, const LayerElement& element) {
  LayerElement* record = ElementPool_Take(element.Kind());
  *record = element;
  return Link(position, record);
}

LayerElementList::iterator LayerElementList::Link(const_iterator position, LayerElement* record) {
  LinkBefore(head_, tail_, count_, const_cast<LayerElement*>(position.Node_()), record);
  record->link.owner = owner_;
  if (CRoom* room = IndexingRoom()) room->IndexElement(record);
  return {record, this};
}

LayerElement* LayerElementList::Unlink(const_iterator position) {
  auto* record = const_cast<LayerElement*>(position.Node_());
  if (!record) return nullptr;
  if (CRoom* room = IndexingRoom()) room->UnindexElement(record);
  UnlinkRecord(head_, tail_, count_, record);
  record->link.owner = nullptr;
  return record;
}

LayerElementList::iterator LayerElementList::erase(const_iterator position) {
  if (!position.Node_()) return end();
  LayerElement* next = position.Node_()->link.next;
  ElementPool_Give(Unlink(position));
  return {next, this};
}

void LayerElementList::clear() {
  while (head_) erase(begin());
}

void LayerElementList::move(const_iterator position, iterator element) {
  if (!element.Node_() || element.Node_() == position.Node_()) return;
  // The record stays in the list and in the room's maps: only its place changes.
  UnlinkRecord(head_, tail_, count_, element.Node_());
  LinkBefore(head_, tail_, count_, const_cast<LayerElement*>(position.Node_()), element.Node_());
}

void LayerElementList::take(const_iterator position, LayerElementList& from, iterator element) {
  if (&from == this) return move(position, element);
  if (LayerElement* record = from.Unlink(element)) Link(position, record);
}

LayerElementList::iterator LayerElementList::FindById(int32_t elementId) {
  if (CRoom* room = IndexingRoom()) {
    RoomLayer* layer = nullptr;
    LayerElement* found = room->FindElementById(elementId, &layer);
    return found && layer == owner_ ? iterator{found, this} : end();
  }
  for (LayerElement* e = head_; e; e = e->link.next)
    if (e->id == elementId) return {e, this};
  return end();
}

LayerElementList::iterator LayerElementList::FindInstance(int32_t instanceId) {
  if (CRoom* room = IndexingRoom()) {
    RoomLayer* layer = nullptr;
    LayerElement* found = room->FindInstanceElement(instanceId, &layer);
    if (!found || layer == owner_) return found ? iterator{found, this} : end();
    // Another layer's element holds the key first; this layer may still hold one.
  }
  for (LayerElement* e = head_; e; e = e->link.next)
    if (e->Kind() == LAYER_ELEMENT_INSTANCE && e->instanceId == instanceId) return {e, this};
  return end();
}

LayerElementList::iterator LayerElementList::Locate(const LayerElement* element) {
  if (!element) return end();
  if (owner_) return element->link.owner == owner_ ? iterator{const_cast<LayerElement*>(element), this} : end();
  for (LayerElement* e = head_; e; e = e->link.next)
    if (e == element) return {e, this};
  return end();
}

// ---- A room's layers --------------------------------------------------------------------

RoomLayerList::~RoomLayerList() { clear(); }

RoomLayer& RoomLayerList::operator[](size_t index) { return *At(head_, index); }
const RoomLayer& RoomLayerList::operator[](size_t index) const { return *At(head_, index); }

RoomLayer& RoomLayerList::push_back(const RoomLayer& layer) { return *insert(end(), layer); }

RoomLayer& RoomLayerList::emplace_back() { return *Link(end(), LayerPool_Take()); }

void RoomLayerList::resize(size_t count) {
  while (size() > count) erase(const_iterator{tail_, this});
  while (size() < count) emplace_back();
}

RoomLayerList::iterator RoomLayerList::insert(const_iterator position, const RoomLayer& layer) {
  RoomLayer* record = LayerPool_Take();
  *record = layer;
  return Link(position, record);
}

RoomLayerList::iterator RoomLayerList::Link(const_iterator position, RoomLayer* record) {
  LinkBefore(head_, tail_, count_, const_cast<RoomLayer*>(position.Node_()), record);
  record->link.owner = room_;
  if (room_) room_->IndexLayer(record);
  return {record, this};
}

RoomLayer* RoomLayerList::Unlink(RoomLayer* layer) {
  if (!layer || layer->link.owner != room_) return nullptr;
  if (room_) room_->UnindexLayer(layer);
  UnlinkRecord(head_, tail_, count_, layer);
  layer->link.owner = nullptr;
  return layer;
}

RoomLayerList::iterator RoomLayerList::erase(const_iterator position) {
  auto* layer = const_cast<RoomLayer*>(position.Node_());
  if (!layer) return end();
  RoomLayer* next = layer->link.next;
  LayerPool_Give(Unlink(layer));
  return {next, this};
}

void RoomLayerList::Move(const_iterator position, RoomLayer* layer) {
  if (!layer || layer == position.Node_()) return;
  UnlinkRecord(head_, tail_, count_, layer);
  LinkBefore(head_, tail_, count_, const_cast<RoomLayer*>(position.Node_()), layer);
}

void RoomLayerList::clear() {
  while (head_) erase(begin());
}
