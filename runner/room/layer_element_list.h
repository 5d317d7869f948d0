// The linked lists of layer records: a layer's elements, front to back, and a room's
// layers in drawing order.
//
// A room of ten thousand instances holds ten thousand instance elements, and entering or
// leaving the room touches each of them. So both lists are linked through the records
// themselves (a record keeps its address while it is in a list and joins or leaves it in
// constant time) and every record comes from its kind's pool (layer_pools.h): a record
// that leaves a list for good goes back to the pool, reset, for the next take.
//
// A list held by a room keeps the room's id maps up to date as records join and leave,
// so lookups by id never walk (CRoom::FindElementById). Ids are set before a record joins
// a list and never changed while it is in one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <type_traits>

class CRoom;
struct LayerElement;
struct RoomLayer;

// A bidirectional iterator over records linked by `link.next` and `link.prev`; the end
// position steps back to the list's last record.
template <typename Node, typename List>
class LinkedIterator {
 public:
  using iterator_category = std::bidirectional_iterator_tag;
  using value_type = std::remove_const_t<Node>;
  using difference_type = std::ptrdiff_t;
  using pointer = Node*;
  using reference = Node&;

  LinkedIterator() = default;
  LinkedIterator(Node* node, const List* list) : node_(node), list_(list) {}
  // A mutable iterator converts to a const one.
  template <typename Other, typename = std::enable_if_t<std::is_same_v<const Other, Node> && !std::is_same_v<Other, Node>>>
  LinkedIterator(const LinkedIterator<Other, List>& other) : node_(other.Node_()), list_(other.List_()) {}

  Node& operator*() const { return *node_; }
  Node* operator->() const { return node_; }
  LinkedIterator& operator++() {
    node_ = node_->link.next;
    return *this;
  }
  LinkedIterator operator++(int) {
    LinkedIterator before = *this;
    ++*this;
    return before;
  }
  LinkedIterator& operator--() {
    node_ = node_ ? node_->link.prev : list_->Tail();
    return *this;
  }
  LinkedIterator operator--(int) {
    LinkedIterator before = *this;
    --*this;
    return before;
  }
  bool operator==(const LinkedIterator& other) const { return node_ == other.node_; }
  bool operator!=(const LinkedIterator& other) const { return node_ != other.node_; }

  Node* Node_() const { return node_; }
  const List* List_() const { return list_; }

 private:
  Node* node_ = nullptr;
  const List* list_ = nullptr;
};

class LayerElementList {
 public:
  using iterator = LinkedIterator<LayerElement, LayerElementList>;
  using const_iterator = LinkedIterator<const LayerElement, LayerElementList>;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  // The list of `owner`'s elements; a list without an owner stands alone (tests, copies).
  explicit LayerElementList(RoomLayer* owner = nullptr);
  // Every element goes back to its pool.
  ~LayerElementList();
  // Copies hold copies of the elements (from the pools), owned by no layer.
  LayerElementList(const LayerElementList& other);
  // Replaces the elements by copies of the other's; the owner stays.
  LayerElementList& operator=(const LayerElementList& other);
  // Moves take the other's records themselves (they keep their addresses); the other is
  // left empty.
  LayerElementList(LayerElementList&& other);
  LayerElementList& operator=(LayerElementList&& other);
  LayerElementList(std::initializer_list<LayerElement> elements);
  LayerElementList& operator=(std::initializer_list<LayerElement> elements);

  iterator begin() { return {head_, this}; }
  iterator end() { return {nullptr, this}; }
  const_iterator begin() const { return {head_, this}; }
  const_iterator end() const { return {nullptr, this}; }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  size_t size() const { return static_cast<size_t>(count_); }
  bool empty() const { return count_ == 0; }
  LayerElement& front() { return *head_; }
  const LayerElement& front() const { return *head_; }
  LayerElement& back() { return *tail_; }
  const LayerElement& back() const { return *tail_; }
  LayerElement* Head() const { return head_; }
  LayerElement* Tail() const { return tail_; }
  // The element `index` places from the front: a walk, for small layers and tests.
  LayerElement& operator[](size_t index);
  const LayerElement& operator[](size_t index) const;

