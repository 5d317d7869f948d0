// The "TPAG" and "TXTR" chunks (see texture_pages_chunk.h).
#include "runner/texture/texture_pages_chunk.h"

#include <unordered_set>

#include "runner/base/console.h"
#include "runner/texture/embedded_images.h"
#include "runner/texture/texture_group.h"
#include "runner/texture/texture_table.h"

namespace {

constexpr uint32_t kPageRecordSize = 28;
// Slot sizes are 16-bit; a larger page cannot be addressed by its entries.
constexpr uint32_t kMaxPageSide = 32767;

struct PagesState {
  std::vector<TexturePageEntry*> entries;  // in the order first seen
  std::unordered_set<TexturePageEntry*> seen;
  std::vector<int32_t> slots;
};

PagesState& State() {
  static auto* state = new PagesState;
  return *state;
}

}  // namespace

void TexturePages_Reset() { State() = PagesState{}; }

const std::vector<int32_t>& TexturePages_Slots() { return State().slots; }

TexturePageEntry* TexturePages_EntryAt(GameDataReader& in, uint64_t offset) {
  const GameDataRecord record = in.Record(offset, sizeof(TexturePageEntry), "texture page entry");
  if (!in.Ok()) return nullptr;
  // Entries are read in place: their 16-bit fields need an even address.
  if (offset % alignof(TexturePageEntry) != 0) {
    in.Fail("texture page entry at %llu is not on a 2-byte boundary", static_cast<unsigned long long>(offset));
    return nullptr;
  }
  auto* entry = reinterpret_cast<TexturePageEntry*>(const_cast<uint8_t*>(in.File().base) + record.Offset());
  PagesState& state = State();
  if (state.seen.insert(entry).second) state.entries.push_back(entry);
  TexturePageEntry_Register(entry);
  return entry;
}

bool TexturePages_LoadEntries(const GameDataChunk& chunk) {
  GameDataReader in(chunk, "TPAG");
  const GameDataList list = in.ChunkList("texture page entry");
  for (uint32_t i = 0; i < list.Count() && in.Ok(); ++i) {
    in.SetRecord("texture page entry", i);
    TexturePages_EntryAt(in, list.Word(i));
  }
  return in.Ok();
}

bool TexturePages_LoadPages(const GameDataChunk& chunk) {
  GameDataReader in(chunk, "TXTR");
  const GameDataList list = in.ChunkList("texture page");
  PagesState& state = State();
  for (uint32_t i = 0; i < list.Count() && in.Ok(); ++i) {
    in.SetRecord("texture page", i);
    const GameDataRecord r = in.Record(list.Word(i), kPageRecordSize, "texture page record");
    const uint32_t flags = r.U32(0), mipCount = r.U32(4), dataSize = r.U32(8);
    const uint32_t width = r.U32(12), height = r.U32(16), indexInGroup = r.U32(20), dataOffset = r.U32(24);
    if (!in.Ok()) break;
    if (width == 0 || height == 0 || width > kMaxPageSide || height > kMaxPageSide)
      return in.Fail("texture page size %u x %u is not 1 to %u pixels a side", width, height, kMaxPageSide);
    if (dataOffset != 0) {
      in.Record(dataOffset, dataSize, "texture page image");
      if (!in.Ok()) break;
    }
    const uint8_t* image = dataOffset != 0 ? in.File().base + dataOffset : nullptr;
    const int32_t index = Texture_CreateFromImage(image, dataSize, (flags & 1u) != 0);
    TextureSlot* slot = Texture_GetIfValid(index);
    slot->pageIndex = static_cast<int32_t>(i);
    slot->indexInGroup = static_cast<int32_t>(indexInGroup);
    slot->mipCount = static_cast<int32_t>(mipCount);
    if (!slot->device) {
      slot->width = slot->deviceWidth = static_cast<int16_t>(width);
      slot->height = slot->deviceHeight = static_cast<int16_t>(height);
      slot->texelWidth = 1.0f / static_cast<float>(width);
      slot->texelHeight = 1.0f / static_cast<float>(height);
    }
    state.slots.push_back(index);
  }
  return in.Ok();
}

void TexturePages_Finish() {
  PagesState& state = State();
  const int32_t pageCount = static_cast<int32_t>(state.slots.size());
  for (TexturePageEntry* entry : state.entries) {
    if (entry->texture >= 0 && entry->texture < pageCount) {
      entry->texture = static_cast<int16_t>(state.slots[static_cast<size_t>(entry->texture)]);
    } else {
      DebugConsole_Printf("what!!!!\n");
      // Left as it was it would name whichever slot has that number: draw nothing instead.
      entry->texture = -1;
    }
  }
  // The rewrite is done once; a second Finish must not remap slot indices again.
  state.entries.clear();
  state.seen.clear();
  TextureGroups_RemapTextures(state.slots);
  TextureGroups_MarkInternal();
  EmbeddedImages_FindFallback();
}
