// The handler map of an object: Robin Hood probing over a power-of-two table.
#include "runner/instance/event_map.h"

#include <cstdlib>
#include <new>

namespace {

// Probe chains longer than this make the map grow early (at 40 % load instead of 60 %).
constexpr int32_t kLongProbe = 16;

int32_t RoundUpToPowerOfTwo(int32_t value) {
  int32_t capacity = 1;
  while (capacity < value) capacity <<= 1;
  return capacity;
}

}  // namespace

uint32_t EventMap::HashOf(uint64_t key) {
  const uint64_t product = key * 0x9E3779B97F4A7C55ull;
  return (uint32_t(product >> 32) + 1) & 0x7FFFFFFFu;
}

EventMap::EventMap(int32_t capacity) : capacity_(RoundUpToPowerOfTwo(capacity < 1 ? 1 : capacity)) {
  slots_ = static_cast<Slot*>(std::calloc(size_t(capacity_), sizeof(Slot)));
  if (!slots_) throw std::bad_alloc();
}

EventMap::~EventMap() { std::free(slots_); }

EventMap::Slot* EventMap::FindSlot(uint64_t key) const {
  const uint32_t hash = HashOf(key);
  // A hash of 0 is stored as 1 (0 marks a free slot); the key comparison tells them apart.
  const uint32_t stored = hash == 0 ? 1 : hash;
  const int32_t mask = capacity_ - 1;
  int32_t position = int32_t(stored) & mask;
  for (int32_t distance = 0; distance <= longestProbe_; ++distance) {
    Slot& slot = slots_[position];
    if (slot.hash == 0) return nullptr;
    if (slot.hash == stored && slot.key == key) return &slot;
    position = (position + 1) & mask;
  }
  return nullptr;
}

CEvent* EventMap::Find(uint64_t key) const {
  const Slot* slot = FindSlot(key);
  return slot ? slot->handler : nullptr;
}

void EventMap::Insert(uint64_t key, CEvent* handler) {
  if (Slot* present = FindSlot(key)) {
    present->handler = handler;
    return;
  }
  if (count_ > capacity_ * 6 / 10 || (longestProbe_ > kLongProbe && count_ > capacity_ * 4 / 10)) Grow();
  const uint32_t hash = HashOf(key);
  Place(Slot{key, handler, hash == 0 ? 1u : hash});
  ++count_;
}

void EventMap::Place(Slot carried) {
  const int32_t mask = capacity_ - 1;
  int32_t position = int32_t(carried.hash) & mask;
  int32_t distance = 0;
  for (;;) {
    Slot& slot = slots_[position];
    if (slot.hash == 0) {
      slot = carried;
      if (distance > longestProbe_) longestProbe_ = distance;
      return;
    }
    // Robin Hood: the entry nearer its home slot gives way to the one farther from it.
    const int32_t residentDistance = (position - int32_t(slot.hash & uint32_t(mask))) & mask;
    if (residentDistance < distance) {
      if (distance > longestProbe_) longestProbe_ = distance;
      Slot displaced = slot;
      slot = carried;
      carried = displaced;
      distance = residentDistance;
    }
    position = (position + 1) & mask;
    ++distance;
  }
}

void EventMap::Grow() {
  Slot* old = slots_;
  const int32_t oldCapacity = capacity_;
  capacity_ *= 2;
  slots_ = static_cast<Slot*>(std::calloc(size_t(capacity_), sizeof(Slot)));
  if (!slots_) throw std::bad_alloc();
  longestProbe_ = 0;
  for (int32_t i = 0; i < oldCapacity; ++i)
    if (old[i].hash != 0) Place(old[i]);
  std::free(old);
}

void EventMap::Clear() {
  for (int32_t i = 0; i < capacity_; ++i) slots_[i] = Slot{};
  count_ = 0;
  longestProbe_ = 0;
}
