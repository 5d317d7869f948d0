// The path search's cell queue: the first growth, growth when full (with and without
// wrapped values), first-in-first-out order across growths, resets, and the limit.
#include <gtest/gtest.h>

#include "runner/instance/motion_grid_queue.h"

namespace {

constexpr int32_t kFirst = MotionGridQueue::kFirstCapacity;

TEST(MotionGridQueue, TheFirstPushGrowsTheQueueTo4096Slots) {
  MotionGridQueue queue;
  EXPECT_EQ(queue.Capacity(), -1);
  ASSERT_TRUE(queue.Push(42));
  EXPECT_EQ(queue.Capacity(), kFirst);
  EXPECT_EQ(queue.SlotValue(0), 42);
  EXPECT_EQ(queue.WritePosition(), 1);
  EXPECT_EQ(queue.ReadPosition(), 0);
  EXPECT_EQ(queue.Count(), 1);
}

TEST(MotionGridQueue, OneSlotStaysFreeAndThePushThatWouldFillItGrowsTheQueue) {
  MotionGridQueue queue;
  for (int32_t i = 0; i < kFirst - 1; ++i) ASSERT_TRUE(queue.Push(i));
  EXPECT_EQ(queue.Capacity(), kFirst) << "4095 values fit without growing";
  ASSERT_TRUE(queue.Push(kFirst - 1));
  EXPECT_EQ(queue.Capacity(), 2 * kFirst);
  EXPECT_EQ(queue.SlotValue(0), 0);
  EXPECT_EQ(queue.SlotValue(kFirst - 2), kFirst - 2);
  EXPECT_EQ(queue.SlotValue(kFirst - 1), kFirst - 1) << "the new value after the kept ones";
  EXPECT_EQ(queue.WritePosition(), kFirst);
  EXPECT_EQ(queue.Count(), kFirst);
}

TEST(MotionGridQueue, GrowingAFullWrappedQueueMovesTheOldestValuesToTheFront) {
  MotionGridQueue queue;
  // Read position 10, write position 9: the values wrap past the ring's end.
  for (int32_t i = 0; i < 10; ++i) queue.Push(-1);
  for (int32_t i = 0; i < 10; ++i) queue.Pop();
  for (int32_t i = 0; i < kFirst - 1; ++i) queue.Push(i);
  ASSERT_EQ(queue.ReadPosition(), 10);
  ASSERT_EQ(queue.WritePosition(), 9);
  ASSERT_EQ(queue.Capacity(), kFirst);
  ASSERT_TRUE(queue.Push(kFirst - 1));
  EXPECT_EQ(queue.Capacity(), 2 * kFirst);
  EXPECT_EQ(queue.ReadPosition(), 0);
  EXPECT_EQ(queue.SlotValue(0), 0) << "slot 10's value first";
  EXPECT_EQ(queue.SlotValue(kFirst - 11), kFirst - 11) << "slot 4095's value";
  EXPECT_EQ(queue.SlotValue(kFirst - 10), kFirst - 10) << "then slot 0's";
  EXPECT_EQ(queue.SlotValue(kFirst - 1), kFirst - 1) << "the new value";
  EXPECT_EQ(queue.WritePosition(), kFirst);
  for (int32_t i = 0; i < kFirst; ++i) ASSERT_EQ(queue.Pop(), i);
  EXPECT_TRUE(queue.Empty());
}

TEST(MotionGridQueue, ValuesComeOutInPushOrderAcrossWrapsAndGrowths) {
  MotionGridQueue queue;
  int32_t next = 0, expected = 0;
  // Push three, pop two, repeatedly: the ring wraps many times and grows twice.
  while (queue.Capacity() < 4 * kFirst) {
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(queue.Push(next++));
    for (int k = 0; k < 2; ++k) ASSERT_EQ(queue.Pop(), expected++);
  }
  while (!queue.Empty()) ASSERT_EQ(queue.Pop(), expected++);
  EXPECT_EQ(expected, next);
}

TEST(MotionGridQueue, AResetEmptiesTheQueueButKeepsItsStorage) {
  MotionGridQueue queue;
  for (int32_t i = 0; i < kFirst; ++i) queue.Push(i);
  queue.Reset();
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(queue.Capacity(), 2 * kFirst) << "the queue never shrinks";
  EXPECT_TRUE(queue.Grow());
  EXPECT_EQ(queue.WritePosition(), 0) << "an empty queue moves nothing when it grows";
  queue.Push(5);
  EXPECT_EQ(queue.Pop(), 5);
}

TEST(MotionGridQueue, APushPastTheLargestRingIsRefusedAndKeepsTheValuesHeld) {
  MotionGridQueue queue(2 * kFirst);
  for (int32_t i = 0; i < 2 * kFirst - 1; ++i) ASSERT_TRUE(queue.Push(i));
  EXPECT_FALSE(queue.Push(-1));
  EXPECT_EQ(queue.Count(), 2 * kFirst - 1);
  EXPECT_EQ(queue.Pop(), 0);
  EXPECT_TRUE(queue.Push(-1)) << "a free slot takes it again";
}

TEST(MotionGridQueue, TheProgramHasOneSharedQueue) {
  MotionGridQueue& queue = MotionGrid_Queue();
  queue.Reset();
  ASSERT_TRUE(MotionGrid_QueuePush(7));
  EXPECT_EQ(&MotionGrid_Queue(), &queue);
  EXPECT_EQ(queue.Pop(), 7);
}

}  // namespace
