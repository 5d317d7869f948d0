// The order of a game's events from start-up to shutdown, through the real start-up,
// frame loop, room change and teardown, on a game made by the data builder.
//
// The game: oBase (Create, Destroy) is the parent of oCrew, which adds Step, Alarm 0,
// Game Start, Room Start, Room End and Game End and inherits the rest. oKeeper is
// persistent. rFirst places a crew member (with creation code) and the keeper and has
// room creation code; rSecond places another crew member. The first crew member's Create
// sets alarm 0 to 2; its Alarm 0 destroys it and asks for the next room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/app/runner_session.h"
#include "runner/instance/instance.h"
#include "runner/instance/lifecycle.h"
#include "runner/instance/object_table.h"
#include "runner/room/room.h"
#include "runner/script/compiled.h"
#include "runner/script/compiled_code.h"
#include "runner/script/compiled_events.h"
#include "tools/datafile/game_description.h"

using namespace zvk;

namespace {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// "<event> <object> r<room>": who ran which event, and where.
void Note(const char* event, Self self) {
  const CObjInstance* instance = Instance_Cast(self);
  const std::string object = instance ? Object_GetName(instance->objectIndex) : "<struct>";
  Log().push_back(std::string(event) + " " + object + " r" + std::to_string(Room_Current().index));
}

void oBase_Create(Self self, Other) {
  FrameOf<oBase_Create> frame(1);
  Note("Create", self);
  CObjInstance* instance = Instance_Cast(self);
  if (instance && Room_Current().index == 0 && instance->objectIndex == Object_FindByName("oCrew")) instance->SetAlarm(0, 2);
}
void oBase_Destroy(Self self, Other) { Note("Destroy", self); }
void oCrew_Step(Self self, Other) { Note("Step", self); }
void oCrew_Alarm0(Self self, Other) {
  FrameOf<oCrew_Alarm0> frame(1);
  Note("Alarm0", self);
  CObjInstance::DestroyWithEvents(self);
  Room_RequestNext();
}
void oCrew_GameStart(Self self, Other) { Note("GameStart", self); }
void oCrew_RoomStart(Self self, Other) { Note("RoomStart", self); }
void oCrew_RoomEnd(Self self, Other) { Note("RoomEnd", self); }
void oCrew_GameEnd(Self self, Other) { Note("GameEnd", self); }
void oKeeper_Create(Self self, Other) { Note("Create", self); }
void oKeeper_Step(Self self, Other) { Note("Step", self); }
void oKeeper_RoomStart(Self self, Other) { Note("RoomStart", self); }
void oKeeper_GameEnd(Self self, Other) { Note("GameEnd", self); }
void CrewCreationCode(BkObjectBase* self, BkObjectBase*) { Note("InstanceCreationCode", self); }
void FirstRoomCode(BkObjectBase* self, BkObjectBase*) { Note("RoomCreationCode", self); }

}  // namespace

ZVK_EVENT(oBase, Create, oBase_Create);
ZVK_EVENT(oBase, Destroy, oBase_Destroy);
ZVK_EVENT(oCrew, Step, oCrew_Step);
ZVK_EVENT(oCrew, Alarm(0), oCrew_Alarm0);
ZVK_EVENT(oCrew, GameStart, oCrew_GameStart);
ZVK_EVENT(oCrew, GameEnd, oCrew_GameEnd);
ZVK_EVENT(oCrew, RoomStart, oCrew_RoomStart);
ZVK_EVENT(oCrew, RoomEnd, oCrew_RoomEnd);
ZVK_EVENT(oKeeper, Create, oKeeper_Create);
ZVK_EVENT(oKeeper, Step, oKeeper_Step);
ZVK_EVENT(oKeeper, GameEnd, oKeeper_GameEnd);
ZVK_EVENT(oKeeper, RoomStart, oKeeper_RoomStart);
static const CompiledCodeRegistration crewCreationCode{"zvk_RoomCreate_rFirst_crew", nullptr, CrewCreationCode};
static const CompiledCodeRegistration firstRoomCode{"zvk_Room_rFirst_Create", nullptr, FirstRoomCode};

