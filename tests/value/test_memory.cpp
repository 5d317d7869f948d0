// The memory manager: which store serves a request, the tracked-block header, realloc
// rules, aligned blocks, statistics and reports, and concurrent use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/value/bucket_pool.h"
#include "runner/value/memory.h"
#include "runner/value/memory_internal.h"
#include "runner/value/object.h"
#include "support/console_recorder.h"

namespace {

// Element size of the pool that owns the block, or 0 for a block of the tracked heap.
size_t PoolElementSize(const void* block) {
  const CBucketBase* pool = MemoryManager_FindPool(block);
  return pool ? pool->ElementSize() : 0;
}

bool AllBytesAre(const void* block, size_t bytes, uint8_t value) {
  const auto* p = static_cast<const uint8_t*>(block);
  return std::all_of(p, p + bytes, [value](uint8_t b) { return b == value; });
}

uint32_t WordAt(const void* block, ptrdiff_t offset) {
  uint32_t word;
  std::memcpy(&word, static_cast<const uint8_t*>(block) + offset, sizeof word);
  return word;
}

class MemoryManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryManager_EnablePools();
    ASSERT_TRUE(MemoryManager_PoolsEnabled());
  }
};

TEST_F(MemoryManagerTest, ZeroSizeGivesNullAndNullIsIgnored) {
  EXPECT_EQ(ZV_ALLOC(0), nullptr);
  EXPECT_EQ(MemoryManager_AllocAligned(0, 64, __FILE__, __LINE__), nullptr);
  MemoryManager_FreeBlock(nullptr, false);
  MemoryManager_FreeBlock(nullptr, true);
  ZV_FREE(nullptr);

  void* block = ZV_REALLOC(nullptr, 24);  // a null block reallocates as a new one
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(PoolElementSize(block), 32u);
  EXPECT_TRUE(AllBytesAre(block, 24, 0));
  ZV_FREE(block);
}

struct SizeCase {
  size_t request;
  size_t poolElementSize;  // 0: the tracked heap
};

TEST_F(MemoryManagerTest, RequestSizeChoosesPoolOrTrackedHeap) {
  const SizeCase cases[] = {
      {1, 8},     {8, 8},         {9, 16},        {16, 16},   {17, 32},    {33, 64},    {64, 64},
      {65, 128},  {128, 128},     {129, 256},     {257, 512}, {512, 512},  {513, 0},    {4096, 0},
      {16383, 0}, {16384, 16384}, {16385, 0},     {32768, 0},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.request);
    void* block = ZV_ALLOC(c.request);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(PoolElementSize(block), c.poolElementSize);
    EXPECT_EQ(MemoryManager_IsOwnBlock(block), c.poolElementSize == 0);
    if (c.poolElementSize != 0) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.poolElementSize, 0u);
    }
    EXPECT_TRUE(AllBytesAre(block, c.request, 0));
    std::memset(block, 0x5A, c.request);  // the whole request is writable
    ZV_FREE(block);
  }
}

// Regression guard: a pool clearing only the first word of a recycled element.
TEST_F(MemoryManagerTest, ZeroFlagClearsTheWholeRecycledElement) {
  for (size_t size : {size_t(8), size_t(16), size_t(24), size_t(64), size_t(300), size_t(16384)}) {
    SCOPED_TRACE(size);
    void* dirty = ZV_ALLOC_UNZEROED(size);
    const size_t elementSize = PoolElementSize(dirty);
    ASSERT_NE(elementSize, 0u);
    std::memset(dirty, 0xAB, elementSize);
    ZV_FREE(dirty);
    void* clean = ZV_ALLOC(size);
    EXPECT_EQ(clean, dirty);  // the free list hands the last freed element out first
    EXPECT_TRUE(AllBytesAre(clean, elementSize, 0));
    ZV_FREE(clean);
  }
}

