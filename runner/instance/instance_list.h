// Intrusive lists of instances: the room's active and deactivated lists, each object's
// own list and its list with descendants, and the runner-wide lists of changes waiting
// for the deferred-change step.
//
// Every instance carries the links itself (CObjInstance::links), one set per kind of
// list, so joining or leaving a list is constant time whatever its length, and the
// order is exactly the order of joining. An instance is on at most one list of the kinds
// Room, Object, PendingChange and ActivationChange each; it is on one Family list per
// object of its ancestry (its object's and each ancestor's list with descendants).
//
// Walking a list while scripts run: code that runs event handlers walks with an
// InstanceListCursor, which the list moves on to the successor when the instance it
// stands on leaves the list, so a removal never strands or skips a walk. Instances that
// join at the tail during a walk are reached by it. The plain range-for iterator reads
// the successor only when it steps, and is for walks that run no scripts.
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

  CObjInstance* First() const { return head_; }
  CObjInstance* Last() const { return tail_; }
  // The instance after `instance`, null at the end or when `instance` is not on the list.
  CObjInstance* Next(const CObjInstance* instance) const {
    const InstanceListNode* node = NodeOf(instance);
    return node ? node->next : nullptr;
  }
  CObjInstance* Previous(const CObjInstance* instance) const {
    const InstanceListNode* node = NodeOf(instance);
    return node ? node->prev : nullptr;
  }
  int32_t Count() const { return count_; }
  bool Contains(const CObjInstance* instance) const { return NodeOf(instance) != nullptr; }

  // Appends. An instance already on this list stays where it is; one on another list of
  // the same single-membership kind leaves that list first.
  void PushBack(CObjInstance* instance);
  void PushFront(CObjInstance* instance);
  // Unlinks; false when the instance is not on the list.
  bool Remove(CObjInstance* instance);
  // Every instance leaves; cursors on the list end.
  void Clear();
  // The instances in list order, for walks whose visits may change the list at will.
  std::vector<CObjInstance*> ToVector() const;
  // A stamp that changes whenever an instance joins or leaves the list, unique across all
  // lists (a list made at a reused address never repeats an old stamp).
  uint64_t Version() const { return version_; }

  // The vector-like subset the walks of the runner use.
  bool empty() const { return count_ == 0; }
  size_t size() const { return static_cast<size_t>(count_); }
  CObjInstance* front() const { return head_; }
  CObjInstance* back() const { return tail_; }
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
    const_iterator(const InstanceList* list, CObjInstance* current) : list_(list), current_(current) {}
    reference operator*() const { return current_; }
    const_iterator& operator++() {
      current_ = list_->Next(current_);
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator& other) const { return current_ == other.current_; }

   private:
    const InstanceList* list_ = nullptr;
    CObjInstance* current_ = nullptr;
  };
  using iterator = const_iterator;
  using value_type = CObjInstance*;
  const_iterator begin() const { return const_iterator(this, head_); }
  const_iterator end() const { return const_iterator(this, nullptr); }

 private:
  friend class InstanceListCursor;

  // The instance's node for this list, null when it is not on it.
  InstanceListNode* NodeOf(const CObjInstance* instance) const {
    if (!instance) return nullptr;
    InstanceListNode* node = instance->ListNode(kind_, this);
    return node && node->list == this ? node : nullptr;
  }
  // A node of the instance free to join this list (for a single-membership kind, its one
  // node after it left any other list).
  InstanceListNode* JoiningNode(CObjInstance* instance);
  void Unlink(InstanceListNode* node);
  void Touch();

  CObjInstance* head_ = nullptr;
  CObjInstance* tail_ = nullptr;
  int32_t count_ = 0;
  InstanceListKind kind_;
  uint64_t version_ = 0;
  mutable InstanceListCursor* cursors_ = nullptr;
};

// The same instances in the same order.
bool operator==(const InstanceList& list, const std::vector<CObjInstance*>& instances);

// A walk over a list that stays valid while the list changes: when the instance it
// stands on leaves the list, the cursor stands on that instance's successor and the next
// Advance stays there; when the list is cleared or destroyed, the walk is over. A cursor
// that reached the end stays there: instances appended later are reached only by a walk
// still standing on one.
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
  // Stands on `instance` of `list` (null: the walk is over).
  void StandOn(const InstanceList* list, CObjInstance* instance);
  CObjInstance* Current() const { return current_; }
  // Moves past the current instance (a walk that visits, then steps).
  void Advance();
  // The current instance, the cursor stepping to its successor at once: a walk that reads
  // the successor before it handles an instance. The successor stays guarded meanwhile.
  CObjInstance* Take();
  const InstanceList* List() const { return list_; }

 private:
  friend class InstanceList;
  void Attach(const InstanceList* list);
  void Detach();

  const InstanceList* list_ = nullptr;
  CObjInstance* current_ = nullptr;
  // Set when a removal already moved the cursor on: the next Advance only clears it.
  bool moved_ = false;
  InstanceListCursor* nextOnList_ = nullptr;
};

// Unlinks the instance from every list it is on (an instance about to be freed).
void InstanceLinks_LeaveAll(CObjInstance* instance);