namespace {

datafile::GameDescription EventOrderGame() {
  datafile::GameDescription game;
  datafile::ObjectDescription base;
  base.name = "oBase";
  base.events = {{0, 0, "zvk_Object_oBase_Create_0"}, {1, 0, "zvk_Object_oBase_Destroy_0"}};
  datafile::ObjectDescription crew;
  crew.name = "oCrew";
  crew.parentName = "oBase";
  crew.events = {{3, 0, "zvk_Object_oCrew_Step_0"},     {2, 0, "zvk_Object_oCrew_Alarm_0"},
                 {7, 2, "zvk_Object_oCrew_Other_2"},    {7, 3, "zvk_Object_oCrew_Other_3"},
                 {7, 4, "zvk_Object_oCrew_Other_4"},    {7, 5, "zvk_Object_oCrew_Other_5"}};
  datafile::ObjectDescription keeper;
  keeper.name = "oKeeper";
  keeper.persistent = true;
  keeper.events = {{0, 0, "zvk_Object_oKeeper_Create_0"},
                   {3, 0, "zvk_Object_oKeeper_Step_0"},
                   {7, 3, "zvk_Object_oKeeper_Other_3"},
                   {7, 4, "zvk_Object_oKeeper_Other_4"}};
  game.objects = {base, crew, keeper};

  datafile::RoomDescription first;
  first.name = "rFirst";
  first.creationCode = "zvk_Room_rFirst_Create";
  datafile::RoomInstanceDescription firstCrew;
  firstCrew.object = "oCrew";
  firstCrew.creationCode = "zvk_RoomCreate_rFirst_crew";
  datafile::RoomInstanceDescription keeperInstance;
  keeperInstance.object = "oKeeper";
  first.instances = {firstCrew, keeperInstance};
  datafile::RoomDescription second;
  second.name = "rSecond";
  datafile::RoomInstanceDescription secondCrew;
  secondCrew.object = "oCrew";
  second.instances = {secondCrew};
  game.rooms = {first, second};
  return game;
}

TEST(EventOrder, StartFramesRoomChangeAndShutdown) {
  Log().clear();
  const std::vector<uint8_t> bytes = datafile::BuildGameData(EventOrderGame());
  ASSERT_TRUE(Runner_StartFromMemory(bytes.data(), bytes.size(), RunnerSessionOptions{}));
  const std::vector<std::string> startUp = {
      // First room: each placed instance gets its Create event, then its creation code.
      "Create oCrew r0", "InstanceCreationCode oCrew r0", "Create oKeeper r0",
      // Game Start comes before the room's creation code, Room Start after it.
      "GameStart oCrew r0", "RoomCreationCode <struct> r0", "RoomStart oCrew r0", "RoomStart oKeeper r0"};
  EXPECT_EQ(Log(), startUp);

  Log().clear();
  EXPECT_EQ(Runner_RunFrames(3), 3);
  const std::vector<std::string> frames = {
      // Frame 1: alarm 0 counts down to 1. A pass runs object by object, in object order.
      "Step oCrew r0", "Step oKeeper r0",
      // Frame 2: the alarm fires; the crew member is destroyed (its inherited Destroy
      // runs) and asks for the next room, so the rest of the frame's stages do not run.
      "Alarm0 oCrew r0", "Destroy oCrew r0",
      // The room change: Room End for what is left (the keeper has no handler), then
      // the second room's Create and Room Start; no Game Start. The keeper came along and
      // was put at the front of the room's list, so it hears Room Start first.
      "Create oCrew r1", "RoomStart oKeeper r1", "RoomStart oCrew r1",
      // Frame 3 runs in the second room.
      "Step oCrew r1", "Step oKeeper r1"};
  EXPECT_EQ(Log(), frames);

  Log().clear();
  EXPECT_EQ(Runner_Shutdown(), 0);
  const std::vector<std::string> shutdown = {"RoomEnd oCrew r1", "GameEnd oKeeper r1", "GameEnd oCrew r1"};
  EXPECT_EQ(Log(), shutdown);
}

}  // namespace
