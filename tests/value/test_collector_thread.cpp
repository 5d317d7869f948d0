// The GC Thread: started with the roots and stopped with them, it destroys what a
// budgeted pass hands it and gives the strings and arrays back to the main thread.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "collector_world.h"
#include "runner/value/shared_string.h"
#include "runner/value/memory_internal.h"
#include "runner/base/console.h"
#include "support/console_recorder.h"

using namespace zvk;
using namespace cw;

namespace {

VarLink v_threadText{"threadText"};
VarLink v_threadList{"threadList"};
VarLink v_threadN{"threadN"};
VarLink v_threadA{"threadA"};
VarLink v_threadB{"threadB"};
VarLink v_threadC{"threadC"};
VarLink v_threadD{"threadD"};
VarLink v_threadE{"threadE"};
VarLink v_threadF{"threadF"};

using CollectorThread = CollectorWorld;

// Threads of this process named "GC Thread".
int CountCollectorThreads() {
  int count = 0;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return -1;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
    std::string name;
    std::getline(comm, name);
    if (name == "GC Thread") ++count;
  }
  closedir(tasks);
  return count;
}

TEST_F(CollectorThread, StartsOnceWithTheRootsAndStopsCleanly) {
  EXPECT_TRUE(GC_IsThreadRunning()) << "the runtime's start made the roots, which start the thread";
  EXPECT_EQ(CountCollectorThreads(), 1);
  GC_StartThread();
  EXPECT_EQ(CountCollectorThreads(), 1) << "started once";

  GC_StopThread();
  EXPECT_FALSE(GC_IsThreadRunning());
  EXPECT_EQ(CountCollectorThreads(), 0);
  GC_StopThread();  // a second stop does nothing

  // Without the thread, a budgeted pass frees at once.
  CWeakRef* garbage = Watch(NewStruct().Object());
  RunAutomaticPass();
  EXPECT_FALSE(Alive(garbage));
  GC_StartThread();
  EXPECT_EQ(CountCollectorThreads(), 1);
}

// A dead struct whose members hold a string shared with a live value and an array that
// holds the same string: the string and the array record are shared with the main
// thread, so the GC Thread hands them back instead of releasing them.
struct DeadHolderOfSharedText {
  Value text;
  CWeakRef* watch;
};

DeadHolderOfSharedText MakeDeadHolderOfSharedText() {
  DeadHolderOfSharedText made{Value("shared text"), nullptr};
  Value holder = NewStruct({{&v_threadText, made.text}, {&v_threadN, Value(1.0)}});
  holder[v_threadList] = NewArray({made.text, Value(2.0)});
  made.watch = Watch(holder.Object());
  EXPECT_EQ(made.text.str->refCount, 3);
  return made;
}

TEST_F(CollectorThread, TheThreadHandsStringsAndArraysBackToTheMainThread) {
  DeadHolderOfSharedText dead = MakeDeadHolderOfSharedText();
  StepUntilThePassEnds();
  EXPECT_FALSE(Alive(dead.watch)) << "unlinked on the main thread by the sweep";
  GC_WaitForCollectorThread();

  const ReleaseBatch& batch = GC_ReleaseBatch();
  EXPECT_EQ(batch.handedCount, 2) << "the struct and its array's holder";
  EXPECT_EQ(dead.text.str->refCount, 3) << "the thread released neither reference";
  EXPECT_EQ(batch.valueCount, 3) << "the string member, the array member and the string element";
  EXPECT_EQ(batch.arrayCount, 1) << "the holder waits for the main thread's releases";

  GC_FinishReleaseBatch();
  EXPECT_EQ(dead.text.str->refCount, 1);
  EXPECT_EQ(batch.valueCount, 0);
  EXPECT_EQ(batch.deadCount, 0);
  EXPECT_EQ(batch.arrayCount, 1) << "destroyed at the start of the thread's next round";

  GC_CollectAll();
  EXPECT_EQ(batch.arrayCount, 0) << "a full collection ends the thread's work";
}

