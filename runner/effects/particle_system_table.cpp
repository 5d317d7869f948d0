// The particle-system asset table.
#include "runner/effects/particle_system_table.h"
#include "runner/value/asset_names.h"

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

namespace {

// References to particle systems print the system's name.
[[maybe_unused]] const bool g_AssetNamesRegistered = AssetNames_Register(ASSET_TYPE_PARTICLE_SYSTEM, [](int32_t index) -> const char* {
  const auto& table = ParticleSystemTable();
  if (static_cast<size_t>(index) >= table.size() || !table[static_cast<size_t>(index)].occupied) return nullptr;
  return table[static_cast<size_t>(index)].name.c_str();
});

}  // namespace
