// Keyframe lookup and linked keyframe stores.
#include "runner/sequence/sequence_track.h"

#include <algorithm>

const SequenceKeyframeStore* SequenceTrack_ResolveLinkedStore(const SequenceTrack* track) {
  // A chain longer than this can only be a cycle: no sequence nests tracks that deep.
  constexpr int32_t kMaxLinks = 64;
  for (int32_t hops = 0; track && hops <= kMaxLinks; ++hops) {
    if (!track->linkedTrack) return &track->keys;
    track = track->linkedTrack;
  }
  return nullptr;
}

const SequenceChannel* SequenceKey_FirstChannel(const SequenceKeyframe& key) {
  for (const auto& [number, channel] : key.channels)
    if (number >= 0) return &channel;
  return nullptr;
}

float SequenceKeys_Length(const SequenceKeyframeStore& store, size_t index, float lastEnd) {
  const SequenceKeyframe& key = store.keys[index];
  if (!key.stretch) return key.length;
  if (index + 1 < store.keys.size()) return store.keys[index + 1].time - key.time;
  return lastEnd - key.time;
}

const SequenceKeyframe* SequenceKeys_FindAt(const SequenceKeyframeStore& store, float head, float sequenceLength,
                                            size_t* indexOut) {
  const auto& keys = store.keys;
  if (keys.empty()) return nullptr;
  // The last key starting at or before the head is the only one that can cover it.
  auto after = std::upper_bound(keys.begin(), keys.end(), head,
                                [](float h, const SequenceKeyframe& key) { return h < key.time; });
  if (after != keys.begin()) {
    const size_t index = static_cast<size_t>(after - keys.begin()) - 1;
    const float length = SequenceKeys_Length(store, index, kSequenceEndOfTime);
    if (head < keys[index].time + length) {
      if (indexOut) *indexOut = index;
      return &keys[index];
    }
  }
  // A key that ends exactly at the end of the sequence is still shown at that end, where
  // a one-shot sequence stops.
  const SequenceKeyframe& last = keys.back();
  if (head == sequenceLength && last.time + SequenceKeys_Length(store, keys.size() - 1, kSequenceEndOfTime) ==
                                    sequenceLength) {
    if (indexOut) *indexOut = keys.size() - 1;
    return &last;
  }
  return nullptr;
}
