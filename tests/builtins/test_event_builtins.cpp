// The event builtins and the dispatch under them: user events, performing events of
// self's object and of another object, inherited handlers, the dispatch depth limit,
// exceptions thrown by events, and the asynchronous event queue.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "builtins/misc_world.h"
#include "runner/script/compiled.h"

namespace {

constexpr int32_t kStep = 3;  // an event type with handlers in these tests

// What a handler saw when it ran.
struct Run {
  const char* handler;
  BkObjectBase* self;
  BkObjectBase* other;
  CurrentEventState event;
};
std::vector<Run> g_Runs;

void RecordRun(const char* handler, BkObjectBase* self, BkObjectBase* other) {
  g_Runs.push_back(Run{handler, self, other, CurrentEvent()});
}

void ParentStep(BkObjectBase* self, BkObjectBase* other) { RecordRun("parent step", self, other); }
void ChildStep(BkObjectBase* self, BkObjectBase* other) {
  RecordRun("child step", self, other);
  Event_PerformInherited(self, other);  // event_inherited()
}
void ParentUser3(BkObjectBase* self, BkObjectBase* other) { RecordRun("parent user 3", self, other); }

class Events : public MiscWorld {
 protected:
  void SetUp() override {
    MiscWorld::SetUp();
    g_Runs.clear();
    ObjectEvents_SetHandler(parentObject, kStep, 0, ParentStep);
    ObjectEvents_SetHandler(parentObject, EVENT_TYPE_OTHER, EVENT_NUMBER_USER_BASE + 3, ParentUser3);
  }
  void TearDown() override {
    g_Runs.clear();
    MiscWorld::TearDown();
  }
};

TEST_F(Events, UserEventNRunsOtherEventNumberNPlusTen) {
  CObjInstance* self = NewChild();
  CObjInstance* caller = NewChild();
  Call("event_user", {tv::Real(3)}, self, caller);
  ASSERT_EQ(g_Runs.size(), 1u);
  EXPECT_STREQ(g_Runs[0].handler, "parent user 3");
  EXPECT_EQ(g_Runs[0].self, self);
  EXPECT_EQ(g_Runs[0].other, caller);
  EXPECT_EQ(g_Runs[0].event.type, 7);
  EXPECT_EQ(g_Runs[0].event.number, 13);
  // A user event without a handler runs nothing and reports nothing.
  Call("event_user", {tv::Real(4)}, self, caller);
  EXPECT_EQ(g_Runs.size(), 1u);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(Events, PerformRunsTheNearestHandlerAndNamesItsOwnerAsTheCurrentEvent) {
  CObjInstance* self = NewChild();
  tv::Owned ran = Call("event_perform", {tv::Real(kStep), tv::Real(0)}, self, self);
  EXPECT_EQ(ran.kind(), KIND_BOOL);
  EXPECT_EQ(ran.v.real, 1.0);
  ASSERT_EQ(g_Runs.size(), 1u);
  EXPECT_STREQ(g_Runs[0].handler, "parent step");
  EXPECT_EQ(g_Runs[0].event.objectIndex, parentObject) << "the object that owns the handler";
  EXPECT_EQ(g_Runs[0].event.type, kStep);
  // The event around the call is back afterwards.
  EXPECT_EQ(CurrentEvent().objectIndex, -1);
  EXPECT_EQ(CurrentEvent().type, -1);
}

TEST_F(Events, PerformAnswersWhetherTheEventCouldBeDispatched) {
  CObjInstance* self = NewChild();
  struct Case {
    const char* what;
    double type, number;
    bool expected;
  } const cases[] = {
      {"a handler", kStep, 0, true},
      {"no handler", kStep, 9, true},
      {"an event type nobody handles", 12, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Call("event_perform", {tv::Real(c.type), tv::Real(c.number)}, self).v.real, c.expected ? 1.0 : 0.0);
  }
  Room_EndCurrent();
  EXPECT_EQ(Call("event_perform", {tv::Real(kStep), tv::Real(0)}, self).v.real, 0.0) << "no room";
  EXPECT_EQ(g_Runs.size(), 1u);
  Room_BeginCurrent();
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(Events, DispatchOnAnythingButAnInstanceIsReported) {
  for (const char* builtin : {"event_perform", "event_user"}) {
    SCOPED_TRACE(builtin);
    errors.clear();
    tv::Owned result = Call(builtin, {tv::Real(kStep), tv::Real(0)}, NewStruct());
    EXPECT_EQ(errors.only(), "Attempt to dispatch event on non-instance object");
  }
  errors.clear();
  Call("event_perform_object", {tv::Real(parentObject), tv::Real(kStep), tv::Real(0)}, g_GlobalObject);
  EXPECT_EQ(errors.only(), "Attempt to dispatch event on non-instance object");
  EXPECT_TRUE(g_Runs.empty());
}

TEST_F(Events, PerformObjectLooksTheHandlerUpFromTheGivenObject) {
  const int32_t otherObject = Object_Add("oOther", OBJECT_NO_PARENT)->index;
  CObjInstance* self = Instance_Create(otherObject);
  // oOther has no step handler of its own; oParent's runs with self = the oOther instance.
  tv::Owned ran = Call("event_perform_object", {tv::Real(parentObject), tv::Real(kStep), tv::Real(0)}, self, self);
  EXPECT_EQ(ran.v.real, 1.0);
  ASSERT_EQ(g_Runs.size(), 1u);
  EXPECT_EQ(g_Runs[0].self, self);
  Call("event_perform", {tv::Real(kStep), tv::Real(0)}, self, self);
  EXPECT_EQ(g_Runs.size(), 1u) << "its own object has no step handler";
}

TEST_F(Events, InheritedRunsTheParentHandlerOfTheRunningEvent) {
  ObjectEvents_SetHandler(childObject, kStep, 0, ChildStep);
  CObjInstance* self = NewChild();
  CObjInstance* caller = NewChild();
  Call("event_perform", {tv::Real(kStep), tv::Real(0)}, self, caller);
  ASSERT_EQ(g_Runs.size(), 2u);
  EXPECT_STREQ(g_Runs[0].handler, "child step");
  EXPECT_EQ(g_Runs[0].event.objectIndex, childObject);
  EXPECT_STREQ(g_Runs[1].handler, "parent step");
  EXPECT_EQ(g_Runs[1].self, self);
  EXPECT_EQ(g_Runs[1].other, caller);
  EXPECT_EQ(g_Runs[1].event.objectIndex, parentObject);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(Events, InheritedOutsideAnyEventIsReported) {
  Call("event_inherited", {}, NewChild());
  EXPECT_EQ(errors.only(), "Attempt to dispatch event on non-instance object");
  EXPECT_TRUE(g_Runs.empty());
}

TEST_F(Events, InheritedAtTheTopOfTheChainRunsNothing) {
  CObjInstance* self = NewChild();
  CurrentEvent() = CurrentEventState{kStep, 0, 0, parentObject};
  Call("event_inherited", {}, self);
  EXPECT_TRUE(g_Runs.empty());
  EXPECT_TRUE(errors.empty()) << errors.only();
}

int g_Depth = 0;
void PerformsItself(BkObjectBase* self, BkObjectBase* other) {
  ++g_Depth;
  CObjInstance::PerformEvent(self, other, static_cast<CObjInstance*>(self)->objectIndex, kStep, 1, false);
}

// Regression guard: an event that performs itself must stop, not overflow the stack.
TEST_F(Events, NestedDispatchStopsAtThirtyTwoLevels) {
  ObjectEvents_SetHandler(parentObject, kStep, 1, PerformsItself);
  CObjInstance* self = NewChild();
  g_Depth = 0;
  Call("event_perform", {tv::Real(kStep), tv::Real(1)}, self);
  EXPECT_EQ(g_Depth, 32);
  EXPECT_EQ(errors.only(), "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
  EXPECT_EQ(CurrentEvent().objectIndex, -1);
}

void Throws(BkObjectBase*, BkObjectBase*) { zvk::Throw(zvk::Value(42.0)); }

TEST_F(Events, PerformObjectLetsAThrownExceptionThroughAndRestoresTheCurrentEvent) {
  ObjectEvents_SetHandler(parentObject, kStep, 2, Throws);
  CObjInstance* self = NewChild();
  CurrentEvent() = CurrentEventState{kStep, 5, 0, childObject};
  try {
    Call("event_perform_object", {tv::Real(parentObject), tv::Real(kStep), tv::Real(2)}, self);
    ADD_FAILURE() << "the exception did not reach the caller";
  } catch (const BkZVKException& e) {
    EXPECT_EQ(e.value.real, 42.0);
  }
  EXPECT_EQ(CurrentEvent().objectIndex, childObject);
  EXPECT_EQ(CurrentEvent().number, 5);
}

using EventsDeathTest = Events;

TEST_F(EventsDeathTest, PerformHandsAThrownExceptionToTheUncaughtHandling) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ObjectEvents_SetHandler(parentObject, kStep, 2, Throws);
  CObjInstance* self = NewChild();
  // The uncaught handling shows the exception on the console and ends the game; the
  // child process shows it on stderr, where the death test can see it.
  struct StderrConsole final : tagIConsole {
    void Write(const char* text) override { std::fputs(text, stderr); }
  };
  const auto performThrowingEvent = [&] {
    RuntimeError_SetObserver(nullptr, nullptr);
    StderrConsole console;
    DebugConsole_Set(&console);
    Call("event_perform", {tv::Real(kStep), tv::Real(2)}, self);
  };
  EXPECT_EXIT(performThrowingEvent(), ::testing::ExitedWithCode(1), "ERROR!!! :: 42");
}

// ---- Asynchronous events ------------------------------------------------------------------

struct Raised {
  int32_t dataIndex;
  int32_t eventType;
  bool operator==(const Raised&) const = default;
};

void CollectRaised(int32_t dataIndex, int32_t eventType, void* user) {
  static_cast<std::vector<Raised>*>(user)->push_back(Raised{dataIndex, eventType});
}

TEST_F(Events, PerformAsyncQueuesTheEventWithItsMapForTheAsyncStep) {
  tv::Owned result = Call("event_perform_async", {tv::Real(70), tv::Real(4)});
  Call("event_perform_async", {tv::Real(62), tv::Real(9)});
  EXPECT_EQ(result.kind(), KIND_UNDEFINED);
  EXPECT_EQ(AsyncRequests_Pending(), 2) << "returns at once; nothing raised yet";
  std::vector<Raised> raised;
  EXPECT_EQ(AsyncRequests_Process(CollectRaised, &raised), 2);
  EXPECT_EQ(raised, (std::vector<Raised>{{4, 70}, {9, 62}}));
  EXPECT_EQ(AsyncRequests_Pending(), 0);
}

}  // namespace
