// The instance id map: Robin Hood probing from the id's own slot.
#include "runner/instance/instance_id_map.h"

#include <cstddef>
#include <utility>

namespace {

constexpr uint32_t kInitialCapacity = 1024;

}  // namespace

InstanceIdMap::InstanceIdMap() { Resize(kInitialCapacity); }

void InstanceIdMap::Resize(uint32_t capacity) {
  std::vector<Entry> old = std::move(entries_);
  entries_.assign(capacity, Entry{});
  mask_ = capacity - 1;
  count_ = 0;
  for (const Entry& entry : old)
    if (entry.instance) Insert(entry.id, entry.instance);
}

void InstanceIdMap::Insert(int32_t id, CObjInstance* instance) {
  if (!instance) return;
  if (const int32_t present = SlotOf(id); present >= 0) {
    entries_[static_cast<uint32_t>(present)].instance = instance;
    return;
  }
  // At most half full: probe runs stay short where runs of ids meet.
  if (static_cast<uint32_t>(count_ + 1) * 2 > mask_ + 1) Resize((mask_ + 1) * 2);
  Entry incoming{id, instance};
  uint32_t slot = Home(id);
  for (uint32_t distance = 0;; ++distance, slot = (slot + 1) & mask_) {
    Entry& entry = entries_[slot];
    if (!entry.instance) {
      entry = incoming;
      ++count_;
      return;
    }
    // The entry nearer its home gives its slot up and moves on instead.
    const uint32_t standing = Distance(slot);
    if (standing < distance) {
      std::swap(entry, incoming);
      distance = standing;
    }
  }
}

void InstanceIdMap::Remove(int32_t id, const CObjInstance* instance) {
  const int32_t found = SlotOf(id);
  if (found < 0 || entries_[static_cast<uint32_t>(found)].instance != instance) return;
  // The entries displaced behind it move back one slot each, up to a free slot or an
  // entry at its home.
  uint32_t hole = static_cast<uint32_t>(found);
  for (uint32_t next = (hole + 1) & mask_; entries_[next].instance && Distance(next) > 0; next = (next + 1) & mask_) {
    entries_[hole] = entries_[next];
    hole = next;
  }
  entries_[hole] = Entry{};
  --count_;
  // A room emptied after a crowd gives its memory back.
  if (mask_ + 1 > kInitialCapacity && static_cast<uint32_t>(count_) * 8 < mask_ + 1) Resize((mask_ + 1) / 2);
}

void InstanceIdMap::Clear() {
  entries_.assign(kInitialCapacity, Entry{});
  mask_ = kInitialCapacity - 1;
  count_ = 0;
}

std::vector<CObjInstance*> InstanceIdMap::Instances() const {
  std::vector<CObjInstance*> instances;
  instances.reserve(static_cast<size_t>(count_));
  for (const Entry& entry : entries_)
    if (entry.instance) instances.push_back(entry.instance);
  return instances;
}
