// Drawing sequence elements: the element's sequence instance is brought up to date, the
// element's transform and the sequence's origin are applied, and the track tree is walked
// drawing each drawable track under its evaluated transform (clip masks through the
// stencil buffer).
//
// The world matrix, the GPU state stack, the clip depth and the track path stack are as
// they were on entry when a drawing returns.
#pragma once

#include <cstdint>

struct LayerElement;
struct RoomLayer;
struct SequenceAsset;
struct SequenceEvalNode;
struct SequenceTrack;

// What every track of one element's drawing shares: the culling rectangle (left, top,
// right, bottom), the layer (its offset places graphic tracks) and the element (its blend
// and alpha tint every track; its sequence instance holds the made instances).
struct SequenceDrawTarget {
  const float* cullRect = nullptr;
  const RoomLayer* layer = nullptr;
  const LayerElement* element = nullptr;
};

// Draws a sequence element of `layer`; nothing when its instance, the instance's nodes or
// its sequence is missing.
void SequenceElement_Draw(const float* cullRect, const RoomLayer& layer, const LayerElement& element);

// Draws the tracks of `sequence` with `nodes` as their evaluated tree at `head`; unless
// `skipOrigin`, moved so that the sequence's origin lies at the current origin.
void Sequence_DrawTracks(const SequenceDrawTarget& target, const SequenceEvalNode* nodes, float head,
                         float previousHead, float direction, const SequenceAsset* sequence, bool skipOrigin);

// Draws a sibling list of tracks beginning with `first`, each under its node.
void SequenceTrack_DrawList(const SequenceDrawTarget& target, const SequenceEvalNode* nodes, float head,
                            float previousHead, float direction, const SequenceTrack* first,
                            const SequenceAsset* sequence);

// How many clip masks are being drawn inside each other right now (0 between drawings).
int32_t SequenceClipMask_Depth();
