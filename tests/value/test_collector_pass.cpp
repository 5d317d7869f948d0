// The collection pass: incremental marking under the budget, stores made while a pass
// is paused, objects made during a pass, and "@@Dispose@@" members.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "runner/base/timing.h"

#include "collector_world.h"
#include "runner/script/error_handler.h"
#include "runner/value/struct_runtime.h"

using namespace zvk;
using namespace cw;

namespace {

VarLink v_passList{"passList"};
VarLink v_passFresh{"passFresh"};
VarLink v_passChild{"passChild"};
VarLink v_passKeep{"passKeep"};
VarLink v_passN{"passN"};

using Pass = CollectorWorld;

// A graph far larger than what one step of a zero budget marks.
void RootALargeGraph() {
  Value list = NewArray();
  for (int i = 0; i < 300; ++i) list[i] = NewStruct({{&v_passN, Value(static_cast<double>(i))}});
  global[v_passList] = list;
}

// Starts an automatic pass that stops for time with most of the graph unmarked.
void StartPausedPass() {
  RootALargeGraph();
  GC_SetTargetFrameTime(0);
  GC_Step(-1);
  ASSERT_EQ(GC_GetPassState(), GC_PASS_MARKING);
}

void FinishPass() {
  GC_SetTargetFrameTime(100);
  RunAutomaticPass();
}

// A clock that moves one microsecond each time it is read, so that how far a step gets
// before its deadline depends on how often it looks, not on the machine.
std::atomic<int64_t> g_ticks{0};
int64_t TickingClock() { return g_ticks.fetch_add(1) + 1; }
struct TickingClockScope {
  TickingClockScope() { Timing_SetClock(TickingClock); }
  ~TickingClockScope() { Timing_SetClock(nullptr); }
};

// A chain of structs, each holding the one made before it, rooted in a global.
void RootAChain(int32_t length) {
  Value chain;
  for (int32_t i = 0; i < length; ++i) chain = NewStruct({{&v_passN, Value(static_cast<double>(i))}, {&v_passChild, chain}});
  global[v_passKeep] = chain;
}

// ---- Budget ---------------------------------------------------------------------------------

TEST_F(Pass, TheBudgetDecidesWhetherAStepFinishesALargeGraph) {
  struct Case {
    const char* name;
    int64_t budget;
    bool frameJustStarted;
    bool finishesInOneStep;
  };
  const Case cases[] = {
      {"no time", 0, false, false},
      {"a second", 1000000, false, true},
      {"frame-time budget with no frame timing: its floor", -1, false, false},
      {"frame-time budget early in a frame: the frame's time left", -1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootALargeGraph();  // young, so whatever the step collects, it marks all of it
    GC_SetTargetFrameTime(c.budget);
    GC_SetFrameTiming(GC_Microseconds(), c.frameJustStarted, -1);
    GC_Step(-1);
    EXPECT_EQ(GC_GetPassState() == GC_PASS_IDLE, c.finishesInOneStep);
    EXPECT_EQ(GC_GetStats().lastStepCompleted, c.finishesInOneStep);
    FinishPass();
  }
  GC_SetFrameTiming(0, false, -1);
}

// Regression guard: an array's elements were all queued by one mark-list entry, between
// two looks at the clock, so one long array made a step overrun its budget many times.
TEST_F(Pass, ALongArrayIsMarkedInSlicesOverSeveralBudgetedSteps) {
  constexpr int32_t kLength = 100000;
  Value list = NewArray();
  for (int32_t i = kLength - 1; i >= 0; --i) list[i] = NewStruct({{&v_passN, Value(static_cast<double>(i))}});
  global[v_passList] = list;
  list = Value();

  TickingClockScope clock;
  GC_SetTargetFrameTime(20);
  GC_Step(-1);
  ASSERT_EQ(GC_GetPassState(), GC_PASS_MARKING);
  EXPECT_LT(g_GCMark.count, kLength / 10) << "the first step queued only a slice of the array";
  EXPECT_LT(g_GCMark.markedCount, kLength / 10);

  int32_t steps = 1;
  while (GC_GetPassState() == GC_PASS_MARKING) {
    GC_Step(-1);
    ++steps;
  }
  EXPECT_GE(steps, 10);
  StepUntilThePassEnds();
  SettleThread();
  EXPECT_GE(GC_GetStats().objectsTouched, kLength + 1) << "every element was marked, and the holder";
  const Value kept = global[v_passList];
  ASSERT_EQ(kept.arr->length, kLength);
  for (int32_t i = 0; i < kLength; i += 997) ASSERT_EQ(Value(kept[i][v_passN]).Real(), i);
  EXPECT_EQ(Value(kept[kLength - 1][v_passN]).Real(), kLength - 1);
}

// Regression guard: the growth estimate jumped after a bulk allocation between two
// frames, and the next step marked thousands of objects before its first look at the
// clock.
TEST_F(Pass, ABulkAllocationBetweenStepsDoesNotDelayTheFirstLookAtTheClock) {
  TickingClockScope clock;
  GC_SetTargetFrameTime(0);
  RunAutomaticPass();
  RootAChain(50000);  // within the garbage allowance: the step keeps to its budget
  GC_Step(-1);
  ASSERT_EQ(GC_GetPassState(), GC_PASS_MARKING);
  EXPECT_LE(g_GCMark.markedCount, 2048 + 128);
  FinishPass();
  int32_t length = 0;
  for (Value link = global[v_passKeep]; link.IsStruct(); link = link[v_passChild]) ++length;
  EXPECT_EQ(length, 50000);
}

TEST_F(Pass, AStoppedPassContinuesWhereItStoppedAndKeepsTheGraph) {
  StartPausedPass();
  const int32_t touchedAfterFirstStep = g_GCMark.markedCount;
  EXPECT_GT(touchedAfterFirstStep, 0);
  EXPECT_LT(touchedAfterFirstStep, 300);
  GC_Step(-1);
  EXPECT_GT(g_GCMark.markedCount, touchedAfterFirstStep) << "the next step went on marking the same pass";
  FinishPass();
  const Value list = global[v_passList];
  for (int i = 0; i < 300; ++i) ASSERT_EQ(Value(list[i][v_passN]).Real(), i);
  EXPECT_GE(GC_GetStats().objectsTouched, 300);
}

// ---- Stores and new objects during a paused pass ---------------------------------------

// Regression guard for the barrier while marking: an object stored, between two steps,
// into an object the pass will not scan again (one made during the pass) would be missed
// by the marking and freed while reachable.
TEST_F(Pass, AnOlderObjectStoredIntoANewOneWhileAPassIsPausedSurvivesIt) {
  Value stray = NewStruct({{&v_passN, Value(42.0)}});  // reached by no root, held here only
  CWeakRef* strayWatch = Watch(stray.Object());
  StartPausedPass();

  Value fresh = NewStruct();
  global[v_passFresh] = fresh;
  fresh[v_passChild] = stray;
  EXPECT_TRUE(stray.Object()->flags & OBJECT_FLAG_ON_MARK_LIST) << "the barrier queued it";
  stray = Value();
  fresh = Value();

  FinishPass();
  ASSERT_TRUE(Alive(strayWatch));
  EXPECT_EQ(Value(Value(Value(global[v_passFresh])[v_passChild])[v_passN]).Real(), 42.0);
  GC_CollectAll();
  EXPECT_TRUE(Alive(strayWatch));
}

TEST_F(Pass, ObjectsMadeDuringAPassAreNotFreedByIt) {
  StartPausedPass();
  CWeakRef* madeDuring = Watch(NewStruct().Object());
  FinishPass();
  EXPECT_TRUE(Alive(madeDuring));
  RunAutomaticPass();
  EXPECT_FALSE(Alive(madeDuring)) << "the next pass frees it";
}

// Regression guard: an object freed at once while still queued left a pointer to its
// record on the mark list, which the next step then marked.
TEST_F(Pass, AQueuedObjectFreedAtOnceLeavesTheMarkList) {
  StartPausedPass();
  BkObjectBase* queued = nullptr;
  Value list = global[v_passList];
  int index = 0;
  for (; index < 300 && !queued; ++index) {
    BkObjectBase* element = Value(list[index]).Object();
    if (element->flags & OBJECT_FLAG_ON_MARK_LIST) queued = element;
  }
  ASSERT_NE(queued, nullptr);
  list[index - 1] = 0.0;
  list = Value();
  queued->FreeImmediately(false);

  for (int32_t i = g_GCMark.resume; i < g_GCMark.count; ++i) EXPECT_NE(g_GCMark.list[i].object, queued);
  FinishPass();
}

TEST_F(Pass, AnUnfinishedPassIsAbandonedByAnExplicitCollection) {
  StartPausedPass();
  CWeakRef* garbage = Watch(NewStruct().Object());
  GC_Step(0);
  EXPECT_EQ(GC_GetPassState(), GC_PASS_IDLE);
  EXPECT_FALSE(Alive(garbage)) << "the new pass started afresh and is not bound by the old pass's start";
  FinishPass();
}

// ---- "@@Dispose@@" --------------------------------------------------------------------------

int g_DisposeRuns = 0;
bool g_DisposeResurrects = false;

// The dispose member: counts its runs; may store its struct where a root reaches it.
Value CountDispose(Self self, Other, Args) {
  Frame frame("zvk_Script_passCountDispose", 1);
  ++g_DisposeRuns;
  if (g_DisposeResurrects && g_DisposeRuns == 1) global[v_passKeep] = Value(self.Object());
  return Value();
}
ZVK_SCRIPT(CountDispose);

TEST_F(Pass, AnUnreachableStructWithADisposeMemberGetsOneCallBeforeItIsFreed) {
  struct Case {
    const char* name;
    bool resurrects;
  };
  for (const Case& c : {Case{"stays unreachable", false}, Case{"makes itself reachable", true}}) {
    SCOPED_TRACE(c.name);
    g_DisposeRuns = 0;
    g_DisposeResurrects = c.resurrects;
    Value disposable = NewStruct();
    disposable.Object()->SetMemberValue("@@Dispose@@", MakeMethod<CountDispose>(nullptr), 7);
    CWeakRef* watch = Watch(disposable.Object());
    disposable = Value();

    GC_Step(0);
    EXPECT_EQ(g_DisposeRuns, 1);
    EXPECT_TRUE(Alive(watch)) << "it survives the pass that called its member";
    EXPECT_EQ(GC_GetPassState(), GC_PASS_IDLE) << "the step made the pass idle again";
    EXPECT_FALSE(GC_GetStats().lastStepCompleted);

    GC_Step(0);
    EXPECT_EQ(g_DisposeRuns, 1) << "the member never runs twice for one death";
    EXPECT_EQ(Alive(watch), c.resurrects);
    if (c.resurrects) {
      EXPECT_EQ(watch->target->flags & OBJECT_FLAG_DISPOSED, 0) << "marking again cleared the flag";
      // Stored into the old global object, it stays remembered by generation 0, a root
      // of young passes: the pass over 0..1 scans the global object instead.
      global[v_passKeep] = Value();
      GC_Step(1);
      GC_Step(1);
      EXPECT_EQ(g_DisposeRuns, 2) << "a second death gets a second call";
      EXPECT_FALSE(Alive(watch));
    }
    GC_RemoveRootObject(watch);
  }
}

// The dispose member: throws.
Value ThrowingDispose(Self, Other, Args) {
  Frame frame("zvk_Script_passThrowingDispose", 1);
  ++g_DisposeRuns;
  Throw("dispose failed"_s);
}
ZVK_SCRIPT(ThrowingDispose);

TEST_F(Pass, ADisposeMemberThatThrowsRunsOnceAndItsStructIsStillFreed) {
  g_DisposeRuns = 0;
  Value disposable = NewStruct();
  disposable.Object()->SetMemberValue("@@Dispose@@", MakeMethod<ThrowingDispose>(nullptr), 7);
  CWeakRef* watch = Watch(disposable.Object());
  disposable = Value();

  EXPECT_THROW(GC_Step(0), BkZVKException) << "the exception reaches whoever ran the step";
  ScriptException_Clear();
  EXPECT_EQ(g_DisposeRuns, 1);
  EXPECT_EQ(GC_GetPassState(), GC_PASS_IDLE);
  EXPECT_TRUE(Alive(watch));

  GC_Step(0);
  EXPECT_EQ(g_DisposeRuns, 1);
  EXPECT_FALSE(Alive(watch));
}

}  // namespace
