// Memory manager and hash map costs: a pooled allocation, a member lookup, a name lookup.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runner/value/hashmap.h"
#include "runner/value/memory.h"
#include "runner/value/value.h"

namespace {

// ns per pooled 32-byte allocation and free pair: one lock, a pop and a push.
void BM_PooledAllocFree(benchmark::State& state) {
  MemoryManager_EnablePools();
  const auto size = size_t(state.range(0));
  for (auto _ : state) {
    void* block = MemoryManager_Alloc(size, __FILE__, __LINE__, false);
    benchmark::DoNotOptimize(block);
    MemoryManager_Free(block);
  }
}
BENCHMARK(BM_PooledAllocFree)->Arg(16)->Arg(32)->Arg(128);

// ns per hit of PropertyTable_Find on an object with N members (slot ids spread apart).
void BM_PropertyTableFindHit(benchmark::State& state) {
  MemoryManager_EnablePools();
  const auto members = int32_t(state.range(0));
  static BkValue slots[64];
  PropertyTable* table = PropertyTable_New(8);
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < members; ++i) {
    ids.push_back(i * 37 + 5);
    PropertyTable_Insert(table, ids.back(), &slots[i]);
  }
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PropertyTable_Find(table, ids[next]));
    next = next + 1 == ids.size() ? 0 : next + 1;
  }
  PropertyTable_Delete(table);
}
BENCHMARK(BM_PropertyTableFindHit)->Arg(8)->Arg(64);

// ns per text-key HashMap_Find hit in a name table of 256 names (hashing the name included).
void BM_HashMapTextFind(benchmark::State& state) {
  MemoryManager_EnablePools();
  std::vector<std::string> names;
  for (int i = 0; i < 256; ++i) names.push_back("variable_name_" + std::to_string(i));
  HashMap map;
  HashMap_Create(map, 8, HashKeyKind::Text);
  for (size_t i = 0; i < names.size(); ++i) HashMap_Insert(map, reinterpret_cast<uintptr_t>(names[i].c_str()), i);
  std::vector<std::string> lookups = names;  // other addresses, the same texts
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(HashMap_Find(map, reinterpret_cast<uintptr_t>(lookups[next].c_str())));
    next = (next + 1) & 255;
  }
  HashMap_Destroy(map);
}
BENCHMARK(BM_HashMapTextFind);

}  // namespace
