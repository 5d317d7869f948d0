// The cost of the collision pair pass for a room of moving instances, against a
// brute-force test of every pair of the same scene, in microseconds per frame
// (us_per_pass; one benchmark iteration is one frame: every instance moves, then the
// pass or the brute-force check runs; only the latter is timed).
//
//   BM_CollisionPairPass/N   N instances of 4 objects that all have Collision handlers
//                            for each other, 16x16 boxes, random positions in a
//                            4000x4000 room and random speeds of at most 2 pixels per
//                            step: the tree-based pass with its events
//   BM_CollisionBruteForce/N the same scene and pair criterion (a handler either way,
//                            the instances collide), every pair tested
//
// Besides us_per_pass: pairs (colliding pairs per frame; both runs move the same scene
// the same way, so the figures agree closely when the tree misses nothing). The tree should win by 10x or more at N = 10,000.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "runner/instance/collision_tree.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_types.h"
#include "runner/instance/instance.h"
#include "runner/instance/object_lists.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/app/core_startup.h"
#include "runner/sprite/sprite.h"

namespace {

constexpr int32_t kObjectCount = 4;
constexpr float kRoomSize = 4000.0f;
constexpr int kWarmUpFrames = 3;

int64_t g_CollisionEvents = 0;

void CountCollision(BkObjectBase*, BkObjectBase*) { ++g_CollisionEvents; }

// Instances of kObjectCount objects with Collision handlers among all of them, each with a
// 16x16 sprite box (instances take their boxes from their sprite).
class CollisionScene {
 public:
  explicit CollisionScene(int count) {
    CoreRuntime_Start();
    Room_BeginCurrent();
    CSprite* sprite = Sprite_Add("sBench16", 16, 16, 1);
    sprite->bboxLeft = 0, sprite->bboxTop = 0, sprite->bboxRight = 15, sprite->bboxBottom = 15;
    for (int32_t i = 0; i < kObjectCount; ++i) objects_.push_back(Object_Add(("oBench" + std::to_string(i)).c_str(), OBJECT_NO_PARENT)->index);
    for (int32_t self : objects_)
      for (int32_t other : objects_) ObjectEvents_SetHandler(self, EVENT_COLLISION, other, CountCollision);
    ObjectLists_Build();
    std::mt19937 random(1234u);
    std::uniform_real_distribution<float> position(0.0f, kRoomSize), speed(-2.0f, 2.0f);
    for (int i = 0; i < count; ++i) {
      CObjInstance* instance = Instance_Create(objects_[static_cast<size_t>(i) % objects_.size()], position(random), position(random));
      instance->SetSpriteIndex(sprite->index);
      instance->state.hspeed = speed(random);
      instance->state.vspeed = speed(random);
      instances_.push_back(instance);
    }
    Collision_RebuildTrees(false);
  }

  ~CollisionScene() {
    Collision_ResetTrees();
    Instance_DestroyAll();
    Room_EndCurrent();
    ObjectLists_Free();
    Objects_Clear();
    Sprites_FreeAll();
    CoreRuntime_Stop();
  }

  // The motion stage as far as the pass cares: previous position, then the move, wrapping
  // around the room.
  void Move() {
    for (CObjInstance* instance : instances_) {
      instance->state.xprevious = instance->x;
      instance->state.yprevious = instance->y;
      const float x = std::fmod(instance->x + instance->state.hspeed + kRoomSize, kRoomSize);
      const float y = std::fmod(instance->y + instance->state.vspeed + kRoomSize, kRoomSize);
      instance->SetPosition(x, y);
    }
  }

  // Colliding pairs under the pass's criterion, every pair tested.
  int64_t BruteForcePairs() {
    for (CObjInstance* instance : instances_) instance->PrepareForCollisionTest(true);
    int64_t pairs = 0;
    const size_t n = instances_.size();
    for (size_t i = 0; i < n; ++i) {
      CObjInstance* a = instances_[i];
      for (size_t j = i + 1; j < n; ++j) {
        CObjInstance* b = instances_[j];
        if (!a->object->FindEvent(EVENT_COLLISION, b->objectIndex) && !b->object->FindEvent(EVENT_COLLISION, a->objectIndex))
          continue;
        if (a->CollidesWithInstance(b, false)) ++pairs;
      }
    }
    return pairs;
  }

 private:
  std::vector<int32_t> objects_;
  std::vector<CObjInstance*> instances_;
};

using PassClock = std::chrono::steady_clock;

void Report(benchmark::State& state, double totalUs, int64_t frames, int64_t pairs) {
  state.counters["us_per_pass"] = frames > 0 ? totalUs / static_cast<double>(frames) : 0.0;
  state.counters["pairs"] = frames > 0 ? static_cast<double>(pairs) / static_cast<double>(frames) : 0.0;
}

void BM_CollisionPairPass(benchmark::State& state) {
  CollisionScene scene(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUpFrames; ++i) {
    scene.Move();
    Collision_RunPairPass();
  }
  double totalUs = 0.0;
  int64_t frames = 0, pairs = 0;
  for (auto _ : state) {
    scene.Move();
    g_CollisionEvents = 0;
    const auto start = PassClock::now();
    Collision_RunPairPass();
    totalUs += std::chrono::duration<double, std::micro>(PassClock::now() - start).count();
    // Every object handles every other: each colliding pair runs two events.
    pairs += g_CollisionEvents / 2;
    ++frames;
  }
  Report(state, totalUs, frames, pairs);
}
BENCHMARK(BM_CollisionPairPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CollisionBruteForce(benchmark::State& state) {
  CollisionScene scene(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmUpFrames; ++i) scene.Move();
  double totalUs = 0.0;
  int64_t frames = 0, pairs = 0;
  for (auto _ : state) {
    scene.Move();
    const auto start = PassClock::now();
    pairs += scene.BruteForcePairs();
    totalUs += std::chrono::duration<double, std::micro>(PassClock::now() - start).count();
    ++frames;
  }
  Report(state, totalUs, frames, pairs);
}
BENCHMARK(BM_CollisionBruteForce)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(20);

}  // namespace