// Waits, without taking the batch itself, until the thread has destroyed it.
bool ThreadFinishesWithinSeconds(int seconds) {
  for (int i = 0; i < seconds * 1000 && !GC_ThreadIdle(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return GC_ThreadIdle();
}

TEST_F(CollectorThread, ABatchTheHeldThreadDidNotTakeEndsTheSameWhoeverDestroysIt) {
  struct Case {
    const char* name;
    void (*end)();
    int64_t destroyedOnMain;
  };
  const Case cases[] = {
      {"the main thread waits for it: it destroys the batch itself", [] { GC_WaitForCollectorThread(); }, 1},
      {"the thread is let go: it takes the batch",
       [] {
         GC_HoldThread(false);
         ASSERT_TRUE(ThreadFinishesWithinSeconds(30));
       },
       0},
      {"the thread is stopped: the stop destroys the batch",
       [] {
         GC_StopThread();
         GC_StartThread();
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GC_HoldThread(true);
    DeadHolderOfSharedText dead = MakeDeadHolderOfSharedText();
    StepUntilThePassEnds();
    EXPECT_FALSE(GC_ThreadIdle()) << "the held thread left the batch";
    const int64_t onMainBefore = GC_BatchesDestroyedOnMainThread();

    c.end();
    EXPECT_TRUE(GC_ThreadIdle());
    EXPECT_EQ(GC_BatchesDestroyedOnMainThread() - onMainBefore, c.destroyedOnMain);
    const ReleaseBatch& batch = GC_ReleaseBatch();
    EXPECT_EQ(dead.text.str->refCount, 3) << "whoever destroyed the batch released neither reference";
    EXPECT_EQ(batch.valueCount, 3);
    EXPECT_EQ(batch.arrayCount, 1);
    GC_FinishReleaseBatch();
    EXPECT_EQ(dead.text.str->refCount, 1);
    GC_HoldThread(false);
    GC_CollectAll();
  }
}

// Regression guard: every round of the thread stored its duration as the collection
// time, so the idle rounds after a batch overwrote the batch's time with about 0.
TEST_F(CollectorThread, TheCollectionTimeIsTheLastBatchsThroughIdleRounds) {
  GC_CollectAll();
  for (int i = 0; i < 20000; ++i) NewStruct({{&v_threadN, Value(static_cast<double>(i))}});
  StepUntilThePassEnds();
  ASSERT_TRUE(ThreadFinishesWithinSeconds(30));
  const int64_t batchTime = GC_GetStats().collectionTime;
  EXPECT_GT(batchTime, 0) << "destroying 20,000 structs takes some microseconds";
  // The thread's rounds last at most 40 ms; several pass without a batch.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(GC_GetStats().collectionTime, batchTime);
  SettleThread();
}

TEST_F(CollectorThread, WithTheThreadSwitchedOffDeadObjectsAreFreedAtOnce) {
  struct Case {
    const char* name;
    bool wanted;
    int32_t handed;
  };
  for (const Case& c : {Case{"MultithreadGCOn", true, 2}, Case{"MultithreadGCOff", false, 0}}) {
    SCOPED_TRACE(c.name);
    GC_SetThreadWanted(c.wanted);
    DeadHolderOfSharedText dead = MakeDeadHolderOfSharedText();
    StepUntilThePassEnds();
    GC_WaitForCollectorThread();
    EXPECT_EQ(GC_ReleaseBatch().handedCount, c.handed);
    if (!c.wanted) {
      EXPECT_EQ(dead.text.str->refCount, 1) << "released by the sweep itself";
    }
    GC_FinishReleaseBatch();
    EXPECT_EQ(dead.text.str->refCount, 1);
    GC_RemoveRootObject(dead.watch);
  }
}

TEST_F(CollectorThread, ManyRoundsOfGarbageLeaveNothingBehind) {
  GC_CollectAll();
  const int32_t live = Live();
  Value text("kept text");
  for (int frame = 0; frame < 40; ++frame) {
    for (int i = 0; i < 200; ++i) {
      Value s = NewStruct({{&v_threadText, text}, {&v_threadN, Value(static_cast<double>(i))}});
      s[v_threadList] = NewArray({s, text});
    }
    GC_Step(-1);
  }
  GC_CollectAll();
  EXPECT_EQ(Live(), live);
  EXPECT_EQ(text.str->refCount, 1);
}

// The thread gives memory back to the pools (tables that outgrew their struct's room,
// array records and their storage) while the main thread takes from the same pools
// through its quick lists: no block may reach both, so every struct made keeps what was
// written into it.
TEST_F(CollectorThread, StructsMadeWhileTheThreadFreesIntoThePoolsKeepTheirMembers) {
  GC_CollectAll();
  const int32_t live = Live();
  Value text("kept text");
  const VarLink* extra[] = {&v_threadA, &v_threadB, &v_threadC, &v_threadD, &v_threadE, &v_threadF};
  for (int frame = 0; frame < 30; ++frame) {
    std::vector<Value> made;
    for (int i = 0; i < 150; ++i) {
      Value s = NewStruct({{&v_threadText, text}, {&v_threadN, Value(i)}});
      for (int k = 0; k < 6; ++k) s[*extra[k]] = Value(i * 10 + k);  // nine members: past the room
      s[v_threadList] = NewArray({text, Value(i)});
      made.push_back(s);
    }
    for (int i = 0; i < 150; ++i) {
      const Value& s = made[size_t(i)];
      ASSERT_STREQ(Value(s[v_threadText]).Text(), "kept text") << frame << " " << i;
      ASSERT_EQ(Value(s[v_threadN]).Real(), i);
      for (int k = 0; k < 6; ++k) ASSERT_EQ(Value(s[*extra[k]]).Real(), i * 10 + k);
      const Value list = s[v_threadList];
      ASSERT_EQ(list[1].Real(), i);
    }
    made.clear();
    GC_Step(-1);
  }
  GC_CollectAll();
  EXPECT_EQ(Live(), live);
  EXPECT_EQ(text.str->refCount, 1);
  MemoryManager_VerifyPools();  // stops the process on a broken free list
}

TEST_F(CollectorThread, AllocatingAStructOffTheMainThreadIsReportedAndGoesAhead) {
  DebugConsoleRecorder console;
  BkObjectBase* made = nullptr;
  std::thread worker([&made] { made = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT); });
  worker.join();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(console.text.find("THREAD SAFETY ERROR, this code can only be executed on the main thread:\n"
                              "You are allocating a struct/array on a thread"),
            std::string::npos)
      << console.text;
  EXPECT_EQ(GCObjectTable_Get(made->tableIndex), made);
  console.text.clear();
  global[v_threadN] = Value(made);
  EXPECT_EQ(console.text, "") << "on the main thread nothing is reported";
}

}  // namespace
