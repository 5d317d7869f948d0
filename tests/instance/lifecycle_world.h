// A started runtime for the instance tests: the core, a current room with a record and
// layers, a few objects, and event handlers that record every event they run (instance
// id and event name) and then call the test's own reaction, so a test states the order
// of events as a list of lines.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runner/instance/event_dispatch.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/lifecycle.h"
#include "runner/instance/object_lists.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/instance/step_passes.h"
#include "runner/room/room.h"
#include "runner/app/core_startup.h"
#include "runner/script/runner_globals.h"
#include "runner/base/console.h"
#include "support/error_capture.h"
#include "support/console_recorder.h"

namespace lw {

inline std::string EventName(int32_t type, int32_t subtype) {
  switch (type) {
    case EVENT_CREATE: return "Create";
    case EVENT_DESTROY: return "Destroy";
    case EVENT_ALARM: return "Alarm" + std::to_string(subtype);
    case EVENT_STEP: return subtype == 1 ? "BeginStep" : subtype == 2 ? "EndStep" : "Step";
    case EVENT_OTHER: return "Other" + std::to_string(subtype);
    case EVENT_CLEAN_UP: return "CleanUp";
    case EVENT_PRE_CREATE: return "PreCreate";
    default: return "Event" + std::to_string(type);
  }
}

// Every recorded event, "<instance id> <event>", and what a test does on an event.
inline std::vector<std::string> g_Events;
inline std::function<void(CObjInstance* self, int32_t type, int32_t subtype)> g_React;

// The one handler every object gets: the current event says which event it is.
inline void RecordEvent(BkObjectBase* self, BkObjectBase*) {
  auto* instance = static_cast<CObjInstance*>(self);
  const CurrentEventState event = CurrentEvent();
  g_Events.push_back(std::to_string(instance->instanceId) + " " + EventName(event.type, event.number));
  if (g_React) g_React(instance, event.type, event.number);
}

}  // namespace lw

class LifecycleWorld : public ::testing::Test {
 protected:
  ErrorCapture errors;
  // oA and oB handle events; oB's parent is oA. oQuiet has no handler at all.
  int32_t objA = -1, objB = -1, objQuiet = -1;
  CRoom* room = nullptr;
  int32_t roomIndex = -1;

  void SetUp() override {
    ASSERT_TRUE(CoreRuntime_Start());
    objA = Object_Add("oA", OBJECT_NO_PARENT)->index;
    objB = Object_Add("oB", objA)->index;
    objQuiet = Object_Add("oQuiet", OBJECT_NO_PARENT)->index;
    room = Room_AddNamed("rMain");
    roomIndex = Room_FindByName("rMain");
    room->layers.resize(2);
    room->layers[0].id = 7;
    room->layers[0].name = "Instances";
    room->layers[0].depth = 100;
    room->layers[1].id = 8;
    room->layers[1].name = "Effects";
    room->layers[1].depth = -50;
    Room_Current().index = roomIndex;
    Room_Current().record = room;
    Room_BeginCurrent();
    RoomChange_Request() = ROOM_REQUEST_NONE;
    lw::g_Events.clear();
    lw::g_React = nullptr;
  }

  void TearDown() override {
    lw::g_React = nullptr;
    lw::g_Events.clear();
    Instance_DestroyAll();
    Instance_Collections() = InstanceCollections{};
    InstanceLists_Changed() = InstanceListMarks{};
    DeferredCall_Clear();
    Room_EndCurrent();
    Room_Current().index = -1;
    Room_Current().record = nullptr;
    RoomChange_Request() = ROOM_REQUEST_NONE;
    Lifecycle_State() = LifecycleState{};
    GameEnd_SetCodeList({});
    ObjectLists_Free();
    Objects_Clear();
    CoreRuntime_Stop();
  }

  // Gives the objects a recording handler for each event, then rebuilds the event lists.
  void Handle(std::initializer_list<int32_t> objects, int32_t type, int32_t subtype = 0) {
    for (int32_t object : objects) ObjectEvents_SetHandler(object, type, subtype, lw::RecordEvent);
    ObjectLists_Build();
  }

  std::string Line(const CObjInstance* instance, const std::string& event) const {
    return std::to_string(instance->instanceId) + " " + event;
  }
};
