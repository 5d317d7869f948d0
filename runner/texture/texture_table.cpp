// Texture slots and page entries.
#include "runner/texture/texture_table.h"

#include <memory>
#include <unordered_set>
#include <vector>

#include "runner/render/gpu_texture.h"

namespace {

struct TextureSlot {
  TextureRecord record;
  GpuTexture device;
};

std::vector<std::unique_ptr<TextureSlot>>& Slots() {
  static auto* slots = new std::vector<std::unique_ptr<TextureSlot>>;
  return *slots;
}

std::vector<std::unique_ptr<TexturePageEntry>>& Entries() {
  static auto* entries = new std::vector<std::unique_ptr<TexturePageEntry>>;
  return *entries;
}

std::unordered_set<intptr_t>& EntryAddresses() {
  static auto* addresses = new std::unordered_set<intptr_t>;
  return *addresses;
}

}  // namespace

int32_t Texture_SlotCount() { return static_cast<int32_t>(Slots().size()); }

TextureRecord* Texture_GetIfValid(int32_t index) {
  if (index < 0 || index >= Texture_SlotCount()) return nullptr;
  TextureSlot* slot = Slots()[static_cast<size_t>(index)].get();
  return slot ? &slot->record : nullptr;
}

TextureRecord* Texture_GetForDraw(int32_t index, bool load) {
  TextureRecord* record = Texture_GetIfValid(index);
  // The loader is synchronous here: a requested texture is resident on return.
  if (record && load && record->device) GpuTexture_EnsureReady(record->device);
  return record;
}

GpuTexture* Texture_GetGpuTexture(int32_t index) {
  TextureRecord* record = Texture_GetIfValid(index);
  return record && record->device && GpuTexture_IsReady(record->device) ? record->device : nullptr;
}

int32_t Texture_Add(int32_t width, int32_t height, bool externallyOwned, int32_t groupIndex) {
  auto slot = std::make_unique<TextureSlot>();
  const int32_t index = Texture_SlotCount();
  slot->device.textureIndex = index;
  slot->device.width = width;
  slot->device.height = height;
  slot->record.device = &slot->device;
  slot->record.externallyOwned = externallyOwned;
  slot->record.groupIndex = groupIndex;
  Slots().push_back(std::move(slot));
  return index;
}

void Textures_FreeAll() {
  Slots().clear();
  Entries().clear();
  EntryAddresses().clear();
}

TexturePageEntry* TexturePageEntry_Create(int16_t textureIndex) {
  auto entry = std::make_unique<TexturePageEntry>();
  entry->textureIndex = textureIndex;
  TexturePageEntry* raw = entry.get();
  EntryAddresses().insert(reinterpret_cast<intptr_t>(raw));
  Entries().push_back(std::move(entry));
  return raw;
}

const TexturePageEntry* TexturePageEntry_Find(intptr_t address) {
  if (!EntryAddresses().count(address)) return nullptr;
  return reinterpret_cast<const TexturePageEntry*>(address);
}

int32_t TextureValue_GetIndex(intptr_t value) {
  if (value < 0) return value >= INT32_MIN ? static_cast<int32_t>(value) : -1;
  if (value < Texture_SlotCount()) return static_cast<int32_t>(value);
  const TexturePageEntry* entry = TexturePageEntry_Find(value);
  return entry ? entry->textureIndex : -1;
}
