// The test game of the start-up, loop and room-change tests (see test_startup_fixture.h).
#include "test_startup_fixture.h"

#include "runner/room/room.h"
#include "runner/script/compiled_code.h"

namespace {

void Log(const char* event) { AppEvents().entries.push_back(std::string(event) + " " + std::to_string(Room_Current().index)); }

void Run(const std::function<void()>& action) {
  if (action) action();
}

void RunnerCreate(BkObjectBase*, BkObjectBase*) {
  Log("Create");
  Run(AppActions().onCreate);
}
void RunnerStep(BkObjectBase*, BkObjectBase*) {
  Log("Step");
  Run(AppActions().onStep);
}
void RunnerAlarm(BkObjectBase*, BkObjectBase*) {
  Log("Alarm");
  Run(AppActions().onAlarm);
}
void RunnerGameStart(BkObjectBase*, BkObjectBase*) { Log("GameStart"); }
void RunnerGameEnd(BkObjectBase*, BkObjectBase*) { Log("GameEnd"); }
void RunnerRoomStart(BkObjectBase*, BkObjectBase*) { Log("RoomStart"); }
void RunnerRoomEnd(BkObjectBase*, BkObjectBase*) {
  Log("RoomEnd");
  Run(AppActions().onRoomEnd);
}
void CarriedStep(BkObjectBase*, BkObjectBase*) { Log("CarriedStep"); }
void CarriedRoomStart(BkObjectBase*, BkObjectBase*) { Log("CarriedRoomStart"); }

}  // namespace

ZVK_OBJECT_EVENT(oAppRunner, Create, 0, RunnerCreate);
ZVK_OBJECT_EVENT(oAppRunner, Step, 0, RunnerStep);
ZVK_OBJECT_EVENT(oAppRunner, Alarm, 0, RunnerAlarm);
ZVK_OBJECT_EVENT(oAppRunner, Other, 2, RunnerGameStart);
ZVK_OBJECT_EVENT(oAppRunner, Other, 3, RunnerGameEnd);
ZVK_OBJECT_EVENT(oAppRunner, Other, 4, RunnerRoomStart);
ZVK_OBJECT_EVENT(oAppRunner, Other, 5, RunnerRoomEnd);
ZVK_OBJECT_EVENT(oAppCarried, Step, 0, CarriedStep);
ZVK_OBJECT_EVENT(oAppCarried, Other, 4, CarriedRoomStart);

int AppEventLog::Count(const std::string& prefix) const {
  int n = 0;
  for (const std::string& entry : entries)
    if (entry.compare(0, prefix.size(), prefix) == 0) ++n;
  return n;
}

AppEventLog& AppEvents() {
  static AppEventLog log;
  return log;
}

AppEventActions& AppActions() {
  static AppEventActions actions;
  return actions;
}

datafile::GameDescription AppGameDescription(const std::vector<int>& runnersPerRoom, int carriedIn) {
  datafile::GameDescription game;
  game.header.windowWidth = 320;
  game.header.windowHeight = 240;
  datafile::ObjectDescription runner;
  runner.name = "oAppRunner";
  runner.events = {{0, 0, "zvk_Object_oAppRunner_Create_0"},   {3, 0, "zvk_Object_oAppRunner_Step_0"},
                   {2, 0, "zvk_Object_oAppRunner_Alarm_0"},    {7, 2, "zvk_Object_oAppRunner_Other_2"},
                   {7, 3, "zvk_Object_oAppRunner_Other_3"},    {7, 4, "zvk_Object_oAppRunner_Other_4"},
                   {7, 5, "zvk_Object_oAppRunner_Other_5"}};
  datafile::ObjectDescription carried;
  carried.name = "oAppCarried";
  carried.persistent = true;
  carried.events = {{3, 0, "zvk_Object_oAppCarried_Step_0"}, {7, 4, "zvk_Object_oAppCarried_Other_4"}};
  game.objects = {runner, carried};
  for (size_t r = 0; r < runnersPerRoom.size(); ++r) {
    datafile::RoomDescription room;
    room.name = "rApp" + std::to_string(r);
    for (int i = 0; i < runnersPerRoom[r]; ++i) {
      datafile::RoomInstanceDescription instance;
      instance.object = "oAppRunner";
      instance.x = 10 * i;
      room.instances.push_back(instance);
    }
    if (static_cast<int>(r) == carriedIn) {
      datafile::RoomInstanceDescription instance;
      instance.object = "oAppCarried";
      room.instances.push_back(instance);
    }
    game.rooms.push_back(room);
  }
  return game;
}

bool AppSession::Start(const datafile::GameDescription& game, const char* commandLine, bool window) {
  AppEvents().Clear();
  bytes_ = datafile::BuildGameData(game);
  RunnerSessionOptions options;
  options.commandLine = commandLine;
  options.window = window;
  return Runner_StartFromMemory(bytes_.data(), bytes_.size(), options);
}

void AppSession::TearDown() {
  Runner_Shutdown();
  AppActions() = AppEventActions{};
}