TEST_F(MemoryManagerTest, TrackedBlockCarriesHeaderAndCountsItsBytes) {
  const int64_t before = MemoryManager_TrackedBytes();
  void* block = ZV_ALLOC(513);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(MemoryManager_TrackedBytes(), before + 513);

  EXPECT_EQ(WordAt(block, -32), 0u);
  EXPECT_EQ(WordAt(block, -28), 0u);
  EXPECT_EQ(WordAt(block, -24), 513u);
  EXPECT_EQ(WordAt(block, -20), 0xDEADC0DEu);
  EXPECT_EQ(WordAt(block, -16), 0xBAADB00Bu);
  EXPECT_EQ(WordAt(block, -12), 0u);
  EXPECT_EQ(WordAt(block, -8), 0u);

  ZV_FREE(block);
  EXPECT_EQ(MemoryManager_TrackedBytes(), before);
}

TEST_F(MemoryManagerTest, ReallocKeepsMovesOrFreesAPoolBlock) {
  auto* block = static_cast<uint8_t*>(ZV_ALLOC(40));
  ASSERT_EQ(PoolElementSize(block), 64u);
  for (int i = 0; i < 64; ++i) block[i] = uint8_t(i + 1);

  EXPECT_EQ(ZV_REALLOC(block, 64), block);  // the element's size is the block's size

  auto* moved = static_cast<uint8_t*>(ZV_REALLOC(block, 48));
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, block);
  EXPECT_EQ(PoolElementSize(moved), 64u);
  for (int i = 0; i < 48; ++i) ASSERT_EQ(moved[i], uint8_t(i + 1)) << i;

  EXPECT_EQ(ZV_REALLOC(moved, 0), nullptr);
  // The element went back to its pool: the next request of the class gets it again.
  void* again = ZV_ALLOC(40);
  EXPECT_EQ(again, moved);
  ZV_FREE(again);
}

struct ReallocGrowCase {
  size_t from;
  size_t to;
};

// A pool's first request adds a chunk, which is itself a tracked heap block; make sure
// the pools a case touches have one before its byte counts are compared.
void WarmPools(std::initializer_list<size_t> sizes) {
  for (size_t size : sizes) ZV_FREE(ZV_ALLOC(size));
}

TEST_F(MemoryManagerTest, ReallocCopiesThePrefixAndClearsTheGrownTail) {
  const ReallocGrowCase cases[] = {
      {64, 200},      // pool to pool
      {100, 16384},   // pool to the 16 KB pool
      {600, 5000},    // heap to heap
      {300, 700},     // pool to heap
      {2000, 100},    // heap to pool, shrinking
      {16384, 100},   // 16 KB pool to a small pool
  };
  for (const ReallocGrowCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    WarmPools({c.from, c.to});
    const int64_t trackedBefore = MemoryManager_TrackedBytes();
    auto* block = static_cast<uint8_t*>(ZV_ALLOC(c.from));
    ASSERT_NE(block, nullptr);
    for (size_t i = 0; i < c.from; ++i) block[i] = uint8_t(0x80 | (i % 101));
    auto* grown = static_cast<uint8_t*>(ZV_REALLOC(block, c.to));
    ASSERT_NE(grown, nullptr);
    const size_t kept = std::min(c.from, c.to);
    for (size_t i = 0; i < kept; ++i) ASSERT_EQ(grown[i], uint8_t(0x80 | (i % 101))) << i;
    if (c.to > c.from) {
      EXPECT_TRUE(AllBytesAre(grown + c.from, c.to - c.from, 0));
    }
    ZV_FREE(grown);
    EXPECT_EQ(MemoryManager_TrackedBytes(), trackedBefore);
  }
}

TEST_F(MemoryManagerTest, ReallocOfATrackedBlockAtItsSizeReturnsIt) {
  void* block = ZV_ALLOC(1000);
  EXPECT_EQ(ZV_REALLOC(block, 1000), block);
  ZV_FREE(block);
}

TEST_F(MemoryManagerTest, ReallocOfAForeignBlockStopsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        void* foreign = std::calloc(1, 64);
        ZV_REALLOC(foreign, 128);
      },
      "Why are we reallocing a block that we didn't alloc\\?!");
}

struct AlignedCase {
  size_t size;
  size_t alignment;
  size_t poolElementSize;  // 0: the tracked heap
};

