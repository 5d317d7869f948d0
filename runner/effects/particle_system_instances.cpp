// Particle system instances by handle. Handles come from the room data or the particle
// code, so they are sparse: a sorted vector looked up by bisection.
#include "runner/effects/particle_system_instances.h"

#include <algorithm>
#include <vector>

#include "runner/effects/particle_system_table.h"

namespace {

std::vector<ParticleSystemInstance>& Systems() {
  static auto* systems = new std::vector<ParticleSystemInstance>;
  return *systems;
}

std::vector<ParticleSystemInstance>::iterator LowerBound(int32_t id) {
  return std::lower_bound(Systems().begin(), Systems().end(), id,
                          [](const ParticleSystemInstance& system, int32_t key) { return system.id < key; });
}

}  // namespace

namespace ParticleSystemRegistry {

ParticleSystemInstance* Find(int32_t id) {
  auto found = LowerBound(id);
  return found != Systems().end() && found->id == id ? &*found : nullptr;
}

ParticleSystemInstance* Create(int32_t assetIndex, int32_t layerId, int32_t id) {
  if (id < 0 || Find(id)) return nullptr;
  return &*Systems().insert(LowerBound(id), ParticleSystemInstance{id, assetIndex, layerId});
}

bool Destroy(int32_t id) {
  auto found = LowerBound(id);
  if (found == Systems().end() || found->id != id) return false;
  Systems().erase(found);
  return true;
}

void Clear() { Systems().clear(); }

}  // namespace ParticleSystemRegistry

bool ParticleSystemAsset_Exists(int32_t index) {
  const auto& table = ParticleSystemTable();
  return index >= 0 && static_cast<size_t>(index) < table.size() && table[static_cast<size_t>(index)].occupied;
}
