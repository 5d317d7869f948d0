// The track path stack, kept in one array that grows by doubling and never shrinks, so the
// drawing pushes and pops without allocating once it reached its deepest tree.
#include "runner/sequence/sequence_object_stack.h"

#include <memory>

namespace {

struct ObjectStack {
  std::unique_ptr<const void*[]> items;
  size_t count = 0;
  size_t capacity = 0;
};

ObjectStack& Stack() {
  static ObjectStack stack;
  return stack;
}

}  // namespace

void SequenceObjectStack_Push(const void* object) {
  ObjectStack& stack = Stack();
  if (stack.count == stack.capacity) {
    const size_t capacity = stack.capacity == 0 ? 1 : stack.capacity * 2;
    auto grown = std::make_unique<const void*[]>(capacity);
    for (size_t i = 0; i < stack.count; ++i) grown[i] = stack.items[i];
    stack.items = std::move(grown);
    stack.capacity = capacity;
  }
  stack.items[stack.count++] = object;
}

void SequenceObjectStack_Pop() {
  ObjectStack& stack = Stack();
  if (stack.count > 0) --stack.count;
}

size_t SequenceObjectStack_Depth() { return Stack().count; }

std::vector<const void*> SequenceObjectStack_Copy() {
  const ObjectStack& stack = Stack();
  return std::vector<const void*>(stack.items.get(), stack.items.get() + stack.count);
}
