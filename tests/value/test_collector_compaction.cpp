// The compaction at the end of a deep pass, walked in slices while the program runs: it
// must leave the table as a walk in one step does, keep what the program makes
// meanwhile where it is and as young as it is, and keep what the program stores
// meanwhile into older objects rooted under the generations the walk gives.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "collector_world.h"

using namespace zvk;
using namespace cw;

namespace collector_compaction_tests {

VarLink v_round0{"compactRound0"};
VarLink v_round1{"compactRound1"};
VarLink v_round2{"compactRound2"};
VarLink v_round3{"compactRound3"};
VarLink v_fresh{"compactFresh"};
VarLink v_n{"compactN"};
VarLink v_next{"compactNext"};
VarLink v_heldA{"compactHeldA"};
VarLink v_heldB{"compactHeldB"};

constexpr int32_t kPerRound = 3000;
constexpr int32_t kKeepEvery = 3;
constexpr int32_t kDeepPass = 3;

class Compaction : public CollectorWorld {
 protected:
  // A fresh runtime: the same building steps then give the same table.
  void Restart() {
    TearDown();
    SetUp();
  }
};

struct Kept {
  BkObjectBase* object;
  const VarLink* root;
  int32_t slot;              // its element in the root array
  int32_t generationBefore;  // before the deep pass
};

double NumberIn(BkObjectBase* object) { return Value(Value(object)[v_n]).Real(); }

void SetMember(BkObjectBase* object, const VarLink& variable, const Value& value) {
  Value target(object);
  target[variable] = value;
}

// kPerRound new structs, every third rooted in an array under `root`.
void MakeRound(const VarLink& root, int32_t round, std::vector<Kept>& kept) {
  Value array = NewArray();
  for (int32_t i = 0, slot = 0; i < kPerRound; ++i) {
    Value made = NewStruct({{&v_n, Value(static_cast<double>(round * kPerRound + i))}});
    if (i % kKeepEvery != 0) continue;
    array[slot] = made;
    kept.push_back(Kept{made.Object(), &root, slot++, -1});
  }
  global[root] = array;
}

void Unroot(const Kept& k) { global[*k.root][k.slot] = Value(); }

// Survivors of generations 0 to 3 with dead objects between them: three rounds aged by
// full collections, a share of each dropped, and a young round whose first structs fill
// the holes a pass over generation 1 left among generation 1 (it frees without
// compacting there), so the deep pass's walk meets the young generations interleaved.
std::vector<Kept> BuildWorld() {
  std::vector<Kept> kept;
  const VarLink* roots[] = {&v_round0, &v_round1, &v_round2};
  for (int32_t round = 0; round < 3; ++round) {
    MakeRound(*roots[round], round, kept);
    GC_Step(GC_GENERATIONS - 1);
  }
  std::vector<Kept> survivors;
  for (size_t i = 0; i < kept.size(); ++i) {
    const bool dropped = (kept[i].root == &v_round2 && i % 3 == 1) || (kept[i].root == &v_round1 && i % 5 == 2);
    if (dropped)
      Unroot(kept[i]);
    else
      survivors.push_back(kept[i]);
  }
  GC_Step(1);
  SettleThread();
  MakeRound(v_round3, 3, survivors);
  for (Kept& k : survivors) k.generationBefore = k.object->generation;
  return survivors;
}

void StepDeepPassUntil(bool (*done)()) {
  for (int step = 0; step < 100000 && !done(); ++step) GC_CollectPass(kDeepPass, 0, false);
}
bool Compacting() { return GC_GetPassState() == GC_PASS_COMPACTING; }
bool Idle() { return GC_GetPassState() == GC_PASS_IDLE; }

// Every survivor's number, generation and table index, and the generations' ranges.
using TableShape = std::vector<std::tuple<double, int32_t, int32_t>>;
TableShape ShapeOf(const std::vector<Kept>& kept) {
  TableShape shape;
  for (const Kept& k : kept) shape.emplace_back(NumberIn(k.object), k.object->generation, k.object->tableIndex);
  for (int32_t g = 0; g < GC_GENERATIONS; ++g)
    shape.emplace_back(-1.0 - g, GC_Generation(g).lowestIndex, GC_Generation(g).highestIndex);
  return shape;
}

TEST_F(Compaction, ACompactionInSlicesLeavesTheTableAsAWalkInOneStep) {
  std::vector<Kept> kept = BuildWorld();
  GC_CollectPass(kDeepPass, 0, true);
  SettleThread();
  const TableShape inOneStep = ShapeOf(kept);

  Restart();
  kept = BuildWorld();
  GC_SetTargetFrameTime(0);
  int compactingSteps = 0;
  GC_CollectPass(kDeepPass, 0, false);
  for (int step = 0; step < 100000 && !Idle(); ++step) {
    if (Compacting()) ++compactingSteps;
    GC_CollectPass(kDeepPass, 0, false);
  }
  ASSERT_TRUE(Idle());
  SettleThread();
  EXPECT_GT(compactingSteps, 1) << "the walk spanned steps";
  EXPECT_EQ(ShapeOf(kept), inOneStep);
  for (const Kept& k : kept) {
    const int32_t promoted = k.generationBefore < kDeepPass - 1 ? k.generationBefore + 1 : k.generationBefore;
    ASSERT_EQ(k.object->generation, promoted) << NumberIn(k.object);
  }
}

// A chain of structs made between the walk's slices, rooted in a global.
TEST_F(Compaction, ObjectsMadeDuringTheWalkStayYoungAndLaterPassesFindThem) {
  BuildWorld();
  GC_SetTargetFrameTime(0);
  StepDeepPassUntil(Compacting);
  ASSERT_TRUE(Compacting());
  std::vector<BkObjectBase*> fresh;
  int32_t garbage = 0;
  while (Compacting()) {
    for (int32_t i = 0; i < 40; ++i) {
      Value made = NewStruct({{&v_n, Value(static_cast<double>(fresh.size()))}, {&v_next, global[v_fresh]}});
      if (i % 2 == 0) {
        global[v_fresh] = made;
        fresh.push_back(made.Object());
      } else {
        ++garbage;
      }
    }
    GC_CollectPass(kDeepPass, 0, false);
  }
  ASSERT_TRUE(Idle());
  SettleThread();
  for (BkObjectBase* object : fresh) EXPECT_EQ(object->generation, 0) << "the pass did not judge it";

  const int32_t before = Live();
  GC_SetTargetFrameTime(100);
  GC_Step(0);
  SettleThread();
  EXPECT_EQ(Live(), before - garbage) << "a young pass freed what was made and dropped during the walk";
  int32_t expected = static_cast<int32_t>(fresh.size()) - 1;
  for (Value link = global[v_fresh]; link.IsStruct(); link = link[v_next], --expected)
    ASSERT_EQ(Value(link[v_n]).Real(), expected);
  EXPECT_EQ(expected, -1) << "the chain made during the walk is whole";
}

// Regression guard: the walk promotes survivors while the program runs between its
// slices. A store then filed under the generations of the moment went wrong either way:
// a young object the walk had yet to promote was remembered under the record it was
// leaving, and a holder the walk had yet to promote, storing an object it had promoted
// already into the same generation, was remembered nowhere; once the walk ended, a pass
// over generation 1 freed both objects while the older holders still held them.
TEST_F(Compaction, StoresIntoOlderObjectsDuringTheWalkKeepTheirRoots) {
  std::vector<Kept> kept = BuildWorld();
  const Kept* oldHolder = nullptr;
  for (const Kept& k : kept)
    if (k.generationBefore == 3 && !oldHolder) oldHolder = &k;
  ASSERT_NE(oldHolder, nullptr);

  // A pause where the walk has promoted some young survivors and not yet reached a
  // generation 1 survivor beyond them.
  GC_SetTargetFrameTime(0);
  std::vector<const Kept*> reached, unreached, holders;
  GC_CollectPass(kDeepPass, 0, false);
  for (int step = 0; step < 100000 && !Idle(); ++step) {
    GC_CollectPass(kDeepPass, 0, false);
    if (!Compacting()) continue;
    reached.clear();
    unreached.clear();
    holders.clear();
    for (const Kept& k : kept) {
      if (k.generationBefore == 0 && k.object->generation == 1) reached.push_back(&k);
      if (k.generationBefore == 0 && k.object->generation == 0) unreached.push_back(&k);
      if (k.generationBefore == 1 && k.object->generation == 1) holders.push_back(&k);
    }
    if (reached.size() >= 2 && unreached.size() >= 2 && !holders.empty()) break;
  }
  ASSERT_TRUE(Compacting());
  ASSERT_GE(reached.size(), 2u);
  ASSERT_GE(unreached.size(), 2u);
  ASSERT_FALSE(holders.empty());
  BkObjectBase* younger = holders.back()->object;  // promoted to 2 by the walk's end
  struct Store {
    BkObjectBase* holder;
    const VarLink* member;
    const Kept* stored;
  };
  const Store stores[] = {
      {oldHolder->object, &v_heldA, reached[0]},
      {oldHolder->object, &v_heldB, unreached.back()},
      {younger, &v_heldA, reached[1]},
      {younger, &v_heldB, unreached[unreached.size() - 2]},
  };
  std::vector<CWeakRef*> watches;
  for (const Store& s : stores) {
    SetMember(s.holder, *s.member, Value(s.stored->object));
    watches.push_back(Watch(s.stored->object));
    Unroot(*s.stored);
  }
  StepDeepPassUntil(Idle);
  ASSERT_TRUE(Idle());
  SettleThread();
  EXPECT_EQ(younger->generation, 2);

  GC_SetTargetFrameTime(100);
  for (int32_t g : {0, 1, 2, 1, 0}) {
    GC_Step(g);
    SettleThread();
    for (size_t i = 0; i < watches.size(); ++i) {
      ASSERT_TRUE(Alive(watches[i])) << "a pass over generation " << g << " kept store " << i;
      EXPECT_EQ(watches[i]->target->generation, 1);
      EXPECT_EQ(NumberIn(watches[i]->target), NumberIn(stores[i].stored->object));
    }
  }

  // A remembered entry roots its object until a pass over a deeper generation judges it.
  for (const Store& s : stores) SetMember(s.holder, *s.member, Value());
  for (int32_t g : {0, 1, 2}) {
    GC_Step(g);
    SettleThread();
  }
  for (size_t i = 0; i < watches.size(); ++i) {
    EXPECT_FALSE(Alive(watches[i])) << "dropped by its holder, store " << i << " died";
    GC_RemoveRootObject(watches[i]);
  }
}

}  // namespace collector_compaction_tests
