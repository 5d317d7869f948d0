// The least evaluation of a sequence's tracks at a head position.
//
// Parameter curves between keys are not interpolated: a parameter holds the value of the
// key that covers the head, and a track without a covering key keeps the neutral value
// (no move, no turn, scale 1). Colour and the overrides stay plain.
#include <cstring>

#include "runner/sequence/sequence_manager.h"

namespace {

// Channel `number` of the parameter track named `name` among the children, at the head.
float ParameterAt(const SequenceTrack& track, const char* name, int32_t number, float head, float length,
                  float neutral) {
  for (const SequenceTrack* child = track.firstChild; child; child = child->next) {
    if (child->type != SEQ_TRACK_REAL || child->name != name) continue;
    const SequenceKeyframeStore* store = SequenceTrack_ResolveLinkedStore(child);
    const SequenceKeyframe* key = store ? SequenceKeys_FindAt(*store, head, length) : nullptr;
    if (!key) return neutral;
    auto channel = key->channels.find(number);
    return channel == key->channels.end() ? neutral : channel->second.real;
  }
  return neutral;
}

// Scale, then rotation, then translation.
void TrackMatrix(const SequenceTrack& track, float head, float length, Matrix4& out) {
  const float x = ParameterAt(track, "position", 0, head, length, 0);
  const float y = ParameterAt(track, "position", 1, head, length, 0);
  const float angle = ParameterAt(track, "rotation", 0, head, length, 0);
  const float xscale = ParameterAt(track, "scale", 0, head, length, 1);
  const float yscale = ParameterAt(track, "scale", 1, head, length, 1);
  Matrix4 scale, rotation;
  Matrix_Identity(scale);
  scale.m[0] = xscale;
  scale.m[5] = yscale;
  Matrix_BuildRotationZ(rotation, angle);
  Matrix_Multiply(out, scale, rotation);
  out.m[12] = x;
  out.m[13] = y;
}

// Sequences nested deeper than this (only a sequence that shows itself gets there) are
// left without nodes, so they draw nothing.
constexpr int32_t kMaxNesting = 32;

SequenceEvalNode* EvaluateList(const SequenceTrack* first, const SequenceAsset& sequence, float head,
                               SequenceNodeTree& tree, int32_t nesting);

// The nodes of the sequence a sequence track shows at the head: its tracks at the head
// inside it, as the drawing will find it.
SequenceEvalNode* EvaluateNested(const SequenceTrack& track, const SequenceAsset& sequence, float head,
                                 SequenceNodeTree& tree, int32_t nesting) {
  if (nesting >= kMaxNesting) return nullptr;
  const SequenceKeyframeStore* store = SequenceTrack_ResolveLinkedStore(&track);
  size_t index = 0;
  const SequenceKeyframe* key = store ? SequenceKeys_FindAt(*store, head, sequence.length, &index) : nullptr;
  const SequenceChannel* channel = key ? SequenceKey_FirstChannel(*key) : nullptr;
  const SequenceAsset* nested = channel ? SequenceManager::GetSequence(channel->value) : nullptr;
  SequenceNestedHeads heads;
  if (!nested || !Sequence_NestedHeads(sequence, *store, index, *nested, head, head, 1.0f, heads)) return nullptr;
  return EvaluateList(nested->firstTrack, *nested, heads.head, tree, nesting + 1);
}

SequenceEvalNode* EvaluateList(const SequenceTrack* first, const SequenceAsset& sequence, float head,
                               SequenceNodeTree& tree, int32_t nesting) {
  const float length = sequence.length;
  SequenceEvalNode* firstNode = nullptr;
  SequenceEvalNode** link = &firstNode;
  for (const SequenceTrack* track = first; track; track = track->next) {
    if (SequenceTrack_IsParameter(track->type) || track->HasProperty(kSequenceTrackPropertyExcluded)) continue;
    SequenceEvalNode* node = tree.Add(track->type);
    TrackMatrix(*track, head, length, node->matrix);
    // A sequence track's own children are its parameters; its nodes' children are the
    // tracks of the sequence it shows.
    node->firstChild = track->type == SEQ_TRACK_SEQUENCE ? EvaluateNested(*track, sequence, head, tree, nesting)
                                                         : EvaluateList(track->firstChild, sequence, head, tree, nesting);
    *link = node;
    link = &node->next;
  }
  return firstNode;
}

}  // namespace

void Sequence_EvaluateNodes(const SequenceAsset& sequence, float head, SequenceNodeTree& out) {
  out.Clear();
  out.root = EvaluateList(sequence.firstTrack, sequence, head, out, 0);
}
