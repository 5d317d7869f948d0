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
#include "runner/script/compiled_code.h"
#include "tools/datafile/game_description.h"

namespace {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// "<event> <object> r<room>": who ran which event, and where.
void Note(const char* event, BkObjectBase* self) {
  const CObjInstance* instance = Instance_Cast(self);
  const std::string object = instance ? Object_GetName(instance->objectIndex) : "<struct>";
  Log().push_back(std::string(event) + " " + object + " r" + std::to_string(Room_Current().index));
}

void BaseCreate(BkObjectBase* self, BkObjectBase*) {
  Note("Create", self);
  CObjInstance* instance = Instance_Cast(self);
  if (instance && Room_Current().index == 0 && instance->objectIndex == Object_FindByName("oCrew")) instance->SetAlarm(0, 2);
}
void BaseDestroy(BkObjectBase* self, BkObjectBase*) { Note("Destroy", self); }
void CrewStep(BkObjectBase* self, BkObjectBase*) { Note("Step", self); }
void CrewAlarm(BkObjectBase* self, BkObjectBase*) {
  Note("Alarm0", self);
  CObjInstance::DestroyWithEvents(self);
  Room_RequestNext();
}
void CrewGameStart(BkObjectBase* self, BkObjectBase*) { Note("GameStart", self); }
void CrewRoomStart(BkObjectBase* self, BkObjectBase*) { Note("RoomStart", self); }
void CrewRoomEnd(BkObjectBase* self, BkObjectBase*) { Note("RoomEnd", self); }
void CrewGameEnd(BkObjectBase* self, BkObjectBase*) { Note("GameEnd", self); }
void KeeperCreate(BkObjectBase* self, BkObjectBase*) { Note("Create", self); }
void KeeperStep(BkObjectBase* self, BkObjectBase*) { Note("Step", self); }
void KeeperRoomStart(BkObjectBase* self, BkObjectBase*) { Note("RoomStart", self); }
void KeeperGameEnd(BkObjectBase* self, BkObjectBase*) { Note("GameEnd", self); }
void CrewCreationCode(BkObjectBase* self, BkObjectBase*) { Note("InstanceCreationCode", self); }
void FirstRoomCode(BkObjectBase* self, BkObjectBase*) { Note("RoomCreationCode", self); }

}  // namespace

ZVK_OBJECT_EVENT(oBase, Create, 0, BaseCreate);
ZVK_OBJECT_EVENT(oBase, Destroy, 0, BaseDestroy);
ZVK_OBJECT_EVENT(oCrew, Step, 0, CrewStep);
ZVK_OBJECT_EVENT(oCrew, Alarm, 0, CrewAlarm);
ZVK_OBJECT_EVENT(oCrew, Other, 2, CrewGameStart);
ZVK_OBJECT_EVENT(oCrew, Other, 3, CrewGameEnd);
ZVK_OBJECT_EVENT(oCrew, Other, 4, CrewRoomStart);
ZVK_OBJECT_EVENT(oCrew, Other, 5, CrewRoomEnd);
ZVK_OBJECT_EVENT(oKeeper, Create, 0, KeeperCreate);
ZVK_OBJECT_EVENT(oKeeper, Step, 0, KeeperStep);
ZVK_OBJECT_EVENT(oKeeper, Other, 3, KeeperGameEnd);
ZVK_OBJECT_EVENT(oKeeper, Other, 4, KeeperRoomStart);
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
