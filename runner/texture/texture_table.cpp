// The texture table (see texture_table.h).
#include "runner/texture/texture_table.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "runner/base/console.h"
#include "runner/render/gpu_texture.h"
#include "runner/texture/bitmap.h"
#include "runner/texture/embedded_images.h"
#include "runner/texture/texture_device.h"
#include "runner/texture/texture_group.h"
#include "runner/texture/texture_load_manager.h"
#include "runner/texture/texture_services.h"

namespace {

// Records are never freed while the program runs (slot pointers stay valid); the vector
// only grows, one slot at a time.
std::vector<std::unique_ptr<TextureSlot>>& Slots() {
  static auto* slots = new std::vector<std::unique_ptr<TextureSlot>>;
  return *slots;
}

std::vector<std::unique_ptr<TexturePageEntry>>& OwnedEntries() {
  static auto* entries = new std::vector<std::unique_ptr<TexturePageEntry>>;
  return *entries;
}

std::unordered_set<intptr_t>& EntryAddresses() {
  static auto* addresses = new std::unordered_set<intptr_t>;
  return *addresses;
}

bool Owns(const TextureSlot& slot) { return slot.device != nullptr && !slot.borrowed; }

void SetSize(TextureSlot& slot, int32_t width, int32_t height) {
  slot.width = static_cast<int16_t>(width);
  slot.height = static_cast<int16_t>(height);
  slot.deviceWidth = static_cast<int16_t>(width);
  slot.deviceHeight = static_cast<int16_t>(height);
  slot.texelWidth = width > 0 ? 1.0f / static_cast<float>(width) : 1.0f;
  slot.texelHeight = height > 0 ? 1.0f / static_cast<float>(height) : 1.0f;
}

int32_t SlotWithDevice(GpuTexture* device, int32_t width, int32_t height) {
  if (!device) return -1;
  const int32_t index = Texture_AllocSlot();
  TextureSlot& slot = *Slots()[static_cast<size_t>(index)];
  slot.device = device;
  device->textureIndex = index;
  SetSize(slot, width, height);
  slot.inUse = 1;
  return index;
}

int32_t BytesPerPixel(int32_t format) {
  switch (format) {
    case 6: case 8: case 10: return 4;
    case 9: case 11: case 13: return 2;
    case 14: return 8;
    case 15: return 16;
    default: return 1;
  }
}

// Lends `slot` the device texture of the fallback slot `fallback` when that one can be
// made resident; true when it did.
bool Borrow(TextureSlot& slot, int32_t fallback, bool alwaysTrue, const TexturePageEntry* region) {
  TextureSlot* source = Texture_GetIfValid(fallback);
  if (!source || source == &slot) return false;
  if (!Texture_EnsureResident(fallback, alwaysTrue, true, false, false) || !Owns(*source)) return false;
  if (!TextureDevice_MakeResident(source->device)) return false;
  slot.device = source->device;
  slot.borrowed = 1;
  if (region) {
    slot.borrowedUv[0] = region->x * source->texelWidth;
    slot.borrowedUv[1] = region->y * source->texelHeight;
    slot.borrowedUv[2] = (region->x + region->w) * source->texelWidth;
    slot.borrowedUv[3] = (region->y + region->h) * source->texelHeight;
  } else {
    slot.borrowedUv[0] = slot.borrowedUv[1] = 0.0f;
    slot.borrowedUv[2] = source->width * source->texelWidth;
    slot.borrowedUv[3] = source->height * source->texelHeight;
  }
  return true;
}

}  // namespace

int32_t Texture_SlotCount() { return static_cast<int32_t>(Slots().size()); }

int32_t Texture_AllocSlot() {
  std::vector<std::unique_ptr<TextureSlot>>& slots = Slots();
  for (size_t i = 0; i < slots.size(); ++i)
    if (!slots[i]->inUse) {
      *slots[i] = TextureSlot{};
      return static_cast<int32_t>(i);
    }
  slots.push_back(std::make_unique<TextureSlot>());
  return static_cast<int32_t>(slots.size() - 1);
}

