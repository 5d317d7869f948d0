// The collision pair pass of each step: the instances that moved are searched in their
// collision tree, the overlapping pairs whose objects have a Collision handler for each
// other are collected, then each colliding pair gets the solid-object response and its
// two Collision events.
//
// Only movers are searched, and a mover already tested in this pass (its pass stamp is
// the current pass number) is not paired again when a later mover finds it, so each pair
// is reported once per step. A pair that keeps overlapping is found again next step
// because its found instance rejoins the moved list.
#include <algorithm>
#include <utility>
#include <vector>

#include "runner/value/rollback_guard.h"
#include "runner/instance/collision_primitives.h"
#include "runner/instance/collision_spatial.h"
#include "runner/instance/collision_tree.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_types.h"
#include "runner/instance/instance.h"
#include "runner/instance/object_lists.h"
#include "runner/instance/object_table.h"
#include "runner/sprite/sprite.h"

namespace {

struct CollisionPairEntry {
  CObjInstance* mover;
  CObjInstance* other;
};

int32_t g_PassNumber = 0;
// Reused from step to step: the pass allocates only when a step finds more pairs than any before.
std::vector<CollisionPairEntry> g_Pairs;

struct SearchContext {
  CObjInstance* mover;
};

bool HasHandlerFor(const ObjectRecord* object, int32_t otherObjectIndex) {
  return object && object->FindEvent(EVENT_COLLISION, otherObjectIndex) != nullptr;
}

bool CollectPair(CObjInstance* found, void* user) {
  CObjInstance* mover = static_cast<SearchContext*>(user)->mover;
  if (found == mover || found->state.collisionPassStamp == g_PassNumber) return true;
  if (HasHandlerFor(mover->object, found->objectIndex) || HasHandlerFor(found->object, mover->objectIndex)) {
    if (g_Pairs.empty() && g_Pairs.capacity() == 0) g_Pairs.reserve(64);
    g_Pairs.push_back({mover, found});
  }
  return true;
}

// An animated precise mask may start or stop touching without moving.
bool HasAnimatedPreciseMask(const CObjInstance* instance) {
  if (!(instance->instanceFlags & INSTANCE_FLAG_PRECISE)) return false;
  const CSprite* sprite = Instance_GetCollisionSprite(instance);
  return sprite && sprite->frameCount > 1;
}

void ReturnToPreviousPosition(CObjInstance* instance) {
  instance->SetPosition(instance->state.xprevious, instance->state.yprevious);
  if (instance->state.pathTimeline) instance->SetPathPosition(instance->state.pathTimeline->pathPositionPrevious);
}

bool EitherSolid(const CObjInstance* a, const CObjInstance* b) {
  return ((a->instanceFlags | b->instanceFlags) & INSTANCE_FLAG_SOLID) != 0;
}

// The solid response, the two Collision events and, under the compatibility mode, the
// second move and test of solid pairs.
void RespondToCollision(CObjInstance* a, CObjInstance* b) {
  if (EitherSolid(a, b)) {
    ReturnToPreviousPosition(a);
    ReturnToPreviousPosition(b);
  }
  Instance_PerformEventSafe(a, b, EVENT_COLLISION, b->objectIndex);
  Instance_PerformEventSafe(b, a, EVENT_COLLISION, a->objectIndex);
  if (CollisionCompatibilityMode && EitherSolid(a, b)) {
    Instance_ComputePathPosition(a);
    Instance_ComputePathPosition(b);
    a->SetPosition(a->x + a->state.hspeed, a->y + a->state.vspeed);
    b->SetPosition(b->x + b->state.hspeed, b->y + b->state.vspeed);
    // The boxes are refreshed: the test is about the positions just taken.
    if (a->CollidesWithInstance(b, true)) {
      ReturnToPreviousPosition(a);
      ReturnToPreviousPosition(b);
    }
  }
}

void FindPairs() {
  std::vector<CObjInstance*> setAside;
  for (CObjInstance* mover = CollisionMoved_Head(); mover;) {
    CObjInstance* next = CollisionMoved_Next(mover);
    if (mover->IsActive() && mover->object) {
      RTree* tree = Collision_GetTree(Instance_GetCollisionSpace(mover));
      const InstanceState& s = mover->state;
      RTreeRect box{std::min(s.bboxLeft, s.bboxRight), std::min(s.bboxTop, s.bboxBottom),
                    std::max(s.bboxLeft, s.bboxRight), std::max(s.bboxTop, s.bboxBottom)};
      SearchContext context{mover};
      tree->Search(box, CollectPair, &context);
      if (HasAnimatedPreciseMask(mover)) setAside.push_back(mover);
      mover->state.collisionPassStamp = g_PassNumber;
    }
    mover = next;
  }
  ++g_PassNumber;
  CollisionMoved_Clear();
  for (CObjInstance* instance : setAside) CollisionMoved_Add(instance);
}

// While a rollback game runs, managed objects' instances are tested pair by pair from the
// object-pair set rather than through the moved list.
void RunManagedPairs() {
  std::vector<uint64_t> keys(CollisionPairs().begin(), CollisionPairs().end());
  std::sort(keys.begin(), keys.end(), [](uint64_t a, uint64_t b) {
    const uint32_t lowA = uint32_t(a), lowB = uint32_t(b);
    return lowA != lowB ? lowA < lowB : (a >> 32) < (b >> 32);
  });
  for (const uint64_t key : keys) {
    ObjectRecord* first = Object_GetRecord(int32_t(uint32_t(key)));
    ObjectRecord* second = Object_GetRecord(int32_t(key >> 32));
    if (!first || !second || !(first->managed || second->managed)) continue;
    // Copies: the events may create or destroy instances of these objects.
    const std::vector<CObjInstance*> firsts = first->instances.ToVector(), seconds = second->instances.ToVector();
    for (CObjInstance* e : firsts) {
      for (CObjInstance* f : seconds) {
        if (!e->IsActive() || !f->IsActive()) continue;
        if (e->CollidesWithInstance(f, true)) RespondToCollision(e, f);
      }
    }
  }
}

}  // namespace

void Collision_RunPairPass() {
  g_Pairs.clear();
  Collision_FlushPending();
  FindPairs();
  // Indexed: the pairs array is not touched by the events, but stays valid only by index
  // should a later change let it grow during the pass.
  for (size_t i = 0; i < g_Pairs.size(); ++i) {
    CObjInstance* mover = g_Pairs[i].mover;
    CObjInstance* other = g_Pairs[i].other;
    if ((mover->instanceFlags | other->instanceFlags) & INSTANCE_FLAG_DEACTIVATED) continue;
    if (!mover->CollidesWithInstance(other, false)) continue;
    if (other->object && (other->object->flags & OBJECT_RECORD_HAS_COLLISION_EVENTS)) CollisionMoved_Add(other);
    RespondToCollision(mover, other);
  }
  if (Rollback_IsActive()) RunManagedPairs();
}

