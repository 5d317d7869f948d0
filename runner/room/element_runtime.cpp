// Building and tearing down the run-time parts of layer elements.
//
// Building happens once per element between room start (or insertion with a build
// asked for) and room end (or removal); the element's runtimeBuilt flag guards both
// directions, so either may be asked for twice without harm.
#include <cmath>
#include <vector>

#include "runner/effects/particle_system_instances.h"
#include "runner/instance/instance.h"
#include "runner/room/element_runtime.h"
#include "runner/room/room.h"
#include "runner/sequence/sequence_manager.h"
#include "runner/sprite/sprite.h"

int32_t Sprite_GetFrameCount(int32_t spriteIndex) {
  const CSprite* sprite = Sprite_GetByIndex(spriteIndex);
  if (!sprite) return 0;
  if (sprite->kind == SPRITE_KIND_SKELETON) return 1;
  return sprite->frameCount;
}

float ElementRuntime_WrapIndex(float index, int32_t frames) {
  if (frames <= 0) return index;
  const float n = static_cast<float>(frames);
  if (index >= 0 && index < n) return index;
  return std::fmod(std::fmod(index, n) + n, n);
}

void CRoom::BuildElementRuntime(RoomLayer* layer, LayerElement* element) {
  if (!layer || !element || element->runtimeBuilt) return;
  switch (element->type) {
    case LAYER_ELEMENT_INSTANCE: {
      // Binding marks the element built; an instance that does not exist (yet) leaves it
      // unbuilt so the room start can bind it later.
      CObjInstance* instance = Instance_FindById(element->instanceId);
      if (instance && !(instance->instanceFlags & INSTANCE_FLAG_ON_LAYER))
        AddInstanceToLayer(layer, instance, element->orderKey);
      return;
    }
    case LAYER_ELEMENT_PARTICLE_SYSTEM: {
      // The room data keeps the particle system asset of the element in `sequence`.
      const int32_t asset = element->sequence;
      if (asset != -1 && !ParticleSystemRegistry::Find(element->particleSystem) && ParticleSystemAsset_Exists(asset))
        ParticleSystemRegistry::Create(asset, layer->id, element->particleSystem);
      break;
    }
    case LAYER_ELEMENT_SEQUENCE: {
      // A sequence that does not exist leaves the element unbuilt, drawing nothing.
      SequenceInstance* instance = SequenceManager::CreateInstance(element->sequence, element->id);
      if (!instance) return;
      instance->headPosition = instance->previousHeadPosition = element->headPosition;
      instance->headDirection = element->headDirection;
      instance->speedScale = element->speedScale;
      element->sequenceInstance = instance->id;
      sequenceElementIds.push_back(element->id);
      break;
    }
    default:
      break;
  }
  element->runtimeBuilt = true;
}

void CRoom::ReleaseElementRuntime(CRoom* room, LayerElement* element) {
  if (!element || !element->runtimeBuilt) return;
  if (element->type == LAYER_ELEMENT_INSTANCE) {
    if (CObjInstance* instance = Instance_FindById(element->instanceId)) {
      instance->instanceFlags &= ~INSTANCE_FLAG_ON_LAYER;
      instance->SetCollisionSpaceFlags(0);
      instance->state.layerId = -1;
    }
  }
  if (element->type == LAYER_ELEMENT_SEQUENCE) {
    SequenceManager::DestroyInstance(element->sequenceInstance);
    element->sequenceInstance = -1;
    if (room) std::erase(room->sequenceElementIds, element->id);
  }
  // Particle systems outlive their elements: the particle code frees them, and a copy of
  // the element finds its system again by the handle.
  element->runtimeBuilt = false;
}

void CRoom::ReleaseAllRuntimes() {
  for (RoomLayer& layer : layers) {
    if (layer.kind != 1) continue;
    for (LayerElement& element : layer.elements) ReleaseElementRuntime(this, &element);
  }
}
