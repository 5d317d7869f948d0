// The camera builtins as scripts call them.
#include <cstring>

#include "runner/builtins/camera_builtins.h"
#include "runner/render/camera_manager.h"
#include "struct_world.h"

namespace {

class CameraBuiltins : public StructWorld {
 protected:
  void SetUp() override {
    StructWorld::SetUp();
    Camera_RegisterBuiltins();
    Cameras_Reset();
  }
  void TearDown() override {
    Cameras_Reset();
    StructWorld::TearDown();
  }
  double Number(const tv::Owned& value) { return BkValue_ToReal(value.v); }
  int32_t NewView(std::initializer_list<BkValue> arguments) {
    return static_cast<int32_t>(Number(Call("camera_create_view", arguments)));
  }
  std::vector<double> Elements(const tv::Owned& value) {
    std::vector<double> out;
    if (BkValue_Kind(value.v) != KIND_ARRAY) return out;
    for (int32_t i = 0; i < ValueArray_Length(value.v.arr); ++i) out.push_back(BkValue_ToReal(*ValueArray_At(value.v.arr, i)));
    return out;
  }
};

TEST_F(CameraBuiltins, AViewCameraOfFourArgumentsHasUnlimitedSpeedAndBuiltMatrices) {
  const int32_t id = NewView({tv::Real(10), tv::Real(20), tv::Real(320), tv::Real(240)});
  ASSERT_GE(id, 0);
  EXPECT_EQ(Number(Call("camera_get_view_speed_x", {tv::Real(id)})), -1);
  EXPECT_EQ(Number(Call("camera_get_view_border_y", {tv::Real(id)})), 0);
  EXPECT_EQ(Number(Call("camera_get_view_angle", {tv::Real(id)})), 0);
  EXPECT_EQ(Number(Call("camera_get_view_target", {tv::Real(id)})), -1);
  EXPECT_FALSE(Cameras().GetCamera(id)->dirty);
  // A plain camera does not move when following: its speed is 0.
  const int32_t plain = static_cast<int32_t>(Number(Call("camera_create", {})));
  EXPECT_EQ(Number(Call("camera_get_view_speed_x", {tv::Real(plain)})), 0);
}

TEST_F(CameraBuiltins, SettersMoveTheViewAndGettersReadItBack) {
  const int32_t id = NewView({tv::Real(0), tv::Real(0), tv::Real(100), tv::Real(100)});
  Call("camera_set_view_pos", {tv::Real(id), tv::Real(5), tv::Real(6)});
  Call("camera_set_view_size", {tv::Real(id), tv::Real(50), tv::Real(60)});
  Call("camera_set_view_angle", {tv::Real(id), tv::Real(15)});
  Call("camera_set_view_border", {tv::Real(id), tv::Real(7), tv::Real(8)});
  EXPECT_TRUE(Cameras().GetCamera(id)->dirty);
  EXPECT_EQ(Number(Call("camera_get_view_x", {tv::Real(id)})), 5);
  EXPECT_EQ(Number(Call("camera_get_view_height", {tv::Real(id)})), 60);
  EXPECT_EQ(Number(Call("camera_get_view_angle", {tv::Real(id)})), 15);
  EXPECT_EQ(Number(Call("camera_get_view_border_x", {tv::Real(id)})), 7);
  // Reading a matrix rebuilds a moved camera first.
  EXPECT_EQ(Elements(Call("camera_get_view_mat", {tv::Real(id)})).size(), 16u);
  EXPECT_FALSE(Cameras().GetCamera(id)->dirty);
}

TEST_F(CameraBuiltins, AFollowedObjectComesBackAsAnInstanceReference) {
  const int32_t id = NewView({tv::Real(0), tv::Real(0), tv::Real(100), tv::Real(100), tv::Real(0), tv::Real(3)});
  tv::Owned target = Call("camera_get_view_target", {tv::Real(id)});
  EXPECT_EQ(BkValue_Kind(target.v), KIND_REF);
  EXPECT_EQ(BkValue_RefType(target.v), REFTYPE_INSTANCE);
  EXPECT_EQ(BkValue_RefIndex(target.v), 3);
}

TEST_F(CameraBuiltins, TheProjectionReadBackIsTheSetOneWithItsSecondColumnNegated) {
  const int32_t id = static_cast<int32_t>(Number(Call("camera_create", {})));
  std::vector<BkValue> numbers;
  for (int i = 0; i < 16; ++i) numbers.push_back(tv::Real(i + 1));
  BkValue array = Array({numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5], numbers[6], numbers[7],
                         numbers[8], numbers[9], numbers[10], numbers[11], numbers[12], numbers[13], numbers[14],
                         numbers[15]});
  Call("camera_set_proj_mat", {tv::Real(id), array});
  const std::vector<double> read = Elements(Call("camera_get_proj_mat", {tv::Real(id)}));
  ASSERT_EQ(read.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(read[i], i % 4 == 1 ? -(i + 1) : i + 1) << i;
}

TEST_F(CameraBuiltins, BadCallsReportTheirMessageAndChangeNothing) {
  const int32_t id = NewView({tv::Real(0), tv::Real(0), tv::Real(100), tv::Real(100)});
  const int32_t other = NewView({tv::Real(1), tv::Real(2), tv::Real(3), tv::Real(4)});
  Matrix4 before = Cameras().GetCamera(id)->viewMatrix;
  struct Case {
    const char* name;
    std::vector<BkValue> arguments;
    const char* message;
  };
  const Case cases[] = {
      {"camera_create", {tv::Real(1)}, "camera_create() - doesn't take any arguments"},
      {"camera_create_view", {tv::Real(1), tv::Real(2)}, "camera_create_view() - must have at least 4 arguments"},
      {"camera_destroy", {}, "camera_destroy() - wrong number of arguments"},
      {"camera_set_view_pos", {tv::Real(id), tv::Real(1)}, "camera_set_view_pos() - wrong number of arguments"},
      {"camera_set_view_mat",
       {tv::Real(id), Array({tv::Real(1), tv::Real(2)})},
       "camera_set_view_mat() - must be 16 entries in array"},
      {"camera_set_view_mat", {tv::Real(id), tv::Real(3)}, "camera_set_view_mat() - array invalid (has it been created properly?)"},
      {"camera_copy_transforms", {tv::Real(id), tv::Real(id)}, "camera_copy_transforms() - source and destination cameras are the same"},
      {"camera_copy_transforms", {tv::Real(99), tv::Real(id)}, "camera_copy_transforms() - camera to copy to doesn't exist"},
      {"camera_copy_transforms", {tv::Real(id), tv::Real(99)}, "camera_copy_transforms() - camera to copy from doesn't exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    errors.clear();
    std::vector<BkValue> arguments = c.arguments;
    std::vector<BkValue*> pointers;
    for (BkValue& v : arguments) pointers.push_back(&v);
    tv::Owned result;
    CallBuiltinByIndex(nullptr, nullptr, &result.v, static_cast<int>(arguments.size()), IndexOf(c.name), pointers.data());
    EXPECT_EQ(errors.only(), c.message);
    EXPECT_EQ(Number(result), -1);
  }
  EXPECT_EQ(Number(Call("camera_get_view_x", {tv::Real(id)})), 0);
  EXPECT_EQ(std::memcmp(&before, &Cameras().GetCamera(id)->viewMatrix, sizeof before), 0);
  EXPECT_NE(Cameras().GetCamera(other), nullptr);
  // A camera id that names no camera is quietly ignored.
  errors.clear();
  EXPECT_EQ(Number(Call("camera_get_view_width", {tv::Real(42)})), -1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CameraBuiltins, DestroyingTheActiveCameraLeavesNoActiveCamera) {
  const int32_t id = NewView({tv::Real(0), tv::Real(0), tv::Real(100), tv::Real(100)});
  Call("camera_apply", {tv::Real(id)});
  EXPECT_EQ(Number(Call("camera_get_active", {})), id);
  Call("camera_set_default", {tv::Real(id)});
  EXPECT_EQ(Number(Call("camera_get_default", {})), id);
  Call("camera_destroy", {tv::Real(id)});
  EXPECT_EQ(Number(Call("camera_get_active", {})), -1);
  EXPECT_EQ(Number(Call("camera_get_default", {})), -1);
}

TEST_F(CameraBuiltins, ScriptGettersGiveBackWhatWasStored) {
  const int32_t id = static_cast<int32_t>(Number(Call("camera_create", {})));
  Call("camera_set_begin_script", {tv::Real(id), tv::Real(4)});
  EXPECT_EQ(Number(Call("camera_get_begin_script", {tv::Real(id)})), 4);
  EXPECT_EQ(Number(Call("camera_get_end_script", {tv::Real(id)})), -1);
}

}  // namespace
