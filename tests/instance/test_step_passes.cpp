// The per-step event passes: who a pass visits, in which order, and what an instance
// created or destroyed during a pass sees.
#include "runner/script/calls.h"
#include "runner/value/gc.h"
#include "tests/instance/lifecycle_world.h"

using Lines = std::vector<std::string>;

class StepPasses : public LifecycleWorld {};

TEST_F(StepPasses, StepVisitsObjectsInIndexOrderAndInstancesInCreationOrder) {
  Handle({objA, objB}, EVENT_STEP, EVENT_STEP_NORMAL);
  CObjInstance* b1 = Instance_Create(objB);
  CObjInstance* a1 = Instance_Create(objA);
  CObjInstance* a2 = Instance_Create(objA);
  Instance_Create(objQuiet);
  EventPass_Step(EVENT_STEP_NORMAL);
  EXPECT_EQ(lw::g_Events, (Lines{Line(a1, "Step"), Line(a2, "Step"), Line(b1, "Step")}));
}

TEST_F(StepPasses, EachStepSubtypeRaisesOnlyItsOwnEvent) {
  Handle({objA}, EVENT_STEP, EVENT_STEP_BEGIN);
  Handle({objA}, EVENT_STEP, EVENT_STEP_END);
  CObjInstance* a = Instance_Create(objA);
  EventPass_Step(EVENT_STEP_BEGIN);
  EventPass_Step(EVENT_STEP_NORMAL);
  EventPass_Step(EVENT_STEP_END);
  EXPECT_EQ(lw::g_Events, (Lines{Line(a, "BeginStep"), Line(a, "EndStep")}));
}

// An instance made by a Step handler is not stepped by the pass that made it, even when
// its object's turn comes later in the same pass.
TEST_F(StepPasses, AnInstanceCreatedDuringAPassGetsItsFirstStepInTheNextPass) {
  Handle({objA, objB}, EVENT_STEP);
  CObjInstance* spawner = Instance_Create(objA);
  CObjInstance* spawned = nullptr;
  lw::g_React = [&](CObjInstance* self, int32_t, int32_t) {
    if (self == spawner && !spawned) spawned = Instance_CreateAtDepth(objB, 0, 0, 0, nullptr, nullptr);
  };
  EventPass_Step(EVENT_STEP_NORMAL);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(lw::g_Events, (Lines{Line(spawner, "Step")}));
  lw::g_Events.clear();
  EventPass_Step(EVENT_STEP_NORMAL);
  EXPECT_EQ(lw::g_Events, (Lines{Line(spawner, "Step"), Line(spawned, "Step")}));
}

TEST_F(StepPasses, AnInstanceDestroyedEarlierInThePassIsNotVisited) {
  Handle({objA}, EVENT_STEP);
  CObjInstance* killer = Instance_Create(objA);
  CObjInstance* victim = Instance_Create(objA);
  lw::g_React = [&](CObjInstance* self, int32_t type, int32_t) {
    if (self == killer && type == EVENT_STEP) CObjInstance::DestroyWithEvents(victim);
  };
  EventPass_Step(EVENT_STEP_NORMAL);
  EXPECT_EQ(lw::g_Events, (Lines{Line(killer, "Step")}));
}

TEST_F(StepPasses, InactiveInstancesAreSkipped) {
  Handle({objA}, EVENT_STEP);
  CObjInstance* live = Instance_Create(objA);
  Instance_Create(objA)->instanceFlags |= INSTANCE_FLAG_DESTROYED;
  Instance_Create(objA)->Deactivate();
  Instance_Create(objA)->instanceFlags |= INSTANCE_FLAG_DEFERRED_DESTROY;
  EventPass_Step(EVENT_STEP_NORMAL);
  EXPECT_EQ(lw::g_Events, (Lines{Line(live, "Step")}));
}

TEST_F(StepPasses, EveryPassTakesANewStamp) {
  const uint64_t before = EventPass_CurrentStamp();
  EventPass_Step(EVENT_STEP_NORMAL);
  EventPass_Alarms();
  EXPECT_EQ(EventPass_CurrentStamp(), before + 2);
  CObjInstance* made = Instance_Create(objA);
  EXPECT_FALSE(EventPass_Visits(made, before + 1)) << "made after that pass began";
  EXPECT_TRUE(EventPass_Visits(made, before + 2));
}

// [SECTION] Alarms

