// Dispatching an event to one instance: the handler found in one lookup, the current
// event naming the handler's owner, the room-change and clean-up guards, the nesting
// limit, and dispatch to every instance of the room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instance/object_file_fixture.h"
#include "runner/builtins/misc_builtins.h"
#include "runner/room/room.h"
#include "runner/base/runtime_error.h"
#include "runner/value/gc.h"
#include "runner/room/room_state.h"

namespace {

OF_RECORDING_EVENT(dBase, Step, 0);
OF_RECORDING_EVENT(dAll, Create, 0);
OF_RECORDING_EVENT(dAll, Alarm, 0);
OF_RECORDING_EVENT(dAll, Step, 0);
OF_RECORDING_EVENT(dAll, Other, 4);
OF_RECORDING_EVENT(dAll, Draw, 0);
OF_RECORDING_EVENT(dAll, CleanUp, 0);
OF_RECORDING_EVENT(dAll, PreCreate, 0);

// dKid's Step records itself, then runs the inherited handler (event_inherited()).
constexpr char kKidStep[] = "zvk_Object_dKid_Step_0";
void KidStep(BkObjectBase* self, BkObjectBase* other) {
  of::Record<kKidStep>(self, other);
  Event_PerformInherited(self, other);
}
ZVK_OBJECT_EVENT(dKid, Step, 0, KidStep);

// dAll's Begin Step performs itself again: a loop of events only the depth limit ends.
int g_Levels = 0;
bool g_InnerResult = false;
void PerformsItself(BkObjectBase* self, BkObjectBase* other) {
  ++g_Levels;
  g_InnerResult = CObjInstance::PerformEvent(self, other, 3, EVENT_STEP, EVENT_STEP_BEGIN, false);
}
ZVK_OBJECT_EVENT(dAll, Step, 1, PerformsItself);

using of::Event;
using of::Object;

// 0 dBase (Step) <- 1 dKid (Step, calls inherited) <- 2 dGrandKid; 3 dAll handles one
// event of each guarded kind.
class Dispatch : public ObjectFile {
 protected:
  CRoom room;

  void SetUp() override {
    ObjectFile::SetUp();
    ASSERT_TRUE(Load({
        Object("dBase", -1, {Event(EVENT_STEP, 0, "zvk_Object_dBase_Step_0")}),
        Object("dKid", 0, {Event(EVENT_STEP, 0, "zvk_Object_dKid_Step_0")}),
        Object("dGrandKid", 1),
        Object("dAll", -1,
               {Event(EVENT_CREATE, 0, "zvk_Object_dAll_Create_0"), Event(EVENT_ALARM, 0, "zvk_Object_dAll_Alarm_0"),
                Event(EVENT_STEP, 0, "zvk_Object_dAll_Step_0"), Event(EVENT_STEP, 1, "zvk_Object_dAll_Step_1"),
                Event(EVENT_OTHER, 4, "zvk_Object_dAll_Other_4"), Event(EVENT_DRAW, 0, "zvk_Object_dAll_Draw_0"),
                Event(EVENT_CLEAN_UP, 0, "zvk_Object_dAll_CleanUp_0"),
                Event(EVENT_PRE_CREATE, 0, "zvk_Object_dAll_PreCreate_0")}),
    })) << GameData_FirstError();
    Room_BeginCurrent();
    Room_Current().record = &room;
  }
  void TearDown() override {
    Room_Current().record = nullptr;
    g_ErrorPending = false;
    ObjectFile::TearDown();
  }

