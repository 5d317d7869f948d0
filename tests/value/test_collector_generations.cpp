// Generations: promotion of survivors, the write barrier that keeps young objects held
// by old ones alive through young collections, the dropped-reference hint, the choice
// of generations by the step, and the statistics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collector_world.h"

using namespace zvk;
using namespace cw;

namespace {

VarLink v_generationsA{"generationsA"};
VarLink v_generationsB{"generationsB"};
VarLink v_generationsC{"generationsC"};
VarLink v_generationsOld{"generationsOld"};
VarLink v_generationsChild{"generationsChild"};
VarLink v_generationsList{"generationsList"};
VarLink v_generationsN{"generationsN"};

using Generations = CollectorWorld;

// Full collections raise every survivor below generation 3 by one.
void SurviveFullCollections(int times) {
  for (int i = 0; i < times; ++i) GC_Step(GC_GENERATIONS - 1);
}

BkObjectBase* GlobalObjectAt(const VarLink& variable) { return Value(global[variable]).Object(); }
double NumberIn(BkObjectBase* object) { return Value(Value(object)[v_generationsN]).Real(); }
void SetMember(BkObjectBase* object, const VarLink& variable, const Value& value) {
  Value target(object);
  target[variable] = value;
}

// ---- Promotion ----------------------------------------------------------------------------

TEST_F(Generations, APassOverGPromotesSurvivorsBelowGMinusOneByOne) {
  struct Case {
    int32_t g;
    int32_t a, b, c;  // generations of three survivors after the pass; before: 2, 1, 0
  };
  const Case cases[] = {
      {0, 2, 1, 0},  // promotes nothing
      {1, 2, 1, 0},
      {2, 2, 1, 1},
      {3, 2, 2, 1},  // generation 2 stays where it is
      {4, 3, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("G = " + std::to_string(c.g));
    global[v_generationsA] = NewStruct();
    SurviveFullCollections(1);
    global[v_generationsB] = NewStruct();
    SurviveFullCollections(1);
    global[v_generationsC] = NewStruct();
    ASSERT_EQ(GlobalObjectAt(v_generationsA)->generation, 2);
    ASSERT_EQ(GlobalObjectAt(v_generationsB)->generation, 1);
    ASSERT_EQ(GlobalObjectAt(v_generationsC)->generation, 0);

    GC_Step(c.g);
    EXPECT_EQ(GlobalObjectAt(v_generationsA)->generation, c.a);
    EXPECT_EQ(GlobalObjectAt(v_generationsB)->generation, c.b);
    EXPECT_EQ(GlobalObjectAt(v_generationsC)->generation, c.c);
  }
}

TEST_F(Generations, SurvivorsEndInGenerationThreeAndObjectsMadeAtLoadInFour) {
  global[v_generationsA] = NewStruct();
  SurviveFullCollections(6);
  EXPECT_EQ(GlobalObjectAt(v_generationsA)->generation, 3);
  EXPECT_EQ(g_GlobalObject->generation, 4);
  EXPECT_EQ(g_RootContainer->generation, 4);
}

// ---- Write barrier ------------------------------------------------------------------------

// Old holders of three kinds, each made old by surviving full collections; `store` puts
// a young struct into the holder.
struct OldHolder {
  const char* name;
  BkObjectBase* (*make)(int32_t thingObject);
  void (*store)(BkObjectBase* holder, const Value& young);
};

const OldHolder kOldHolders[] = {
    {"struct member",
     [](int32_t) {
       global[v_generationsOld] = NewStruct();
       return GlobalObjectAt(v_generationsOld);
     },
     [](BkObjectBase* holder, const Value& young) { SetMember(holder, v_generationsChild, young); }},
    {"array element",
     [](int32_t) {
       global[v_generationsOld] = NewArray({Value(0.0)});
       return static_cast<BkObjectBase*>(Value(global[v_generationsOld]).arr->holder);
     },
     [](BkObjectBase*, const Value& young) { global[v_generationsOld][0] = young; }},
    {"instance variable",
     [](int32_t thingObject) { return static_cast<BkObjectBase*>(Instance_Create(thingObject)); },
     [](BkObjectBase* holder, const Value& young) {
       Self self(holder);
       self[v_generationsChild] = young;
     }},
};

TEST_F(Generations, AYoungObjectInAnOldHolderSurvivesYoungCollections) {
  for (const OldHolder& kind : kOldHolders) {
    for (const CollectionMode& mode : kCollectionModes) {
      if (std::string(mode.name) == "full collection") continue;
      SCOPED_TRACE(std::string(kind.name) + ", " + mode.name);
      BkObjectBase* holder = kind.make(thingObject);
      SurviveFullCollections(3);
      ASSERT_EQ(holder->generation, 3);

      Value young = NewStruct({{&v_generationsN, Value(5.0)}});
      kind.store(holder, young);
      EXPECT_TRUE(GC_IsRemembered(0, young.Object())) << "the barrier remembered the young object";
      for (int32_t g : {1, 2}) EXPECT_TRUE(GC_IsRemembered(g, holder)) << "and the holder between, " << g;
      CWeakRef* youngWatch = Watch(young.Object());
      CWeakRef* garbageWatch = Watch(NewStruct().Object());
      young = Value();

      mode.collect();
      EXPECT_TRUE(Alive(youngWatch));
      EXPECT_EQ(NumberIn(youngWatch->target), 5.0);
      EXPECT_FALSE(Alive(garbageWatch)) << "the collection did run";
      EXPECT_EQ(holder->generation, 3) << "a young collection leaves old objects alone";
      GC_RemoveRootObject(holder);
      global[v_generationsOld] = Value();
    }
  }
}

TEST_F(Generations, AnOldObjectInAYoungHolderChangesNoRememberedSet) {
  global[v_generationsOld] = NewStruct();
  SurviveFullCollections(2);
  BkObjectBase* old = GlobalObjectAt(v_generationsOld);
  Value young = NewStruct();
  bool oldBefore[GC_GENERATIONS];
  for (int32_t g = 0; g < GC_GENERATIONS; ++g) oldBefore[g] = GC_IsRemembered(g, old);
  young[v_generationsChild] = global[v_generationsOld];
  for (int32_t g = 0; g < GC_GENERATIONS; ++g) {
    EXPECT_FALSE(GC_IsRemembered(g, young.Object())) << g;
    EXPECT_EQ(GC_IsRemembered(g, old), oldBefore[g]) << g;
  }
}

// Regression guard: an object freed at once (as the interpreter frees a locals struct)
// while a remembered set held it left a dangling root for the next pass.
TEST_F(Generations, AnObjectFreedAtOnceLeavesTheRememberedSets) {
  global[v_generationsOld] = NewStruct();
  SurviveFullCollections(3);
  BkObjectBase* young = NewStruct().Object();
  SetMember(GlobalObjectAt(v_generationsOld), v_generationsChild, Value(young));
  ASSERT_TRUE(GC_IsRemembered(0, young));
  SetMember(GlobalObjectAt(v_generationsOld), v_generationsChild, Value());
  young->FreeImmediately(false);
  EXPECT_FALSE(GC_IsRemembered(0, young));
  GC_Step(0);
}

// ---- Dropped references -------------------------------------------------------------------

TEST_F(Generations, DroppingAReferenceMakesTheNextStepCollectOneGenerationDeeper) {
  struct Case {
    int survived;           // full collections the dropped struct survived
    int32_t droppedGeneration;
    int32_t collected;      // generation the next automatic step collects up to
    bool freedByTheStep;    // else the full collection frees it
  };
  // A generation-3 struct that was once young stays remembered by generation 3, which
  // roots the pass over 0..3: only a full collection frees it.
  const Case cases[] = {{0, 0, 1, true}, {1, 1, 2, true}, {2, 2, 3, true}, {3, 3, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("dropped generation " + std::to_string(c.droppedGeneration));
    GC_CollectAll();
    GC_Step(0);  // a cheap pass: the next target is 0
    global[v_generationsA] = NewStruct();
    SurviveFullCollections(c.survived);
    CWeakRef* watch = Watch(GlobalObjectAt(v_generationsA));
    ASSERT_EQ(watch->target->generation, c.droppedGeneration);

    global[v_generationsA] = Value();
    EXPECT_EQ(GC_HighestDroppedGeneration(), c.droppedGeneration);
    RunAutomaticPass();
    EXPECT_EQ(GC_GetStats().generationCollected, c.collected);
    EXPECT_EQ(GC_HighestDroppedGeneration(), -1) << "the step consumed the mark";
    EXPECT_EQ(Alive(watch), !c.freedByTheStep);
    GC_CollectAll();
    EXPECT_FALSE(Alive(watch));
    GC_RemoveRootObject(watch);
  }
}

TEST_F(Generations, WritingANumberOverAStructDropsNothing) {
  global[v_generationsA] = NewStruct();
  SurviveFullCollections(1);
  GC_ClearDroppedReferenceMark();
  global[v_generationsA] = 3.0;
  EXPECT_EQ(GC_HighestDroppedGeneration(), -1);
}

// ---- Choice of generations ----------------------------------------------------------------

// A pass that marks many objects and frees few escalates one generation at a time, to 3
// and no further; survivors meanwhile move out of the young generations.
TEST_F(Generations, UnproductivePassesEscalateOneGenerationAtATimeUpToThree) {
  GC_SetTargetFrameTime(10000000);  // every pass completes in its first step
  Value list = NewArray();
  for (int i = 0; i < 1000; ++i) list[i] = NewStruct({{&v_generationsN, Value(static_cast<double>(i))}});
  global[v_generationsList] = list;
  list = Value();

  std::vector<int32_t> collected;
  for (int pass = 0; pass < 12; ++pass) {
    RunAutomaticPass();
    collected.push_back(GC_GetStats().generationCollected);
  }
  EXPECT_EQ(std::vector<int32_t>(collected.begin(), collected.begin() + 4), (std::vector<int32_t>{0, 1, 2, 3}));
  for (int32_t g : collected) EXPECT_LE(g, 3);
  EXPECT_GE(Value(global[v_generationsList]).arr->holder->generation, 2) << "promoted by the passes over 2 and 3";
}

TEST_F(Generations, ACheapPassSendsTheNextStepBackToGenerationZero) {
  GC_SetTargetFrameTime(10000000);
  RunAutomaticPass();
  EXPECT_EQ(GC_GetStats().generationCollected, 0);
  EXPECT_LE(GC_GetStats().objectsTouched, 200);
  EXPECT_EQ(GC_GetTargetGeneration(), 0);
}

// Regression guard: the statistics of a full collection that found the live set grown
// escalated, so the next automatic pass went to generation 3 and marked the whole old
// live set again over many frames, piling up garbage until it was finished at once.
TEST_F(Generations, AutomaticPassesAfterARequestedDeepCollectionStartAtGenerationZero) {
  struct Case {
    const char* name;
    void (*collect)();
  };
  const Case cases[] = {
      {"full collection", [] { GC_CollectAll(); }},
      {"the room's end", [] { GC_Step(GC_GENERATIONS - 1); }},
      {"gc_collect", [] {
         GC_RequestCollection();
         GC_Step(-1);
       }},
  };
  GC_SetTargetFrameTime(10000000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GC_CollectAll();
    Value list = NewArray();  // the live set grows far beyond what the last pass found
    for (int i = 0; i < 2000; ++i) list[i] = NewStruct({{&v_generationsN, Value(static_cast<double>(i))}});
    global[v_generationsList] = list;
    list = Value();
    c.collect();
    SettleThread();
    EXPECT_EQ(GC_GetTargetGeneration(), 0);
    GC_ClearDroppedReferenceMark();  // the last case's dropped list would deepen the pass
    RunAutomaticPass();
    EXPECT_EQ(GC_GetStats().generationCollected, 0);
    EXPECT_EQ(Value(global[v_generationsList]).arr->length, 2000);
    global[v_generationsList] = Value();
  }
}

TEST_F(Generations, ARequestedCollectionRunsUnbudgetedOverZeroToThreeEvenWhenDisabled) {
  GC_SetTargetFrameTime(0);
  GC_SetEnabled(false);
  CWeakRef* garbage = Watch(NewStruct().Object());
  GC_Step(-1);
  EXPECT_TRUE(Alive(garbage)) << "disabled: the automatic step does nothing";

  GC_RequestCollection();
  GC_Step(-1);
  SettleThread();
  EXPECT_TRUE(GC_GetStats().lastStepCompleted) << "unbudgeted: the pass ran to its end in one step";
  EXPECT_EQ(GC_GetStats().generationCollected, 3);
  EXPECT_FALSE(Alive(garbage));
  EXPECT_FALSE(GC_IsEnabled());
}

TEST_F(Generations, HeadlessRunsSkipTheFullCollection) {
  CWeakRef* garbage = Watch(NewStruct().Object());
  GC_SetHeadless(true);
  GC_CollectAll();
  EXPECT_TRUE(Alive(garbage));
  GC_SetHeadless(false);
  GC_CollectAll();
  EXPECT_FALSE(Alive(garbage));
}

TEST_F(Generations, APassAskedForGenerationFiveChangesNothing) {
  const int32_t pass = g_GCPassNumber;
  const int32_t live = Live();
  NewStruct();
  GC_CollectPass(5, 0, true);
  EXPECT_EQ(g_GCPassNumber, pass);
  EXPECT_EQ(Live(), live + 1);
  EXPECT_EQ(GC_GetPassState(), GC_PASS_IDLE);
}

// ---- Reset and statistics -----------------------------------------------------------------

TEST_F(Generations, ResetGenerationsKeepsSurvivorsAsIfMadeAtLoad) {
  global[v_generationsA] = NewStruct();
  SetMember(GlobalObjectAt(v_generationsA), v_generationsChild, NewStruct({{&v_generationsN, Value(1.0)}}));
  RunAutomaticPass();
  GC_ResetGenerations();
  EXPECT_EQ(GC_GetStats().gcFrame, 0);
  EXPECT_EQ(GC_GetTargetGeneration(), 0);
  EXPECT_EQ(GlobalObjectAt(v_generationsA)->generation, 4);

  // Young objects stored into the survivors are remembered as usual.
  SetMember(GlobalObjectAt(v_generationsA), v_generationsB, NewStruct({{&v_generationsN, Value(2.0)}}));
  for (int i = 0; i < 3; ++i) RunAutomaticPass();
  GC_CollectAll();
  EXPECT_EQ(NumberIn(Value(Value(global[v_generationsA])[v_generationsChild]).Object()), 1.0);
  EXPECT_EQ(NumberIn(Value(Value(global[v_generationsA])[v_generationsB]).Object()), 2.0);
}

TEST_F(Generations, StatisticsDescribeTheLastCompletedPass) {
  const GCStats before = GC_GetStats();
  EXPECT_EQ(before.objectsTouched, 0);
  EXPECT_EQ(before.objectsCollected, 0);
  EXPECT_EQ(before.traversalTime, 0);
  EXPECT_EQ(before.generationCollected, -1);
  int32_t counts[GC_GENERATIONS];
  GC_CountObjectsPerGeneration(counts);
  int32_t sum = 0;
  for (int32_t n : counts) sum += n;
  EXPECT_EQ(sum, Live());
  EXPECT_EQ(counts[4], Live()) << "everything so far was made at load";

  for (int i = 0; i < 5; ++i) NewStruct();
  GC_CollectAll();
  const GCStats after = GC_GetStats();
  EXPECT_EQ(after.generationCollected, 4);
  EXPECT_EQ(after.objectsCollected, 5);
  EXPECT_EQ(after.objectsTouched, Live()) << "a full collection marks every survivor";
  EXPECT_EQ(after.gcFrame, before.gcFrame + 1);
  EXPECT_TRUE(after.lastStepCompleted);
}

}  // namespace