  // Puts a copy of `element`, taken from its kind's pool, before `position`.
  iterator insert(const_iterator position, const LayerElement& element);
  // Puts a record taken from a pool (and in no list) before `position`.
  iterator Link(const_iterator position, LayerElement* record);
  // Takes a record out of the list (and out of its room's maps) without giving it back.
  LayerElement* Unlink(const_iterator position);
  void push_back(const LayerElement& element) { insert(end(), element); }
  // Takes the element out and gives it back to its pool; the position after it.
  iterator erase(const_iterator position);
  void clear();
  // Moves an element of this list to just before `position` of this list.
  void move(const_iterator position, iterator element);
  // Moves an element of `from` (another list) to just before `position` of this one.
  void take(const_iterator position, LayerElementList& from, iterator element);

  // The element with that element id, end() when none.
  iterator FindById(int32_t elementId);
  // The instance element naming that instance id, end() when none.
  iterator FindInstance(int32_t instanceId);
  // The position of an element of this list given by address, end() when it is not here.
  iterator Locate(const LayerElement* element);

  RoomLayer* Owner() const { return owner_; }

 private:
  CRoom* IndexingRoom() const;
  void TakeAll(LayerElementList& other);

  LayerElement* head_ = nullptr;
  LayerElement* tail_ = nullptr;
  int32_t count_ = 0;
  RoomLayer* owner_ = nullptr;
};

// A room's layers in drawing order. The layers are records of the layer pool: a layer
// keeps its address while it is in the list.
class RoomLayerList {
 public:
  using iterator = LinkedIterator<RoomLayer, RoomLayerList>;
  using const_iterator = LinkedIterator<const RoomLayer, RoomLayerList>;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  explicit RoomLayerList(CRoom* room) : room_(room) {}
  // Every layer goes back to the pool.
  ~RoomLayerList();
  RoomLayerList(const RoomLayerList&) = delete;
  RoomLayerList& operator=(const RoomLayerList&) = delete;

  iterator begin() { return {head_, this}; }
  iterator end() { return {nullptr, this}; }
  const_iterator begin() const { return {head_, this}; }
  const_iterator end() const { return {nullptr, this}; }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  size_t size() const { return static_cast<size_t>(count_); }
  bool empty() const { return count_ == 0; }
  RoomLayer& front() { return *head_; }
  RoomLayer& back() { return *tail_; }
  RoomLayer* Head() const { return head_; }
  RoomLayer* Tail() const { return tail_; }
  // The layer `index` places from the front: a walk, for tests.
  RoomLayer& operator[](size_t index);
  const RoomLayer& operator[](size_t index) const;

  // Appends a copy of `layer` (a pooled record); the copy.
  RoomLayer& push_back(const RoomLayer& layer);
  // Appends a layer with the defaults.
  RoomLayer& emplace_back();
  // Appends default layers or gives back layers from the end.
  void resize(size_t count);
  // Puts a copy of `layer` before `position`.
  iterator insert(const_iterator position, const RoomLayer& layer);
  // Puts a pooled record that is in no list before `position`; the room indexes it and
  // its elements.
  iterator Link(const_iterator position, RoomLayer* record);
  // Takes a layer out of the list and out of the room's maps, without giving it back.
  RoomLayer* Unlink(RoomLayer* layer);
  // Takes the layer out and gives it back to the pool; the position after it.
  iterator erase(const_iterator position);
  void clear();
  // Moves a layer of this list to just before `position`; it stays in the room's maps.
  void Move(const_iterator position, RoomLayer* layer);

  CRoom* Room() const { return room_; }

 private:
  RoomLayer* head_ = nullptr;
  RoomLayer* tail_ = nullptr;
  int32_t count_ = 0;
  CRoom* room_ = nullptr;
};