TEST_F(MemoryManagerTest, AlignedBlocksAreAlignedFreedAndReallocated) {
  const AlignedCase cases[] = {
      {8, 8, 16},       {100, 64, 256}, {200, 256, 512}, {1000, 256, 0},
      {8, 4096, 0},     {24, 1024, 0},  {16384, 16384, 0},
  };
  for (const AlignedCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.size << " aligned " << c.alignment);
    WarmPools({c.size + c.alignment - 1, c.size * 2});
    const int64_t trackedBefore = MemoryManager_TrackedBytes();
    auto* block = static_cast<uint8_t*>(MemoryManager_AllocAligned(c.size, c.alignment, __FILE__, __LINE__));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.alignment, 0u);
    EXPECT_EQ(PoolElementSize(block), c.poolElementSize);
    EXPECT_EQ(MemoryManager_IsOwnBlock(block), c.poolElementSize == 0);
    for (size_t i = 0; i < c.size; ++i) block[i] = uint8_t(i * 7);

    auto* moved = static_cast<uint8_t*>(ZV_REALLOC(block, c.size * 2));
    ASSERT_NE(moved, nullptr);
    for (size_t i = 0; i < c.size; ++i) ASSERT_EQ(moved[i], uint8_t(i * 7)) << i;
    ZV_FREE(moved);

    // Freeing an aligned block directly finds its header behind the marker.
    void* direct = MemoryManager_AllocAligned(c.size, c.alignment, __FILE__, __LINE__);
    ZV_FREE(direct);
    EXPECT_EQ(MemoryManager_TrackedBytes(), trackedBefore);
  }
}

TEST_F(MemoryManagerTest, IsOwnBlockTellsTrackedBlocksFromOthers) {
  EXPECT_FALSE(MemoryManager_IsOwnBlock(nullptr));

  void* pooled = ZV_ALLOC(48);
  EXPECT_FALSE(MemoryManager_IsOwnBlock(pooled));
  void* tracked = ZV_ALLOC(2048);
  EXPECT_TRUE(MemoryManager_IsOwnBlock(tracked));
  void* aligned = MemoryManager_AllocAligned(2048, 512, __FILE__, __LINE__);
  EXPECT_TRUE(MemoryManager_IsOwnBlock(aligned));
  void* foreign = std::calloc(1, 256);
  EXPECT_FALSE(MemoryManager_IsOwnBlock(foreign));

  ZV_FREE(pooled);
  ZV_FREE(tracked);
  ZV_FREE(aligned);
  // A block with no header and no pool goes to the C heap's free unchanged (the leak
  // checker would report it otherwise).
  MemoryManager_FreeBlock(foreign, false);
}

// Switches the size-class pools off for one scope; EnablePools cannot, being one-shot.
class PoolsOffScope {
 public:
  PoolsOffScope() { MemoryManager_SetPoolsEnabled(false); }
  ~PoolsOffScope() { MemoryManager_SetPoolsEnabled(true); }
};

TEST_F(MemoryManagerTest, BlocksMadeBeforePoolsStayHeapBlocks) {
  const int64_t trackedBefore = MemoryManager_TrackedBytes();
  void* early;
  {
    PoolsOffScope off;
    MemoryManager_EnablePools();  // only the first call in the process has an effect
    EXPECT_FALSE(MemoryManager_PoolsEnabled());
    early = ZV_ALLOC(16);
    ASSERT_NE(early, nullptr);
  }
  ASSERT_TRUE(MemoryManager_PoolsEnabled());
  EXPECT_EQ(PoolElementSize(early), 0u);
  EXPECT_TRUE(MemoryManager_IsOwnBlock(early));
  EXPECT_EQ(ZV_REALLOC(early, 16), early);  // its size comes from its header
  EXPECT_EQ(MemoryManager_TrackedBytes(), trackedBefore + 16);
  ZV_FREE(early);
  EXPECT_EQ(MemoryManager_TrackedBytes(), trackedBefore);
}

struct Reported {
  std::vector<std::pair<std::string, int64_t>> values;
  static void Collect(void* user, const char* name, int64_t value) {
    static_cast<Reported*>(user)->values.emplace_back(name, value);
  }
};

