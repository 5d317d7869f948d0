// Particle drawing: systems hold no particles yet, so drawing a system only finds it.
#include "runner/effects/particle_system_draw.h"

#include "runner/effects/particle_system_instances.h"

bool ParticleSystem_DrawColoured(int32_t id, uint32_t /*colour*/, float /*alpha*/) {
  return ParticleSystemRegistry::Find(id) != nullptr;
}
