// Sequence elements: the element's transform, the sequence's origin and the walk of the
// track tree.
#include "runner/room/sequence_element_draw.h"

#include <algorithm>

#include "runner/render/transform.h"
#include "runner/room/room.h"
#include "runner/room/sequence_track_draw.h"
#include "runner/sequence/sequence_manager.h"
#include "runner/sequence/sequence_object_stack.h"

namespace {

uint8_t SequenceTintChannel(float multiply, float add, uint32_t blendByte) {
  const float value = (multiply + add) * static_cast<float>(blendByte);
  return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

void SequenceTrack_DrawByType(const SequenceTrackDraw& draw) {
  switch (draw.track.type) {
    case SEQ_TRACK_GRAPHIC: SequenceTrack_DrawGraphic(draw); break;
    case SEQ_TRACK_SEQUENCE: SequenceTrack_DrawSequence(draw); break;
    case SEQ_TRACK_CLIP_MASK: SequenceTrack_DrawClipMask(draw); break;
    case SEQ_TRACK_INSTANCE: SequenceTrack_DrawInstances(draw); break;
    case SEQ_TRACK_TEXT: SequenceTrack_DrawText(draw); break;
    case SEQ_TRACK_PARTICLE: SequenceTrack_DrawParticles(draw); break;
    default: break;  // groups and the rest only carry their children
  }
}

}  // namespace

SequenceWorldScope::SequenceWorldScope(const Matrix4& first, bool replace) {
  Matrix_Get(MATRIX_WORLD, saved_);
  if (replace) {
    Matrix_Set(MATRIX_WORLD, first);
    return;
  }
  Matrix4 world;
  Matrix_Multiply(world, first, saved_);
  Matrix_Set(MATRIX_WORLD, world);
}

SequenceWorldScope::~SequenceWorldScope() { Matrix_Set(MATRIX_WORLD, saved_); }

SequenceTint SequenceNode_Tint(const SequenceEvalNode& node, const LayerElement& element) {
  const auto blend = static_cast<uint32_t>(element.blend);
  SequenceTint tint;
  uint32_t colour = 0;
  for (int32_t channel = 0; channel < 3; ++channel) {
    const uint32_t byte = blend >> (8 * channel) & 0xFF;
    colour |= static_cast<uint32_t>(
                  SequenceTintChannel(node.colourMultiply[channel], node.colourAdd[channel], byte))
              << (8 * channel);
  }
  tint.colour = colour;
  tint.alpha = std::clamp((node.colourMultiply[3] + node.colourAdd[3]) * element.alpha, 0.0f, 1.0f);
  return tint;
}

void SequenceElement_Draw(const float* cullRect, const RoomLayer& layer, const LayerElement& element) {
  if (!SequenceManager::UpdateElement(element.sequenceInstance, true)) return;
  const SequenceInstance* instance = SequenceManager::GetInstance(element.sequenceInstance);
  const SequenceAsset* sequence = SequenceManager::GetSequence(instance->sequenceIndex);
  if (!instance->nodes.root || !sequence) return;
  const SequenceDrawTarget target{cullRect, &layer, &element};
  const auto drawTracks = [&] {
    SequenceObjectStack_Push(sequence);
    Sequence_DrawTracks(target, instance->nodes.root, instance->headPosition, instance->previousHeadPosition,
                        instance->headDirection, sequence, false);
    SequenceObjectStack_Pop();
  };
  if (element.x == 0 && element.y == 0 && element.angle == 0 && element.xScale == 1 && element.yScale == 1) {
    drawTracks();
    return;
  }
  // Scale, then turn, then move to the element's position; the sequence's origin, taken
  // off by the track drawing, is what lands on that position.
  Matrix4 scale, rotation, placed;
  Matrix_Identity(scale);
  scale.m[0] = element.xScale;
  scale.m[5] = element.yScale;
  Matrix_BuildRotationZ(rotation, element.angle);
  Matrix_Multiply(placed, scale, rotation);
  placed.m[12] = element.x;
  placed.m[13] = element.y;
  SequenceWorldScope world(placed);
  drawTracks();
}

void Sequence_DrawTracks(const SequenceDrawTarget& target, const SequenceEvalNode* nodes, float head,
                         float previousHead, float direction, const SequenceAsset* sequence, bool skipOrigin) {
  if (!sequence) return;
  if (skipOrigin || (sequence->originX == 0 && sequence->originY == 0)) {
    SequenceTrack_DrawList(target, nodes, head, previousHead, direction, sequence->firstTrack, sequence);
    return;
  }
  Matrix4 origin;
  Matrix_Identity(origin);
  origin.m[12] = -sequence->originX;
  origin.m[13] = -sequence->originY;
  SequenceWorldScope world(origin);
  SequenceTrack_DrawList(target, nodes, head, previousHead, direction, sequence->firstTrack, sequence);
}

void SequenceTrack_DrawList(const SequenceDrawTarget& target, const SequenceEvalNode* nodes, float head,
                            float previousHead, float direction, const SequenceTrack* first,
                            const SequenceAsset* sequence) {
  if (!sequence) return;
  const SequenceEvalNode* node = nodes;
  for (const SequenceTrack* track = first; track; track = track->next) {
    const bool parameter = SequenceTrack_IsParameter(track->type);
    const bool excluded = track->HasProperty(kSequenceTrackPropertyExcluded);
    if (parameter || excluded || track->HasProperty(kSequenceTrackPropertyHidden)) {
      // A hidden track keeps its node; parameters and excluded tracks never had one.
      if (!parameter && !excluded && node) node = node->next;
      continue;
    }
    SequenceObjectStack_Push(track);
    // Masks and subjects draw only through their clip mask.
    if (node && track->type != SEQ_TRACK_CLIP_MASK_MASK && track->type != SEQ_TRACK_CLIP_MASK_SUBJECT) {
      SequenceWorldScope world(node->matrix);
      SequenceTrack_DrawByType({target, *track, *node, head, previousHead, direction, *sequence});
      if (track->firstChild)
        SequenceTrack_DrawList(target, node->firstChild, head, previousHead, direction, track->firstChild, sequence);
    }
    SequenceObjectStack_Pop();
    if (node) node = node->next;
  }
}
