// A layer's elements, front to back.
//
// A room of ten thousand instances holds ten thousand instance elements, and entering or
// leaving the room touches each of them: a search of the layers for every instance would
// make that quadratic. So the list is linked (an element keeps its address while it is in
// the list, and joins or leaves it in constant time, at the front as anywhere) and it
// indexes its elements by element id and, for instance elements, by instance id.
//
// Ids are set before an element joins a list and never changed while it is in one. A
// list that ever held two elements under one key (a corrupt file can list an instance
// twice) answers that key by walking, so that the first in list order is found as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <list>
#include <unordered_map>

struct LayerElement;

class LayerElementList {
 public:
  using iterator = std::list<LayerElement>::iterator;
  using const_iterator = std::list<LayerElement>::const_iterator;
  using const_reverse_iterator = std::list<LayerElement>::const_reverse_iterator;

  LayerElementList();
  ~LayerElementList();
  LayerElementList(const LayerElementList& other);
  LayerElementList& operator=(const LayerElementList& other);
  LayerElementList(LayerElementList&& other) noexcept;
  LayerElementList& operator=(LayerElementList&& other) noexcept;
  LayerElementList(std::initializer_list<LayerElement> elements);
  LayerElementList& operator=(std::initializer_list<LayerElement> elements);

  iterator begin() { return elements_.begin(); }
  iterator end() { return elements_.end(); }
  const_iterator begin() const { return elements_.begin(); }
  const_iterator end() const { return elements_.end(); }
  const_reverse_iterator rbegin() const { return elements_.rbegin(); }
  const_reverse_iterator rend() const { return elements_.rend(); }
  size_t size() const { return elements_.size(); }
  bool empty() const { return elements_.empty(); }
  LayerElement& front() { return elements_.front(); }
  const LayerElement& front() const { return elements_.front(); }
  LayerElement& back() { return elements_.back(); }
  const LayerElement& back() const { return elements_.back(); }
  // The element `index` places from the front: a walk, for small layers and tests.
  LayerElement& operator[](size_t index);
  const LayerElement& operator[](size_t index) const;

  // Puts an element before `position`; where it landed.
  iterator insert(const_iterator position, const LayerElement& element);
  void push_back(const LayerElement& element) { insert(end(), element); }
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

 private:
  void Index(iterator element);
  void Unindex(iterator element);
  void Reindex();

  std::list<LayerElement> elements_;
  std::unordered_map<int32_t, iterator> byId_;
  std::unordered_map<int32_t, iterator> byInstance_;
  bool sharedKeys_ = false;  // some key was held by two elements at once
};
