// The drawers of graphic, nested sequence, instance, particle and text tracks.
#include "runner/room/sequence_track_draw.h"

#include <algorithm>
#include <cmath>

#include "runner/effects/particle_system_draw.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_types.h"
#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/render/transform.h"
#include "runner/room/layer_draw.h"
#include "runner/room/layer_text_draw.h"
#include "runner/room/room.h"
#include "runner/sequence/sequence_manager.h"
#include "runner/sequence/sequence_object_stack.h"
#include "runner/sprite/nine_slice_draw.h"
#include "runner/sprite/sprite.h"

namespace {

// Drawn by its sequence, visible and live: of destroyed, deactivated, visible and
// deferred destruction only visible is set.
constexpr uint32_t kSeqInstanceLiveMask =
    INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED | INSTANCE_FLAG_VISIBLE | INSTANCE_FLAG_DEFERRED_DESTROY;

// A nine-slice sprite keeps its borders at pixel size only when it is drawn at its
// scaled size with the scale taken out of the world matrix; near 1 there is nothing to
// take out.
constexpr float kSeqNineSliceUnscaledLow = 0.999f, kSeqNineSliceUnscaledHigh = 1.001f;

struct SeqKeyAtHead {
  const SequenceKeyframeStore* store = nullptr;
  const SequenceKeyframe* key = nullptr;
  const SequenceChannel* channel = nullptr;
  size_t index = 0;
};

SeqKeyAtHead SeqFindKey(const SequenceTrack& track, float head, float sequenceLength) {
  SeqKeyAtHead found;
  found.store = SequenceTrack_ResolveLinkedStore(&track);
  if (!found.store) return found;
  found.key = SequenceKeys_FindAt(*found.store, head, sequenceLength, &found.index);
  if (found.key) found.channel = SequenceKey_FirstChannel(*found.key);
  return found;
}

// The frame a sprite's own frame sequence shows at `position`: the key of its first
// track when that is a frames track; -1 when no key covers the position.
float SeqFrameOfFrameSequence(int32_t sequenceIndex, float position, float direction) {
  const SequenceAsset* frames = SequenceManager::GetSequence(sequenceIndex);
  if (!frames || !frames->firstTrack || frames->firstTrack->type != SEQ_TRACK_FRAMES) return 0;
  const SequenceKeyframeStore* store = SequenceTrack_ResolveLinkedStore(frames->firstTrack);
  if (!store) return 0;
  Sequence_ApplyPlaybackMode(*frames, position, position, direction, direction);
  const SequenceKeyframe* key = SequenceKeys_FindAt(*store, position, frames->length);
  const SequenceChannel* channel = key ? SequenceKey_FirstChannel(*key) : nullptr;
  return channel ? static_cast<float>(channel->value) : -1.0f;
}

// The frame of a graphic track's sprite at the head; below 0 when none is shown.
float SeqGraphicFrame(const SequenceTrackDraw& draw, const SeqKeyAtHead& at, const CSprite& sprite) {
  const int32_t count = sprite.frameCount;
  if (count < 2) return 0;
  const float start = at.key->time;
  const float end = start + SequenceKeys_Length(*at.store, at.index, kSequenceEndOfTime);
  const float t = std::clamp(draw.head, start, end) - start;
  const SpriteSequence* frameSequence = sprite.sequence.get();
  double rate = frameSequence ? Sequence_SpeedRatio(frameSequence->playbackSpeed, frameSequence->playbackSpeedType,
                                                    draw.sequence.playbackSpeed, draw.sequence.playbackSpeedType)
                              : Sequence_SpeedRatio(sprite.playbackSpeed, sprite.playbackSpeedType,
                                                    draw.sequence.playbackSpeed, draw.sequence.playbackSpeedType);
  // An image speed override scales the sprite's own rate.
  if ((draw.node.flags & kSeqNodeImageSpeedOverride) && draw.node.imageSpeed >= 0) rate *= draw.node.imageSpeed;
  const auto position = static_cast<float>(rate * t);
  if (draw.node.flags & kSeqNodeImageIndexOverride)
    return std::clamp(std::trunc(draw.node.imageIndex), 0.0f, static_cast<float>(count - 1));
  if (frameSequence)
    return SeqFrameOfFrameSequence(frameSequence->sequenceIndex, position,
                                   draw.head < draw.previousHead ? -1.0f : 1.0f);
  if (!std::isfinite(position)) return 0;
  const double frame = std::fmod(std::trunc(static_cast<double>(position)), static_cast<double>(count));
  return static_cast<float>(frame < 0 ? frame + count : frame);
}

void SeqDrawInstance(CObjInstance* instance) {
  if (!(instance->instanceFlags & INSTANCE_FLAG_DRAWN_BY_SEQUENCE)) return;
  if ((instance->instanceFlags & kSeqInstanceLiveMask) != INSTANCE_FLAG_VISIBLE || !instance->object) return;
  if (Object_HasEvent(instance->object, EVENT_DRAW, EVENT_DRAW_NORMAL)) {
    Instance_PerformEventSafe(instance, instance, EVENT_DRAW, EVENT_DRAW_NORMAL);
  } else if (Sprite_Exists(instance->state.spriteIndex) && SpriteDraw_Services().drawInstance) {
    SpriteDraw_Services().drawInstance(instance);
  }
}

}  // namespace

