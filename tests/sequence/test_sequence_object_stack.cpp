// The track path stack.
#include <gtest/gtest.h>

#include <vector>

#include "runner/sequence/sequence_object_stack.h"

namespace seq_stack_tests {

TEST(SequenceObjectStack, PushesAndPopsInOrderAndCopiesItsContents) {
  const size_t base = SequenceObjectStack_Depth();
  int objects[40] = {};
  std::vector<const void*> expected = SequenceObjectStack_Copy();
  // Far past the first capacities, so growing keeps what was pushed.
  for (const int& object : objects) {
    SequenceObjectStack_Push(&object);
    expected.push_back(&object);
  }
  EXPECT_EQ(SequenceObjectStack_Copy(), expected);
  for (size_t i = 0; i < 40; ++i) SequenceObjectStack_Pop();
  EXPECT_EQ(SequenceObjectStack_Depth(), base);
}

TEST(SequenceObjectStack, PopOnAnEmptyStackIsIgnored) {
  while (SequenceObjectStack_Depth() > 0) SequenceObjectStack_Pop();
  SequenceObjectStack_Pop();
  EXPECT_EQ(SequenceObjectStack_Depth(), 0u);
  int object = 0;
  SequenceObjectStack_Push(&object);
  EXPECT_EQ(SequenceObjectStack_Copy(), std::vector<const void*>{&object});
  SequenceObjectStack_Pop();
}

}  // namespace seq_stack_tests
