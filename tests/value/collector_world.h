// A started runtime for the collector tests: the core as the runner starts it (global
// object, root container, GC Thread), one game object and a current room, and helpers
// that watch objects through weak references and drive collections the way the frame
// loop and the explicit calls do. Teardown stops the runtime and must leave no object.
#pragma once

#include <gtest/gtest.h>

#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/script/compiled.h"
#include "runner/app/core_startup.h"
#include "runner/value/gc_context.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/gc_release_batch.h"
#include "support/error_capture.h"

namespace cw {

// A rooted weak reference to the object: it lives through every collection and tells
// whether its target still does.
inline CWeakRef* Watch(BkObjectBase* object) {
  auto* watch = new CWeakRef();
  watch->SetTarget(object);
  object->AddWeakReference(watch);
  GC_AddRootObject(watch);
  return watch;
}
inline bool Alive(const CWeakRef* watch) { return watch->target != nullptr; }

// What the next step does first: wait for the GC Thread and finish its batch.
inline void SettleThread() {
  GC_WaitForCollectorThread();
  GC_FinishReleaseBatch();
}

// The frame loop's step until the pass it started has completed (a budgeted pass may
// take several steps); a batch it handed to the GC Thread may still be the thread's.
inline void StepUntilThePassEnds() {
  for (int step = 0; step < 100000; ++step) {
    GC_Step(-1);
    if (GC_GetPassState() == GC_PASS_IDLE) break;
  }
}

// The same, then settle the thread.
inline void RunAutomaticPass() {
  StepUntilThePassEnds();
  SettleThread();
}

inline int32_t Live() { return GCObjectTable_LiveCount(); }

// The ways a collection reaches dead objects: unbudgeted and freed at once (a full or a
// young collection), or budgeted with the dead objects handed to the GC Thread.
struct CollectionMode {
  const char* name;
  void (*collect)();
};
inline const CollectionMode kCollectionModes[] = {
    {"full collection", [] { GC_CollectAll(); }},
    {"young collection", [] { GC_Step(0); }},
    {"automatic step through the GC Thread", [] { RunAutomaticPass(); }},
};

}  // namespace cw

class CollectorWorld : public ::testing::Test {
 protected:
  ErrorCapture errors;
  int32_t thingObject = -1;

  void SetUp() override {
    ASSERT_TRUE(CoreRuntime_Start());
    thingObject = Object_Add("oCollectorThing", OBJECT_NO_PARENT)->index;
    Room_BeginCurrent();
  }

  void TearDown() override {
    EXPECT_EQ(g_GCContextStack.count, 0) << "unbalanced GC context pushes";
    Instance_DestroyAll();
    Room_EndCurrent();
    Objects_Clear();
    CoreRuntime_Stop();
    EXPECT_EQ(GCObjectTable_LiveCount(), 0);
    EXPECT_FALSE(GC_IsThreadRunning());
    // Switches are the game's settings and outlive a teardown: back to start-up values.
    GC_SetEnabled(true);
    GC_SetThreadWanted(true);
    GC_SetTargetFrameTime(100);
    GC_SetHeadless(false);
  }
};
