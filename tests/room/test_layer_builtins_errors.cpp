// Bad input to the layer builtins: wrong argument counts with each builtin's own message
// and default result, layer arguments of the wrong kind, ids that name nothing, destroyed
// instances and no room at all. None of it may crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "room/layer_builtin_world.h"

namespace {

using LayerBuiltinErrors = LayerBuiltinWorld;

// What a builtin leaves as its result when it stops early.
struct Default {
  uint32_t kind;
  double real = 0;         // for KIND_REAL and KIND_BOOL
  int32_t refType = 0;     // for KIND_REF
  int32_t refIndex = 0;
};
Default RealDefault(double value) { return {KIND_REAL, value}; }
Default RefDefault(int32_t type, int32_t index) { return {KIND_REF, 0, type, index}; }
const Default kUndefined{KIND_UNDEFINED};
const Default kFalse{KIND_BOOL, 0};

void ExpectDefault(const OwnedValue& result, const Default& expected, const std::string& name) {
  ASSERT_EQ(result.kind(), expected.kind) << name;
  if (expected.kind == KIND_REAL || expected.kind == KIND_BOOL) {
    EXPECT_EQ(result.v.real, expected.real) << name;
  }
  if (expected.kind == KIND_REF) {
    EXPECT_TRUE(result.IsRef(expected.refType, expected.refIndex)) << name;
  }
}

struct CountCase {
  const char* name;
  int argc;  // a wrong count
  const char* message;
  Default result;
};

const CountCase kCountCases[] = {
    {"layer_get_id", 2, "layer_get_id() - takes a single argument", RefDefault(REFTYPE_LAYER, -1)},
    {"layer_get_id_at_depth", 0, "layer_get_id_at_depth() - takes a single argument", kUndefined},
    {"layer_get_depth", 2, "layer_get_depth() - wrong number of arguments", RealDefault(-1)},
    {"layer_create", 0, "layer_create() - must have at least 1 argument", RefDefault(REFTYPE_LAYER, -1)},
    {"layer_destroy", 0, "layer_destroy() - wrong number of arguments", RealDefault(-1)},
    {"layer_set_visible", 1, "layer_set_visible() - wrong number of arguments", RealDefault(-1)},
    {"layer_get_visible", 2, "layer_get_visible() - wrong number of arguments", RealDefault(0)},
    {"layer_exists", 0, "layer_exists() - wrong number of arguments", RealDefault(0)},
    {"layer_get_x", 0, "layer_get_x() - wrong number of arguments", RealDefault(0)},
    {"layer_get_y", 2, "layer_get_y() - wrong number of arguments", RealDefault(0)},
    {"layer_hspeed", 1, "layer_hspeed() - wrong number of arguments", RealDefault(-1)},
    {"layer_get_hspeed", 0, "layer_get_hspeed() - wrong number of arguments", RealDefault(0)},
    {"layer_get_vspeed", 0, "layer_get_vspeed() - wrong number of arguments", RealDefault(0)},
    {"layer_get_flexpanel_node", 0, "layer_get_flexpanel_node() - wrong number of arguments", kUndefined},
    {"layer_script_begin", 1, "layer_script_begin() - wrong number of arguments", RealDefault(-1)},
    {"layer_script_end", 3, "layer_script_end() - wrong number of arguments", RealDefault(-1)},
    {"layer_get_script_begin", 0, "layer_get_script_begin() - wrong number of arguments", RefDefault(REFTYPE_SCRIPT, -1)},
    {"layer_get_script_end", 2, "layer_get_script_end() - wrong number of arguments", RefDefault(REFTYPE_SCRIPT, -1)},
    {"layer_shader", 1, "layer_shader() - wrong number of arguments", RealDefault(-1)},
    {"layer_get_shader", 0, "layer_get_shader() - wrong number of arguments", RefDefault(REFTYPE_SHADER, -1)},
    {"layer_get_all", 1, "layer_get_all() - doesn't take any arguments", RealDefault(-1)},
    {"layer_get_name", 0, "layer_get_name() - takes a layer name or ID", RealDefault(-1)},
    {"layer_depth", 1, "layer_depth() - wrong number of parameters", RealDefault(-1)},
    {"layer_force_draw_depth", 1, "layer_force_draw_depth() - takes two parameters", kUndefined},
    {"layer_add_instance", 1, "layer_add_instance() - wrong number of arguments", RealDefault(-1)},
    {"layer_has_instance", 3, "layer_has_instance() - wrong number of arguments", kFalse},
    {"layer_instance_get_instance", 0, "layer_instance_get_instance() - wrong number of arguments",
     RefDefault(REFTYPE_INSTANCE, -4)},
    {"layer_destroy_instances", 2, "layer_destroy_instances() - takes one argument", RealDefault(-1)},
    {"instance_activate_layer", 0, "instance_activate_layer() - wrong number of arguments", RealDefault(0)},
    {"instance_deactivate_layer", 2, "instance_deactivate_layer() - wrong number of arguments", RealDefault(0)},
    {"layer_get_all_elements", 0, "layer_get_all_elements() - takes one argument", RealDefault(-1)},
    {"layer_get_element_layer", 2, "layer_get_element_layer() - takes a single parameter", RealDefault(-1)},
    {"layer_get_element_type", 0, "layer_get_element_type() - takes a single parameter", RealDefault(-1)},
    {"layer_element_move", 1, "layer_element_move() - takes two parameters", RealDefault(-1)},
    {"draw_tilemap", 2, "draw_tilemap() - wrong number of arguments", RealDefault(-1)},
    {"draw_tile", 4, "draw_tile() - wrong number of arguments", RealDefault(-1)},
};

TEST_F(LayerBuiltinErrors, AWrongArgumentCountRaisesTheBuiltinsMessageAndLeavesItsDefault) {
  NewLayer(0, "present");
  for (const CountCase& c : kCountCases) {
    errors.clear();
    std::vector<BkValue> arguments;
    for (int i = 0; i < c.argc; ++i) arguments.push_back(Real(0));
    OwnedValue result = Call(c.name, arguments);
    EXPECT_EQ(errors.only(), c.message) << c.name;
    ExpectDefault(result, c.result, c.name);
  }
}

// Builtins registered without a count check must not read an argument that is not there.
TEST_F(LayerBuiltinErrors, UncheckedBuiltinsCalledWithoutArgumentsChangeNothing) {
  LayerTargetRoom = 3;
  Call("layer_set_target_room", {});
  EXPECT_EQ(LayerTargetRoom, 3);
  EXPECT_EQ(Call("layer_get_type", {}).real(), -1);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

// A layer argument of the wrong kind: the reader's type error, then the layer is not found.
struct KindCase {
  const char* what;
  std::function<BkValue()> make;
  const char* typeName;
};

TEST_F(LayerBuiltinErrors, ALayerArgumentOfTheWrongKindIsATypeErrorAndFindsNoLayer) {
  const int32_t id = NewLayer(0, "present");
  MakeOn(id);
  const double elementId = run->FindLayerById(id)->elements[0].id;
  const KindCase cases[] = {
      {"struct", [] { return Struct(); }, "struct"},
      {"undefined", [] { return Undefined(); }, "undefined"},
      {"instance reference", [] { return Ref(REFTYPE_INSTANCE, 100001); }, "instance"},
  };
  for (const KindCase& c : cases) {
    errors.clear();
    console.text.clear();
    OwnedValue depth = Call("layer_get_depth", {c.make()});
    EXPECT_EQ(errors.only(), std::string("layer_get_depth argument 1 incorrect type (") + c.typeName +
                                 ") expecting a layer")
        << c.what;
    EXPECT_EQ(depth.real(), -1) << c.what;
    EXPECT_TRUE(Warned("layer_get_depth() - layer not found in current room\n")) << c.what;

    errors.clear();
    Call("layer_element_move", {Real(elementId), c.make()});
    EXPECT_EQ(errors.only(), std::string("layer_element_move argument 2 incorrect type (") + c.typeName +
                                 ") expecting a layer")
        << c.what;
  }
}

// Ids that never named anything: the listed warning, or the silent default.
struct MissingCase {
  const char* name;
  std::vector<double> arguments;
  const char* warning;  // null: silent
  Default result;
};

TEST_F(LayerBuiltinErrors, IdsOfLayersAndElementsThatDoNotExistGiveWarningsOrDefaults) {
  const double noLayer = 987654;
  const double noElement = 876543;
  const MissingCase cases[] = {
      {"layer_get_depth", {noLayer}, "layer_get_depth() - layer not found in current room\n", RealDefault(-1)},
      {"layer_destroy", {noLayer}, "layer_destroy() - layer not found in current room\n", RealDefault(-1)},
      {"layer_set_visible", {noLayer, 1}, "layer_set_visible() - could not find specified layer in current room\n",
       RealDefault(-1)},
      {"layer_get_visible", {noLayer}, "layer_get_visible() - could not find specified layer in current room\n",
       RealDefault(0)},
      {"layer_get_name", {noLayer}, "layer_get_name() - can't find specified layer\n", RealDefault(-1)},
      {"layer_depth", {noLayer, 5}, "layer_depth() - can't find specified layer\n", RealDefault(-1)},
      {"layer_get_x", {noLayer}, nullptr, RealDefault(0)},
      {"layer_hspeed", {noLayer, 3}, nullptr, RealDefault(-1)},
      {"layer_get_script_end", {noLayer}, nullptr, RefDefault(REFTYPE_SCRIPT, -1)},
      {"layer_get_shader", {noLayer}, nullptr, RefDefault(REFTYPE_SHADER, -1)},
      {"layer_get_type", {noLayer}, nullptr, RealDefault(-1)},
      {"layer_has_instance", {noLayer, 100001}, "layer_has_instance() - could not find specified layer in current room\n",
       kFalse},
      {"layer_destroy_instances", {noLayer}, "layer_destroy_instances() - can't find specified layer\n", RealDefault(-1)},
      {"instance_activate_layer", {noLayer}, nullptr, RealDefault(0)},
      {"layer_get_all_elements", {noLayer}, "layer_get_all_elements() - can't find specified layer\n", RealDefault(-1)},
      {"layer_get_element_layer", {noElement}, "layer_get_element_layer() - can't find specified element\n",
       RealDefault(-1)},
      {"layer_get_element_type", {noElement}, "layer_get_element_type() - can't find specified element\n",
       RealDefault(-1)},
      {"layer_element_move", {noElement, noLayer}, "layer_element_move() - can't find specified element\n",
       RealDefault(-1)},
      {"layer_instance_get_instance", {noElement}, nullptr, RefDefault(REFTYPE_INSTANCE, -4)},
      {"draw_tilemap", {noElement, 0, 0}, "draw_tilemap() - couldn't find specified tilemap\n", RealDefault(-1)},
  };
  for (const MissingCase& c : cases) {
    console.text.clear();
    std::vector<BkValue> arguments;
    for (double a : c.arguments) arguments.push_back(Real(a));
    OwnedValue result = Call(c.name, arguments);
    ExpectDefault(result, c.result, c.name);
    if (c.warning)
      EXPECT_TRUE(Warned(c.warning)) << c.name << ": " << console.text;
    else
      EXPECT_EQ(console.text, "") << c.name;
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(LayerBuiltinErrors, MovingToALayerThatDoesNotExistWarnsAndLeavesTheElement) {
  const int32_t id = NewLayer(0, "home");
  MakeOn(id);
  const int32_t elementId = run->FindLayerById(id)->elements[0].id;
  Call("layer_element_move", {Real(elementId), Str("nowhere")});
  EXPECT_TRUE(Warned("layer_element_move() - can't find target layer\n"));
  EXPECT_EQ(run->FindLayerById(id)->elements.size(), 1u);
}

TEST_F(LayerBuiltinErrors, AddInstanceTreatsAMissingLayerOrInstanceAsRuntimeErrors) {
  const int32_t id = NewLayer(0, "L");
  Call("layer_add_instance", {Real(987654), Real(100001)});
  EXPECT_EQ(errors.only(), "layer_add_instance() - could not find specified layer in current room");
  errors.clear();
  CObjInstance* gone = MakeOn(id);
  const int32_t goneId = gone->instanceId;
  CObjInstance::DestroyWithEvents(gone);
  run->RemoveDeadInstances(0);
  Call("layer_add_instance", {LayerRef(id), Real(goneId)});
  EXPECT_EQ(errors.only(), "layer_add_instance() - could not find specified instance");
}

// With no current room every builtin finds nothing and answers its default.
TEST_F(LayerBuiltinErrors, WithoutACurrentRoomNothingIsFoundAndNothingCrashes) {
  CRoom* saved = Room_Current().record;
  Room_Current().record = nullptr;
  struct NoRoomCase {
    const char* name;
    std::vector<double> arguments;
    const char* warning;
    Default result;
  } cases[] = {
      {"layer_get_id", {}, nullptr, RefDefault(REFTYPE_LAYER, -1)},  // no count check without a room
      {"layer_get_all", {}, nullptr, RealDefault(-1)},
      {"layer_get_name", {1}, nullptr, RealDefault(-1)},
      {"layer_depth", {1, 2}, nullptr, RealDefault(-1)},
      {"layer_exists", {1}, nullptr, RealDefault(0)},
      {"layer_get_depth", {1}, "layer_get_depth() - layer not found in current room\n", RealDefault(-1)},
      {"layer_destroy_instances", {1}, nullptr, RealDefault(-1)},
      {"layer_get_all_elements", {1}, nullptr, RealDefault(-1)},
      {"layer_get_element_layer", {1}, "layer_get_element_layer() - room is invalid\n", RealDefault(-1)},
      {"layer_get_element_type", {1}, "layer_get_element_type() - room is invalid\n", RealDefault(-1)},
      {"layer_element_move", {1, 1}, "layer_element_move() - room is invalid\n", RealDefault(-1)},
      {"draw_tilemap", {1, 0, 0}, "draw_tilemap() - couldn't find specified tilemap\n", RealDefault(-1)},
      {"layer_instance_get_instance", {1}, nullptr, RefDefault(REFTYPE_INSTANCE, -4)},
  };
  for (const NoRoomCase& c : cases) {
    console.text.clear();
    std::vector<BkValue> arguments;
    for (double a : c.arguments) arguments.push_back(Real(a));
    OwnedValue result = Call(c.name, arguments);
    ExpectDefault(result, c.result, c.name);
    if (c.warning)
      EXPECT_TRUE(Warned(c.warning)) << c.name << ": " << console.text;
    else
      EXPECT_EQ(console.text, "") << c.name;
  }
  OwnedValue atDepth = Call("layer_get_id_at_depth", {Real(0)});
  ASSERT_EQ(atDepth.length(), 1);
  EXPECT_EQ(BkValue_RefIndex(atDepth.at(0)), -1);
  // A layer made without a room joins none but still takes an id.
  EXPECT_GE(LayerIdOf(Call("layer_create", {Real(0), Str("floating")})), 0);
  Call("layer_add_instance", {Real(1), Real(100001)});
  EXPECT_EQ(errors.only(), "layer_add_instance() - could not find specified layer in current room");
  Room_Current().record = saved;
}

}  // namespace
