// Layers that wait between rooms: parked from the room being left with their elements,
// then put into the next room by the layer order, findable there by id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "room/room_world.h"
#include "runner/room/layer_draw.h"
#include "runner/room/layer_pending.h"

namespace layer_pending_tests {

class PendingLayers : public RoomWorld {
 protected:
  void TearDown() override {
    Layers_FreePending();
    RoomWorld::TearDown();
  }
  static std::vector<std::string> Names(const CRoom& r) {
    std::vector<std::string> names;
    for (const RoomLayer& layer : r.layers) names.push_back(layer.name);
    return names;
  }
};

TEST_F(PendingLayers, ScreenLayersMoveToTheNextRoomWithTheirElementsAndRoomLayersStay) {
  RoomLayer* ui = run->CreateLayer(10, "ui", 2);
  const int32_t uiId = ui->id;
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  const int32_t element = run->AddLayerElement(ui, sprite);
  run->CreateLayer(0, "room", 1);

  Layers_DetachNonRoomLayers(run);
  EXPECT_EQ(Names(*run), (std::vector<std::string>{"room"}));
  EXPECT_EQ(run->FindLayerById(uiId), nullptr);
  EXPECT_EQ(run->FindElementById(element), nullptr) << "the parked layer's elements left the room's maps";
  EXPECT_EQ(Layers_PendingCount(), 1);

  CRoom next;
  next.CreateLayer(-5, "deep", 1);
  Layers_FlushPending(&next);
  EXPECT_EQ(Layers_PendingCount(), 0);
  EXPECT_EQ(Names(next), (std::vector<std::string>{"ui", "deep"}));
  RoomLayer* found = nullptr;
  ASSERT_NE(next.FindElementById(element, &found), nullptr);
  EXPECT_EQ(found, ui) << "the same layer record, elements and all";
  EXPECT_EQ(next.FindLayerById(uiId), ui);
}

TEST_F(PendingLayers, LayersOfEqualDepthComeBackInTheOrderTheyLeft) {
  run->CreateLayer(10, "A", 2);
  run->CreateLayer(10, "B", 2);
  Layers_DetachNonRoomLayers(run);
  CRoom next;
  Layers_FlushPending(&next);
  // B was pushed last and enters first; A then goes behind it, after the equal depth.
  EXPECT_EQ(Names(next), (std::vector<std::string>{"B", "A"}));
}

TEST_F(PendingLayers, WithoutARoomThePendingLayersWait) {
  run->CreateLayer(10, "ui", 4);
  Layers_DetachNonRoomLayers(run);
  Layers_DetachNonRoomLayers(nullptr);
  Layers_FlushPending(nullptr);
  EXPECT_EQ(Layers_PendingCount(), 1);
}

TEST_F(PendingLayers, NewLayerIdsStartAboveTheFloor) {
  Layers_SetIdFloor(500);
  EXPECT_EQ(run->CreateLayer(0, nullptr, 1)->id, 501);
}

struct ScriptCase {
  const char* what;
  double value;
  bool set;
};

TEST(LayerScripts, ANumberIsAScriptFromZeroAndMinusOneIsNone) {
  const ScriptCase cases[] = {{"none", -1, false}, {"script 0", 0, true}, {"script 7", 7, true}, {"below none", -3, false}};
  for (const ScriptCase& c : cases) {
    BkValue value;
    BkValue_SetUndefined(value);
    BkValue_ConstructReal(value, c.value);
    EXPECT_EQ(LayerScript_IsSet(value), c.set) << c.what;
  }
  BkValue undefined;
  BkValue_SetUndefined(undefined);
  EXPECT_FALSE(LayerScript_IsSet(undefined));
}

}  // namespace layer_pending_tests
