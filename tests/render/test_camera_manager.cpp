// The camera manager: slots and ids, lookups, room bookkeeping, scripts and saved state.
#include <gtest/gtest.h>

#include <vector>

#include "runner/render/camera_manager.h"
#include "support/error_capture.h"

namespace {

BkValue Num(double value) {
  BkValue v;
  BkValue_ConstructReal(v, value);
  v.flags = 0;
  return v;
}

// A manager from its start-up state, with a current room whose views name `viewIds`.
class CameraSlots : public ::testing::Test {
 protected:
  static inline int32_t viewIds[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  CameraServices saved;
  void SetUp() override {
    Cameras_Reset();
    saved = Camera_Services();
    Camera_Services() = CameraServices{};
    Camera_Services().roomViewCameras = [](int32_t ids[8]) {
      for (int i = 0; i < 8; ++i) ids[i] = viewIds[i];
      return true;
    };
    for (int32_t& id : viewIds) id = -1;
  }
  void TearDown() override {
    Cameras_Reset();
    Camera_Services() = saved;
  }
};

TEST_F(CameraSlots, NewCamerasTakeTheFirstFreeSlotAndTheArrayDoublesWhenFull) {
  CameraManager& cameras = Cameras();
  EXPECT_EQ(cameras.Capacity(), 1);
  std::vector<int32_t> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(cameras.CreateCamera()->id);
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(cameras.Capacity(), 8);
  cameras.DestroyCamera(2);
  EXPECT_EQ(cameras.GetCamera(2), nullptr);
  EXPECT_EQ(cameras.CreateCamera()->id, 2) << "a freed slot is reused";
  // Slots before the first dynamic slot belong to the stored rooms' view cameras.
  cameras.DestroyCamera(1);
  cameras.firstDynamicSlot = 3;
  EXPECT_EQ(cameras.CreateCamera()->id, 5);
}

TEST_F(CameraSlots, AddCameraGrowsToTheIndexAndReplacesWhatIsThere) {
  CameraManager& cameras = Cameras();
  cameras.AddCamera(std::make_unique<ViewCamera>(), 40);
  EXPECT_EQ(cameras.Capacity(), 56) << "index + 16 when doubling is not enough";
  ASSERT_NE(cameras.GetCamera(40), nullptr);
  auto replacement = std::make_unique<ViewCamera>();
  replacement->viewWidth = 77;
  cameras.AddCamera(std::move(replacement), 40);
  EXPECT_EQ(cameras.GetCamera(40)->viewWidth, 77);
  cameras.AddCamera(std::make_unique<ViewCamera>(), -5);  // out of range: nothing
  EXPECT_EQ(cameras.GetCamera(-5), nullptr);
  EXPECT_EQ(cameras.GetCamera(-1), nullptr);
}

TEST_F(CameraSlots, DestroyingTheActiveDefaultCameraClearsItsUsesAtOnce) {
  CameraManager& cameras = Cameras();
  ViewCamera* camera = cameras.CreateCamera();
  const int32_t id = camera->id;
  Camera_DefaultId() = id;
  viewIds[3] = id;
  cameras.RefreshViewSlots();
  EXPECT_EQ(cameras.viewSlotCameras[0], camera);
  EXPECT_EQ(cameras.viewSlotCameras[4], camera);
  cameras.SetActiveCamera(id);
  EXPECT_EQ(cameras.GetActiveCamera(), camera);
  cameras.DestroyCamera(id);
  EXPECT_EQ(cameras.GetActiveCamera(), nullptr);
  EXPECT_EQ(cameras.viewSlotCameras[0], nullptr);
  EXPECT_EQ(cameras.viewSlotCameras[4], nullptr);
  EXPECT_EQ(cameras.GetCamera(id), nullptr);
}

TEST_F(CameraSlots, RoomEndDestroysTheRoomsClonesUnlessTheRoomIsKept) {
  CameraManager& cameras = Cameras();
  ViewCamera* stored = cameras.CreateFromRoomView({10, 20, 320, 240, 4, 4, 32, 32, 3});
  cameras.firstDynamicSlot = cameras.cachedIndex;
  EXPECT_EQ(stored->viewWidth, 320);
  EXPECT_EQ(stored->target, 3);
  stored->SetBeginScript(Num(12));
  ViewCamera* clone = cameras.CloneCamera(stored->id);
  ASSERT_NE(clone, nullptr);
  const int32_t cloneId = clone->id;
  EXPECT_TRUE(clone->roomInstance);
  EXPECT_EQ(clone->viewX, 10);
  EXPECT_EQ(clone->speedY, 4);
  EXPECT_EQ(clone->beginScript.real, 12);
  EXPECT_EQ(clone->viewProjMatrix.m[12], stored->viewProjMatrix.m[12]);
  ViewCamera* kept = cameras.CloneCamera(stored->id);
  kept->keepAtRoomEnd = true;
  const int32_t keptId = kept->id;
  ViewCamera* own = cameras.CreateCamera();  // made by a script: not the room's
  const int32_t ownId = own->id;
  cameras.RoomEnd();
  EXPECT_EQ(cameras.GetCamera(cloneId), nullptr);
  EXPECT_NE(cameras.GetCamera(keptId), nullptr);
  EXPECT_NE(cameras.GetCamera(ownId), nullptr);
  EXPECT_NE(cameras.GetCamera(stored->id), nullptr);
  EXPECT_EQ(cameras.CloneCamera(999), nullptr);
}

TEST_F(CameraSlots, AnInvalidScriptIsReportedUnderTheSettersNameAndStoredAnyway) {
  ErrorCapture errors;
  ViewCamera* camera = Cameras().CreateCamera();
  BkValue text;
  BkValue_ConstructUndefined(text);
  text.flags = 0;
  camera->SetEndScript(text);
  EXPECT_EQ(errors.only(), "camera_set_end_script :: invalid script reference");
  EXPECT_EQ(BkValue_Kind(camera->endScript), KIND_UNDEFINED);
  errors.clear();
  BkValue reference;
  BkValue_ConstructRef(reference, REFTYPE_SCRIPT, 4);
  camera->SetUpdateScript(reference);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CameraSlots, SavedCamerasComeBackInTheirSlotsWithTheirSettings) {
  CameraManager& cameras = Cameras();
  ViewCamera* a = cameras.CreateCamera();
  a->viewX = 12.5f;
  a->angle = 45;
  a->target = 100003;
  a->SetBeginScript(Num(7));
  a->Rebuild();
  cameras.CreateCamera();
  cameras.DestroyCamera(1);
  ViewCamera* c = cameras.CreateCamera();  // takes slot 1 again
  c->viewHeight = 99;
  const float turned = a->viewProjMatrix.m[1];
  std::vector<uint8_t> state;
  cameras.Serialize(state);

  Cameras_Reset();
  cameras.CreateCamera()->viewX = -1;  // replaced by the load
  ASSERT_TRUE(cameras.Deserialize(state.data(), state.size()));
  ASSERT_NE(cameras.GetCamera(0), nullptr);
  EXPECT_EQ(cameras.GetCamera(0)->viewX, 12.5f);
  EXPECT_EQ(cameras.GetCamera(0)->angle, 45);
  EXPECT_EQ(cameras.GetCamera(0)->target, 100003);
  EXPECT_EQ(cameras.GetCamera(0)->beginScript.real, 7);
  EXPECT_EQ(cameras.GetCamera(0)->endScript.real, -1);
  EXPECT_EQ(cameras.GetCamera(0)->viewProjMatrix.m[1], turned);
  EXPECT_EQ(cameras.GetCamera(1)->viewHeight, 99);
}

// Regression guard: a truncated saved state must not cost the cameras that exist.
TEST_F(CameraSlots, ATruncatedSavedStateIsRefusedAndTheCamerasStay) {
  CameraManager& cameras = Cameras();
  cameras.CreateCamera()->viewWidth = 640;
  std::vector<uint8_t> state;
  cameras.Serialize(state);
  for (size_t cut : {size_t{0}, size_t{3}, size_t{9}, state.size() - 1}) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(cameras.Deserialize(state.data(), cut));
    ASSERT_NE(cameras.GetCamera(0), nullptr);
    EXPECT_EQ(cameras.GetCamera(0)->viewWidth, 640);
  }
  const uint8_t hugeCount[] = {0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_FALSE(cameras.Deserialize(hugeCount, sizeof hugeCount));
}

}  // namespace