void SequenceTrack_DrawGraphic(const SequenceTrackDraw& draw) {
  const SeqKeyAtHead at = SeqFindKey(draw.track, draw.head, draw.sequence.length);
  const CSprite* sprite = at.channel ? Sprite_GetByIndex(at.channel->value) : nullptr;
  if (!sprite || !SpriteDraw_Services().drawExt) return;
  const float frame = SeqGraphicFrame(draw, at, *sprite);
  if (!(frame >= 0)) return;
  const SequenceTint tint = SequenceNode_Tint(draw.node, *draw.target.element);
  float xscale = 1, yscale = 1;
  Matrix4 unscaled{};
  bool takeScaleOut = false;
  if (NineSlice_IsEnabled(sprite->nineSlice)) {
    const float* m = draw.node.matrix.m;
    const float sx = std::hypot(m[0], m[1]), sy = std::hypot(m[4], m[5]);
    const auto near1 = [](float s) { return s >= kSeqNineSliceUnscaledLow && s <= kSeqNineSliceUnscaledHigh; };
    if ((!near1(sx) || !near1(sy)) && sx > 0 && sy > 0) {
      // The slices are cut at the scaled size, so the node's scale leaves the matrix.
      Matrix_Get(MATRIX_WORLD, unscaled);
      unscaled.m[0] /= sx;
      unscaled.m[1] /= sx;
      unscaled.m[4] /= sy;
      unscaled.m[5] /= sy;
      xscale = sx;
      yscale = sy;
      takeScaleOut = true;
    }
  }
  // The frame's top-left corner lands on the track's origin plus the layer's offset.
  const float x = static_cast<float>(sprite->xOrigin) * xscale + draw.target.layer->xOffset;
  const float y = static_cast<float>(sprite->yOrigin) * yscale + draw.target.layer->yOffset;
  if (takeScaleOut) {
    SequenceWorldScope world(unscaled, true);
    SpriteDraw_Services().drawExt(sprite->index, frame, x, y, xscale, yscale, 0, tint.colour, tint.alpha);
    return;
  }
  SpriteDraw_Services().drawExt(sprite->index, frame, x, y, xscale, yscale, 0, tint.colour, tint.alpha);
}

void SequenceTrack_DrawSequence(const SequenceTrackDraw& draw) {
  const SeqKeyAtHead at = SeqFindKey(draw.track, draw.head, draw.sequence.length);
  const SequenceAsset* nested = at.channel ? SequenceManager::GetSequence(at.channel->value) : nullptr;
  if (!nested) return;
  SequenceObjectStack_Push(at.key);
  SequenceObjectStack_Push(at.channel);
  SequenceObjectStack_Push(nested);
  const float multiplier = (draw.node.flags & kSeqNodeImageSpeedOverride) ? draw.node.sequenceSpeed : 1.0f;
  SequenceNestedHeads heads;
  if (Sequence_NestedHeads(draw.sequence, *at.store, at.index, *nested, draw.head, draw.previousHead, multiplier,
                           heads))
    Sequence_DrawTracks(draw.target, draw.node.firstChild, heads.head, heads.previousHead, heads.direction, nested,
                        true);
  SequenceObjectStack_Pop();
  SequenceObjectStack_Pop();
  SequenceObjectStack_Pop();
}

void SequenceTrack_DrawInstances(const SequenceTrackDraw& draw) {
  const SeqKeyAtHead at = SeqFindKey(draw.track, draw.head, draw.sequence.length);
  if (!at.key) return;
  SequenceObjectStack_Push(at.key);
  if (const SequenceInstance* owner = SequenceManager::GetInstance(draw.target.element->sequenceInstance)) {
    // Instances draw in room space, placed by their own positions.
    Matrix4 identity;
    Matrix_Identity(identity);
    SequenceWorldScope world(identity, true);
    for (const auto& [number, channel] : at.key->channels) {
      if (number < 0) continue;
      SequenceObjectStack_Push(&channel);
      const SequenceTrackPath path = SequenceObjectStack_Copy();
      SequenceObjectStack_Pop();
      auto made = owner->trackInstances.find(path);
      if (made == owner->trackInstances.end()) continue;
      if (CObjInstance* instance = Instance_FindById(made->second)) SeqDrawInstance(instance);
    }
  }
  SequenceObjectStack_Pop();
}

void SequenceTrack_DrawParticles(const SequenceTrackDraw& draw) {
  const SequenceInstance* owner = SequenceManager::GetInstance(draw.target.element->sequenceInstance);
  if (!owner) return;
  SequenceObjectStack_Push(&draw.track);
  auto made = owner->trackParticleSystems.find(SequenceObjectStack_Copy());
  SequenceObjectStack_Pop();
  if (made == owner->trackParticleSystems.end() || made->second == -1) return;
  const SequenceTint tint = SequenceNode_Tint(draw.node, *draw.target.element);
  ParticleSystem_DrawColoured(made->second, tint.colour, tint.alpha);
}

void SequenceTrack_DrawText(const SequenceTrackDraw& draw) {
  const SeqKeyAtHead at = SeqFindKey(draw.track, draw.head, draw.sequence.length);
  if (!at.channel || !at.channel->hasText) return;
  const SequenceEvalNode& node = draw.node;
  const bool framed = node.flags & kSeqNodeFrameSize;
  const SequenceTint tint = SequenceNode_Tint(node, *draw.target.element);
  // A node without effects of its own leaves the font's.
  TextElement_DrawText(at.channel->text.c_str(), at.channel->font, tint.colour, tint.alpha,
                       framed ? node.frameWidth : -1, framed ? node.frameHeight : -1, at.channel->alignment,
                       at.channel->wrap, at.channel->breakWords,
                       (node.flags & kSeqNodeCharSpacing) ? node.charSpacing : 0.0f,
                       (node.flags & kSeqNodeLineSpacing) ? node.lineSpacing : 0.0f,
                       (node.flags & kSeqNodeParagraphSpacing) ? node.paragraphSpacing : 0.0f,
                       node.fontEffects.enabled ? &node.fontEffects : nullptr, false);
}
