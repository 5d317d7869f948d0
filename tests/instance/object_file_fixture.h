// A started runtime that loads objects the way the runner does: a game data file written
// by the datafile tools, its code entries bound to compiled handlers registered here, and
// the objects chunk read back through a bounds-checked view. Handlers record what ran.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "runner/data/game_data_error.h"
#include "runner/data/game_data_view.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/object_chunk.h"
#include "runner/instance/object_lists.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/script/compiled_code.h"
#include "runner/app/core_startup.h"
#include "runner/script/runner_globals.h"
#include "runner/base/console.h"
#include "runner/base/timing.h"
#include "support/error_capture.h"
#include "tools/datafile/code_table.h"
#include "tools/datafile/objects_chunk.h"
#include "tools/datafile/writer.h"
#include "runner/room/room_state.h"
#include "support/console_recorder.h"

namespace of {

// What a handler saw: its compiled name (the code that ran), self, other and the event.
struct Ran {
  std::string code;
  BkObjectBase* self;
  BkObjectBase* other;
  CurrentEventState event;
};
inline std::vector<Ran> g_Ran;

// Handlers are told apart by the entry they were bound through, so each registered name
// gets its own small function that records that name.
template <const char* kName>
void Record(BkObjectBase* self, BkObjectBase* other) {
  g_Ran.push_back(Ran{kName, self, other, CurrentEvent()});
}

inline datafile::EventDescription Event(int32_t type, int32_t number, std::string code) {
  return datafile::EventDescription{type, number, std::move(code)};
}
inline datafile::ObjectDescription Object(std::string name, int32_t parent = -1,
                                   std::vector<datafile::EventDescription> events = {}) {
  datafile::ObjectDescription object;
  object.name = std::move(name);
  object.parentIndex = parent;
  object.events = std::move(events);
  return object;
}

// A clock that advances by a fixed step on every read of the thread that installed it, so
// logged durations are exact; other threads (the collector's) read it without moving it.
inline std::atomic<int64_t> g_FakeNow{0};
inline std::thread::id g_FakeClockThread;
inline int64_t SteppingClock() {
  if (std::this_thread::get_id() != g_FakeClockThread) return g_FakeNow.load();
  return g_FakeNow += 250;
}
inline void UseSteppingClock() {
  g_FakeClockThread = std::this_thread::get_id();
  Timing_SetClock(SteppingClock);
}

}  // namespace of

class ObjectFile : public ::testing::Test {
 public:  // the corrupt-file cases reach the layout helpers from lambdas
  ErrorCapture errors;
  std::vector<uint8_t> bytes;
  uint32_t chunkOffset = 0, chunkLength = 0;
  uint8_t format = datafile::kObjectsDefaultFormat;

  void SetUp() override {
    ASSERT_TRUE(CoreRuntime_Start());
    GameData_ClearErrors();
    of::g_Ran.clear();
  }
  void TearDown() override {
    of::g_Ran.clear();
    Instance_DestroyAll();
    Instance_Collections() = InstanceCollections{};
    Room_EndCurrent();
    Room_Requests().requestedRoom = -1;
    CurrentEvent() = CurrentEventState{};
    ObjectLists_Free();
    Object_FreeAll();
    CompiledCode_ClearTable();
    GameData_ClearErrors();
    CoreRuntime_Stop();
  }

  // Writes the objects chunk, binds its code entries (names nobody registered stay
  // unbound) and remembers where the chunk body lies.
  void Write(const std::vector<datafile::ObjectDescription>& objects) {
    datafile::Writer writer;
    datafile::CodeTable codes;
    datafile::WriteObjectsChunk(writer, codes, objects, format);
    bytes = writer.Finish();
    CompiledCode_ClearTable();
    for (size_t i = 0; i < codes.Names().size(); ++i) CompiledCode_Bind(int32_t(i), codes.Names()[i].c_str());
    for (uint32_t at = 8; at + 8 <= bytes.size();) {
      uint32_t length = 0;
      std::memcpy(&length, &bytes[at + 4], 4);
      if (std::memcmp(&bytes[at], "OBJT", 4) == 0) {
        chunkOffset = at + 8;
        chunkLength = length;
        return;
      }
      at += 8 + length;
    }
    FAIL() << "no OBJT chunk written";
  }
  // Reads the chunk written last into a fresh table.
  bool LoadWritten() {
    Object_CreateTable();
    return Object_LoadChunk(GameDataChunk{GameDataView{bytes.data(), bytes.size()}, chunkOffset, chunkLength, format});
  }
  bool Load(const std::vector<datafile::ObjectDescription>& objects) {
    Write(objects);
    return LoadWritten();
  }

  uint32_t U32At(uint64_t offset) const {
    uint32_t value = 0;
    std::memcpy(&value, &bytes.at(size_t(offset)), 4);
    return value;
  }
  void PutU32(uint64_t offset, uint32_t value) { std::memcpy(&bytes.at(size_t(offset)), &value, 4); }
  // File offset of object i's entry.
  uint32_t EntryOf(int32_t i) const { return U32At(chunkOffset + 4 + uint32_t(i) * 4); }

  const CEvent* Handler(int32_t object, int32_t type, int32_t subtype) const {
    const ObjectRecord* record = Object_GetRecord(object);
    return record ? record->FindEvent(type, subtype) : nullptr;
  }
};

// Registers a handler "zvk_Object_<object>_<event>_<number>" that records its own name.
#define OF_RECORDING_EVENT(object, event, number)                                               \
  constexpr char kCode_##object##_##event##_##number[] = "zvk_Object_" #object "_" #event "_" #number; \
  ZVK_OBJECT_EVENT(object, event, number, of::Record<kCode_##object##_##event##_##number>)
