// Particle system element builtins: finding particle system elements and their
// properties. The systems themselves belong to the particle code; an element only names
// one by its handle.
#include <cstdint>

#include "runner/room/resource_args.h"
#include "runner/effects/particle_system_instances.h"
#include "runner/room/layer_builtin_args.h"
#include "runner/room/layer_element_kind_builtins.h"
#include "runner/room/room.h"
#include "runner/value/arguments.h"

namespace {

constexpr int32_t kParticleSystem = LAYER_ELEMENT_PARTICLE_SYSTEM;

}  // namespace

ZV_LAYER_BUILTIN_IMPL(layer_particle_get_id) {
  ElementBuiltin_GetIdByName(result, argc, args, "layer_particle_get_id() - wrong number of arguments",
                             kParticleSystem);
}

// ---- Setters ------------------------------------------------------------------------------

#define PARTICLE_SETTER(name, body)                                                                          \
  ZV_LAYER_BUILTIN_IMPL(name) {                                                                              \
    ElementBuiltin_Set(result, argc, args, #name "() - wrong number of arguments", kParticleSystem,         \
                       [](LayerElement& e, BkValue* a) { body; });                                           \
  }

PARTICLE_SETTER(layer_particle_xscale, e.xScale = BkGF(a, 1))
PARTICLE_SETTER(layer_particle_yscale, e.yScale = BkGF(a, 1))
PARTICLE_SETTER(layer_particle_angle, e.angle = BkGF(a, 1))
PARTICLE_SETTER(layer_particle_blend, e.blend = BkGI32(a, 1))
PARTICLE_SETTER(layer_particle_alpha, e.alpha = BkGF(a, 1))
PARTICLE_SETTER(layer_particle_x, e.x = BkGF(a, 1))
PARTICLE_SETTER(layer_particle_y, e.y = BkGF(a, 1))

#undef PARTICLE_SETTER

// ---- Getters ------------------------------------------------------------------------------

ZV_LAYER_BUILTIN_IMPL(layer_particle_get_instance) {
  Result_SetRef(result, REFTYPE_PARTICLE_SYSTEM_INSTANCE, -1);
  if (!LayerArgs_CheckCount(argc, 1, "layer_particle_get_instance() - wrong number of arguments")) return;
  if (const LayerElement* element = ElementArg_FindOfKind(args, 0, kParticleSystem))
    Result_SetRef(result, REFTYPE_PARTICLE_SYSTEM_INSTANCE, element->particleSystem);
}

// The asset the element's system was made from; nothing while the system does not exist.
ZV_LAYER_BUILTIN_IMPL(layer_particle_get_system) {
  Result_SetRef(result, REFTYPE_PARTICLE_SYSTEM_RESOURCE, -1);
  if (!LayerArgs_CheckCount(argc, 1, "layer_particle_get_system() - wrong number of arguments")) return;
  const LayerElement* element = ElementArg_FindOfKind(args, 0, kParticleSystem);
  if (!element || element->particleSystem == -1) return;
  if (const ParticleSystemInstance* system = ParticleSystemRegistry::Find(element->particleSystem))
    Result_SetRef(result, REFTYPE_PARTICLE_SYSTEM_RESOURCE, system->assetIndex);
}

#define PARTICLE_GETTER(name, notFound, body)                                                                    \
  ZV_LAYER_BUILTIN_IMPL(name) {                                                                                  \
    ElementBuiltin_Get(result, argc, args, #name "() - wrong number of arguments", kParticleSystem, notFound,    \
                       [](const LayerElement& e) -> double { return body; });                                    \
  }

PARTICLE_GETTER(layer_particle_get_xscale, 1, e.xScale)
PARTICLE_GETTER(layer_particle_get_yscale, 1, e.yScale)
PARTICLE_GETTER(layer_particle_get_angle, 0, e.angle)
PARTICLE_GETTER(layer_particle_get_blend, 0, ElementBlend_AsNumber(e.blend))
PARTICLE_GETTER(layer_particle_get_alpha, 0, e.alpha)
PARTICLE_GETTER(layer_particle_get_x, 0, e.x)
PARTICLE_GETTER(layer_particle_get_y, 0, e.y)

#undef PARTICLE_GETTER
