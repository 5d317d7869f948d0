// Instance_AdvanceImage: one step of an instance's sprite animation.
#include "runner/app/main_loop.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_types.h"
#include "runner/instance/instance.h"
#include "runner/script/game_speed.h"
#include "runner/sprite/sprite.h"

namespace {

// A sprite whose speed counts frames per game frame (otherwise frames per second).
constexpr int32_t kSpeedFramesPerGameFrame = 1;

}  // namespace

// The image moves by the image speed scaled by the sprite's own playback speed, then
// wraps by the frame count at most once: an index far beyond the end catches up over
// several steps, and each wrap raises Animation End. Sprites animated by a sequence track
// move their sequence head instead, once sequences drive sprites here.
void Instance_AdvanceImage(CObjInstance* instance) {
  InstanceState& state = instance->state;
  // One sprite lookup serves the frame count and the speed (this runs for every
  // instance every step).
  const CSprite* sprite = state.spriteIndex >= 0 ? Sprite_GetByIndex(state.spriteIndex) : nullptr;
  const int32_t frameCount = sprite ? sprite->frameCount : 0;
  float index = state.imageIndex;
  if (sprite) {
    if (sprite->playbackSpeedType == kSpeedFramesPerGameFrame) {
      index += state.imageSpeed * sprite->playbackSpeed;
    } else {
      const double gameSpeed = GameSpeed_GetFps();
      if (gameSpeed != 0.0)
        index += static_cast<float>(sprite->playbackSpeed / gameSpeed * state.imageSpeed);
    }
  } else {
    index += state.imageSpeed;
  }
  const float frames = static_cast<float>(frameCount);
  bool wrapped = false;
  // Without frames there is nothing to wrap: an instance with no sprite never ends an
  // animation.
  if (frameCount > 0 && index >= frames) {
    state.pendingFrameAdvance += frames;
    index -= frames;
    wrapped = true;
  } else if (frameCount > 0 && index < 0.0f) {
    state.pendingFrameAdvance -= frames;
    index += frames;
    wrapped = true;
  }
  state.imageIndex = index;
  if (wrapped) Instance_PerformEventSafe(instance, instance, EVENT_OTHER, EVENT_OTHER_ANIMATION_END);
}
