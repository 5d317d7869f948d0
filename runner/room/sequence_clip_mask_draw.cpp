// Clip-mask tracks: the subject is drawn only where the mask covers, through the stencil.
//
// Three passes over the stencil. The mask's opaque pixels inside the current clip region
// (stencil equal to the region's level) are raised one level, without touching colour or
// depth; the subject is drawn where the stencil holds that raised level; the mask is
// drawn again lowering its pixels back, so the stencil is as it was for whatever follows.
// A clip mask inside a subject works one level up, so nested clip masks take increasing
// stencil references and a nested subject shows only where every enclosing mask covers.
// The outermost clip mask saves the GPU state on entry and restores it on exit; a nested
// one puts back the states it changed.
#include <array>

#include "runner/render/render_state_manager.h"
#include "runner/room/sequence_track_draw.h"
#include "runner/sequence/sequence_eval_node.h"
#include "runner/sequence/sequence_object_stack.h"
#include "runner/sequence/sequence_track.h"

namespace {

// Comparison and stencil operation codes of the render states.
constexpr int32_t kClipCompareEqual = 3, kClipCompareGreater = 5;
constexpr int32_t kClipStencilKeep = 1, kClipStencilIncr = 7, kClipStencilDecr = 8;

// The states a clip mask changes; the first kClipDrawingStates decide how the subject
// draws and come back as on entry for it.
constexpr size_t kClipDrawingStates = 5;
constexpr std::array<int32_t, 11> kClipStates = {RS_COLORWRITEENABLE, RS_ZWRITEENABLE, RS_ALPHATESTENABLE,
                                                 RS_ALPHAREF,         RS_ALPHAFUNC,    RS_STENCILENABLE,
                                                 RS_STENCILFUNC,      RS_STENCILREF,   RS_STENCILPASS,
                                                 RS_STENCILFAIL,      RS_STENCILZFAIL};

struct ClipMaskState {
  int32_t depth = 0;       // clip masks being drawn inside each other
  int32_t level = 0;       // the stencil value inside the current clip region
  int32_t maskPasses = 0;  // mask passes in progress: what is drawn now only marks
};

ClipMaskState& ClipState() {
  static ClipMaskState state;
  return state;
}

// Only the mask's opaque pixels reach the stencil; colour and depth stay untouched.
void SetMarkingStates(RenderStateManager& states, int32_t reference, int32_t stencilPass) {
  states.SetRenderState(RS_ALPHATESTENABLE, 1);
  states.SetRenderState(RS_ALPHAREF, 0);
  states.SetRenderState(RS_ALPHAFUNC, kClipCompareGreater);
  states.SetRenderState(RS_COLORWRITEENABLE, 0);
  states.SetRenderState(RS_ZWRITEENABLE, 0);
  states.SetRenderState(RS_STENCILENABLE, 1);
  states.SetRenderState(RS_STENCILFUNC, kClipCompareEqual);
  states.SetRenderState(RS_STENCILFAIL, kClipStencilKeep);
  states.SetRenderState(RS_STENCILZFAIL, kClipStencilKeep);
  states.SetRenderState(RS_STENCILREF, reference);
  states.SetRenderState(RS_STENCILPASS, stencilPass);
}

// The first child of `type` with its node (children that have no node are passed over
// as the list drawing passes over them).
struct ClipPart {
  const SequenceTrack* track = nullptr;
  const SequenceEvalNode* node = nullptr;
};

ClipPart FindClipPart(const SequenceTrack& clip, const SequenceEvalNode* nodes, int32_t type) {
  const SequenceEvalNode* node = nodes;
  for (const SequenceTrack* child = clip.firstChild; child; child = child->next) {
    const bool parameter = SequenceTrack_IsParameter(child->type);
    if (parameter || child->HasProperty(kSequenceTrackPropertyExcluded)) continue;
    if (child->type == type && !child->HasProperty(kSequenceTrackPropertyHidden)) return {child, node};
    if (node) node = node->next;
  }
  return {};
}

void DrawClipPart(const SequenceTrackDraw& draw, const ClipPart& part) {
  if (!part.track || !part.node) return;
  SequenceObjectStack_Push(part.track);
  SequenceWorldScope world(part.node->matrix);
  SequenceTrack_DrawList(draw.target, part.node->firstChild, draw.head, draw.previousHead, draw.direction,
                         part.track->firstChild, &draw.sequence);
  SequenceObjectStack_Pop();
}

}  // namespace

int32_t SequenceClipMask_Depth() { return ClipState().depth; }

void SequenceTrack_DrawClipMask(const SequenceTrackDraw& draw) {
  const ClipPart mask = FindClipPart(draw.track, draw.node.firstChild, SEQ_TRACK_CLIP_MASK_MASK);
  const ClipPart subject = FindClipPart(draw.track, draw.node.firstChild, SEQ_TRACK_CLIP_MASK_SUBJECT);
  ClipMaskState& clip = ClipState();
  RenderStateManager& states = RenderStates();
  if (clip.maskPasses > 0) {
    // Inside another mask only shapes count: the subject's shape marks that mask (the
    // stencil cannot intersect two masks while it is counting one of them).
    DrawClipPart(draw, subject);
    return;
  }
  if (clip.depth == 0) states.PushState();
  ++clip.depth;
  std::array<int32_t, kClipStates.size()> entry{};
  for (size_t i = 0; i < kClipStates.size(); ++i) entry[i] = states.GetRenderState(kClipStates[i]);
  const int32_t level = clip.level;

  // Mask pass: the mask's pixels inside the region rise to level + 1.
  SetMarkingStates(states, level, kClipStencilIncr);
  ++clip.maskPasses;
  DrawClipPart(draw, mask);
  --clip.maskPasses;

  // Subject pass: colour, depth and alpha testing as on entry, only where the mask rose.
  for (size_t i = 0; i < kClipDrawingStates; ++i) states.SetRenderState(kClipStates[i], entry[i]);
  states.SetRenderState(RS_STENCILREF, level + 1);
  states.SetRenderState(RS_STENCILPASS, kClipStencilKeep);
  clip.level = level + 1;
  DrawClipPart(draw, subject);
  clip.level = level;

  // Reset pass: the mask's pixels fall back to the region's level.
  SetMarkingStates(states, level + 1, kClipStencilDecr);
  ++clip.maskPasses;
  DrawClipPart(draw, mask);
  --clip.maskPasses;

  --clip.depth;
  if (clip.depth == 0) {
    states.PopState(false);
  } else {
    for (size_t i = 0; i < kClipStates.size(); ++i) states.SetRenderState(kClipStates[i], entry[i]);
  }
}
