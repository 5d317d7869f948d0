#include "runner/room/layer_element_list.h"

#include <iterator>
#include <utility>

#include "runner/room/room.h"

namespace {

bool IsInstanceElement(const LayerElement& element) { return element.type == LAYER_ELEMENT_INSTANCE; }

// Enters `element` under `key`; false when another element holds the key already.
bool Enter(std::unordered_map<int32_t, LayerElementList::iterator>& map, int32_t key,
           LayerElementList::iterator element) {
  return map.emplace(key, element).second;
}

// Leaves `key` when `element` is the one entered under it.
void Leave(std::unordered_map<int32_t, LayerElementList::iterator>& map, int32_t key,
           LayerElementList::iterator element) {
  auto found = map.find(key);
  if (found != map.end() && found->second == element) map.erase(found);
}

}  // namespace

LayerElementList::LayerElementList() = default;
LayerElementList::~LayerElementList() = default;

LayerElementList::LayerElementList(const LayerElementList& other) : elements_(other.elements_) { Reindex(); }

LayerElementList& LayerElementList::operator=(const LayerElementList& other) {
  if (this == &other) return *this;
  elements_ = other.elements_;
  Reindex();
  return *this;
}

// The nodes move with the list, so the indexes (which point at nodes) move along; the
// source is left empty and indexes nothing.
LayerElementList::LayerElementList(LayerElementList&& other) noexcept
    : elements_(std::move(other.elements_)),
      byId_(std::move(other.byId_)),
      byInstance_(std::move(other.byInstance_)),
      sharedKeys_(other.sharedKeys_) {
  other.elements_.clear();
  other.byId_.clear();
  other.byInstance_.clear();
  other.sharedKeys_ = false;
}

LayerElementList& LayerElementList::operator=(LayerElementList&& other) noexcept {
  if (this == &other) return *this;
  elements_ = std::move(other.elements_);
  byId_ = std::move(other.byId_);
  byInstance_ = std::move(other.byInstance_);
  sharedKeys_ = other.sharedKeys_;
  other.elements_.clear();
  other.byId_.clear();
  other.byInstance_.clear();
  other.sharedKeys_ = false;
  return *this;
}

LayerElementList::LayerElementList(std::initializer_list<LayerElement> elements) : elements_(elements) { Reindex(); }

LayerElementList& LayerElementList::operator=(std::initializer_list<LayerElement> elements) {
  elements_ = elements;
  Reindex();
  return *this;
}

LayerElement& LayerElementList::operator[](size_t index) { return *std::next(elements_.begin(), static_cast<std::ptrdiff_t>(index)); }

const LayerElement& LayerElementList::operator[](size_t index) const {
  return *std::next(elements_.begin(), static_cast<std::ptrdiff_t>(index));
}

void LayerElementList::Index(iterator element) {
  if (!Enter(byId_, element->id, element)) sharedKeys_ = true;
  if (IsInstanceElement(*element) && !Enter(byInstance_, element->instanceId, element)) sharedKeys_ = true;
}

void LayerElementList::Unindex(iterator element) {
  Leave(byId_, element->id, element);
  if (IsInstanceElement(*element)) Leave(byInstance_, element->instanceId, element);
}

void LayerElementList::Reindex() {
  byId_.clear();
  byInstance_.clear();
  sharedKeys_ = false;
  for (auto element = elements_.begin(); element != elements_.end(); ++element) Index(element);
}

LayerElementList::iterator LayerElementList::insert(const_iterator position, const LayerElement& element) {
  iterator inserted = elements_.insert(position, element);
  Index(inserted);
  return inserted;
}

LayerElementList::iterator LayerElementList::erase(const_iterator position) {
  const iterator element = elements_.erase(position, position);  // the same position, not const
  Unindex(element);
  iterator next = elements_.erase(element);
  // An element that shared a key with the one that left may now be the only holder.
  if (sharedKeys_) Reindex();
  return next;
}

void LayerElementList::clear() {
  elements_.clear();
  byId_.clear();
  byInstance_.clear();
  sharedKeys_ = false;
}

void LayerElementList::move(const_iterator position, iterator element) {
  // The node itself moves: every index entry stays right.
  elements_.splice(position, elements_, element);
}

void LayerElementList::take(const_iterator position, LayerElementList& from, iterator element) {
  if (&from == this) return move(position, element);
  from.Unindex(element);
  elements_.splice(position, from.elements_, element);
  Index(element);
  if (from.sharedKeys_) from.Reindex();
}

LayerElementList::iterator LayerElementList::FindById(int32_t elementId) {
  if (sharedKeys_) {
    for (auto element = elements_.begin(); element != elements_.end(); ++element)
      if (element->id == elementId) return element;
    return elements_.end();
  }
  auto found = byId_.find(elementId);
  return found == byId_.end() ? elements_.end() : found->second;
}

LayerElementList::iterator LayerElementList::FindInstance(int32_t instanceId) {
  if (sharedKeys_) {
    for (auto element = elements_.begin(); element != elements_.end(); ++element)
      if (IsInstanceElement(*element) && element->instanceId == instanceId) return element;
    return elements_.end();
  }
  auto found = byInstance_.find(instanceId);
  return found == byInstance_.end() ? elements_.end() : found->second;
}

LayerElementList::iterator LayerElementList::Locate(const LayerElement* element) {
  if (!element) return elements_.end();
  iterator found = FindById(element->id);
  if (found != elements_.end() && &*found == element) return found;
  if (!sharedKeys_) return elements_.end();
  // Under a shared id the element may not be the first holder.
  for (auto it = elements_.begin(); it != elements_.end(); ++it)
    if (&*it == element) return it;
  return elements_.end();
}
