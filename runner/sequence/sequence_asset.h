// Sequence assets: the timeline a sequence element plays, with its origin, length,
// playback settings and track tree.
//
// A sequence owns its tracks; tracks point at each other (first child, next sibling)
// without owning, so the tree can be walked as the drawing walks it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/sequence/sequence_track.h"

enum SequencePlaybackMode : int32_t {
  SEQ_PLAYBACK_ONESHOT = 0,
  SEQ_PLAYBACK_LOOP = 1,
  SEQ_PLAYBACK_PINGPONG = 2,
};

// Speed types: frames per second, or frames per game step.
constexpr int32_t kSequenceSpeedPerSecond = 0;
constexpr int32_t kSequenceSpeedPerGameFrame = 1;

struct SequenceAsset {
  int32_t index = -1;
  float originX = 0, originY = 0;
  float length = 0;  // in frames
  float playbackSpeed = 60;
  int32_t playbackSpeedType = kSequenceSpeedPerSecond;
  int32_t playbackMode = SEQ_PLAYBACK_ONESHOT;
  SequenceTrack* firstTrack = nullptr;
  std::vector<std::unique_ptr<SequenceTrack>> ownedTracks;
};

// A new track of `type` appended as the last child of `parent`, or as the last top-level
// track when `parent` is null; it lives as long as the sequence.
SequenceTrack* Sequence_AddTrack(SequenceAsset& sequence, SequenceTrack* parent, int32_t type, const char* name);

// Playback of a head position by the sequence's mode: one-shot holds it inside
// [0, length], loop wraps it into [0, length), ping-pong reflects it at both ends and
// turns the direction round once for every reflection. A sequence of no length holds the
// head at 0. `headOut` and `directionOut` may be the inputs; true when a one-shot head
// had to be held at an end.
bool Sequence_ApplyPlaybackMode(const SequenceAsset& sequence, float headIn, float& headOut, float directionIn,
                                float& directionOut);

// Frames of a speed `fromSpeed` (type 0 frames per second, 1 per game step) per frame of
// `toSpeed`; 0 when either side has no rate.
double Sequence_SpeedRatio(float fromSpeed, int32_t fromType, float toSpeed, int32_t toType);

// The heads inside a nested sequence that a sequence key (index `keyIndex` of `store`)
// shows, for the outer heads: each held inside the key, made relative to its start and
// scaled by the nested sequence's speed relative to the outer one (times
// `speedMultiplier`), then played by the nested sequence's playback mode. False when the
// outer head lies outside the key.
struct SequenceNestedHeads {
  float head = 0, previousHead = 0, direction = 1;
};
bool Sequence_NestedHeads(const SequenceAsset& outer, const SequenceKeyframeStore& store, size_t keyIndex,
                          const SequenceAsset& nested, float head, float previousHead, float speedMultiplier,
                          SequenceNestedHeads& out);
