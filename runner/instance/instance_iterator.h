// Iteration over the instances a target number designates: -1 self, -2 other, -3 every
// active instance of the current room, an object index its instances and those of its
// descendant objects, an instance id that instance. Self and other are yielded whatever
// their kind; instances of an object are yielded whatever their flags (callers that want
// only active ones skip the others). Nothing else designates anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class BkObjectBase;

class InstanceIterator {
 public:
  // Starts the iteration and answers the number of objects it will yield.
  int32_t Init(int32_t target, BkObjectBase* self, BkObjectBase* other);
  // The current object, null at the end.
  BkObjectBase* Current() const { return position_ < items_.size() ? items_[position_] : nullptr; }
  void Next() { ++position_; }

 private:
  std::vector<BkObjectBase*> items_;
  size_t position_ = 0;
};
