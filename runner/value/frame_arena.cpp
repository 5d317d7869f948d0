// Frame arena: scratch memory for short-lived values and texts, valid until the frame
// loop resets it at the start of the next loop turn.
//
// It starts empty, so the first turns serve requests from overflow chunks; each reset
// gives the main block the size the arena reached, until one block serves a whole turn.
#include <cstring>
#include <mutex>

#include "runner/value/memory.h"
#include "runner/value/value.h"

namespace {

struct OverflowChunk {
  OverflowChunk* next;  // the link word in front of the chunk's bytes
};

struct FrameArena {
  char* mainBlock = nullptr;
  uint32_t mainSize = 0;
  uint32_t arenaSize = 0;
  char* position = nullptr;
  uint32_t remaining = 0;
  char* mostRecent = nullptr;
  OverflowChunk* overflow = nullptr;
};

FrameArena g_Arena;
std::mutex& NurseryMutex() {
  static std::mutex mutex;  // "NurseryMutex", created on first use
  return mutex;
}

}  // namespace

void* GCNursery_Alloc(uint32_t size) {
  std::lock_guard<std::mutex> lock(NurseryMutex());
  FrameArena& a = g_Arena;
  // Values are placed here too, so every allocation keeps 8-byte alignment.
  size = (size + 7) & ~7u;
  if (a.remaining < size) {
    uint32_t grown = a.arenaSize + a.arenaSize / 2;
    const uint32_t atLeast = size + size / 2;
    if (grown < atLeast) grown = atLeast;
    a.arenaSize = grown;
    auto* chunk = static_cast<OverflowChunk*>(
        MemoryManager_Alloc(sizeof(OverflowChunk) + grown, __FILE__, __LINE__, false));
    if (!chunk) return nullptr;
    chunk->next = a.overflow;
    a.overflow = chunk;
    a.position = reinterpret_cast<char*>(chunk + 1);
    a.remaining = grown;
  }
  char* memory = a.position;
  a.mostRecent = memory;
  a.position += size;
  a.remaining -= size;
  return memory;
}

void GCNursery_FreeLast(void* memory) {
  std::lock_guard<std::mutex> lock(NurseryMutex());
  FrameArena& a = g_Arena;
  if (!memory || memory != a.mostRecent) return;
  a.remaining += static_cast<uint32_t>(a.position - a.mostRecent);
  a.position = a.mostRecent;
  a.mostRecent = nullptr;
}

void GCNursery_Reset() {
  std::lock_guard<std::mutex> lock(NurseryMutex());
  FrameArena& a = g_Arena;
  while (a.overflow) {
    OverflowChunk* next = a.overflow->next;
    MemoryManager_Free(a.overflow);
    a.overflow = next;
  }
  if (a.arenaSize != a.mainSize) {
    MemoryManager_Free(a.mainBlock);
    a.mainBlock = static_cast<char*>(MemoryManager_Alloc(a.arenaSize, __FILE__, __LINE__, false));
    a.mainSize = a.mainBlock ? a.arenaSize : 0;
  }
  a.position = a.mainBlock;
  a.remaining = a.mainSize;
  a.mostRecent = nullptr;
}