TEST_F(MemoryManagerTest, ReportCallsBackForNonZeroValuesInOrder) {
  using Values = std::vector<std::pair<std::string, int64_t>>;
  const struct {
    MemoryStats stats;
    Values expected;
  } cases[] = {
      {{100, 0, 300}, {{"totalUsed", 100}, {"peakUsage", 300}}},
      {{1, 2, 3}, {{"totalUsed", 1}, {"free", 2}, {"peakUsage", 3}}},
      {{0, 5, 0}, {{"free", 5}}},
      {{0, 0, 0}, {}},
  };
  for (const auto& c : cases) {
    Reported reported;
    MemoryManager_ReportStats(c.stats, &Reported::Collect, &reported, true);
    EXPECT_EQ(reported.values, c.expected);
  }
}

TEST_F(MemoryManagerTest, ReportUsageHandsOverASnapshot) {
  void* block = ZV_ALLOC(32);  // a pool with free elements makes "free" non-zero
  Reported reported;
  MemoryManager_ReportUsage(&Reported::Collect, &reported, true);
  ZV_FREE(block);

  const std::vector<std::string> order = {"totalUsed", "free", "peakUsage"};
  std::vector<size_t> positions;
  for (const auto& [name, value] : reported.values) {
    EXPECT_NE(value, 0) << name;
    positions.push_back(size_t(std::find(order.begin(), order.end(), name) - order.begin()));
  }
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  EXPECT_EQ(std::adjacent_find(positions.begin(), positions.end()), positions.end());
  EXPECT_NE(std::find(positions.begin(), positions.end(), 1u), positions.end()) << "no free bytes reported";
}

TEST_F(MemoryManagerTest, ReportPrintsUsageLinesUnlessQuiet) {
  ConsoleText console;
  tagIConsole* previous = DebugConsole_Set(&console);
  MemoryManager_ReportStats({1048576, 0, 1572864}, nullptr, nullptr, false);
  const std::string printed = console.text;
  console.text.clear();
  MemoryManager_ReportStats({1048576, 0, 1572864}, nullptr, nullptr, true);
  DebugConsole_Set(previous);

  EXPECT_EQ(printed,
            "Total memory used = 1048576 (0x00100000) bytes 1.00MB\n"
            "Peak memory used = 1572864 (0x00180000) bytes 1.50MB\n");
  EXPECT_EQ(console.text, "");
}

TEST_F(MemoryManagerTest, FailedAllocationReportsAndReturnsNull) {
  ConsoleText console;
  tagIConsole* previous = DebugConsole_Set(&console);
  const bool suppressed = g_ErrorsSuppressed;
  g_ErrorsSuppressed = true;  // the report then only raises the pending-error flag
  g_ErrorPending = false;

  void* overflowing = MemoryManager_Alloc(SIZE_MAX - 8, __FILE__, __LINE__, true);  // + header overflows
  const bool pendingAfterAlloc = g_ErrorPending;
  g_ErrorPending = false;
  void* overflowingArray = MemoryManager_AllocArray(SIZE_MAX / 2, 4);
  const bool pendingAfterArray = g_ErrorPending;

  g_ErrorsSuppressed = suppressed;
  g_ErrorPending = false;
  DebugConsole_Set(previous);

  EXPECT_EQ(overflowing, nullptr);
  EXPECT_EQ(overflowingArray, nullptr);
  EXPECT_TRUE(pendingAfterAlloc);
  EXPECT_TRUE(pendingAfterArray);
  EXPECT_NE(console.text.find("Total memory used = "), std::string::npos) << console.text;
  EXPECT_NE(console.text.find("Peak memory used = "), std::string::npos) << console.text;
}

