// Instance commands in a running game, called by compiled event code through the
// builtins: creation at a depth (onto a layer that follows later depth changes), the
// point commands position_destroy and position_change, and targets given by number.
//
// The game: oCtl, placed once in rCommands, runs the test's action in its Step event;
// oThing and oOther have no events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runner/app/runner_session.h"
#include "runner/instance/collision_primitives.h"
#include "runner/instance/instance.h"
#include "runner/script/compiled.h"
#include "runner/script/compiled_code.h"
#include "runner/sprite/sprite.h"
#include "support/error_capture.h"
#include "tools/datafile/game_description.h"

using namespace zvk;

namespace {

FunctionLink fn_instance_create_depth{"instance_create_depth"};
FunctionLink fn_instance_exists{"instance_exists"};
FunctionLink fn_layer_get_depth{"layer_get_depth"};
FunctionLink fn_layer_has_instance{"layer_has_instance"};
FunctionLink fn_position_destroy{"position_destroy"};
FunctionLink fn_position_change{"position_change"};
FunctionLink fn_variable_instance_get{"variable_instance_get"};
FunctionLink fn_variable_instance_set{"variable_instance_set"};
FunctionLink fn_variable_instance_exists{"variable_instance_exists"};
BuiltinVarLink b_layer{"layer"};
BuiltinVarLink b_depth{"depth"};
BuiltinVarLink b_sprite_index{"sprite_index"};
BuiltinVarLink b_image_angle{"image_angle"};
BuiltinVarLink b_object_index{"object_index"};
VarLink v_score{"score"};

// The instance an instance reference (what instance_create_depth answers) names.
CObjInstance* InstanceOf(const Value& reference) { return Instance_FindById(BkValue_RefIndex(reference)); }

std::function<void(Self)>& OnStep() {
  static std::function<void(Self)> action;
  return action;
}

void CtlStep(BkObjectBase* selfObject, BkObjectBase*) {
  if (OnStep()) OnStep()(Self(selfObject));
}

}  // namespace

ZVK_OBJECT_EVENT(oCtl, Step, 0, CtlStep);

namespace {

constexpr int32_t kThing = 1, kOther = 2;  // object indices, in the order of the game's objects

datafile::GameDescription CommandsGame() {
  datafile::GameDescription game;
  game.header.windowWidth = 320;
  game.header.windowHeight = 240;
  datafile::ObjectDescription ctl;
  ctl.name = "oCtl";
  ctl.events = {{3, 0, "zvk_Object_oCtl_Step_0"}};
  datafile::ObjectDescription thing;
  thing.name = "oThing";
  datafile::ObjectDescription other;
  other.name = "oOther";
  game.objects = {ctl, thing, other};
  datafile::RoomDescription room;
  room.name = "rCommands";
  room.width = 640;
  room.height = 480;
  datafile::RoomInstanceDescription placed;
  placed.object = "oCtl";
  room.instances = {placed};
  game.rooms = {room};
  return game;
}

class InstanceCommandsGame : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = datafile::BuildGameData(CommandsGame());
    ASSERT_TRUE(Runner_StartFromMemory(bytes_.data(), bytes_.size(), RunnerSessionOptions{}));
  }
  void TearDown() override {
    OnStep() = nullptr;
    Runner_Shutdown();
  }

  // Runs one frame whose Step event of oCtl runs `action`.
  void StepWith(std::function<void(Self)> action) {
    OnStep() = std::move(action);
    EXPECT_EQ(Runner_RunFrames(1), 1);
    OnStep() = nullptr;
  }

  // A sprite whose box is (0, 0) to (right, bottom) around the origin, with that mask.
  static int32_t MakeSprite(float right, float bottom, int32_t xOrigin, int32_t yOrigin, int32_t mask) {
    CSprite* sprite = Sprite_Add(("sCmd" + std::to_string(Sprite_Count())).c_str(), 32, 32, 1);
    sprite->bboxLeft = 0, sprite->bboxTop = 0, sprite->bboxRight = right, sprite->bboxBottom = bottom;
    sprite->xOrigin = xOrigin, sprite->yOrigin = yOrigin;
    sprite->maskSetting = mask;
    return sprite->index;
  }

  std::vector<uint8_t> bytes_;
};