  std::vector<std::string> Codes() const {
    std::vector<std::string> codes;
    for (const of::Ran& ran : of::g_Ran) codes.push_back(ran.code);
    return codes;
  }
};

TEST_F(Dispatch, AnInheritedHandlerNamesItsOwnerAndInheritedClimbsFromThere) {
  CObjInstance* self = Instance_Create(2);
  CObjInstance* other = Instance_Create(0);
  EXPECT_TRUE(Instance_PerformEventSafe(self, other, EVENT_STEP, 0));
  ASSERT_EQ(Codes(), (std::vector<std::string>{"zvk_Object_dKid_Step_0", "zvk_Object_dBase_Step_0"}));
  EXPECT_EQ(of::g_Ran[0].event.objectIndex, 1) << "dGrandKid runs dKid's handler: dKid is the owner";
  EXPECT_EQ(of::g_Ran[1].event.objectIndex, 0);
  EXPECT_EQ(of::g_Ran[1].event.type, EVENT_STEP);
  EXPECT_EQ(of::g_Ran[1].self, self);
  EXPECT_EQ(of::g_Ran[1].other, other);
  EXPECT_EQ(CurrentEvent().objectIndex, -1) << "restored after the handler";
  EXPECT_EQ(Event_Depth(), 0);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(Dispatch, PerformWithAnotherObjectIndexUsesThatObjectsHandler) {
  CObjInstance* self = Instance_Create(3);
  EXPECT_TRUE(CObjInstance::PerformEvent(self, self, 0, EVENT_STEP, 0, false));
  EXPECT_EQ(Codes(), std::vector<std::string>{"zvk_Object_dBase_Step_0"});
  of::g_Ran.clear();
  EXPECT_TRUE(CObjInstance::PerformEvent(self, self, 2, EVENT_DRAW, 0, false)) << "no handler is not a failure";
  EXPECT_TRUE(CObjInstance::PerformEvent(self, self, 77, EVENT_STEP, 0, false)) << "nor is a missing object";
  EXPECT_TRUE(of::g_Ran.empty());
}

TEST_F(Dispatch, DuringARoomChangeOnlySetUpAndTearDownEventsReachSurvivors) {
  struct Case {
    const char* what;
    bool instancePersistent, roomPersistent, forced, userInterfaceLayer;
    int32_t type, subtype;
    bool runs;
  } const cases[] = {
      {"ordinary instance, Create", false, false, false, false, EVENT_CREATE, 0, false},
      {"ordinary instance, forced Step", false, false, true, false, EVENT_STEP, 0, true},
      {"ordinary instance on a UI layer, Step", false, false, false, true, EVENT_STEP, 0, true},
      {"persistent instance, Create", true, false, false, false, EVENT_CREATE, 0, true},
      {"persistent instance, Alarm", true, false, false, false, EVENT_ALARM, 0, true},
      {"persistent instance, Other", true, false, false, false, EVENT_OTHER, 4, true},
      {"persistent instance, Pre-Create", true, false, false, false, EVENT_PRE_CREATE, 0, true},
      {"persistent instance, Step", true, false, false, false, EVENT_STEP, 0, false},
      {"persistent instance, Draw", true, false, false, false, EVENT_DRAW, 0, false},
      {"persistent room, Create", false, true, false, false, EVENT_CREATE, 0, true},
      {"persistent room, Step", false, true, false, false, EVENT_STEP, 0, false},
  };
  Room_Requests().requestedRoom = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    of::g_Ran.clear();
    CObjInstance* self = Instance_Create(3);
    self->SetFlag(INSTANCE_FLAG_PERSISTENT, c.instancePersistent);
    self->SetFlag(INSTANCE_FLAG_COLLISION_SPACE_1, c.userInterfaceLayer);
    room.persistent = c.roomPersistent;
    EXPECT_EQ(CObjInstance::PerformEvent(self, self, 3, c.type, c.subtype, c.forced), c.runs);
    EXPECT_EQ(of::g_Ran.size(), c.runs ? 1u : 0u);
  }
  Room_Requests().requestedRoom = -1;
  room.persistent = false;
  of::g_Ran.clear();
  CObjInstance* self = Instance_Create(3);
  EXPECT_TRUE(CObjInstance::PerformEvent(self, self, 3, EVENT_STEP, 0, false)) << "no change pending";
  EXPECT_EQ(of::g_Ran.size(), 1u);
}

TEST_F(Dispatch, CleanUpRunsOnlyForACreatedInstanceAndNotAfterASuppressedError) {
  CObjInstance* self = Instance_Create(3);
  Room_Requests().requestedRoom = 2;  // the room-change guard does not apply to Clean Up
  EXPECT_TRUE(CObjInstance::PerformEvent(self, self, 3, EVENT_CLEAN_UP, 0, false));
  EXPECT_EQ(of::g_Ran.size(), 1u);
  self->SetFlag(INSTANCE_FLAG_CREATED, false);
  EXPECT_FALSE(CObjInstance::PerformEvent(self, self, 3, EVENT_CLEAN_UP, 0, true)) << "not armed, even forced";
  self->SetFlag(INSTANCE_FLAG_CREATED, true);
  g_ErrorPending = true;
  EXPECT_FALSE(CObjInstance::PerformEvent(self, self, 3, EVENT_CLEAN_UP, 0, false));
  EXPECT_EQ(of::g_Ran.size(), 1u);
}

TEST_F(Dispatch, GuardsRefuseWhatIsNotAnInstanceAndAGameWithoutARoom) {
  BkObjectBase* global = g_GlobalObject;
  EXPECT_FALSE(CObjInstance::PerformEvent(global, global, 3, EVENT_STEP, 0, false));
  EXPECT_EQ(errors.only(), "Attempt to dispatch event on non-instance object");
  EXPECT_FALSE(Instance_PerformEventSafe(nullptr, nullptr, EVENT_STEP, 0));
  CObjInstance* self = Instance_Create(3);
  Room_EndCurrent();
  EXPECT_FALSE(CObjInstance::PerformEvent(self, self, 3, EVENT_STEP, 0, false));
  // The asynchronous pass's dispatch has no room or room-change guard.
  Room_Requests().requestedRoom = 2;
  EXPECT_TRUE(Instance_PerformEventWithObject(self, self, 3, EVENT_STEP, 0));
  EXPECT_EQ(Codes(), std::vector<std::string>{"zvk_Object_dAll_Step_0"});
  EXPECT_EQ(of::g_Ran[0].event.objectIndex, 3);
}

// Regression guard: an event that performs itself must stop, not overflow the stack.
TEST_F(Dispatch, ThirtyTwoNestedHandlersRunAndTheThirtyThirdIsRefused) {
  CObjInstance* self = Instance_Create(3);
  g_Levels = 0;
  EXPECT_TRUE(CObjInstance::PerformEvent(self, self, 3, EVENT_STEP, EVENT_STEP_BEGIN, false));
  EXPECT_EQ(g_Levels, EVENT_DISPATCH_MAX_DEPTH);
  EXPECT_TRUE(g_InnerResult) << "the refused level still answers true";
  EXPECT_EQ(errors.only(), "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
  EXPECT_EQ(Event_Depth(), 0);
  EXPECT_EQ(CurrentEvent().type, -1);
}

TEST_F(Dispatch, RoomWideDispatchVisitsLiveInstancesInRoomOrder) {
  EventDispatch_Install();
  CObjInstance* first = Instance_Create(3);
  CObjInstance* dead = Instance_Create(3);
  CObjInstance* base = Instance_Create(0);
  CObjInstance* asleep = Instance_Create(3);
  CObjInstance* last = Instance_Create(3);
  dead->SetFlag(INSTANCE_FLAG_DESTROYED, true);
  asleep->SetFlag(INSTANCE_FLAG_DEACTIVATED, true);
  Room_PerformEventOnAll(EVENT_STEP, 0);
  std::vector<BkObjectBase*> selves;
  for (const of::Ran& ran : of::g_Ran) selves.push_back(ran.self);
  EXPECT_EQ(selves, (std::vector<BkObjectBase*>{first, base, last}));
  EXPECT_EQ(of::g_Ran[1].code, "zvk_Object_dBase_Step_0");
  EXPECT_EQ(of::g_Ran[1].other, base) << "self and other are the instance";
  of::g_Ran.clear();
  Room_Requests().requestedRoom = 1;
  Room_PerformEventOnAll(EVENT_OTHER, 4);
  EXPECT_TRUE(of::g_Ran.empty()) << "nothing while a room change is pending";
}

bool g_RelativeSeen = true;
void ReadsArgumentRelative(BkObjectBase*, BkObjectBase*) { g_RelativeSeen = Script_Arguments().relative; }

TEST_F(Dispatch, AHandlerRunsWithArgumentRelativeClearedAndRestoredAfter) {
  ObjectEvents_SetHandler(3, EVENT_OTHER, EVENT_OTHER_USER0 + 5, ReadsArgumentRelative);
  CObjInstance* self = Instance_Create(3);
  Script_Arguments().relative = true;
  EXPECT_TRUE(Instance_PerformEventSafe(self, self, EVENT_OTHER, EVENT_OTHER_USER0 + 5));
  EXPECT_FALSE(g_RelativeSeen);
  EXPECT_TRUE(Script_Arguments().relative);
  Script_Arguments().relative = false;
}

TEST_F(Dispatch, HandlersSetByCodeAreInheritedByDescendants) {
  constexpr auto kStepTwo = EVENT_STEP_END;
  ObjectEvents_SetHandler(0, EVENT_STEP, kStepTwo, of::Record<kCode_dBase_Step_0>);
  EXPECT_EQ(Handler(2, EVENT_STEP, kStepTwo), Handler(0, EVENT_STEP, kStepTwo));
  ObjectEvents_SetHandler(1, EVENT_STEP, kStepTwo, of::Record<kKidStep>);
  EXPECT_EQ(Handler(2, EVENT_STEP, kStepTwo)->owner, 1) << "the nearer ancestor's handler replaces the farther";
  ObjectEvents_Clear();
  EXPECT_EQ(Handler(2, EVENT_STEP, kStepTwo), nullptr);
  EXPECT_EQ(Handler(0, EVENT_STEP, 0), nullptr);
}

}  // namespace