// The statistics count what waits on the quick lists as free: the owner thread's lists
// of the size-class pools and the slot values' quick list.
TEST_F(MemoryManagerTest, FreeBytesCountTheOwnerThreadsQuickLists) {
  std::vector<void*> blocks;
  for (int i = 0; i < 300; ++i) blocks.push_back(ZV_ALLOC(48));
  const int64_t before = MemoryManager_PoolFreeBytes();
  for (void* block : blocks) ZV_FREE(block);
  EXPECT_EQ(MemoryManager_PoolFreeBytes(), before + 300 * 64);
  for (void*& block : blocks) block = ZV_ALLOC(48);
  EXPECT_EQ(MemoryManager_PoolFreeBytes(), before);
  for (void* block : blocks) ZV_FREE(block);

  // Regression guard: the slot values waiting on the quick list were left out.
  SlotFreeList_Push(SlotPool_Alloc());  // the quick list has one now
  const int64_t slotsBefore = SlotPool_FreeBytes();
  BkValue* slot = SlotPool_Alloc();
  EXPECT_EQ(SlotPool_FreeBytes(), slotsBefore - 16);
  SlotFreeList_Push(slot);
  EXPECT_EQ(SlotPool_FreeBytes(), slotsBefore);
}

TEST_F(MemoryManagerTest, StatisticsFollowPoolAndHeapUse) {
  ZV_FREE(ZV_ALLOC(32));  // the 32-byte pool now has a free element
  const int64_t poolFreeBefore = MemoryManager_PoolFreeBytes();
  void* pooled = ZV_ALLOC(32);
  EXPECT_EQ(MemoryManager_PoolFreeBytes(), poolFreeBefore - 32);
  ZV_FREE(pooled);
  EXPECT_EQ(MemoryManager_PoolFreeBytes(), poolFreeBefore);

  const MemoryStats before = MemoryManager_GetStats();
  EXPECT_EQ(before.free, MemoryManager_PoolFreeBytes() + SlotPool_FreeBytes());
  EXPECT_GE(before.peak, before.totalUsed);

  void* big = ZV_ALLOC(8 << 20);
  const MemoryStats during = MemoryManager_GetStats();
  EXPECT_GE(during.totalUsed, before.totalUsed + (8 << 20));
  EXPECT_GE(during.peak, during.totalUsed);
  EXPECT_GE(during.peak, MemoryManager_TrackedBytes());
  ZV_FREE(big);
  const MemoryStats after = MemoryManager_GetStats();
  EXPECT_GE(after.peak, during.totalUsed);  // the peak never comes down
}

TEST_F(MemoryManagerTest, ThinEntryPointsCopyClearAndStore) {
  char* copy = MemoryManager_StrDup("oRoom_Init");
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "oRoom_Init");
  ZV_FREE(copy);
  EXPECT_EQ(MemoryManager_StrDup(nullptr), nullptr);

  auto* array = static_cast<uint32_t*>(MemoryManager_AllocArray(300, sizeof(uint32_t)));
  ASSERT_NE(array, nullptr);
  EXPECT_TRUE(AllBytesAre(array, 1200, 0));
  ZV_FREE(array);

  void* stored = nullptr;
  MemoryManager_ReallocStore(&stored, 40, __FILE__, __LINE__);
  ASSERT_NE(stored, nullptr);
  std::memset(stored, 0xEE, 40);
  MemoryManager_ReallocStore(&stored, 1000, __FILE__, __LINE__);
  EXPECT_TRUE(AllBytesAre(stored, 40, 0xEE));
  EXPECT_TRUE(AllBytesAre(static_cast<uint8_t*>(stored) + 40, 960, 0));
  MemoryManager_ReallocStore(&stored, 0, __FILE__, __LINE__);
  EXPECT_EQ(stored, nullptr);

  void* fromNew = MemoryManager_GlobalNew(72);
  EXPECT_TRUE(AllBytesAre(fromNew, 72, 0));
  MemoryManager_GlobalDelete(fromNew);
  void* noThrow = MemoryManager_NewNoThrow(72);
  EXPECT_TRUE(AllBytesAre(noThrow, 72, 0));
  MemoryManager_FreeNoThrow(noThrow);
}

