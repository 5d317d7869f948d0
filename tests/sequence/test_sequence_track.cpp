// Which key of a track covers a head position, and which keys a track plays.
#include <gtest/gtest.h>

#include <vector>

#include "runner/sequence/sequence_track.h"

namespace seq_track_tests {

SequenceKeyframe Key(float time, float length, bool stretch, int32_t value) {
  SequenceKeyframe key;
  key.time = time;
  key.length = length;
  key.stretch = stretch;
  key.channels[0].value = value;
  return key;
}

// Keys 0: [0, 2); 1: stretch from 4 to the next key at 10; 2: [10, 12); 3: stretch from
// 20, the last key, lasting to the end of time.
SequenceKeyframeStore Store() {
  SequenceKeyframeStore store;
  store.keys = {Key(0, 2, false, 100), Key(4, 1, true, 101), Key(10, 2, false, 102), Key(20, 1, true, 103)};
  return store;
}

struct KeyCase {
  const char* what;
  float head;
  int32_t expected;  // the channel value of the key found, -1 when none
};

TEST(SequenceKeysFindAt, FindsTheKeyWhoseSpanCoversTheHead) {
  const SequenceKeyframeStore store = Store();
  const KeyCase cases[] = {
      {"a head at a key's start", 0, 100},
      {"a head inside a key", 1.5f, 100},
      {"a head at a key's end lies past it", 2, -1},
      {"a head between keys", 3, -1},
      {"a head before the first key", -1, -1},
      {"a stretch key lasts past its own length", 5.5f, 101},
      {"a stretch key ends where the next key starts", 9.99f, 101},
      {"the next key owns its start", 10, 102},
      {"a head after a plain key", 15, -1},
      {"the last stretch key lasts to the end of time", 1e30f, 103},
  };
  for (const KeyCase& c : cases) {
    const SequenceKeyframe* key = SequenceKeys_FindAt(store, c.head, 1000);
    EXPECT_EQ(key ? key->channels.at(0).value : -1, c.expected) << c.what;
  }
}

TEST(SequenceKeysFindAt, TheLastKeyEndingAtTheSequenceEndIsShownAtThatEnd) {
  SequenceKeyframeStore store;
  store.keys = {Key(0, 5, false, 1), Key(5, 5, false, 2)};
  size_t index = 99;
  const SequenceKeyframe* key = SequenceKeys_FindAt(store, 10, 10, &index);
  ASSERT_NE(key, nullptr) << "a one-shot sequence stopped at its end shows its last key";
  EXPECT_EQ(key->channels.at(0).value, 2);
  EXPECT_EQ(index, 1u);
  // The rule is for the exact end: a key that ends before it, or a head beyond it, shows nothing.
  EXPECT_EQ(SequenceKeys_FindAt(store, 10.5f, 10), nullptr);
  store.keys[1].length = 4;
  EXPECT_EQ(SequenceKeys_FindAt(store, 10, 10), nullptr);
  EXPECT_EQ(SequenceKeys_FindAt(SequenceKeyframeStore{}, 0, 0), nullptr);
}

TEST(SequenceKeysLength, AStretchKeyLastsToTheNextKeyAndTheLastOneToTheGivenEnd) {
  const SequenceKeyframeStore store = Store();
  EXPECT_EQ(SequenceKeys_Length(store, 0, 50), 2);
  EXPECT_EQ(SequenceKeys_Length(store, 1, 50), 6);
  EXPECT_EQ(SequenceKeys_Length(store, 3, 50), 30);
  EXPECT_EQ(SequenceKeys_Length(store, 3, kSequenceEndOfTime), kSequenceEndOfTime - 20);
}

TEST(SequenceKeyChannel, TheFirstChannelIsTheFirstWithANumberNotBelowZero) {
  SequenceKeyframe key;
  EXPECT_EQ(SequenceKey_FirstChannel(key), nullptr);
  key.channels[-1].value = 7;
  EXPECT_EQ(SequenceKey_FirstChannel(key), nullptr) << "a negative channel number is unset";
  key.channels[3].value = 9;
  key.channels[5].value = 11;
  ASSERT_NE(SequenceKey_FirstChannel(key), nullptr);
  EXPECT_EQ(SequenceKey_FirstChannel(key)->value, 9);
}

TEST(SequenceTrackLinkedStore, ATrackPlaysTheKeysOfTheTrackItLinksTo) {
  SequenceTrack own, middle, last;
  EXPECT_EQ(SequenceTrack_ResolveLinkedStore(&own), &own.keys);
  own.linkedTrack = &middle;
  middle.linkedTrack = &last;
  EXPECT_EQ(SequenceTrack_ResolveLinkedStore(&own), &last.keys);
  EXPECT_EQ(SequenceTrack_ResolveLinkedStore(nullptr), nullptr);
  // A linking cycle must end the walk rather than loop for ever.
  last.linkedTrack = &own;
  EXPECT_EQ(SequenceTrack_ResolveLinkedStore(&own), nullptr);
}

}  // namespace seq_track_tests
