// Layer position builtins and sequence presence as compiled code calls them.
#include "room/layer_builtin_world.h"
#include "runner/room/room_run.h"

namespace {

class LayerPositionBuiltins : public LayerBuiltinWorld {};

TEST_F(LayerPositionBuiltins, OffsetsAndVerticalSpeedMoveTheNamedLayer) {
  const int32_t id = NewLayer(10, "Clouds");
  RoomLayer& layer = *run->FindLayerById(id);
  EXPECT_EQ(Call("layer_x", {Str("CLOUDS"), Real(12)}).real(), -1);
  EXPECT_EQ(Call("layer_y", {LayerRef(id), Real(-3)}).real(), -1);
  EXPECT_EQ(layer.xOffset, 12);
  EXPECT_EQ(layer.yOffset, -3);
  EXPECT_EQ(Call("layer_vspeed", {LayerRef(id), Real(2)}).real(), -1);
  EXPECT_EQ(Call("layer_get_vspeed", {LayerRef(id)}).real(), 2);
  // The step's layer update carries the layer down by its speed; a later layer_x moves x only.
  run->UpdateLayers();
  run->UpdateLayers();
  EXPECT_EQ(layer.yOffset, 1);
  Call("layer_x", {LayerRef(id), Real(0)});
  EXPECT_EQ(layer.xOffset, 0);
  EXPECT_EQ(layer.yOffset, 1);
  EXPECT_EQ(Call("layer_x", {Str("nowhere"), Real(5)}).real(), -1);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(LayerPositionBuiltins, AUiLayersOffsetIsNotTheRoomLayers) {
  RoomLayer* ui = run->CreateLayer(0, "hud", 2);
  const int32_t id = ui->id;
  Call("layer_x", {LayerRef(id), Real(30)});
  Call("layer_y", {LayerRef(id), Real(30)});
  EXPECT_EQ(run->FindLayerById(id)->xOffset, 0);
  EXPECT_EQ(run->FindLayerById(id)->yOffset, 0);
  Call("layer_vspeed", {LayerRef(id), Real(4)});
  EXPECT_EQ(run->FindLayerById(id)->vSpeed, 4) << "every layer type scrolls";
}

TEST_F(LayerPositionBuiltins, ASequencePlaysWhileAnElementOfItIsListedAndStillThere) {
  const int32_t id = NewLayer(0, "Cutscene");
  LayerElement element;
  element.type = LAYER_ELEMENT_SEQUENCE;
  element.sequence = 3;
  const int32_t first = run->AddLayerElement(run->FindLayerById(id), element);
  element.sequence = 5;
  const int32_t second = run->AddLayerElement(run->FindLayerById(id), element);
  EXPECT_EQ(Call("sequence_instance_exists", {Real(3)}).real(), 0) << "not listed: no instance was made";
  run->sequenceElementIds = {first, second};
  EXPECT_EQ(Call("sequence_instance_exists", {Ref(REFTYPE_SEQUENCE, 3)}).kind(), KIND_BOOL);
  EXPECT_EQ(Call("sequence_instance_exists", {Ref(REFTYPE_SEQUENCE, 3)}).real(), 1);
  EXPECT_EQ(Call("sequence_instance_exists", {Real(5)}).real(), 1);
  EXPECT_EQ(Call("sequence_instance_exists", {Real(4)}).real(), 0);
  // A listed id whose element was removed is passed over.
  run->RemoveElement(first);
  EXPECT_EQ(Call("sequence_instance_exists", {Real(3)}).real(), 0);
  EXPECT_EQ(Call("sequence_instance_exists", {Real(5)}).real(), 1);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(LayerPositionBuiltins, AWrongArgumentCountIsReported) {
  const struct {
    const char* name;
    std::vector<double> arguments;
    const char* message;
  } cases[] = {
      {"layer_x", {0}, "layer_x() - wrong number of arguments"},
      {"layer_y", {0, 1, 2}, "layer_y() - wrong number of arguments"},
      {"layer_vspeed", {}, "layer_vspeed() - wrong number of arguments"},
      {"sequence_instance_exists", {}, "sequence_instance_exists() - wrong number of arguments"},
  };
  for (const auto& c : cases) {
    errors.clear();
    std::vector<BkValue> arguments;
    for (double a : c.arguments) arguments.push_back(Real(a));
    Call(c.name, std::move(arguments));
    EXPECT_EQ(errors.only(), c.message);
  }
}

}  // namespace
