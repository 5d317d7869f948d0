// The instances carried from one room into the next.
#include "runner/app/main_loop.h"
#include "runner/app/room_change.h"
#include "runner/instance/instance.h"
#include "runner/instance/room_instances.h"
#include "runner/room/room_run.h"

namespace {

PersistentInstanceList g_Persistent;

constexpr size_t kInitialSlots = 10;
constexpr size_t kGrowth = 5;

bool OnUiLayer(const CObjInstance* instance) { return (instance->instanceFlags & INSTANCE_FLAG_COLLISION_SPACE_1) != 0; }

// Slots up to the count are used; the arrays keep spare room as the list grows.
void ResetSlots(size_t slots) {
  g_Persistent.count = 0;
  g_Persistent.instances.assign(slots, nullptr);
  g_Persistent.layerNames.assign(slots, std::string());
}

}  // namespace

PersistentInstanceList& PersistentInstances_List() { return g_Persistent; }

void PersistentInstances_Add(CObjInstance* instance) {
  const size_t index = static_cast<size_t>(g_Persistent.count);
  ++g_Persistent.count;
  if (index >= g_Persistent.instances.size()) {
    g_Persistent.instances.resize(index + 1 + kGrowth, nullptr);
    g_Persistent.layerNames.resize(index + 1 + kGrowth);
  }
  g_Persistent.instances[index] = instance;
  g_Persistent.layerNames[index] = RoomRun_StaticLayerNameOf(instance);
}

void PersistentInstances_Collect(bool roomEnd) {
  ResetSlots(kInitialSlots);
  if (RoomInstanceList* list = Room_GetActiveInstances()) {
    // Physics bodies are destroyed here once the physics layer exists.
    for (CObjInstance* instance : list->instances) {
      // The same rule decides which instances the freed room spares.
      const bool keep = roomEnd ? RoomRun_MovesOn(instance) : OnUiLayer(instance);
      if (keep) PersistentInstances_Add(instance);
    }
  }
  for (CObjInstance* instance : RoomRun_DeactivatedInstances())
    if (OnUiLayer(instance)) PersistentInstances_Add(instance);
  if (RoomRun_CurrentIsPersistent()) {
    for (int32_t i = 0; i < g_Persistent.count; ++i) RoomRun_RemoveCarriedInstance(g_Persistent.instances[i]);
  }
  Run_ApplyPendingChanges();
  RoomRun_RemoveDeadInstances(true);
}

void PersistentInstances_PlaceInRoom() {
  for (int32_t i = 0; i < g_Persistent.count; ++i) {
    if (CObjInstance* instance = g_Persistent.instances[i]) RoomRun_PlaceCarriedInstance(instance, g_Persistent.layerNames[i]);
    g_Persistent.instances[i] = nullptr;
  }
  ResetSlots(0);
}

// The carried instances themselves are deleted with every other instance by the
// instance teardown; the list only lets go of them.
void PersistentInstances_Free() { ResetSlots(0); }
