// The drawers of the sequence track types, called by SequenceTrack_DrawList with the
// world matrix already holding the track's node transform.
#pragma once

#include <cstdint>

#include "runner/render/matrix.h"
#include "runner/room/sequence_element_draw.h"

// The track's tint: the node's colour contributions times the element's blend (red in
// the lowest byte) and the node's alpha times the element's alpha, at most 1.
struct SequenceTint {
  uint32_t colour = 0xFFFFFF;
  float alpha = 1;
};
SequenceTint SequenceNode_Tint(const SequenceEvalNode& node, const LayerElement& element);

// Frames of `from`'s speed per frame of `to`'s speed, each speed in frames per second
// (type 0) or per game step (type 1); 0 when either side has no rate.
double SequenceSpeed_Ratio(float fromSpeed, int32_t fromType, float toSpeed, int32_t toType);

struct SequenceTrackDraw {
  const SequenceDrawTarget& target;
  const SequenceTrack& track;
  const SequenceEvalNode& node;
  float head, previousHead, direction;
  const SequenceAsset& sequence;
};

void SequenceTrack_DrawGraphic(const SequenceTrackDraw& draw);
void SequenceTrack_DrawSequence(const SequenceTrackDraw& draw);
void SequenceTrack_DrawClipMask(const SequenceTrackDraw& draw);
void SequenceTrack_DrawInstances(const SequenceTrackDraw& draw);
void SequenceTrack_DrawParticles(const SequenceTrackDraw& draw);
void SequenceTrack_DrawText(const SequenceTrackDraw& draw);

// The world matrix for a scope: `first` applied before the matrix in force (or, with
// `replace`, instead of it); the matrix in force comes back when the scope ends.
class SequenceWorldScope {
 public:
  explicit SequenceWorldScope(const Matrix4& first, bool replace = false);
  ~SequenceWorldScope();
  SequenceWorldScope(const SequenceWorldScope&) = delete;
  SequenceWorldScope& operator=(const SequenceWorldScope&) = delete;

 private:
  Matrix4 saved_;
};