TEST_F(MemoryManagerTest, SlotPoolServesSixteenByteSlotsOfItsOwn) {
  void* slot = SlotPool_AllocFromPool();
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(slot) % 16, 0u);
  EXPECT_EQ(MemoryManager_FindPool(slot), nullptr);  // unregistered: not a size-class block
  const int64_t freeBefore = SlotPool_PoolFreeBytes();

  void* pooled = ZV_ALLOC(16);
  EXPECT_FALSE(SlotPool_FreeToPool(pooled));  // not one of its slots
  EXPECT_EQ(SlotPool_PoolFreeBytes(), freeBefore);
  ZV_FREE(pooled);

  EXPECT_TRUE(SlotPool_FreeToPool(slot));
  EXPECT_EQ(SlotPool_PoolFreeBytes(), freeBefore + 16);

  // The length is the live quick list's own count: put it back afterwards.
  const int32_t quickLength = g_SlotQuickListLength.exchange(3);
  EXPECT_EQ(SlotPool_FreeBytes(), SlotPool_PoolFreeBytes() + 48);
  g_SlotQuickListLength.store(quickLength);
}

TEST_F(MemoryManagerTest, StackBlockPoolServesAlignedBlocks) {
  void* block = VMStackPool_AllocBlock(false);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 32768, 0u);
  std::memset(block, 0x42, 32768);
  const int64_t freeBefore = MemoryManager_PoolFreeBytes();
  EXPECT_TRUE(VMStackPool_FreeBlock(block));
  EXPECT_EQ(MemoryManager_PoolFreeBytes(), freeBefore + 32768);

  void* cleared = VMStackPool_AllocBlock(true);
  EXPECT_EQ(cleared, block);
  EXPECT_TRUE(AllBytesAre(cleared, 32768, 0));
  EXPECT_TRUE(VMStackPool_FreeBlock(cleared));

  void* other = ZV_ALLOC(32768);  // a tracked block: the interpreter frees it to the manager
  EXPECT_FALSE(VMStackPool_FreeBlock(other));
  ZV_FREE(other);
}

// Several threads allocating, writing, checking and freeing blocks of every size, some
// of them freed by another thread than the one that allocated them.
class ConcurrentAllocation {
 public:
  static constexpr int kRounds = 4000;

  explicit ConcurrentAllocation(int threads) : faults_(size_t(threads)) {
    // Chunks are tracked blocks too and are never given back: make enough of them first,
    // so that afterwards the tracked bytes tell whether every heap block was freed.
    for (size_t size : kSizes) {
      std::vector<void*> warm(700);
      for (void*& block : warm) block = ZV_ALLOC_UNZEROED(size);
      for (void* block : warm) ZV_FREE(block);
    }
    trackedBefore_ = MemoryManager_TrackedBytes();
    verifiedBefore_ = CBucket_VerifiedEntries();
  }

  // One thread's share; `id` numbers the thread (its blocks are filled with id + 1).
  void Work(int id) {
    std::mt19937 random(uint32_t(id) * 7919u + 1);
    std::vector<std::pair<uint8_t*, size_t>> live;
    auto check = [&](const std::pair<uint8_t*, size_t>& block, uint8_t owner) {
      if (!AllBytesAre(block.first, block.second, owner) && faults_[size_t(id)].empty()) {
        faults_[size_t(id)] = "block " + std::to_string(block.second) + " bytes overwritten";
      }
    };
    for (int round = 0; round < kRounds; ++round) {
      const size_t size = kSizes[random() % std::size(kSizes)];
      auto* block = static_cast<uint8_t*>(ZV_ALLOC_UNZEROED(size));
      if (block == nullptr) {
        faults_[size_t(id)] = "allocation failed";
        return;
      }
      std::memset(block, id + 1, size);
      live.emplace_back(block, size);
      if (live.size() > 48 || random() % 3 == 0) {
        const size_t victim = random() % live.size();
        check(live[victim], uint8_t(id + 1));
        if (random() % 4 == 0) {
          std::lock_guard guard(handoverLock_);
          handover_.push_back(live[victim]);
        } else {
          ZV_FREE(live[victim].first);
        }
        live[victim] = live.back();
        live.pop_back();
      }
      if (round % 64 == 0) {
        std::lock_guard guard(handoverLock_);
        for (auto& [foreign, foreignSize] : handover_) ZV_FREE(foreign);
        handover_.clear();
      }
    }
    for (auto& block : live) {
      check(block, uint8_t(id + 1));
      ZV_FREE(block.first);
    }
  }

