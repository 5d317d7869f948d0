// Sequence tracks and their keyframes.
//
// A sequence is a tree of tracks: each track has a type, children and siblings, a small
// property map and a keyframe store. A key covers a stretch of the timeline (in frames of
// its sequence) and carries channels: the asset it shows (a sprite, a nested sequence, a
// frame number), a text with its settings, or a parameter value. Channels are numbered;
// a channel whose number is negative is unset and never read.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

enum SequenceTrackType : int32_t {
  SEQ_TRACK_GRAPHIC = 1,
  SEQ_TRACK_AUDIO = 2,
  SEQ_TRACK_REAL = 3,
  SEQ_TRACK_COLOUR = 4,
  SEQ_TRACK_BOOL = 5,
  SEQ_TRACK_STRING = 6,
  SEQ_TRACK_SEQUENCE = 7,
  SEQ_TRACK_CLIP_MASK = 8,
  SEQ_TRACK_CLIP_MASK_MASK = 9,
  SEQ_TRACK_CLIP_MASK_SUBJECT = 10,
  SEQ_TRACK_GROUP = 11,
  SEQ_TRACK_EMPTY = 12,
  SEQ_TRACK_FRAMES = 13,
  SEQ_TRACK_INSTANCE = 14,
  SEQ_TRACK_TEXT = 17,
  SEQ_TRACK_PARTICLE = 18,
  SEQ_TRACK_AUDIO_EFFECT = 19,
};

// Track properties that take a track out of drawing: a hidden track keeps its place in
// the evaluated tree, an excluded one has none.
constexpr int32_t kSequenceTrackPropertyHidden = 1;
constexpr int32_t kSequenceTrackPropertyExcluded = 2;

// The length given to the last stretch key: it lasts to the end of time.
constexpr float kSequenceEndOfTime = 3.4028235e38f;

// One channel of a key. Which fields mean something depends on the track type: `value`
// is the sprite (graphic keys), the nested sequence (sequence keys), the frame (frames
// keys), the object (instance keys) or the particle system asset; `real` a parameter.
struct SequenceChannel {
  int32_t value = -1;
  float real = 0;
  // Text keys.
  std::string text;
  bool hasText = false;
  int32_t font = -1;
  bool wrap = false;
  int32_t breakWords = 0;
  int32_t alignment = 0;
};

struct SequenceKeyframe {
  float time = 0;
  float length = 1;
  // A stretch key lasts until the next key starts (the last one: to the end of time).
  bool stretch = false;
  std::map<int32_t, SequenceChannel> channels;
};

// Keys in ascending order of time.
struct SequenceKeyframeStore {
  std::vector<SequenceKeyframe> keys;
};

struct SequenceTrack {
  int32_t type = 0;
  std::string name;
  SequenceTrack* firstChild = nullptr;
  SequenceTrack* next = nullptr;
  std::map<int32_t, int32_t> properties;
  SequenceKeyframeStore keys;
  // A track may share another track's keys instead of holding its own.
  const SequenceTrack* linkedTrack = nullptr;

  bool HasProperty(int32_t property) const { return properties.count(property) != 0; }
};

// Parameter tracks and audio effects shape the track they belong to and draw nothing:
// they take no node in an evaluated tree.
inline bool SequenceTrack_IsParameter(int32_t type) {
  return (type >= SEQ_TRACK_REAL && type <= SEQ_TRACK_STRING) || type == SEQ_TRACK_AUDIO_EFFECT;
}

// The keys a track plays: those of the track it links to (followed to the end of the
// chain), else its own. Null for a null track or a linking cycle.
const SequenceKeyframeStore* SequenceTrack_ResolveLinkedStore(const SequenceTrack* track);

// The first channel of a key whose number is not negative; null when it has none.
const SequenceChannel* SequenceKey_FirstChannel(const SequenceKeyframe& key);

// How long key `index` of the store lasts: its own length, or for a stretch key the gap
// to the next key; a last stretch key lasts to `lastEnd` minus its time.
float SequenceKeys_Length(const SequenceKeyframeStore& store, size_t index, float lastEnd);

// The key that covers `head` ([time, time + length)); a last stretch key lasts to the end
// of time. When none covers it, the last key still counts when the head equals the
// sequence's length and that key ends exactly there. Null when none; the key's index in
// `indexOut` when given.
const SequenceKeyframe* SequenceKeys_FindAt(const SequenceKeyframeStore& store, float head, float sequenceLength,
                                            size_t* indexOut = nullptr);
