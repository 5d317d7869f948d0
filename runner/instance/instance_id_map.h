// The runner-wide map from instance id to instance that every lookup by id uses.
//
// Ids are handed out one after another, so the live ids of a game form long runs: the map
// is an open-addressing table whose home slot for an id is the id itself (modulo the
// capacity). A run of ids then fills a run of adjacent slots, and a walk that looks
// instances up in creation order (the layer update, every step) reads the table front to
// back instead of jumping around it. Entries are kept in Robin Hood order (along a probe
// run, no entry is farther from its home than the one after it), so a lookup stops at
// the first entry nearer its home than the probe is, and a removal shifts back only the
// entries displaced behind it: both are short even inside a run of thousands of ids.
#pragma once

#include <cstdint>
#include <vector>

class CObjInstance;

class InstanceIdMap {
 public:
  InstanceIdMap();

  // The instance under `id`, null when none.
  CObjInstance* Find(int32_t id) const {
    const int32_t slot = SlotOf(id);
    return slot < 0 ? nullptr : entries_[static_cast<uint32_t>(slot)].instance;
  }
  // Enters the instance under `id`, replacing what was there.
  void Insert(int32_t id, CObjInstance* instance);
  // Takes `id` out when it maps to `instance`; nothing otherwise.
  void Remove(int32_t id, const CObjInstance* instance);
  void Clear();
  int32_t Count() const { return count_; }
  // The instances in table order.
  std::vector<CObjInstance*> Instances() const;

 private:
  struct Entry {
    int32_t id = 0;
    CObjInstance* instance = nullptr;  // null: a free slot
  };
  uint32_t Home(int32_t id) const { return static_cast<uint32_t>(id) & mask_; }
  // How far the entry in `slot` stands from its home.
  uint32_t Distance(uint32_t slot) const { return (slot - Home(entries_[slot].id)) & mask_; }
  // The slot holding `id`, -1 when none.
  int32_t SlotOf(int32_t id) const {
    uint32_t slot = Home(id);
    for (uint32_t distance = 0;; ++distance, slot = (slot + 1) & mask_) {
      const Entry& entry = entries_[slot];
      if (!entry.instance || Distance(slot) < distance) return -1;
      if (entry.id == id) return static_cast<int32_t>(slot);
    }
  }
  void Resize(uint32_t capacity);

  std::vector<Entry> entries_;
  uint32_t mask_ = 0;
  int32_t count_ = 0;
};
