// The slot table behind each asset registry (sprites, fonts, rooms, timelines, tile sets,
// shaders, sounds, sequences, animation curves).
//
// Every registry answers the same questions the asset builtins ask: is this index an
// asset, what is its name, which index has this name, which indices are in use. An
// index is a slot; a deleted asset leaves its slot empty, so indices that scripts hold
// never shift. The slots are stored as void pointers so the argument reader's
// occupied-slot test (`Arg_GetRef`) can read the table as it is.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

template <class Record>
class AssetSlotTable {
 public:
  AssetSlotTable() = default;
  AssetSlotTable(const AssetSlotTable&) = delete;
  AssetSlotTable& operator=(const AssetSlotTable&) = delete;
  ~AssetSlotTable() { Clear(); }

  // Number of slots, empty ones included: the bound for references of this type.
  int32_t SlotCount() const { return static_cast<int32_t>(slots_.size()); }
  // Number of assets (occupied slots).
  int32_t LiveCount() const {
    int32_t live = 0;
    for (void* slot : slots_) live += slot != nullptr;
    return live;
  }
  // The record in a slot, null when the index is out of range or the slot is empty.
  Record* Get(int32_t index) const {
    if (index < 0 || index >= SlotCount()) return nullptr;
    return static_cast<Record*>(slots_[static_cast<size_t>(index)]);
  }
  bool Exists(int32_t index) const { return Get(index) != nullptr; }
  // The asset's name, "<undefined>" when the index names no asset.
  const char* NameOf(int32_t index) const {
    const Record* record = Get(index);
    return record ? record->name.c_str() : "<undefined>";
  }
  // The first slot whose name equals `name` exactly, -1 when none.
  int32_t FindByName(const char* name) const {
    if (!name) return -1;
    for (int32_t i = 0; i < SlotCount(); ++i) {
      const Record* record = Get(i);
      if (record && std::strcmp(record->name.c_str(), name) == 0) return i;
    }
    return -1;
  }
  // Appends every occupied slot index, ascending.
  void ListIds(std::vector<int32_t>& out) const {
    for (int32_t i = 0; i < SlotCount(); ++i)
      if (slots_[static_cast<size_t>(i)]) out.push_back(i);
  }
  // Takes the record into a new slot at the end; returns its index.
  int32_t Add(std::unique_ptr<Record> record) {
    slots_.push_back(record.release());
    return SlotCount() - 1;
  }
  // Replaces the record of an existing slot (the old one is destroyed).
  void Replace(int32_t index, std::unique_ptr<Record> record) {
    delete Get(index);
    slots_[static_cast<size_t>(index)] = record.release();
  }
  // Destroys the record and leaves its slot empty; false when there was none.
  bool Remove(int32_t index) {
    Record* record = Get(index);
    if (!record) return false;
    delete record;
    slots_[static_cast<size_t>(index)] = nullptr;
    return true;
  }
  // Takes the last slot away again (an asset whose construction failed).
  void DropLast() {
    if (slots_.empty()) return;
    delete static_cast<Record*>(slots_.back());
    slots_.pop_back();
  }
  void Clear() {
    for (void* slot : slots_) delete static_cast<Record*>(slot);
    slots_.clear();
  }
  // The slots for `Arg_GetRef`, which treats an empty (null) slot as an invalid reference.
  void* const* Slots() const { return slots_.data(); }

 private:
  std::vector<void*> slots_;
};
