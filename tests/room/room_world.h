// A started core with one object and an empty run-time room made current, for the tests
// of layers and of the room's instances.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/lifecycle.h"
#include "runner/instance/object_table.h"
#include "runner/room/layer_pending.h"
#include "runner/room/room.h"
#include "runner/room/room_run.h"
#include "runner/app/core_startup.h"
#include "support/error_capture.h"

class RoomWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CoreRuntime_Start());
    object = Object_Add("oThing", OBJECT_NO_PARENT)->index;
    room = Room_AddNamed("rTest");
    ASSERT_TRUE(RoomRun_Enter(Room_FindByName("rTest"), nullptr));
    run = Room_Current().record;
    LayerIds_Reset();
  }
  void TearDown() override {
    RoomRun_FreeAll();
    // UI layers a test made wait for a next room: they must not enter the next test's.
    Layers_FreePending();
    Instance_DestroyAll();
    Instance_Collections() = InstanceCollections{};
    Lifecycle_State() = LifecycleState{};
    Rooms_FreeAll();
    Objects_Clear();
    CoreRuntime_Stop();
  }

  // An instance in the current room at a depth, on no layer yet.
  CObjInstance* Make(float depth) {
    CObjInstance* instance = Instance_Create(object, 0, 0);
    instance->state.depth = depth;
    return instance;
  }
  // The instance ids of a layer's elements, front to back (-1 for other elements).
  static std::vector<int32_t> Ids(const RoomLayer& layer) {
    std::vector<int32_t> ids;
    for (const LayerElement& element : layer.elements)
      ids.push_back(element.type == LAYER_ELEMENT_INSTANCE ? element.instanceId : -1);
    return ids;
  }
  static std::vector<int32_t> Depths(const CRoom& r) {
    std::vector<int32_t> depths;
    for (const RoomLayer& layer : r.layers) depths.push_back(layer.depth);
    return depths;
  }

  ErrorCapture errors;
  int32_t object = -1;
  CRoom* room = nullptr;  // the asset
  CRoom* run = nullptr;   // its run-time copy, current
};
