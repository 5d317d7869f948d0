#include "runner/value/address_registry.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <type_traits>

namespace {

constexpr int32_t kStartingCapacity = 16;

// A registry that cannot be allocated leaves the pools unable to free: there is no way on.
[[noreturn]] void StopOutOfMemory() {
  std::fputs("AddressRegistry: out of memory\n", stderr);
  std::abort();
}

}  // namespace

void AddressRegistry::Add(uintptr_t first, uintptr_t last) {
  std::unique_lock guard(lock_);
  if (bounds_ == nullptr) {
    bounds_ = static_cast<uintptr_t*>(std::malloc(sizeof(uintptr_t) * 2 * kStartingCapacity));
    if (bounds_ == nullptr) StopOutOfMemory();
    capacity_ = kStartingCapacity;
  } else if (count_ + 1 >= capacity_) {
    const int32_t grown = capacity_ * 3 / 2;
    auto* moved = static_cast<uintptr_t*>(std::realloc(bounds_, sizeof(uintptr_t) * 2 * grown));
    if (moved == nullptr) StopOutOfMemory();
    bounds_ = moved;
    capacity_ = grown;
  }
  // Keep the pairs in ascending order of first byte.
  uintptr_t* end = bounds_ + 2 * count_;
  uintptr_t* at = std::lower_bound(bounds_, end, first);
  at = bounds_ + ((at - bounds_) & ~ptrdiff_t(1));
  std::memmove(at + 2, at, size_t(end - at) * sizeof(uintptr_t));
  at[0] = first;
  at[1] = last;
  ++count_;
}

uintptr_t AddressRegistry::FindChunk(uintptr_t address) const {
  uintptr_t last;
  return FindChunkBounds(address, &last);
}

uintptr_t AddressRegistry::FindChunkBounds(uintptr_t address, uintptr_t* last) const {
  std::shared_lock guard(lock_);
  const uintptr_t* begin = bounds_;
  const uintptr_t* end = begin + 2 * count_;
  const uintptr_t* at = std::lower_bound(begin, end, address);
  const ptrdiff_t position = at - bounds_;
  if (at == end || (position & 1) == 0) return 0;
  *last = bounds_[position];
  return bounds_[position - 1];
}

int32_t AddressRegistry::Count() const {
  std::shared_lock guard(lock_);
  return count_;
}

int32_t AddressRegistry::Capacity() const {
  std::shared_lock guard(lock_);
  return capacity_;
}

void AddressRegistry::Release() {
  std::unique_lock guard(lock_);
  std::free(bounds_);
  bounds_ = nullptr;
  count_ = 0;
  capacity_ = 0;
}

namespace {
static_assert(std::is_trivially_destructible_v<AddressRegistry>,
              "the global registry must stay usable while static objects are destroyed");
constinit AddressRegistry g_Registry;
}  // namespace

AddressRegistry& AddressRegistry_Global() { return g_Registry; }
