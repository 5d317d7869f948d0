// The layer builtins on whole layers, called by index in a running room: finding layers
// by name and id, creating and destroying them, their order and depth, visibility, the
// target room and the forced drawing depth.
#include <gtest/gtest.h>

#include "room/layer_builtin_world.h"
#include "runner/value/gc.h"

namespace {

using LayerBuiltins = LayerBuiltinWorld;

TEST_F(LayerBuiltins, LayersAreFoundByNameIgnoringCaseAndById) {
  const int32_t walls = NewLayer(100, "Walls");
  ASSERT_GE(walls, 0);
  EXPECT_EQ(LayerIdOf(Call("layer_get_id", {Str("wALLS")})), walls);
  EXPECT_EQ(LayerIdOf(Call("layer_get_id", {Str("Floor")})), -1);
  EXPECT_EQ(Call("layer_exists", {LayerRef(walls)}).real(), 1);
  EXPECT_EQ(Call("layer_exists", {Real(walls)}).real(), 1);  // a plain number is an id too
  EXPECT_EQ(Call("layer_exists", {Str("walls")}).real(), 1);
  EXPECT_EQ(Call("layer_exists", {LayerRef(walls + 50)}).real(), 0);
  EXPECT_EQ(Call("layer_get_depth", {Str("WALLS")}).real(), 100);
  EXPECT_EQ(Call("layer_get_name", {LayerRef(walls)}).text(), "Walls");
  EXPECT_EQ(Call("layer_get_type", {LayerRef(walls)}).real(), 1);
  EXPECT_TRUE(errors.empty()) << errors.only();
  EXPECT_EQ(console.text, "");
}

TEST_F(LayerBuiltins, LayerGetIdUsesTheTextFormOfANonStringName) {
  const int32_t named = NewLayer(0, "7");
  EXPECT_EQ(LayerIdOf(Call("layer_get_id", {Real(7)})), named);
}

TEST_F(LayerBuiltins, UnnamedLayersAreNamedAfterTheirIdInLowerCaseHex) {
  LayerIds_NoteDataLayer(0x2c);
  const int32_t id = NewLayer(100);
  EXPECT_EQ(id, 0x2d);
  EXPECT_EQ(Call("layer_get_name", {LayerRef(id)}).text(), "_layer_2d");
}

TEST_F(LayerBuiltins, GuiNamesMakeUiLayersWhoseDepthCannotBeSet) {
  const int32_t viewUi = NewLayer(10, "hud_gui_layer");
  const int32_t guiUi = NewLayer(10, "hud_gui_gui_layer");
  EXPECT_EQ(Call("layer_get_type", {LayerRef(viewUi)}).real(), 2);
  EXPECT_EQ(Call("layer_get_type", {LayerRef(guiUi)}).real(), 4);
  for (int32_t id : {viewUi, guiUi}) {
    errors.clear();
    Call("layer_depth", {LayerRef(id), Real(50)});
    EXPECT_EQ(errors.only(), "Can't set depth on a UI layer");
    EXPECT_EQ(run->FindLayerById(id)->depth, 10);
  }
}

// Regression: the layer was made as a room layer and only then given its UI kind, so it
// stayed among the room layers, placed by its depth, and was drawn with them.
TEST_F(LayerBuiltins, AGuiNamedLayerStandsBeforeEveryRoomLayerWhateverItsDepth) {
  const int32_t shallow = NewLayer(0, "floor");
  const int32_t deep = NewLayer(1000, "sky");
  const int32_t hud = NewLayer(500, "hud_gui_layer");
  const int32_t menu = NewLayer(600, "menu_gui_gui_layer");
  std::vector<int32_t> order;
  for (const RoomLayer& layer : run->layers) order.push_back(layer.id);
  EXPECT_EQ(order, (std::vector<int32_t>{hud, menu, shallow, deep}));
}

TEST_F(LayerBuiltins, LayersAtOneDepthListInCreationOrderWithoutDynamicLayers) {
  const int32_t first = NewLayer(100, "first");
  NewLayer(0, "shallow");
  const int32_t second = NewLayer(100, "second");
  run->CreateDynamicLayer(100);
  OwnedValue atDepth = Call("layer_get_id_at_depth", {Real(100)});
  ASSERT_EQ(atDepth.length(), 2);
  EXPECT_EQ(BkValue_RefIndex(atDepth.at(0)), first);
  EXPECT_EQ(BkValue_RefIndex(atDepth.at(1)), second);
  EXPECT_EQ(BkValue_RefType(atDepth.at(1)), REFTYPE_LAYER);
  EXPECT_EQ(Call("layer_get_all", {}).length(), 3);

  OwnedValue none = Call("layer_get_id_at_depth", {Real(55)});
  ASSERT_EQ(none.length(), 1);
  EXPECT_EQ(BkValue_Kind(none.at(0)), KIND_REF);
  EXPECT_EQ(BkValue_RefIndex(none.at(0)), -1);
}

TEST_F(LayerBuiltins, LayerDestroyDestroysTheInstancesOnTheLayer) {
  const int32_t id = NewLayer(0, "Doomed");
  CObjInstance* onLayer = MakeOn(id);
  CObjInstance* elsewhere = Make(5);
  run->PlaceInstanceOnLayer(elsewhere);
  Call("layer_destroy", {Str("doomed")});
  EXPECT_EQ(run->FindLayerById(id), nullptr);
  EXPECT_TRUE(onLayer->instanceFlags & INSTANCE_FLAG_DESTROYED);
  EXPECT_FALSE(onLayer->instanceFlags & INSTANCE_FLAG_ON_LAYER);
  EXPECT_FALSE(elsewhere->instanceFlags & INSTANCE_FLAG_DESTROYED);
  // The sweep takes the dead instance out without tripping over its missing layer.
  run->RemoveDeadInstances(0);
  EXPECT_EQ(Instance_FindById(onLayer->instanceId), nullptr);

  Call("layer_destroy", {LayerRef(id)});
  EXPECT_TRUE(Warned("layer_destroy() - layer not found in current room\n")) << console.text;
}

TEST_F(LayerBuiltins, LayerDepthMovesTheLayerAndItsInstances) {
  const int32_t moving = NewLayer(0, "moving");
  const int32_t other = NewLayer(50, "other");
  CObjInstance* instance = MakeOn(moving);
  Call("layer_depth", {LayerRef(moving), Real(100)});
  EXPECT_EQ(run->layers.back().id, moving);
  EXPECT_EQ(run->layers.front().id, other);
  EXPECT_EQ(instance->state.depth, 100.0f);
  int32_t count = 0;
  const CObjInstance* const* changed = DepthChangedList_Items(&count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(changed[0], instance);
  // The end of the frame finds the instance where its depth says.
  RoomRun_ApplyDepthChanges();
  EXPECT_EQ(instance->state.layerId, moving);
}

TEST_F(LayerBuiltins, VisibilityOfAUiLayerDeactivatesAndActivatesItsInstances) {
  const int32_t ui = NewLayer(0, "menu_gui_layer");
  CObjInstance* instance = MakeOn(ui);
  Call("layer_set_visible", {LayerRef(ui), Real(0)});
  EXPECT_EQ(Call("layer_get_visible", {LayerRef(ui)}).real(), 0);
  EXPECT_TRUE(instance->instanceFlags & INSTANCE_FLAG_DEACTIVATED);
  RoomRun_ApplyActivationChanges();
  // The same value again changes nothing.
  Call("layer_set_visible", {LayerRef(ui), Real(0)});
  EXPECT_TRUE(Instance_Collections().set.empty());
  Call("layer_set_visible", {LayerRef(ui), Real(1)});
  EXPECT_FALSE(instance->instanceFlags & INSTANCE_FLAG_DEACTIVATED);

  // A room layer only changes its flag.
  const int32_t plain = NewLayer(0, "plain");
  CObjInstance* onPlain = MakeOn(plain);
  Call("layer_set_visible", {LayerRef(plain), Real(0)});
  EXPECT_FALSE(onPlain->instanceFlags & INSTANCE_FLAG_DEACTIVATED);
}

TEST_F(LayerBuiltins, LayerPropertiesAreStoredAndReadBack) {
  const int32_t id = NewLayer(0, "scroll");
  run->FindLayerById(id)->xOffset = 12;
  Call("layer_hspeed", {LayerRef(id), Real(2.5)});
  EXPECT_EQ(Call("layer_get_hspeed", {LayerRef(id)}).real(), 2.5);
  EXPECT_EQ(Call("layer_get_vspeed", {LayerRef(id)}).real(), 0);
  EXPECT_EQ(Call("layer_get_x", {LayerRef(id)}).real(), 12);
  Call("layer_shader", {LayerRef(id), Real(3)});
  EXPECT_TRUE(Call("layer_get_shader", {LayerRef(id)}).IsRef(REFTYPE_SHADER, 3));
  EXPECT_EQ(Call("layer_get_script_begin", {LayerRef(id)}).real(), -1);  // a new layer has none
  Call("layer_script_begin", {LayerRef(id), Ref(REFTYPE_SCRIPT, 4)});
  Call("layer_script_end", {LayerRef(id), Real(6)});
  EXPECT_TRUE(Call("layer_get_script_begin", {LayerRef(id)}).IsRef(REFTYPE_SCRIPT, 4));
  EXPECT_EQ(Call("layer_get_script_end", {LayerRef(id)}).real(), 6);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(LayerBuiltins, AnInvalidLayerScriptIsReportedAndStoredAllTheSame) {
  const int32_t id = NewLayer(0, "scripted");
  Call("layer_script_end", {LayerRef(id), Str("not a script")});
  EXPECT_EQ(errors.only(), "layer_script_end :: invalid script reference");
  EXPECT_EQ(Call("layer_get_script_end", {LayerRef(id)}).text(), "not a script");
}

// Regression: a struct held only by a layer could be freed by the collector while the
// layer still handed it out.
TEST_F(LayerBuiltins, AStructStoredAsALayerScriptStaysAliveWhileALayerHoldsIt) {
  const int32_t first = NewLayer(0, "first");
  const int32_t second = NewLayer(0, "second");
  BkValue held = Struct();
  BkObjectBase* object = held.obj;
  Call("layer_script_begin", {LayerRef(first), held});
  Call("layer_script_end", {LayerRef(second), held});
  EXPECT_TRUE(GC_IsRoot(object));
  Call("layer_script_begin", {LayerRef(first), Real(1)});
  EXPECT_TRUE(GC_IsRoot(object));  // the second layer still holds it
  Call("layer_script_end", {LayerRef(second), Real(1)});
  EXPECT_FALSE(GC_IsRoot(object));

  // A value that was a root already stays one.
  GC_AddRootObject(object);
  Call("layer_script_begin", {LayerRef(first), held});
  Call("layer_script_begin", {LayerRef(first), Real(1)});
  EXPECT_TRUE(GC_IsRoot(object));
  GC_RemoveRootObject(object);
}

TEST_F(LayerBuiltins, ForcedDrawDepthIsClampedToTheDrawableRange) {
  struct Case {
    double requested;
    double stored;
  } cases[] = {{20000, 16000}, {-20000, -16000}, {123.9, 123}};
  for (const Case& c : cases) {
    Call("layer_force_draw_depth", {Real(1), Real(c.requested)});
    EXPECT_EQ(Call("layer_get_forced_depth", {}).real(), c.stored) << c.requested;
  }
  EXPECT_EQ(Call("layer_is_draw_depth_forced", {}).real(), 1);
  Call("layer_force_draw_depth", {Real(0), Real(0)});
  EXPECT_EQ(Call("layer_is_draw_depth_forced", {}).real(), 0);
}

// ---- Target room ------------------------------------------------------------------------

class LayerTargetRoomTest : public LayerBuiltinWorld {
 protected:
  void SetUp() override {
    LayerBuiltinWorld::SetUp();
    Room_AddNamed("rOther");
    otherIndex = Room_FindByName("rOther");
  }
  int32_t otherIndex = -1;
};

TEST_F(LayerTargetRoomTest, ARoomNotEnteredYetGetsTheLayerInItsAsset) {
  Call("layer_set_target_room", {Ref(REFTYPE_ROOM, otherIndex)});
  EXPECT_EQ(Call("layer_get_target_room", {}).real(), otherIndex);
  const int32_t id = NewLayer(7, "Later");
  EXPECT_NE(Room_GetByIndex(otherIndex)->FindLayerById(id), nullptr);
  EXPECT_EQ(run->FindLayerById(id), nullptr);
  EXPECT_EQ(Call("layer_exists", {Str("later")}).real(), 1);
  Call("layer_reset_target_room", {});
  EXPECT_EQ(Call("layer_exists", {Str("later")}).real(), 0);

  // Entering the room copies the asset with the layer.
  RoomRun_Leave(false);
  ASSERT_TRUE(RoomRun_Enter(otherIndex, nullptr));
  EXPECT_EQ(LayerIdOf(Call("layer_get_id", {Str("LATER")})), id);
}

TEST_F(LayerTargetRoomTest, AKeptPersistentRoomIsChangedInsteadOfItsAsset) {
  Room_GetByIndex(otherIndex)->persistent = true;
  RoomRun_Leave(false);
  ASSERT_TRUE(RoomRun_Enter(otherIndex, nullptr));
  CRoom* kept = Room_Current().record;
  RoomRun_Leave(true);
  ASSERT_TRUE(RoomRun_Enter(Room_FindByName("rTest"), nullptr));
  run = Room_Current().record;

  Call("layer_set_target_room", {Real(otherIndex)});
  const int32_t id = NewLayer(3, "Kept");
  EXPECT_NE(kept->FindLayerById(id), nullptr);
  EXPECT_EQ(Room_GetByIndex(otherIndex)->FindLayerById(id), nullptr);
  EXPECT_EQ(run->FindLayerById(id), nullptr);
}

TEST_F(LayerTargetRoomTest, ATargetThatNamesNoRoomFallsBackToTheCurrentRoom) {
  Call("layer_set_target_room", {Real(999)});
  const int32_t id = NewLayer(3, "Here");
  EXPECT_NE(run->FindLayerById(id), nullptr);
}

}  // namespace
