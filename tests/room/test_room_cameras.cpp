// The cameras of room views through a running game: the stored rooms' views have their
// cameras from the game data, entering a room clones them for the running room, and
// leaving a room that is not kept destroys the clones.
#include <gtest/gtest.h>

#include <vector>

#include "runner/app/runner_session.h"
#include "runner/script/compiled_code.h"
#include "runner/script/runner_globals.h"
#include "runner/instance/lifecycle.h"
#include "runner/render/camera_manager.h"
#include "runner/room/room.h"
#include "runner/room/room_state.h"
#include "tools/datafile/game_description.h"

namespace {

// A script that notes the event object (the camera's id while a camera script runs) and
// whether it ran with a self.
std::vector<int32_t> g_EventObjects;
int32_t g_RunsWithoutSelf = 0;
BkValue* NoteScript(BkObjectBase* self, BkObjectBase*, BkValue* result, int, BkValue**) {
  g_EventObjects.push_back(CurrentEvent().objectIndex);
  if (!self) ++g_RunsWithoutSelf;
  return result;
}
const CompiledCodeRegistration kNote{"zvk_Script_cam_note", NoteScript, nullptr};

int32_t CameraCount() {
  int32_t count = 0;
  for (const auto& slot : Cameras().slots) count += slot ? 1 : 0;
  return count;
}

datafile::RoomDescription RoomWithViews(const char* name, bool persistent) {
  datafile::RoomDescription room;
  room.name = name;
  room.width = 400;
  room.height = 300;
  room.persistent = persistent;
  room.viewsEnabled = true;
  datafile::RoomViewDescription view;
  view.visible = true;
  view.viewX = 10, view.viewY = 20, view.viewW = 200, view.viewH = 150;
  view.hSpeed = 7;
  room.views = {view, view};
  return room;
}

class RoomCameras : public ::testing::Test {
 protected:
  std::vector<uint8_t> bytes;
  void Start(bool secondPersistent) {
    datafile::GameDescription game;
    game.rooms = {RoomWithViews("rFirst", false), RoomWithViews("rSecond", secondPersistent)};
    game.scripts = {"cam_note"};
    bytes = datafile::BuildGameData(game);
    ASSERT_TRUE(Runner_StartFromMemory(bytes.data(), bytes.size(), RunnerSessionOptions{}));
  }
  void TearDown() override { Runner_Shutdown(); }
  static void GoTo(int32_t room) {
    Room_RequestGoto(room, 0);
    ASSERT_EQ(Runner_RunFrames(1), 1);
    ASSERT_EQ(Room_Current().index, room);
  }
};

TEST_F(RoomCameras, EnteringARoomClonesItsViewCamerasAndLeavingItDestroysThem) {
  Start(false);
  // Every view record of both stored rooms made a camera; the running room has clones.
  const CRoom* stored = Room_GetByIndex(0);
  const CRoom* running = CurrentRoom_Get();
  ASSERT_NE(running, nullptr);
  const ViewCamera* storedCamera = Cameras().GetCamera(stored->views[0].cameraId);
  const ViewCamera* clone = Cameras().GetCamera(running->views[0].cameraId);
  ASSERT_NE(storedCamera, nullptr);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, storedCamera);
  EXPECT_TRUE(clone->roomInstance);
  EXPECT_EQ(clone->viewWidth, 200);
  EXPECT_EQ(clone->speedX, 7);
  EXPECT_EQ(Cameras().viewSlotCameras[1], clone) << "the view-slot cache is refreshed at room start";
  const int32_t afterFirstEntry = CameraCount();
  // Back and forth: the clones of a room left behind go, so the count does not grow.
  for (int round = 0; round < 3; ++round) {
    GoTo(1);
    GoTo(0);
  }
  EXPECT_EQ(CameraCount(), afterFirstEntry);
}

TEST_F(RoomCameras, AKeptRoomKeepsItsClonesForWhenItIsEnteredAgain) {
  Start(true);
  GoTo(1);
  const int32_t keptCamera = CurrentRoom_Get()->views[0].cameraId;
  GoTo(0);
  EXPECT_NE(Cameras().GetCamera(keptCamera), nullptr) << "the persistent room's camera outlives its end";
  GoTo(1);
  EXPECT_EQ(CurrentRoom_Get()->views[0].cameraId, keptCamera);
  EXPECT_NE(Cameras().GetCamera(keptCamera), nullptr);
}

TEST_F(RoomCameras, BeginAndEndScriptsRunAroundEachVisibleViewWithTheCameraAsEventObject) {
  Start(false);
  g_EventObjects.clear();
  g_RunsWithoutSelf = 0;
  const CRoom* room = CurrentRoom_Get();
  const int32_t first = room->views[0].cameraId, second = room->views[1].cameraId;
  BkValue script;
  BkValue_ConstructReal(script, 0);  // script index 0: the script of slot 0
  script.flags = 0;
  Cameras().GetCamera(first)->SetBeginScript(script);
  Cameras().GetCamera(first)->SetEndScript(script);
  Cameras().GetCamera(second)->SetUpdateScript(script);
  ASSERT_EQ(Runner_RunFrames(1), 1);
  // The update script of view 1 runs in the follow pass, before either view is drawn.
  EXPECT_EQ(g_EventObjects, (std::vector<int32_t>{second, first, first}));
  EXPECT_EQ(g_RunsWithoutSelf, 0) << "scripts by index run on the camera manager's instance";
  EXPECT_EQ(CurrentEvent().objectIndex, -1) << "the event object is restored";
}

}  // namespace
