// Playback modes applied to head positions, speed ratios and the heads of nested sequences.
#include <gtest/gtest.h>

#include <cmath>

#include "runner/sequence/sequence_asset.h"

namespace seq_playback_tests {

struct PlaybackCase {
  const char* what;
  int32_t mode;
  float head, direction;
  float expectedHead, expectedDirection;
};

TEST(SequencePlaybackMode, HoldsWrapsOrReflectsTheHead) {
  SequenceAsset sequence;
  sequence.length = 10;
  const PlaybackCase cases[] = {
      {"one-shot inside", SEQ_PLAYBACK_ONESHOT, 4, 1, 4, 1},
      {"one-shot past the end holds at the end", SEQ_PLAYBACK_ONESHOT, 14, 1, 10, 1},
      {"one-shot before the start holds at 0", SEQ_PLAYBACK_ONESHOT, -3, -1, 0, -1},
      {"loop wraps past the end", SEQ_PLAYBACK_LOOP, 23, 1, 3, 1},
      {"loop wraps below 0 from the end", SEQ_PLAYBACK_LOOP, -2, -1, 8, -1},
      {"ping-pong inside", SEQ_PLAYBACK_PINGPONG, 6, 1, 6, 1},
      {"ping-pong reflects at the end and turns", SEQ_PLAYBACK_PINGPONG, 13, 1, 7, -1},
      {"ping-pong after a round trip goes forward again", SEQ_PLAYBACK_PINGPONG, 22, 1, 2, 1},
      {"ping-pong reflects at the start", SEQ_PLAYBACK_PINGPONG, -4, -1, 4, 1},
  };
  for (const PlaybackCase& c : cases) {
    sequence.playbackMode = c.mode;
    float head = 0, direction = 0;
    Sequence_ApplyPlaybackMode(sequence, c.head, head, c.direction, direction);
    EXPECT_FLOAT_EQ(head, c.expectedHead) << c.what;
    EXPECT_EQ(direction, c.expectedDirection) << c.what;
  }
}

TEST(SequencePlaybackMode, ASequenceOfNoLengthOrABadHeadHoldsTheHeadAtZero) {
  SequenceAsset sequence;
  sequence.playbackMode = SEQ_PLAYBACK_LOOP;
  float head = 5, direction = 1;
  // A loop over no length would divide by zero.
  Sequence_ApplyPlaybackMode(sequence, 5, head, 1, direction);
  EXPECT_EQ(head, 0);
  sequence.length = 10;
  Sequence_ApplyPlaybackMode(sequence, std::nanf(""), head, 1, direction);
  EXPECT_EQ(head, 0);
}

TEST(SequenceSpeedRatio, ComparesSpeedsOfOneKindDirectlyAndGuardsAZeroSpeed) {
  EXPECT_DOUBLE_EQ(Sequence_SpeedRatio(30, kSequenceSpeedPerSecond, 60, kSequenceSpeedPerSecond), 0.5);
  EXPECT_DOUBLE_EQ(Sequence_SpeedRatio(2, kSequenceSpeedPerGameFrame, 1, kSequenceSpeedPerGameFrame), 2.0);
  EXPECT_EQ(Sequence_SpeedRatio(30, kSequenceSpeedPerSecond, 0, kSequenceSpeedPerSecond), 0.0);
}

TEST(SequenceNestedHeads, HeadsInsideAKeyAreRelativeToItsStartAndHeldToItsLastFrame) {
  SequenceAsset outer, nested;
  outer.length = 100;
  nested.length = 50;
  nested.playbackMode = SEQ_PLAYBACK_LOOP;
  SequenceKeyframeStore store;
  store.keys.resize(2);
  store.keys[0].time = 10;
  store.keys[0].length = 20;
  store.keys[1].time = 60;
  store.keys[1].stretch = true;  // the last stretch key lasts to the outer sequence's end
  SequenceNestedHeads heads;
  ASSERT_TRUE(Sequence_NestedHeads(outer, store, 0, nested, 15, 14, 1, heads));
  EXPECT_EQ(heads.head, 5);
  EXPECT_EQ(heads.previousHead, 4);
  EXPECT_EQ(heads.direction, 1);
  ASSERT_TRUE(Sequence_NestedHeads(outer, store, 0, nested, 29.5f, 40, 2, heads));
  EXPECT_EQ(heads.head, 38) << "held to the key's last frame (19), doubled";
  EXPECT_EQ(heads.previousHead, 38);
  EXPECT_EQ(heads.direction, -1);
  EXPECT_FALSE(Sequence_NestedHeads(outer, store, 0, nested, 30, 29, 1, heads));
  ASSERT_TRUE(Sequence_NestedHeads(outer, store, 1, nested, 99, 98, 1, heads));
  EXPECT_EQ(heads.head, 39);
  EXPECT_FALSE(Sequence_NestedHeads(outer, store, 1, nested, 100, 99, 1, heads));
}

}  // namespace seq_playback_tests
