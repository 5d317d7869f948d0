// Fixed-size pools: chunk layout, free-list order, membership, registration and the
// free-list check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "runner/value/bucket_pool.h"
#include "runner/value/memory.h"
#include "runner/value/memory_internal.h"

namespace {

// Small chunks so a test can exhaust one: 1024 / 64 - 1 = 15 elements each.
using SmallPool = CBucket<64, 1024, false>;
using SmallRegisteredPool = CBucket<32, 512, true>;

// A new pool for each run of a test. Pools never give chunks back, so the pools are kept
// reachable for the rest of the process instead of being destroyed.
template <typename Pool>
Pool& FreshPool() {
  static auto* kept = new std::vector<void*>;
  auto* pool = new Pool;
  kept->push_back(pool);
  return *pool;
}

// Writes a free element's link word although the element is poisoned.
ZV_NO_SANITIZE_ADDRESS void OverwriteFreeLink(void* element, void* link) { *static_cast<void**>(element) = link; }

TEST(BucketPoolTest, NewChunkIsCarvedIntoAlignedElementsHandedOutTopDown) {
  SmallPool& pool = FreshPool<SmallPool>();
  ASSERT_EQ(SmallPool::kElementsPerChunk, 15);

  std::vector<uint8_t*> elements;
  for (int i = 0; i < 15; ++i) elements.push_back(static_cast<uint8_t*>(pool.Alloc(false)));
  EXPECT_EQ(pool.UsedCount(), 15);
  EXPECT_EQ(pool.FreeCount(), 0);

  for (size_t i = 0; i < elements.size(); ++i) {
    ASSERT_NE(elements[i], nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(elements[i]) % 64, 0u);
    // The last element pushed, the highest, comes first; neighbours are consecutive.
    if (i > 0) {
      EXPECT_EQ(elements[i], elements[i - 1] - 64);
    }
    // An uncleared element shows the chunk's fill beyond its link word.
    EXPECT_TRUE(std::all_of(elements[i] + sizeof(void*), elements[i] + 64, [](uint8_t b) { return b == 0x78; }));
  }

  // Exhausted: the next request makes a second chunk.
  void* fromSecondChunk = pool.Alloc(true);
  ASSERT_NE(fromSecondChunk, nullptr);
  EXPECT_EQ(pool.FreeCount(), 14);
  EXPECT_TRUE(pool.Contains(fromSecondChunk));

  for (uint8_t* element : elements) EXPECT_TRUE(pool.Free(element));
  EXPECT_TRUE(pool.Free(fromSecondChunk));
  EXPECT_EQ(pool.UsedCount(), 0);
  EXPECT_EQ(pool.FreeCount(), 30);
  EXPECT_EQ(pool.FreeBytes(), 30 * 64);
}

TEST(BucketPoolTest, FreedElementsComeBackLastInFirstOut) {
  SmallPool& pool = FreshPool<SmallPool>();
  void* a = pool.Alloc(false);
  void* b = pool.Alloc(false);
  ASSERT_TRUE(pool.Free(a));
  ASSERT_TRUE(pool.Free(b));
  EXPECT_EQ(pool.Alloc(false), b);
  EXPECT_EQ(pool.Alloc(false), a);
  pool.Free(a);
  pool.Free(b);
}

TEST(BucketPoolTest, UnregisteredPoolRefusesElementsItDoesNotOwn) {
  SmallPool& pool = FreshPool<SmallPool>();
  SmallPool& otherPool = FreshPool<SmallPool>();
  void* own = pool.Alloc(false);
  void* others = otherPool.Alloc(false);
  alignas(64) uint8_t onTheStack[64] = {};

  EXPECT_FALSE(pool.Free(others));
  EXPECT_FALSE(pool.Free(onTheStack));
  EXPECT_EQ(pool.UsedCount(), 1);
  EXPECT_TRUE(pool.Free(own));
  EXPECT_EQ(pool.UsedCount(), 0);
  EXPECT_TRUE(otherPool.Free(others));
  EXPECT_EQ(MemoryManager_FindPool(own), nullptr);  // unregistered chunks are not looked up
}

TEST(BucketPoolTest, RegisteredPoolIsFoundFromAnyOfItsElements) {
  SmallRegisteredPool& pool = FreshPool<SmallRegisteredPool>();
  std::vector<void*> elements;
  for (int i = 0; i < 40; ++i) elements.push_back(pool.Alloc(false));  // three chunks
  for (void* element : elements) {
    EXPECT_EQ(MemoryManager_FindPool(element), &pool);
    EXPECT_EQ(MemoryManager_FindPool(static_cast<uint8_t*>(element) + 31), &pool);
  }
  for (void* element : elements) EXPECT_TRUE(MemoryManager_FindPool(element)->Free(element));
  EXPECT_EQ(pool.UsedCount(), 0);
}

// The owner thread's quick list (the test's thread owns the pools once they are enabled):
// the shared list is met once per batch, and a full quick list gives its older half back.
TEST(BucketPoolTest, TheOwnerThreadMeetsTheSharedListOncePerBatch) {
  MemoryManager_EnablePools();
  ASSERT_TRUE(CBucket_OnOwnerThread());
  using Pool = CBucket<64, 65536, true>;  // 1023 elements a chunk, quick batches of 64
  ASSERT_EQ(Pool::kQuickBatch, 64);
  Pool& pool = FreshPool<Pool>();

  void* first = pool.Alloc(false);
  EXPECT_EQ(pool.UsedCount(), 1);
  EXPECT_EQ(pool.FreeCount(), 1022) << "the quick list's elements count as free";

  // Another thread sees the shared list only: 1022 - 63 of them.
  int32_t takenByOther = 0;
  std::thread other([&] {
    std::vector<void*> taken;
    while (void* element = pool.Alloc(false)) {
      taken.push_back(element);
      if (taken.size() == 959) break;
    }
    takenByOther = int32_t(taken.size());
    for (void* element : taken) EXPECT_TRUE(pool.Free(element));
  });
  other.join();
  EXPECT_EQ(takenByOther, 959);
  EXPECT_EQ(pool.FreeCount(), 1022);

  // Freeing up to twice the batch keeps everything on the quick list; the last free gives
  // the older half back, and the element freed last is the next one handed out.
  std::vector<void*> elements{first};
  for (int i = 1; i < 2 * Pool::kQuickBatch; ++i) elements.push_back(pool.Alloc(false));
  for (void* element : elements) EXPECT_TRUE(pool.Free(element));
  EXPECT_EQ(pool.UsedCount(), 0);
  EXPECT_EQ(pool.FreeCount(), 1023);
  EXPECT_EQ(pool.Alloc(false), elements.back());
  pool.Free(elements.back());

  const int64_t before = CBucket_VerifiedEntries();
  pool.Verify();
  EXPECT_EQ(CBucket_VerifiedEntries() - before, pool.FreeCount()) << "both lists, on the owner thread";
}

TEST(BucketPoolTest, VerifyCountsEveryFreeEntry) {
  SmallPool& pool = FreshPool<SmallPool>();
  std::vector<void*> elements;
  for (int i = 0; i < 20; ++i) elements.push_back(pool.Alloc(false));
  for (int i = 0; i < 20; i += 2) pool.Free(elements[size_t(i)]);

  const int64_t before = CBucket_VerifiedEntries();
  pool.Verify();
  EXPECT_EQ(CBucket_VerifiedEntries() - before, pool.FreeCount());
  EXPECT_FALSE(CBucket_CorruptionFlagged());
  for (int i = 1; i < 20; i += 2) pool.Free(elements[size_t(i)]);
}

TEST(BucketPoolTest, VerifyStopsTheProcessOnAForeignFreeEntry) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SmallPool& pool = FreshPool<SmallPool>();
  void* element = pool.Alloc(false);
  pool.Free(element);
  static int outside = 0;
  EXPECT_DEATH(
      {
        OverwriteFreeLink(element, &outside);
        pool.Verify();
      },
      "corrupt free list");
}

TEST(BucketPoolTest, VerifyStopsTheProcessOnACycle) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SmallPool& pool = FreshPool<SmallPool>();
  void* element = pool.Alloc(false);
  pool.Free(element);
  EXPECT_DEATH(
      {
        OverwriteFreeLink(element, element);
        pool.Verify();
      },
      "corrupt free list");
}

}  // namespace
