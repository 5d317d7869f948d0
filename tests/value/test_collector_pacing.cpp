// The garbage allowance: how far the program's garbage may run ahead of the collector
// before a budgeted step stops deferring and does the pass's remaining work at once.
#include <gtest/gtest.h>

#include <algorithm>

#include "collector_world.h"

using namespace zvk;
using namespace cw;

namespace {

VarLink v_pacingLive{"pacingLive"};
VarLink v_pacingN{"pacingN"};
VarLink v_pacingNext{"pacingNext"};

using Pacing = CollectorWorld;

// A frame's worth of short-lived structs.
void MakeGarbage(int32_t count) {
  for (int32_t i = 0; i < count; ++i) NewStruct({{&v_pacingN, Value(static_cast<double>(i))}});
}

// A chain of structs, each holding the one made before it (an array grown one element
// at a time would cost as much as the rest of the test).
void RootLiveStructs(int32_t count) {
  Value chain;
  for (int32_t i = 0; i < count; ++i) chain = NewStruct({{&v_pacingN, Value(static_cast<double>(i))}, {&v_pacingNext, chain}});
  global[v_pacingLive] = chain;
}

// The chain's length, walked from the root.
int32_t LiveChainLength() {
  int32_t length = 0;
  for (Value link = global[v_pacingLive]; link.IsStruct(); link = link[v_pacingNext]) ++length;
  return length;
}

// Dead objects not yet destroyed: the ones still in the table beyond the live set, and
// the ones handed to the GC Thread that it has not finished.
int64_t AwaitingCollection(int32_t liveSet) {
  const int64_t handed = GC_ThreadIdle() ? 0 : GC_ReleaseBatch().handedCount;
  return int64_t{Live()} - liveSet + handed;
}

// Holds the GC Thread back and hands it a batch of dead structs, which it does not take.
void HandAHeldThreadABatch() {
  GC_HoldThread(true);
  MakeGarbage(100);
  StepUntilThePassEnds();
  ASSERT_FALSE(GC_ThreadIdle());
}

TEST_F(Pacing, AStepDefersToTheThreadUntilTheGarbageAwaitingItPassesTheAllowance) {
  struct Case {
    const char* name;
    int32_t liveSet;
    int32_t garbage;
    bool overdrawn;
  };
  const Case cases[] = {
      {"a little garbage", 0, 1000, false},
      {"more garbage than the smallest allowance", 0, GC_MINIMUM_ALLOWANCE + 1000, true},
      {"the same garbage beside a live set whose half is more", 3 * GC_MINIMUM_ALLOWANCE, GC_MINIMUM_ALLOWANCE + 1000,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootLiveStructs(c.liveSet);
    GC_CollectAll();  // the live set is what the last pass found
    HandAHeldThreadABatch();
    const int64_t overdrawnBefore = GC_OverdrawnStepCount();
    const int64_t onMainBefore = GC_BatchesDestroyedOnMainThread();

    MakeGarbage(c.garbage);
    GC_Step(-1);
    EXPECT_EQ(GC_OverdrawnStepCount() - overdrawnBefore, c.overdrawn ? 1 : 0);
    if (c.overdrawn) {
      EXPECT_EQ(GC_BatchesDestroyedOnMainThread() - onMainBefore, 1) << "the main thread destroyed the held batch";
      EXPECT_EQ(GC_GetPassState(), GC_PASS_IDLE) << "and swept";
    } else {
      EXPECT_EQ(GC_BatchesDestroyedOnMainThread(), onMainBefore);
      EXPECT_EQ(GC_GetPassState(), GC_PASS_MARKING) << "the sweep waits for the thread, within the budget";
      EXPECT_FALSE(GC_ThreadIdle()) << "the batch is still the thread's";
    }
    GC_HoldThread(false);
    global[v_pacingLive] = Value();
    GC_CollectAll();
  }
}

TEST_F(Pacing, AnOverdrawnStepFinishesAPassTheBudgetWouldStop) {
  // Longer than what a step marks before it first looks at the clock, even after the
  // garbage below (a share of the table's growth).
  constexpr int32_t kChain = 20000;
  RootLiveStructs(kChain);
  GC_SetTargetFrameTime(0);
  GC_Step(-1);
  ASSERT_EQ(GC_GetPassState(), GC_PASS_MARKING) << "no time: the step stopped marking";
  MakeGarbage(GC_MINIMUM_ALLOWANCE + 1000);
  GC_Step(-1);
  EXPECT_EQ(GC_GetPassState(), GC_PASS_IDLE);
  EXPECT_TRUE(GC_GetStats().lastStepCompleted);
  EXPECT_GE(GC_GetStats().objectsTouched, kChain) << "the whole live set was marked";
  EXPECT_EQ(LiveChainLength(), kChain);
}

// Regression guard: a budgeted pass put its sweep off while the GC Thread was busy, and
// what the program made meanwhile went to the next pass; with a thread slower than the
// program, every batch was larger than the last and memory grew without end. With the
// thread held back, the pass waited for it forever while garbage piled up.
TEST_F(Pacing, GarbageStaysWithinTheAllowanceWhenTheThreadFallsBehind) {
  struct Case {
    const char* name;
    bool held;
    bool garbageWaits;  // for the thread, over several frames
  };
  constexpr int32_t kGarbagePerFrame = 16384;
  constexpr int kFrames = 12;
  for (const Case& c : {Case{"thread held back for the whole run", true, true}, Case{"thread as scheduled", false, false}}) {
    SCOPED_TRACE(c.name);
    RootLiveStructs(1000);
    GC_CollectAll();
    const int32_t liveSet = Live();
    GC_HoldThread(c.held);
    int64_t mostAwaiting = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      MakeGarbage(kGarbagePerFrame);
      mostAwaiting = std::max(mostAwaiting, AwaitingCollection(liveSet));
      GC_Step(-1);
    }
    // Between two checks one frame's garbage comes in; a step that finds the allowance
    // overdrawn frees what the pass before it found, so at most two more frames pass
    // before the oldest garbage is destroyed.
    EXPECT_LE(mostAwaiting, GC_MINIMUM_ALLOWANCE + 3 * kGarbagePerFrame);
    if (c.garbageWaits) {
      EXPECT_GT(mostAwaiting, 2 * kGarbagePerFrame) << "the step deferred to the thread for a while";
    }
    GC_HoldThread(false);
    global[v_pacingLive] = Value();
    GC_CollectAll();
  }
}

}  // namespace
