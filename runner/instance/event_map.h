// An object's event handlers by event key (type high, subtype low; event_types.h).
//
// Open addressing with Robin Hood probing and the hash stored per slot, like the
// runner's other maps, but with a 64-bit key. Dispatch looks a handler up here with one
// probe sequence: inheritance is resolved when the objects are loaded, never per call.
// The map does not own its handlers (inherited entries point at an ancestor's).
#pragma once

#include <cstdint>

#include "runner/instance/event_handler.h"

class EventMap {
 public:
  explicit EventMap(int32_t capacity = 8);
  ~EventMap();
  EventMap(const EventMap&) = delete;
  EventMap& operator=(const EventMap&) = delete;

  // The handler under the key, null when none.
  CEvent* Find(uint64_t key) const;
  bool Contains(uint64_t key) const { return Find(key) != nullptr; }
  // Adds the entry or replaces the handler of a present key.
  void Insert(uint64_t key, CEvent* handler);
  // Drops every entry, keeping the capacity.
  void Clear();

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }

  // Calls fn(key, handler) for each entry in slot order; fn must not change the map.
  template <typename Fn>
  void ForEach(Fn&& fn) const {
    for (int32_t i = 0; i < capacity_; ++i)
      if (slots_[i].hash != 0) fn(slots_[i].key, slots_[i].handler);
  }

  // The stored hash of a key: the upper half of key x 0x9E3779B97F4A7C55, plus 1,
  // masked to 31 bits. 0 marks a free slot.
  static uint32_t HashOf(uint64_t key);

 private:
  struct Slot {
    uint64_t key;
    CEvent* handler;
    uint32_t hash;
  };
  Slot* FindSlot(uint64_t key) const;
  void Grow();
  void Place(Slot carried);

  Slot* slots_ = nullptr;
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  int32_t longestProbe_ = 0;
};
