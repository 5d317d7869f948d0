// The sweep in budgeted slices: a pass whose sweep stops for time goes on in the next
// steps while the program runs, and must free exactly what was dead when marking ended,
// whoever destroys it (the GC Thread, the main thread for a held thread, or at once).
#include <gtest/gtest.h>

#include <vector>

#include "collector_world.h"

using namespace zvk;
using namespace cw;

namespace collector_sweep_tests {

VarLink v_live{"sweepLive"};
VarLink v_fresh{"sweepFresh"};
VarLink v_n{"sweepN"};
VarLink v_next{"sweepNext"};

using Sweep = CollectorWorld;

constexpr int32_t kLiveChain = 500;
constexpr int32_t kGarbage = 20000;
// Every this many garbage structs one is watched, so dead objects all over the swept
// range are watched.
constexpr int32_t kWatchEvery = 997;

// A rooted chain of structs, each holding the one made before it and its own number.
void RootLiveChain() {
  Value chain;
  for (int32_t i = 0; i < kLiveChain; ++i) chain = NewStruct({{&v_n, Value(static_cast<double>(i))}, {&v_next, chain}});
  global[v_live] = chain;
}

// The chain walked from the root, its numbers checked: a freed link would break it (and
// AddressSanitizer would report the read).
bool LiveChainIntact() {
  int32_t expected = kLiveChain - 1;
  for (Value link = global[v_live]; link.IsStruct(); link = link[v_next], --expected)
    if (Value(link[v_n]).Real() != expected) return false;
  return expected == -1;
}

void SetMember(BkObjectBase* object, const VarLink& variable, const Value& value) {
  Value target(object);
  target[variable] = value;
}

void MakeGarbage() {
  for (int32_t i = 0; i < kGarbage; ++i) NewStruct({{&v_n, Value(static_cast<double>(i))}});
}

// Unreachable structs, some watched through rooted weak references; the watches stay
// in the table (`objects` of them) until unrooted.
struct WatchedGarbage {
  std::vector<CWeakRef*> watches;
  int32_t objects = 0;
  ~WatchedGarbage() {
    for (CWeakRef* watch : watches) GC_RemoveRootObject(watch);
  }
};
void MakeWatchedGarbage(WatchedGarbage& garbage) {
  const int32_t before = Live();
  for (int32_t i = 0; i < kGarbage; ++i) {
    Value dead = NewStruct({{&v_n, Value(static_cast<double>(i))}});
    if (i % kWatchEvery == 0) garbage.watches.push_back(Watch(dead.Object()));
  }
  garbage.objects = Live() - before - kGarbage;
}

// A budgeted step does at least twice the sweeping of what the program registered since
// the step before; a step while collection is off takes note of the registrations, so
// the steps after it sweep by the budget alone.
void ForgetTheAllocationQuota() {
  GC_SetEnabled(false);
  GC_Step(-1);
  GC_SetEnabled(true);
}

// Steps with no time to spare until the pass is sweeping: from then on each step sweeps
// one small slice.
void StepUntilSweeping() {
  GC_SetTargetFrameTime(0);
  ForgetTheAllocationQuota();
  for (int step = 0; step < 100000 && GC_GetPassState() != GC_PASS_SWEEPING; ++step) GC_Step(-1);
  ASSERT_EQ(GC_GetPassState(), GC_PASS_SWEEPING);
}

// The steps a sweep in slices takes to its end, calling `between` after each step that
// left it unfinished, as the program would run between frames.
template <typename Between>
int SweepToTheEnd(Between between) {
  int steps = 0;
  while (GC_GetPassState() == GC_PASS_SWEEPING && steps < 100000) {
    between();
    GC_Step(-1);
    ++steps;
  }
  return steps;
}

struct ThreadMode {
  const char* name;
  bool wanted;
  bool held;
};
const ThreadMode kThreadModes[] = {
    {"GC Thread as scheduled", true, false},
    {"GC Thread held back: the main thread destroys the batch", true, true},
    {"MultithreadGCOff: freed at once at the sweep's end", false, false},
};

TEST_F(Sweep, ASweepInSlicesFreesExactlyWhatWasDeadWhenMarkingEnded) {
  for (const ThreadMode& mode : kThreadModes) {
    SCOPED_TRACE(mode.name);
    GC_SetThreadWanted(mode.wanted);
    RootLiveChain();
    CWeakRef* liveWatch = Watch(Value(global[v_live]).Object());
    GC_CollectAll();
    const int32_t liveSet = Live();
    GC_HoldThread(mode.held);
    WatchedGarbage garbage;
    MakeWatchedGarbage(garbage);

    StepUntilSweeping();
    const int slices = SweepToTheEnd([] {});
    EXPECT_GT(slices, 1) << "the sweep took several steps";
    if (mode.held) {
      // The held thread's batch: the next pass's steps destroy it on the main thread.
      const int64_t onMainBefore = GC_BatchesDestroyedOnMainThread();
      for (int step = 0; step < 100000 && !GC_ThreadIdle(); ++step) GC_Step(-1);
      EXPECT_TRUE(GC_ThreadIdle());
      EXPECT_EQ(GC_BatchesDestroyedOnMainThread() - onMainBefore, 1);
    }
    SettleThread();

    EXPECT_EQ(Live(), liveSet + garbage.objects) << "every dead struct left, no live one";
    EXPECT_TRUE(LiveChainIntact());
    EXPECT_TRUE(Alive(liveWatch));
    for (CWeakRef* watch : garbage.watches) EXPECT_FALSE(Alive(watch));
    GC_RemoveRootObject(liveWatch);
    GC_HoldThread(false);
    GC_SetTargetFrameTime(100);
    global[v_live] = Value();
    GC_CollectAll();
  }
}

TEST_F(Sweep, WeakReferencesSeeDeadObjectsAsDeadBeforeTheSweepReachesThem) {
  RootLiveChain();
  CWeakRef* liveWatch = Watch(Value(global[v_live]).Object());
  GC_CollectAll();
  WatchedGarbage garbage;
  MakeWatchedGarbage(garbage);

  StepUntilSweeping();
  int awaitingSeen = 0;
  SweepToTheEnd([&] {
    for (CWeakRef* watch : garbage.watches) {
      if (watch->target) ++awaitingSeen;  // not reached yet: still linked
      EXPECT_EQ(watch->LiveTarget(), nullptr) << "a dead target is never handed out again";
      BkValue ref;
      BkValue_SetUndefined(ref);
      WeakRef_GetTarget(ref, watch, nullptr, 0, nullptr);
      EXPECT_EQ(BkValue_Kind(ref), KIND_UNDEFINED) << "the \"ref\" member reads undefined";
    }
    EXPECT_NE(liveWatch->LiveTarget(), nullptr);
  });
  EXPECT_GT(awaitingSeen, 0) << "some dead objects waited for a later slice";
  GC_RemoveRootObject(liveWatch);
  GC_SetTargetFrameTime(100);
}

TEST_F(Sweep, ObjectsMadeBetweenSlicesLiveThroughTheSweep) {
  RootLiveChain();
  GC_CollectAll();
  const int32_t liveSet = Live();
  MakeGarbage();
  StepUntilSweeping();

  // Between the slices the program makes structs: some reachable only from a root made
  // during the pass, some garbage at once; they may take the entries the sweep freed.
  Value fresh = NewArray();
  global[v_fresh] = fresh;
  int32_t made = 0;
  SweepToTheEnd([&] {
    for (int32_t i = 0; i < 50; ++i, ++made) {
      fresh[made] = NewStruct({{&v_n, Value(static_cast<double>(made))}});
      NewStruct({{&v_n, Value(-1.0)}});
    }
  });
  SettleThread();
  ASSERT_GT(made, 0);
  for (int32_t i = 0; i < made; ++i) ASSERT_EQ(Value(fresh[i][v_n]).Real(), i) << "struct " << i;
  EXPECT_TRUE(LiveChainIntact());

  GC_SetTargetFrameTime(100);
  GC_CollectAll();
  EXPECT_EQ(Live(), liveSet + 1 + made) << "the next pass freed the garbage made meanwhile";
  fresh = Value();
  global[v_fresh] = Value();
  global[v_live] = Value();
  GC_CollectAll();
}

TEST_F(Sweep, AnUnbudgetedCollectionFinishesTheSweepInProgress) {
  struct Case {
    const char* name;
    void (*collect)();
  };
  const Case cases[] = {
      {"full collection", [] { GC_CollectAll(); }},
      {"young collection", [] { GC_Step(0); }},
      {"gc_collect", [] {
         GC_RequestCollection();
         GC_Step(-1);
       }},
      {"restart", [] { GC_ResetGenerations(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootLiveChain();
    GC_CollectAll();
    const int32_t liveSet = Live();
    WatchedGarbage garbage;
    MakeWatchedGarbage(garbage);
    StepUntilSweeping();
    GC_Step(-1);  // one slice
    ASSERT_EQ(GC_GetPassState(), GC_PASS_SWEEPING);

    c.collect();
    EXPECT_NE(GC_GetPassState(), GC_PASS_SWEEPING);
    SettleThread();
    EXPECT_EQ(Live(), liveSet + garbage.objects) << "the dead objects the sweep held were freed";
    for (CWeakRef* watch : garbage.watches) EXPECT_FALSE(Alive(watch));
    EXPECT_TRUE(LiveChainIntact());
    GC_SetTargetFrameTime(100);
    global[v_live] = Value();
    GC_CollectAll();
  }
}

int g_SweepDisposeRuns = 0;

Value CountSweepDispose(Self, Other, Args) {
  Frame frame("zvk_Script_sweepCountDispose", 1);
  ++g_SweepDisposeRuns;
  return Value();
}
ZVK_SCRIPT(CountSweepDispose);

TEST_F(Sweep, DisposeMembersRunBeforeASweepInSlicesFreesAnything) {
  g_SweepDisposeRuns = 0;
  GC_CollectAll();
  const int32_t liveSet = Live();
  Value disposable = NewStruct();
  disposable.Object()->SetMemberValue("@@Dispose@@", MakeMethod<CountSweepDispose>(nullptr), 7);
  disposable = Value();
  MakeGarbage();
  const int32_t withGarbage = Live();

  StepUntilSweeping();
  SweepToTheEnd([&] { EXPECT_EQ(Live(), withGarbage) << "nothing is freed while members may run"; });
  EXPECT_EQ(g_SweepDisposeRuns, 1);
  EXPECT_FALSE(GC_GetStats().lastStepCompleted) << "the pass ended without freeing";

  GC_SetTargetFrameTime(100);
  RunAutomaticPass();
  EXPECT_EQ(g_SweepDisposeRuns, 1) << "the member never runs twice for one death";
  EXPECT_LE(Live(), liveSet + 1) << "the next pass freed the garbage (the method value may be cached)";
  GC_CollectAll();
}

TEST_F(Sweep, AHeldThreadsBatchIsDestroyedByTheMainThreadInSlices) {
  GC_CollectAll();
  const int32_t liveSet = Live();
  Value text("kept text");
  GC_HoldThread(true);
  for (int32_t i = 0; i < kGarbage; ++i) NewStruct({{&v_n, text}});
  StepUntilThePassEnds();
  ASSERT_FALSE(GC_ThreadIdle()) << "the held thread left the batch";
  const int64_t onMainBefore = GC_BatchesDestroyedOnMainThread();

  GC_SetTargetFrameTime(0);
  MakeGarbage();  // the next pass, ready to sweep, waits for the batch
  ForgetTheAllocationQuota();
  int steps = 0;
  while (!GC_ThreadIdle() && steps < 100000) {
    GC_Step(-1);
    ++steps;
  }
  EXPECT_GT(steps, 3) << "two steps' grace for the thread, then slices";
  EXPECT_EQ(GC_BatchesDestroyedOnMainThread() - onMainBefore, 1);
  GC_FinishReleaseBatch();
  EXPECT_EQ(text.str->refCount, 1) << "the strings the dead structs held were released";
  GC_HoldThread(false);
  GC_SetTargetFrameTime(100);
  GC_CollectAll();
  EXPECT_EQ(Live(), liveSet);
}

// Regression guard: a deep pass's compaction promoted objects made while the pass ran,
// dead ones too, into generation 1, where young passes never free them; memory grew
// with every deep pass.
TEST_F(Sweep, ObjectsMadeDuringADeepPassStayYoungAndAYoungPassFreesThem) {
  RootLiveChain();
  GC_CollectAll();
  const int32_t liveSet = Live();
  GC_SetTargetFrameTime(0);
  GC_CollectPass(3, 0, false);
  ASSERT_NE(GC_GetPassState(), GC_PASS_IDLE) << "the deep pass spans steps";
  std::vector<BkObjectBase*> madeDuringPass;
  for (int step = 0; step < 100000 && GC_GetPassState() != GC_PASS_IDLE; ++step) {
    for (int32_t i = 0; i < 20; ++i) madeDuringPass.push_back(NewStruct({{&v_n, Value(1.0)}}).Object());
    GC_CollectPass(3, 0, false);
  }
  ASSERT_EQ(GC_GetPassState(), GC_PASS_IDLE);
  for (BkObjectBase* object : madeDuringPass) ASSERT_EQ(object->generation, 0);
  SettleThread();
  GC_SetTargetFrameTime(100);
  GC_Step(0);
  SettleThread();
  EXPECT_EQ(Live(), liveSet);
  global[v_live] = Value();
  GC_CollectAll();
}

// Regression guard: a young object stored into an old holder while a deep pass ran was
// remembered in generation 0's set; the pass moved that set up to generation 1 with the
// promotion but left the object, made during the pass, in generation 0. Young passes
// then saw no root for it (freeing it, and the rooted weak reference made beside it,
// while still held), and once it died the stale entry sent a freed object to the next
// generation-1 pass.
TEST_F(Sweep, AYoungObjectStoredIntoAnOldHolderDuringADeepPassKeepsItsRoot) {
  RootLiveChain();
  global[v_fresh] = NewStruct();
  for (int i = 0; i < 3; ++i) GC_CollectAll();  // each full collection promotes once
  BkObjectBase* holder = Value(global[v_fresh]).Object();
  ASSERT_GE(holder->generation, 2);
  GC_SetTargetFrameTime(0);
  GC_CollectPass(3, 0, false);
  ASSERT_NE(GC_GetPassState(), GC_PASS_IDLE) << "the deep pass spans steps";
  Value young = NewStruct({{&v_n, Value(7.0)}});
  SetMember(holder, v_next, young);
  CWeakRef* youngWatch = Watch(young.Object());
  young = Value();
  for (int step = 0; step < 100000 && GC_GetPassState() != GC_PASS_IDLE; ++step) GC_CollectPass(3, 0, false);
  ASSERT_EQ(GC_GetPassState(), GC_PASS_IDLE);

  BkObjectBase* object = youngWatch->target;
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->generation, 0) << "the pass did not judge it";
  EXPECT_TRUE(GC_IsRemembered(0, object));
  GC_SetTargetFrameTime(100);
  for (int32_t g : {0, 1}) {
    GC_Step(g);
    SettleThread();
    ASSERT_TRUE(Alive(youngWatch)) << "a pass over generation " << g << " kept what the old holder holds";
    EXPECT_EQ(Value(Value(youngWatch->target)[v_n]).Real(), 7.0);
  }

  SetMember(holder, v_next, Value());
  for (int32_t g : {0, 1, 2}) {
    GC_Step(g);
    SettleThread();
  }
  EXPECT_FALSE(Alive(youngWatch));
  for (int32_t g = 0; g < GC_GENERATIONS; ++g) EXPECT_FALSE(GC_IsRemembered(g, object)) << g;
  GC_Step(1);  // would scan the freed object through a stale entry
  GC_RemoveRootObject(youngWatch);
  global[v_live] = Value();
  global[v_fresh] = Value();
  GC_CollectAll();
}

}  // namespace collector_sweep_tests
