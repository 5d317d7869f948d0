// Lists of instances that an instance joins and leaves in constant time: the room's active
// and deactivated lists, each object's own list and its list with descendants, and the
// runner-wide lists of changes waiting for the deferred-change step.
//
// A list is an array of slots in the order of joining; every instance carries, per list it
// is on, the number of its slot (CObjInstance::links), so leaving empties that slot
// without a search. Walks read the array front to back, which keeps them as fast as a
// plain array of pointers (the next instance's address is known before the current one
// is read, where a linked list would wait for each). Emptied slots are squeezed out once
// they outnumber the instances, and never while a cursor walks the list, so a cursor's
// position stays where it was.
// An instance is on at most one list of the kinds Room, Object, PendingChange and
// ActivationChange each; it is on one Family list per object of its ancestry (its
// object's and each ancestor's list with descendants).
//
// Walking a list while scripts run: code that runs event handlers walks with an
// InstanceListCursor. An instance that leaves the list does not end or derail the walk,
// and instances that join at the tail are reached by it. The plain range-for iterator is
// for walks that run no scripts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "runner/instance/instance.h"

class InstanceListCursor;

class InstanceList {
 public:
  explicit InstanceList(InstanceListKind kind);
  // Instances still on the list leave it (they outlive their rooms and objects).
  ~InstanceList();
  InstanceList(const InstanceList&) = delete;
  InstanceList& operator=(const InstanceList&) = delete;
  // Takes over the other list's instances, in order (both lists of the same kind); this
  // list's own instances leave it first.
  InstanceList& operator=(InstanceList&& other);

  CObjInstance* First() const { return FirstFrom(0); }
  CObjInstance* Last() const;
  // The instance after `instance`, null at the end or when `instance` is not on the list.
  CObjInstance* Next(const CObjInstance* instance) const {
    const InstanceListNode* node = NodeOf(instance);
    return node ? FirstFrom(node->slot + 1) : nullptr;
  }
  int32_t Count() const { return count_; }
  bool Contains(const CObjInstance* instance) const { return NodeOf(instance) != nullptr; }

  // Appends. An instance already on this list stays where it is; one on another list of
  // the same single-membership kind leaves that list first.
  void PushBack(CObjInstance* instance);
  // Puts first; linear in the list's length (a carried instance entering a room).
  void PushFront(CObjInstance* instance);
  // Takes the instance out; false when it is not on the list.
  bool Remove(CObjInstance* instance);
  // Every instance leaves; the walks of open cursors are over.
  void Clear();
  // The instances in list order, for walks whose visits may change the list at will.
  std::vector<CObjInstance*> ToVector() const;
  // A stamp that changes whenever an instance joins or leaves the list, unique across all
  // lists (a list made at a reused address never repeats an old stamp).
  uint64_t Version() const { return version_; }

  // The vector-like subset the walks of the runner use.
  bool empty() const { return count_ == 0; }
  size_t size() const { return static_cast<size_t>(count_); }
  CObjInstance* front() const { return First(); }
  CObjInstance* back() const { return Last(); }
  void push_back(CObjInstance* instance) { PushBack(instance); }
  void push_front(CObjInstance* instance) { PushFront(instance); }
  void clear() { Clear(); }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CObjInstance*;
    using difference_type = std::ptrdiff_t;
    using pointer = CObjInstance* const*;
    using reference = CObjInstance* const&;
    const_iterator() = default;
    const_iterator(const InstanceList* list, int32_t slot) : list_(list), slot_(list ? list->LiveFrom(slot) : 0) {}
    reference operator*() const { return list_->slots_[static_cast<size_t>(slot_)]; }
    const_iterator& operator++() {
      slot_ = list_->LiveFrom(slot_ + 1);
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator& other) const { return slot_ == other.slot_; }

