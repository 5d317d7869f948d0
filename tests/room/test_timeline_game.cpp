// Timelines of a game data file: loaded by the real start-up, run by instances through
// the step, and refused in the loader's words when their chunk is corrupt.
#include <gtest/gtest.h>

#include "periphery_session.h"
#include "runner/instance/instance.h"
#include "runner/instance/lifecycle.h"
#include "runner/room/timeline.h"
#include "runner/script/compiled_code.h"
#include "runner/script/runner_globals.h"

namespace {

struct MomentRun {
  int32_t time;
  int32_t eventType;
  int32_t eventNumber;
  int32_t eventOwner;
  bool operator==(const MomentRun&) const = default;
};
std::vector<MomentRun> g_Runs;
int g_ScriptRuns = 0;
bool g_DeleteOwnTimeline = false;
CObjInstance* g_Runner = nullptr;

template <int Time>
void Moment(BkObjectBase*, BkObjectBase*) {
  const CurrentEventState& now = CurrentEvent();
  g_Runs.push_back({Time, now.type, now.number, now.objectIndex});
  if (g_DeleteOwnTimeline) Timeline_Delete(now.objectIndex);
}

BkValue* SevenScript(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue**) {
  ++g_ScriptRuns;
  return result;
}

// The runner starts timeline 1 at speed 1 when it is created.
void RunnerCreate(BkObjectBase* self, BkObjectBase*) {
  g_Runner = static_cast<CObjInstance*>(self);
  PathTimelineState& state = g_Runner->PathTimeline();
  state.timelineIndex = 1;
  state.timelinePosition = 0;
  state.timelineSpeed = 1;
  g_Runner->instanceFlags |= INSTANCE_FLAG_TIMELINE_RUNNING;
}

const CompiledCodeRegistration kMoment0{"zvk_Timeline_tlWalk_0", nullptr, Moment<0>};
const CompiledCodeRegistration kMoment2{"zvk_Timeline_tlWalk_2", nullptr, Moment<2>};
const CompiledCodeRegistration kSeven{"zvk_Script_tl_seven", SevenScript, nullptr};
const CompiledCodeRegistration kCreate{"zvk_Object_oTlRunner_Create_0", nullptr, RunnerCreate};

class TimelineGame : public PeripherySession {
 protected:
  void SetUp() override {
    g_Runs.clear();
    g_ScriptRuns = 0;
    g_DeleteOwnTimeline = false;
    g_Runner = nullptr;
  }

  // Slot 0 empty; slot 1 "tlWalk": moments at 0 and 2 with code, 3 without.
  static datafile::GameDescription Game() {
    datafile::ObjectDescription runner;
    runner.name = "oTlRunner";
    runner.events = {{0, 0, "zvk_Object_oTlRunner_Create_0"}};
    datafile::GameDescription game = OneRoomGame(runner);
    // Script slot 7, so that its script index (7) and function index (100007) differ.
    game.scripts = {"", "", "", "", "", "", "", "tl_seven"};
    datafile::TimelineDescription empty;
    empty.emptySlot = true;
    datafile::TimelineDescription walk;
    walk.name = "tlWalk";
    walk.moments = {{0, "zvk_Timeline_tlWalk_0"}, {2, "zvk_Timeline_tlWalk_2"}, {3, ""}};
    game.timelines = {empty, walk};
    return game;
  }

