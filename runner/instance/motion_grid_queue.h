// The cell queue of the motion-planning grid's path search.
//
// The search spreads its distance marks breadth-first from the start cell: it pushes the
// number of every cell it marks and pops cells in the order they went in, until it pops
// the goal or the queue runs empty. One queue serves every grid and every search; a
// search resets it (storage kept) and it never shrinks, so after the first few searches
// a search allocates nothing.
//
// The storage is a ring whose capacity is a power of two (4096 at the first growth,
// doubled by each later one). One slot always stays free: a push that would fill the
// last free slot grows the ring first, moving the values held to its front, oldest
// first. The count is kept beside the two positions and is what "empty" means.
//
// Cost: a push or a pop is a store or load and two masks; growth copies the values held
// once per doubling (amortised constant per push).
#pragma once

#include <cstdint>
#include <memory>

class MotionGridQueue {
 public:
  // The first growth's slot count.
  static constexpr int32_t kFirstCapacity = 4096;
  // The largest ring: its size in bytes still fits a 32-bit signed integer. A grid never
  // needs this many, since a search pushes each cell at most once.
  static constexpr int32_t kMaxCapacity = int32_t{1} << 28;

  // `maxCapacity` (a power of two, at least kFirstCapacity) bounds the growth; tests
  // lower it to reach the limit.
  explicit MotionGridQueue(int32_t maxCapacity = kMaxCapacity) : maxCapacity_(maxCapacity) {}

  // Appends a value at the back, growing the ring first when it is full. False (value
  // not stored, queue unchanged) only when the ring is at its largest or the memory for
  // a larger one cannot be had.
  bool Push(int32_t value);
  // Takes the value at the front; the queue must not be empty (Count() > 0).
  int32_t Pop() {
    const int32_t value = storage_[readPosition_];
    --count_;
    readPosition_ = (readPosition_ + 1) & (capacity_ - 1);
    return value;
  }
  // Empties the queue for a new search; storage and capacity stay.
  void Reset() { count_ = readPosition_ = writePosition_ = 0; }
  // A larger ring with the values held at its front (read position 0); false when none
  // can be had, leaving the queue as it was.
  bool Grow();

  int32_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // -1 until the first growth.
  int32_t Capacity() const { return capacity_; }
  int32_t ReadPosition() const { return readPosition_; }
  int32_t WritePosition() const { return writePosition_; }
  // The value in a ring slot (tests look at where values landed); slot < Capacity().
  int32_t SlotValue(int32_t slot) const { return storage_[slot]; }

 private:
  std::unique_ptr<int32_t[]> storage_;
  int32_t capacity_ = -1;
  int32_t writePosition_ = 0;
  int32_t readPosition_ = 0;
  int32_t count_ = 0;
  int32_t maxCapacity_;
};

// The program's one queue, shared by every grid and never released.
MotionGridQueue& MotionGrid_Queue();
// Pushes onto the program's queue (see MotionGridQueue::Push).
bool MotionGrid_QueuePush(int32_t value);
// Grows the program's queue (see MotionGridQueue::Grow).
bool MotionGrid_QueueGrow();