  // After every thread finished: nothing overwritten, every heap block freed, every free
  // list sound.
  void ExpectSound() {
    for (auto& [block, size] : handover_) ZV_FREE(block);
    handover_.clear();
    for (size_t id = 0; id < faults_.size(); ++id) EXPECT_EQ(faults_[id], "") << "thread " << id;
    EXPECT_EQ(MemoryManager_TrackedBytes() - trackedBefore_, 0);
    MemoryManager_VerifyPools();  // stops the process on a broken free list
    EXPECT_GT(CBucket_VerifiedEntries(), verifiedBefore_);
    EXPECT_FALSE(CBucket_CorruptionFlagged());
  }

 private:
  static constexpr size_t kSizes[] = {1, 8, 12, 16, 24, 40, 64, 100, 128, 200, 256, 400, 512, 513, 1500, 16384};
  std::vector<std::string> faults_;
  // Blocks handed from one thread to another, so frees also happen away from the allocator.
  std::mutex handoverLock_;
  std::vector<std::pair<uint8_t*, size_t>> handover_;
  int64_t trackedBefore_ = 0;
  int64_t verifiedBefore_ = 0;
};

TEST_F(MemoryManagerTest, ThreadsAllocateAndFreeConcurrently) {
  constexpr int kThreads = 8;
  ConcurrentAllocation run(kThreads);
  std::vector<std::thread> threads;
  for (int id = 0; id < kThreads; ++id) threads.emplace_back([&run, id] { run.Work(id); });
  for (std::thread& thread : threads) thread.join();
  run.ExpectSound();
}

// The owner thread takes the pools' quick lists without a lock while the others use the
// shared lists; blocks cross between them both ways.
TEST_F(MemoryManagerTest, TheOwnerThreadAndOthersShareThePoolsWithoutSharingABlock) {
  ASSERT_TRUE(CBucket_OnOwnerThread());
  constexpr int kOthers = 3;
  ConcurrentAllocation run(kOthers + 1);
  std::vector<std::thread> threads;
  for (int id = 1; id <= kOthers; ++id) threads.emplace_back([&run, id] { run.Work(id); });
  run.Work(0);
  for (std::thread& thread : threads) thread.join();
  run.ExpectSound();
}

TEST(MemoryManagerMutexTest, SerialisesReleasesAcrossThreads) {
  MemoryManager_InitLock();
  int64_t counter = 0;  // deliberately not atomic: only the lock keeps it right
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&counter] {
      for (int i = 0; i < 20000; ++i) {
        MemoryManager_Lock();
        counter = counter + 1;
        MemoryManager_Unlock();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter, 80000);
}

#if defined(ZV_ASAN)
// Pool memory is one heap block per chunk; these fail if free elements are not poisoned.
TEST_F(MemoryManagerTest, SanitizerCatchesUseAfterFreeOfAPoolElement) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        auto* block = static_cast<volatile uint8_t*>(ZV_ALLOC(32));
        ZV_FREE(const_cast<uint8_t*>(block));
        block[4] = 1;
      },
      "use-after-poison");
}

TEST_F(MemoryManagerTest, SanitizerCatchesOverflowIntoAFreeNeighbour) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        // Find two neighbouring elements (a new chunk hands them out from the top down),
        // free the upper one and write one byte past the lower one.
        uint8_t* upper = static_cast<uint8_t*>(ZV_ALLOC(64));
        uint8_t* lower = static_cast<uint8_t*>(ZV_ALLOC(64));
        for (int tries = 0; lower + 64 != upper; ++tries) {
          if (tries == 100000) std::abort();
          upper = lower;
          lower = static_cast<uint8_t*>(ZV_ALLOC(64));
        }
        ZV_FREE(upper);
        static_cast<volatile uint8_t*>(lower)[64] = 1;
      },
      "use-after-poison");
}
#endif

}  // namespace