  // The file offset of timeline 1's record.
  uint32_t WalkRecord() const { return Word(ChunkBody("TMLN") + 8); }
};

TEST_F(TimelineGame, LoadedMomentsRunAsTheInstancePassesThemWithTheTimelineAsCurrentEvent) {
  ASSERT_TRUE(Start(Game())) << GameData_FirstError();
  EXPECT_EQ(Timeline_GetCount(), 2);
  EXPECT_FALSE(Timeline_Exists(0)) << "an empty slot keeps its index";
  EXPECT_STREQ(Timeline_GetName(1), "tlWalk");
  ASSERT_EQ(Timeline_GetByIndex(1)->GetMomentCount(), 3);
  EXPECT_EQ(Runner_RunFrames(4), 4);
  EXPECT_EQ(g_Runs, (std::vector<MomentRun>{{0, TIMELINE_EVENT_TYPE, 0, 1}, {2, TIMELINE_EVENT_TYPE, 2, 1}}))
      << "the moment at 3 has no code";
  EXPECT_NE(CurrentEvent().type, TIMELINE_EVENT_TYPE) << "the event before is restored";
}

TEST_F(TimelineGame, AttachedScriptsRunByScriptIndexOrFunctionIndexInPlaceOfTheCode) {
  ASSERT_TRUE(Start(Game())) << GameData_FirstError();
  CTimeLine* walk = Timeline_GetByIndex(1);
  walk->AddMomentScript(5, 7);       // a script index: runs function 100007
  walk->AddMomentScript(6, 100007);  // a function index: runs as it is
  walk->SetMomentScript(2, 7);       // the loaded code of the moment at 2 no longer runs
  Timeline_ExecuteMoment(g_Runner, g_Runner, 1, walk->FindMoment(5));
  Timeline_ExecuteMoment(g_Runner, g_Runner, 1, walk->FindMoment(6));
  Timeline_ExecuteMoment(g_Runner, g_Runner, 1, walk->FindMoment(2));
  EXPECT_EQ(g_ScriptRuns, 3);
  EXPECT_TRUE(g_Runs.empty());
  // Missing timelines, moments and code run nothing.
  Timeline_ExecuteMoment(g_Runner, g_Runner, 0, 0);
  Timeline_ExecuteMoment(g_Runner, g_Runner, 1, 99);
  Timeline_ExecuteMoment(g_Runner, g_Runner, 1, walk->FindMoment(3));
  EXPECT_EQ(g_ScriptRuns, 3);
}

TEST_F(TimelineGame, NothingRunsWhileARoomChangeIsPending) {
  ASSERT_TRUE(Start(Game())) << GameData_FirstError();
  RoomChange_Request() = 0;
  Timeline_ExecuteMoment(g_Runner, g_Runner, 1, 0);
  RoomChange_Request() = ROOM_REQUEST_NONE;
  EXPECT_TRUE(g_Runs.empty());
  Timeline_ExecuteMoment(g_Runner, g_Runner, 1, 0);
  EXPECT_EQ(g_Runs.size(), 1u);
}

// A handler that deletes its own timeline frees the moment it runs from: nothing may
// read the moment after its code returns (AddressSanitizer watches).
TEST_F(TimelineGame, AMomentThatDeletesItsOwnTimelineEndsItSafely) {
  ASSERT_TRUE(Start(Game())) << GameData_FirstError();
  g_DeleteOwnTimeline = true;
  EXPECT_EQ(Runner_RunFrames(4), 4);
  EXPECT_EQ(g_Runs.size(), 1u);
  EXPECT_FALSE(Timeline_Exists(1));
}

TEST_F(TimelineGame, CorruptRecordsFailTheLoadNamingTheTimeline) {
  struct Case {
    const char* what;
    uint32_t field;  // offset from timeline 1's record
    uint32_t value;
    const char* error;
  };
  const Case cases[] = {
      {"name outside the file", 0, 0x7FFFFFF0, "TMLN: timeline 1"},
      {"huge moment count", 4, 0x10000000, "TMLN: timeline 1: moment list"},
      {"event entry outside the file", 12, 0x7FFFFFF0, "TMLN: timeline 1: event entry"},
      {"times out of order", 16, 0xFFFFFFFF, "TMLN: timeline 1: moment 1 at time -1 does not follow time 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bytes_ = datafile::BuildGameData(Game());
    SetWord(WalkRecord() + c.field, c.value);
    EXPECT_NE(FailedStartError().find(c.error), std::string::npos) << GameData_FirstError();
  }
  // A slot offset outside the file.
  bytes_ = datafile::BuildGameData(Game());
  SetWord(ChunkBody("TMLN") + 8, 0x7FFFFFF0);
  EXPECT_NE(FailedStartError().find("TMLN: timeline 1"), std::string::npos);
}

TEST_F(TimelineGame, AMomentNamingCodeThisProgramLacksFailsTheLoad) {
  datafile::GameDescription game = Game();
  game.timelines[1].moments[0].code = "zvk_Timeline_not_compiled";
  bytes_ = datafile::BuildGameData(game);
  const std::string error = FailedStartError();
  EXPECT_NE(error.find("zvk_Timeline_not_compiled"), std::string::npos) << error;
}

}  // namespace