int32_t Texture_CreateFromImage(const uint8_t* image, size_t size, bool scalePng) {
  if (image) {
    GpuTexture* device = TextureDevice_CreateFromImage(image, size, false, scalePng);
    // Slot sizes are 16-bit: a header naming a larger image is as good as corrupt.
    if (device && (device->width > 32767 || device->height > 32767)) {
      TextureDevice_Free(device);
      device = nullptr;
    }
    if (device) {
      const int32_t index = SlotWithDevice(device, device->width, device->height);
      Slots()[static_cast<size_t>(index)]->storedImage = image;
      Slots()[static_cast<size_t>(index)]->storedSize = size;
      return index;
    }
  }
  // No image, or one whose size cannot be read: a slot without a device texture, which
  // draws the fallback.
  const int32_t index = Texture_AllocSlot();
  TextureSlot& slot = *Slots()[static_cast<size_t>(index)];
  SetSize(slot, 1, 1);
  slot.inUse = 1;
  if (image) slot.loadFailed = -1;
  return index;
}

int32_t Texture_CreateFromImageData(uint8_t* image, size_t size) {
  GpuTexture* device = TextureDevice_CreateFromImage(image, size, true, false);
  if (!device) {
    delete[] image;
    return -1;
  }
  return SlotWithDevice(device, device->width, device->height);
}

int32_t Texture_CreateFromPixels(int32_t width, int32_t height, const uint8_t* data, size_t size, int32_t format,
                                 uint32_t flags) {
  if (!data || width <= 0 || height <= 0) return -1;
  const uint64_t raw = uint64_t(width) * uint64_t(height) * uint64_t(BytesPerPixel(format));
  if (raw == size || (flags & 0x80u)) {
    // Only 8-bit RGBA is uploaded by this table; other formats belong to the device layer.
    if (format != 6 || size < uint64_t(width) * uint64_t(height) * 4) return -1;
    return SlotWithDevice(TextureDevice_CreateFromPixels(width, height, data), width, height);
  }
  auto* copy = new uint8_t[size];
  std::memcpy(copy, data, size);
  GpuTexture* device = TextureDevice_CreateFromImage(copy, size, true, false);
  if (!device) {
    delete[] copy;
    return -1;
  }
  const int32_t index = SlotWithDevice(device, device->width, device->height);
  TextureSlot& slot = *Slots()[static_cast<size_t>(index)];
  slot.width = static_cast<int16_t>(width);
  slot.height = static_cast<int16_t>(height);
  return index;
}