   private:
    const InstanceList* list_ = nullptr;
    int32_t slot_ = 0;
  };
  using iterator = const_iterator;
  using value_type = CObjInstance*;
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, SlotCount()); }

 private:
  friend class InstanceListCursor;

  // The instance's node for this list, null when it is not on it.
  InstanceListNode* NodeOf(const CObjInstance* instance) const {
    if (!instance) return nullptr;
    InstanceListNode* node = instance->ListNode(kind_, this);
    return node && node->list == this ? node : nullptr;
  }
  int32_t SlotCount() const { return static_cast<int32_t>(slots_.size()); }
  // The first occupied slot at or after `slot`; SlotCount() when none.
  int32_t LiveFrom(int32_t slot) const {
    const int32_t end = SlotCount();
    while (slot < end && !slots_[static_cast<size_t>(slot)]) ++slot;
    return slot;
  }
  CObjInstance* FirstFrom(int32_t slot) const {
    const int32_t live = LiveFrom(slot);
    return live < SlotCount() ? slots_[static_cast<size_t>(live)] : nullptr;
  }
  // A node of the instance free to join this list (for a single-membership kind, its one
  // node after it left any other list).
  InstanceListNode* JoiningNode(CObjInstance* instance);
  // Squeezes the emptied slots out when they outnumber the instances and no cursor walks.
  void CompactIfSparse() const;
  void Touch();

  // Mutable: squeezing emptied slots out changes no instance's place in the order.
  mutable std::vector<CObjInstance*> slots_;
  int32_t count_ = 0;
  mutable int32_t emptied_ = 0;
  InstanceListKind kind_;
  uint64_t version_ = 0;
  mutable InstanceListCursor* cursors_ = nullptr;
};

// The same instances in the same order.
bool operator==(const InstanceList& list, const std::vector<CObjInstance*>& instances);

// A walk over a list that stays valid while the list changes. It stands on a slot: when
// the instance there leaves, the next Advance stays and the walk goes on from its
// successor; instances that join at the tail are reached. When the list is cleared or
// destroyed, the walk is over.
class InstanceListCursor {
 public:
  InstanceListCursor() = default;
  // Stands on the list's first instance.
  explicit InstanceListCursor(const InstanceList* list) { Reset(list); }
  InstanceListCursor(const InstanceListCursor& other);
  InstanceListCursor& operator=(const InstanceListCursor& other);
  ~InstanceListCursor() { Detach(); }

  // Walks `list` (null: nothing) from its first instance.
  void Reset(const InstanceList* list);
  // The instance the cursor stands on (or the first after it, when that one left), null
  // when the walk is over.
  CObjInstance* Current() const;
  // Moves past the current instance (a walk that visits, then steps).
  void Advance();
  // The current instance, the cursor stepping to its successor at once: a walk that reads
  // the successor before it handles an instance. When there is none, the walk ends there:
  // instances that join while the last one is handled are not reached.
  CObjInstance* Take();
  const InstanceList* List() const { return list_; }

 private:
  friend class InstanceList;
  void Attach(const InstanceList* list);
  void Detach();

  const InstanceList* list_ = nullptr;
  // The slot it stands on and the instance it found there (null: not looked yet). When the
  // slot no longer holds that instance, the instance left.
  mutable int32_t slot_ = 0;
  mutable CObjInstance* current_ = nullptr;
  bool ended_ = true;
  InstanceListCursor* nextOnList_ = nullptr;
};

// Inline: the event passes step a cursor once per instance.
inline CObjInstance* InstanceListCursor::Current() const {
  if (ended_ || !list_) return nullptr;
  const int32_t count = list_->SlotCount();
  // Still standing on the instance last found there: it is the current one.
  if (current_ && slot_ < count && list_->slots_[static_cast<size_t>(slot_)] == current_) return current_;
  slot_ = list_->LiveFrom(slot_);
  current_ = slot_ < count ? list_->slots_[static_cast<size_t>(slot_)] : nullptr;
  return current_;
}

inline void InstanceListCursor::Advance() {
  if (ended_ || !list_) return;
  if (!current_) {
    // Nothing found yet: move past what the current instance is now.
    if (!Current()) return;
    ++slot_;
  } else if (slot_ < list_->SlotCount() && list_->slots_[static_cast<size_t>(slot_)] == current_) {
    ++slot_;
  }
  // Otherwise the current instance left: the slot stays, and the walk goes on from its
  // successor.
  current_ = nullptr;
}

// Takes the instance out of every list it is on (an instance about to be freed).
void InstanceLinks_LeaveAll(CObjInstance* instance);
