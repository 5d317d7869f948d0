// The particle-system asset table.
#include "runner/effects/particle_system_table.h"

std::vector<ParticleSystemEntry>& ParticleSystemTable() {
  static auto* table = new std::vector<ParticleSystemEntry>;
  return *table;
}

int32_t ParticleSystemTable_Add(const char* name, int32_t storedIndex) {
  ParticleSystemEntry entry;
  entry.name = name ? name : "";
  entry.storedIndex = storedIndex;
  ParticleSystemTable().push_back(entry);
  return static_cast<int32_t>(ParticleSystemTable().size()) - 1;
}

void ParticleSystemTable_Clear() { ParticleSystemTable().clear(); }