// Regression: instance_create_depth left the instance on no layer, so the layer builtins
// did not see it and a later change of its depth was never applied.
TEST_F(InstanceCommandsGame, CreateDepthPutsTheInstanceOnALayerThatFollowsItsDepth) {
  Value made;
  StepWith([&](Self self) {
    made = Call(fn_instance_create_depth, self, self, 10, 20, 5, kThing);
    const Value layer = Self(InstanceOf(made))[b_layer];
    EXPECT_NE(layer.Real(), -1.0) << "on a layer";
    EXPECT_EQ(Call(fn_layer_get_depth, self, self, layer).Real(), 5.0);
    EXPECT_TRUE(Call(fn_layer_has_instance, self, self, layer, made).Real() != 0.0);
    Self(InstanceOf(made))[b_depth] = 40;
  });
  StepWith([&](Self self) {
    const Value layer = Self(InstanceOf(made))[b_layer];
    EXPECT_EQ(Call(fn_layer_get_depth, self, self, layer).Real(), 40.0) << "the depth change moved it";
    EXPECT_TRUE(Call(fn_layer_has_instance, self, self, layer, made).Real() != 0.0);
  });
}

// Regression: position_destroy and position_change tested the bounding box, so the
// corners of a turned box and instances without a mask were hit.
TEST_F(InstanceCommandsGame, PointCommandsUseThePreciseTest) {
  const int32_t box = MakeSprite(15, 15, 0, 0, 0);
  const int32_t turned = MakeSprite(9, 9, 5, 5, SPRITE_MASK_ROTATED_RECTANGLE);
  const struct {
    const char* what;
    int32_t sprite;  // -1: none
    float angle;
    float px, py;  // relative to the instance
    bool hit;
  } cases[] = {
      {"inside a box", box, 0, 3, 3, true},
      {"beside a box", box, 0, 20, 3, false},
      {"inside a turned box", turned, 45, 1, 1, true},
      {"in a turned box's bounding box, outside the box", turned, 45, -6, -6, false},
      {"at the position of an instance without a mask", -1, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const FunctionLink* command : {&fn_position_destroy, &fn_position_change}) {
      const bool destroy = command == &fn_position_destroy;
      Value made;
      StepWith([&](Self self) {
        made = Call(fn_instance_create_depth, self, self, 100, 100, 0, kThing);
        Self(InstanceOf(made))[b_sprite_index] = c.sprite;
        Self(InstanceOf(made))[b_image_angle] = c.angle;
        if (destroy)
          Call(fn_position_destroy, self, self, 100 + c.px, 100 + c.py);
        else
          Call(fn_position_change, self, self, 100 + c.px, 100 + c.py, kOther, false);
      });
      StepWith([&](Self self) {
        const bool exists = Call(fn_instance_exists, self, self, made).Real() != 0.0;
        if (destroy) {
          EXPECT_EQ(!exists, c.hit) << "position_destroy";
        } else {
          EXPECT_TRUE(exists);
          EXPECT_EQ(Value(Self(InstanceOf(made))[b_object_index]).Real() == kOther, c.hit) << "position_change";
        }
        if (exists) CObjInstance::DestroyWithEvents(InstanceOf(made));
      });
    }
  }
}

// Regression: the target number -5 (global) designated nothing, so the variable builtins
// read undefined and wrote nowhere.
TEST_F(InstanceCommandsGame, TheGlobalTargetDesignatesTheGlobalObject) {
  ErrorCapture errors;
  StepWith([&](Self self) {
    global[v_score] = 7;
    EXPECT_EQ(Call(fn_variable_instance_get, self, self, -5, "score").Real(), 7.0);
    EXPECT_TRUE(Call(fn_variable_instance_exists, self, self, -5, "score").Real() != 0.0);
    Call(fn_variable_instance_set, self, self, -5, "score", 9);
    EXPECT_EQ(Value(global[v_score]).Real(), 9.0);
  });
  EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

}  // namespace