int32_t Texture_CreateFromBitmap32(const CBitmap32* bitmap) {
  if (!bitmap || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) return -1;
  const size_t count = static_cast<size_t>(bitmap->GetWidth()) * static_cast<size_t>(bitmap->GetHeight());
  std::vector<uint8_t> rgba(count * 4);
  const uint32_t* words = bitmap->GetPixelBuffer();
  for (size_t i = 0; i < count; ++i) {
    rgba[i * 4 + 0] = static_cast<uint8_t>(words[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(words[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(words[i]);
    rgba[i * 4 + 3] = static_cast<uint8_t>(words[i] >> 24);
  }
  return Texture_CreateFromPixels(bitmap->GetWidth(), bitmap->GetHeight(), rgba.data(), rgba.size(), 6, 0);
}

int32_t Texture_CreateFromAlpha(int32_t width, int32_t height, const uint8_t* alpha) {
  if (!alpha || width <= 0 || height <= 0) return -1;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<uint8_t> rgba(count * 4, 0xFF);
  for (size_t i = 0; i < count; ++i) rgba[i * 4 + 3] = alpha[i];
  const int32_t index = Texture_CreateRenderTarget(width, height, false, false, 6);
  TextureSlot* slot = Texture_GetForDraw(index, false, true, true, true);
  if (!slot || slot->borrowed || !TextureDevice_CopyPixels(slot->device, rgba.data(), width, height)) {
    Texture_Unload(index);
    return -1;
  }
  return index;
}

int32_t Texture_CreateRenderTarget(int32_t width, int32_t height, bool renderTarget, bool secondFlag,
                                   int32_t format) {
  return SlotWithDevice(TextureDevice_CreateEmpty(width, height, renderTarget, secondFlag, format), width, height);
}

void Texture_Unload(int32_t index) {
  TextureSlot* slot = Texture_GetIfValid(index);
  if (!slot) return;
  if (Owns(*slot)) TextureDevice_Free(slot->device);
  slot->device = nullptr;
  slot->borrowed = 0;
  if (TextureGroup* group = TextureGroup_Get(slot->group)) group->loaded = false;
  if (slot->pageIndex == kTexturePage_RunTime) slot->inUse = 0;
}

void Texture_ReleaseAll() {
  for (int32_t i = 0; i < Texture_SlotCount(); ++i) {
    TextureSlot& slot = *Slots()[static_cast<size_t>(i)];
    if (!slot.inUse) continue;
    if (Owns(slot)) TextureDevice_Free(slot.device);
    slot.device = nullptr;
    if (TextureGroup* group = TextureGroup_Get(slot.group)) group->loaded = false;
  }
  Texture_FreeTable();
}

void Texture_FreeTable() {
  Slots().clear();
  OwnedEntries().clear();
  EntryAddresses().clear();
}

void Texture_ReleaseDeviceTextures(bool /*all*/) { TextureDevice_ReleaseAll(); }

bool Texture_IsFormatSupported(int32_t format) { return format == 6; }

void Texture_RefreshGroupState(int32_t index) {
  if (TextureSlot* slot = Texture_GetIfValid(index)) TextureGroup_RefreshState(slot->group);
}

bool Texture_EnsureResident(int32_t index, bool alwaysTrue, bool force, bool synchronous, bool wholeGroup) {
  TextureSlot* slot = Texture_GetIfValid(index);
  if (!slot) return false;
  bool ready = Owns(*slot);
  TextureLoadManager& loader = TextureLoadManager_Global();
  // In explicit mode drawing starts no loads (internal groups always load on demand).
  if (!(force || slot->internalGroup || loader.autoloadTextures)) return alwaysTrue || ready;
  TextureGroup* group = TextureGroup_Get(slot->group);
  const bool async = !synchronous && loader.asyncTextures;
  if (wholeGroup && group && group->kind == TEXTUREGROUP_KIND_DYNAMIC) {
    if (group->loaded) return true;
    if (loader.FindGroupRequest(slot->group, true) >= 0) return alwaysTrue || ready;
    auto* request = new GroupRequest;
    request->group = slot->group;
    request->prefetch = 1;
    request->id = loader.NextGroupRequestId();
    loader.ProcessGroupRequest(request, async);
    if (!async) delete request;
    ready = Owns(*slot);
    return alwaysTrue || ready;
  }
  if (ready) return true;
  // A page that failed to load is not read again on every draw; a group load retries it.
  if (slot->loadFailed) return alwaysTrue;
  if (loader.FindPrefetchTextureRequest(index)) return alwaysTrue;
  auto* request = new TextureRequest;
  request->texture = index;
  request->prefetch = 1;
  request->id = loader.NextTextureRequestId();
  loader.ProcessTextureRequest(request, async);
  if (!async) delete request;
  ready = Owns(*slot);
  return alwaysTrue || ready;
}

TextureSlot* Texture_GetForDraw(int32_t index, bool alwaysTrue, bool force, bool synchronous, bool wholeGroup) {
  TextureSlot* slot = Texture_GetIfValid(index);
  if (!slot) return nullptr;
  if (Texture_EnsureResident(index, alwaysTrue, force, synchronous, wholeGroup)) {
    if (!slot->device) {
      // Treated as resident although nothing is there yet: draw the fallback meanwhile.
    } else if (TextureDevice_MakeResident(slot->device)) {
      return slot;
    } else if (Owns(*slot)) {
      // Its stored image does not decode: the page is broken, not merely unloaded.
      TextureDevice_Free(slot->device);
      slot->device = nullptr;
      slot->loadFailed = -1;
      DebugConsole_Printf("Texture page %d could not be decoded; drawing the fallback texture\n", index);
    }
  } else if (Owns(*slot)) {
    DebugConsole_Printf("State error for texture %d\n", index);
    if (TextureDevice_MakeResident(slot->device)) return slot;
  }
  slot->device = nullptr;
  slot->borrowed = 0;
  TextureServices& services = TextureServices_Lend();
  const int32_t sprite = TextureLoadManager_Global().defaultSprite;
  if (sprite >= 0 && services.spriteFirstTexture && Borrow(*slot, services.spriteFirstTexture(sprite), true, nullptr))
    return slot;
  const EmbeddedImageEntry* fallback = EmbeddedImages_Fallback();
  if (fallback && fallback->pageEntry && Borrow(*slot, fallback->pageEntry->texture, false, fallback->pageEntry))
    return slot;
  return nullptr;
}

TextureSlot* Texture_GetIfValid(int32_t index) {
  if (index < 0 || index >= Texture_SlotCount()) return nullptr;
  TextureSlot* slot = Slots()[static_cast<size_t>(index)].get();
  return slot->inUse ? slot : nullptr;
}

GpuTexture* Texture_GetGpuTexture(int32_t index) {
  TextureSlot* slot = Texture_GetForDraw(index, false, false, false, true);
  return slot && !slot->borrowed ? slot->device : nullptr;
}

void Texture_Prefetch(int32_t index) {
  if (!Texture_EnsureResident(index, false, false, false, true)) return;
  TextureSlot* slot = Texture_GetForDraw(index, false, true, false, true);
  if (slot && Owns(*slot)) TextureDevice_MakeResident(slot->device);
}

void Texture_SetPriority(int32_t index, int32_t /*priority*/) { Texture_GetForDraw(index, false, false, false, true); }

namespace {
float UvExtent(intptr_t texture, bool horizontal) {
  int32_t index = -1;
  if (const TexturePageEntry* entry = TexturePageEntry_Find(texture))
    index = entry->texture;
  else if (texture >= 0 && texture < Texture_SlotCount())
    index = static_cast<int32_t>(texture);
  if (!Texture_EnsureResident(index, true, false, false, true)) return 1.0f;
  const TextureSlot* slot = Texture_GetForDraw(index, true, false, false, true);
  if (!slot) return 1.0f;
  return horizontal ? slot->width * slot->texelWidth : slot->height * slot->texelHeight;
}
}  // namespace

float Texture_GetUvWidth(intptr_t texture) { return UvExtent(texture, true); }
float Texture_GetUvHeight(intptr_t texture) { return UvExtent(texture, false); }

TexturePageEntry* TexturePageEntry_Create(int16_t textureIndex) {
  auto entry = std::make_unique<TexturePageEntry>();
  entry->texture = textureIndex;
  TexturePageEntry* raw = entry.get();
  EntryAddresses().insert(reinterpret_cast<intptr_t>(raw));
  OwnedEntries().push_back(std::move(entry));
  return raw;
}

void TexturePageEntry_Register(TexturePageEntry* entry) {
  if (entry) EntryAddresses().insert(reinterpret_cast<intptr_t>(entry));
}

TexturePageEntry* TexturePageEntry_Find(intptr_t address) {
  if (!EntryAddresses().count(address)) return nullptr;
  return reinterpret_cast<TexturePageEntry*>(address);
}

int32_t TextureValue_GetIndex(intptr_t value) {
  if (const TexturePageEntry* entry = TexturePageEntry_Find(value)) return entry->texture;
  // Numbers at or past the table's end would be page-entry addresses; one that is no live
  // entry names no texture.
  if (value < INT32_MIN || value >= Texture_SlotCount()) return -1;
  return static_cast<int32_t>(value);
}
