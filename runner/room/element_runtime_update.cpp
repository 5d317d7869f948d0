// The per-step layer update: layers scroll by their speeds; backgrounds, sprites and
// tilemaps advance their animation.
//
// Animation speeds are either per game frame (speed type 1) or per second, the latter
// divided by the game's current frames per second. A game speed of 0 stops per-second
// animation but the index is still wrapped into its frame range.
#include <cmath>

#include "runner/script/game_speed.h"
#include "runner/instance/instance.h"
#include "runner/room/element_runtime.h"
#include "runner/room/room.h"
#include "runner/room/tileset.h"
#include "runner/sprite/sprite.h"

namespace {

constexpr int32_t kSpeedPerGameFrame = 1;

// Subtracts or adds one frame range; the index moves by at most one range per step.
float WrapOnce(float index, int32_t frames) {
  const float n = static_cast<float>(frames);
  if (index >= n) return index - n;
  if (index < 0) return index + n;
  return index;
}

void AnimateBackground(LayerElement& element, double fps) {
  if (element.speedType == kSpeedPerGameFrame)
    element.imageIndex += element.imageSpeed;
  else if (fps != 0)
    element.imageIndex += static_cast<float>(element.imageSpeed / fps);
  element.imageIndex = WrapOnce(element.imageIndex, Sprite_GetFrameCount(element.spriteIndex));
}

void AnimateSprite(LayerElement& element, double fps) {
  const CSprite* sprite = Sprite_GetByIndex(element.spriteIndex);
  if (!sprite) return;
  if (const SpriteSequence* sequence = sprite->sequence.get()) {
    // The sequence's playback settings win over the sprite's. Without a frame rate a
    // per-second speed has no step to divide into.
    const double perStep = sequence->playbackSpeedType == kSpeedPerGameFrame ? 1.0 : fps;
    if (perStep == 0) return;
    element.headPosition +=
        static_cast<float>(sequence->playbackSpeed / perStep * element.headDirection * element.imageSpeed);
    return;
  }
  if (fps != 0) {
    const double perStep = sprite->playbackSpeedType == kSpeedPerGameFrame ? 1.0 : fps;
    element.imageIndex += static_cast<float>(sprite->playbackSpeed / perStep * element.imageSpeed);
  }
  element.imageIndex = WrapOnce(element.imageIndex, Sprite_GetFrameCount(element.spriteIndex));
}

void AnimateTilemap(LayerElement& element, double fps) {
  const TilesetRecord* tileset = Tileset_GetByIndex(element.tilesetIndex);
  if (!tileset || tileset->framesPerTile <= 0) return;
  // A frame time of 0 or no frame rate would make the step infinite: the frame stays.
  if (tileset->frameLengthMicroseconds > 0 && fps != 0)
    element.animationFrame += static_cast<float>(1'000'000.0 / static_cast<double>(tileset->frameLengthMicroseconds) / fps);
  element.animationFrame = std::fmod(element.animationFrame, static_cast<float>(tileset->framesPerTile));
}

// Deactivated instances sit at the end of a room layer's elements, after everything else.
bool IsDeactivatedInstance(const LayerElement& element) {
  const CObjInstance* instance = Instance_FindById(element.instanceId);
  return instance && (instance->instanceFlags & INSTANCE_FLAG_DEACTIVATED);
}

}  // namespace

void CRoom::UpdateLayers() {
  for (RoomLayer& layer : layers) {
    const double fps = GameSpeed_GetFps(GameSpeed_Global());
    layer.xOffset += layer.hSpeed;
    layer.yOffset += layer.vSpeed;
    for (LayerElement& element : layer.elements) {
      if (element.type == LAYER_ELEMENT_INSTANCE) {
        if (layer.kind == 1 && IsDeactivatedInstance(element)) break;
        continue;
      }
      switch (element.type) {
        case LAYER_ELEMENT_BACKGROUND: AnimateBackground(element, fps); break;
        case LAYER_ELEMENT_SPRITE: AnimateSprite(element, fps); break;
        case LAYER_ELEMENT_TILEMAP: AnimateTilemap(element, fps); break;
        default: break;
      }
    }
  }
}
