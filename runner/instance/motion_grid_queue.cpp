// The path search's cell queue (see motion_grid_queue.h).
#include "runner/instance/motion_grid_queue.h"

#include <algorithm>
#include <new>

bool MotionGridQueue::Push(int32_t value) {
  // While there is no storage the capacity is -1 and the mask -2: with both positions
  // at 0 the test below holds, so the first push of all grows the ring.
  if (((writePosition_ + 1) & (capacity_ - 1)) == readPosition_ && !Grow()) return false;
  storage_[writePosition_] = value;
  ++count_;
  writePosition_ = (writePosition_ + 1) & (capacity_ - 1);
  return true;
}

bool MotionGridQueue::Grow() {
  if (capacity_ >= maxCapacity_) return false;
  const int32_t newCapacity = capacity_ < 0 ? kFirstCapacity : capacity_ * 2;
  std::unique_ptr<int32_t[]> grown(new (std::nothrow) int32_t[static_cast<size_t>(newCapacity)]());
  if (!grown) return false;
  int32_t moved = 0;
  // An empty ring moves nothing, wherever its positions stand (growth asked for directly).
  if (capacity_ > 0 && count_ > 0) {
    const int32_t* old = storage_.get();
    if (writePosition_ > readPosition_) {
      moved = writePosition_ - readPosition_;
      std::copy(old + readPosition_, old + writePosition_, grown.get());
    } else {
      // The values wrap: the run up to the end of the ring, then the run from slot 0.
      const int32_t tail = capacity_ - readPosition_;
      std::copy(old + readPosition_, old + capacity_, grown.get());
      std::copy(old, old + writePosition_, grown.get() + tail);
      moved = tail + writePosition_;
    }
  }
  storage_ = std::move(grown);
  writePosition_ = moved;
  readPosition_ = 0;
  capacity_ = newCapacity;
  return true;
}

MotionGridQueue& MotionGrid_Queue() {
  static auto* queue = new MotionGridQueue;
  return *queue;
}

bool MotionGrid_QueuePush(int32_t value) { return MotionGrid_Queue().Push(value); }
bool MotionGrid_QueueGrow() { return MotionGrid_Queue().Grow(); }
