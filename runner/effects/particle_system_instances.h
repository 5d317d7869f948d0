// Particle system instances: the systems made from particle system assets while a room
// runs, found by their handle. Only what layer elements need exists so far: a system
// records the asset it was made from and the layer it draws on; emitting and drawing
// particles belong to the particle code.
#pragma once

#include <cstdint>

struct ParticleSystemInstance {
  int32_t id = -1;
  int32_t assetIndex = -1;
  int32_t layerId = -1;
};

namespace ParticleSystemRegistry {
// The system with that handle, null when none.
ParticleSystemInstance* Find(int32_t id);
// Makes a system of the asset on the layer under the given handle; null when the handle
// is negative or already taken.
ParticleSystemInstance* Create(int32_t assetIndex, int32_t layerId, int32_t id);
bool Destroy(int32_t id);
void Clear();
}  // namespace ParticleSystemRegistry

// Whether the particle system asset table holds a live asset at that index.
bool ParticleSystemAsset_Exists(int32_t index);