TEST_F(StepPasses, AlarmsCountDownAndFireInThePassThatReachesZero) {
  struct Case {
    const char* name;
    int32_t set;
    Lines firedByPass[3];
    int32_t after[3];
  };
  Handle({objA}, EVENT_ALARM, 4);
  const Case cases[] = {
      {"set to 1 fires in the next pass", 1, {{"Alarm4"}, {}, {}}, {0, -1, -1}},
      {"set to 3 fires in the third pass", 3, {{}, {}, {"Alarm4"}}, {2, 1, 0}},
      {"set to 0 never fires", 0, {{}, {}, {}}, {-1, -1, -1}},
      {"off stays off", -1, {{}, {}, {}}, {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CObjInstance* a = Instance_Create(objA);
    a->SetAlarm(4, c.set);
    for (int pass = 0; pass < 3; ++pass) {
      lw::g_Events.clear();
      EventPass_Alarms();
      Lines expected;
      for (const std::string& event : c.firedByPass[pass]) expected.push_back(Line(a, event));
      EXPECT_EQ(lw::g_Events, expected) << "pass " << pass;
      EXPECT_EQ(Instance_GetAlarm(a, 4), c.after[pass]) << "pass " << pass;
    }
    a->instanceFlags |= INSTANCE_FLAG_DESTROYED;
  }
}

TEST_F(StepPasses, AnAlarmHandlerThatSetsItsAlarmAgainKeepsItRunning) {
  Handle({objA}, EVENT_ALARM, 0);
  CObjInstance* a = Instance_Create(objA);
  a->SetAlarm(0, 1);
  lw::g_React = [](CObjInstance* self, int32_t, int32_t) { self->SetAlarm(0, 2); };
  for (int pass = 0; pass < 5; ++pass) EventPass_Alarms();
  EXPECT_EQ(lw::g_Events, (Lines{Line(a, "Alarm0"), Line(a, "Alarm0"), Line(a, "Alarm0")}));
}

TEST_F(StepPasses, AnAlarmOfAnObjectWithoutThatAlarmHandlerNeverCountsDown) {
  Handle({objA}, EVENT_ALARM, 1);
  CObjInstance* a = Instance_Create(objA);
  CObjInstance* quiet = Instance_Create(objQuiet);
  a->SetAlarm(2, 5);
  quiet->SetAlarm(1, 5);
  EventPass_Alarms();
  EXPECT_EQ(Instance_GetAlarm(a, 2), 5);
  EXPECT_EQ(Instance_GetAlarm(quiet, 1), 5);
}

// [SECTION] Boundaries

TEST_F(StepPasses, OutsideRoomFiresOncePerExit) {
  Handle({objA}, EVENT_OTHER, EVENT_OTHER_OUTSIDE_ROOM);
  room->width = 100;
  room->height = 100;
  CObjInstance* a = Instance_Create(objA, 50, 50);
  const float xs[] = {50, 150, 160, 50, -10};
  int fired[5] = {};
  for (int pass = 0; pass < 5; ++pass) {
    lw::g_Events.clear();
    a->SetPosition(xs[pass], 50);
    EventPass_Boundaries();
    fired[pass] = static_cast<int>(lw::g_Events.size());
  }
  EXPECT_EQ(std::vector<int>(fired, fired + 5), (std::vector<int>{0, 1, 0, 0, 1}));
}

TEST_F(StepPasses, IntersectBoundaryFiresEveryPassWhileOutsideButNotOnUserInterfaceLayers) {
  Handle({objA}, EVENT_OTHER, EVENT_OTHER_INTERSECT_BOUNDARY);
  room->width = 100;
  room->height = 100;
  CObjInstance* out = Instance_Create(objA, 101, 50);
  CObjInstance* onUi = Instance_Create(objA, 101, 50);
  onUi->instanceFlags |= INSTANCE_FLAG_COLLISION_SPACE_1;
  Instance_Create(objA, 100, 100);  // on the edge is inside
  EventPass_Boundaries();
  EventPass_Boundaries();
  EXPECT_EQ(lw::g_Events, (Lines{Line(out, "Other1"), Line(out, "Other1")}));
}

// [SECTION] Asynchronous results

namespace {
std::vector<double> g_DeferredArguments;
BkValue* RecordArgument(BkObjectBase* self, BkObjectBase*, BkValue* result, int argc, BkValue** args) {
  EXPECT_EQ(self, g_GlobalObject);
  if (argc == 1) g_DeferredArguments.push_back(args[0]->real);
  return result;
}

TEST_F(StepPasses, TheAsyncPassRunsTheDeferredCallsInQueueOrderAndEmptiesTheQueue) {
  g_DeferredArguments.clear();
  BkValue method{}, argument{};
  BkValue_SetMethod(method, RecordArgument, nullptr);
  for (double n : {1.0, 2.0}) {
    BkValue_ConstructReal(argument, n);
    DeferredCall_Push(method, argument);
  }
  BkValue_Free(method);
  EXPECT_EQ(DeferredCall_Count(), 2);
  EventPass_AsyncResults();
  EXPECT_EQ(g_DeferredArguments, (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(DeferredCall_Count(), 0);
}

TEST_F(StepPasses, AsyncDispatchRaisesOnlyTheAsyncSubtypesAndIgnoresAPendingRoomChange) {
  Handle({objA}, EVENT_OTHER, 62);
  Handle({objA}, EVENT_OTHER, 65);
  CObjInstance* a = Instance_Create(objA);
  RoomChange_Request() = roomIndex;
  EventPass_DispatchAsync(65);
  EventPass_DispatchAsync(62);
  EXPECT_EQ(lw::g_Events, (Lines{Line(a, "Other62")}));
}

}  // namespace
