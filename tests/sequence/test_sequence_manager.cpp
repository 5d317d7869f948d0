// Sequence assets and instances in the manager, and the evaluation of their node trees.
#include <gtest/gtest.h>

#include <cmath>

#include "runner/sequence/sequence_manager.h"
#include "runner/sequence/sequence_names.h"

namespace seq_manager_tests {

class SequenceManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SequenceManager::FreeAll();
    SequenceNames_FreeAll();
  }
};

SequenceKeyframe RealKey(float time, float length, float x, float y) {
  SequenceKeyframe key;
  key.time = time;
  key.length = length;
  key.channels[0].real = x;
  key.channels[1].real = y;
  return key;
}

TEST_F(SequenceManagerTest, SequencesAreFoundByIndexAndName) {
  SequenceAsset* sequence = SequenceManager::AddSequence("seqWalk");
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(SequenceManager::GetSequence(sequence->index), sequence);
  EXPECT_EQ(Sequence_FindByName("seqWalk"), sequence->index);
  EXPECT_EQ(SequenceManager::GetSequence(sequence->index + 1), nullptr);
  EXPECT_EQ(SequenceManager::GetSequence(-1), nullptr);
}

TEST_F(SequenceManagerTest, InstancesLiveUntilDestroyedAndNeedAnExistingSequence) {
  SequenceAsset* sequence = SequenceManager::AddSequence("seqA");
  EXPECT_EQ(SequenceManager::CreateInstance(sequence->index + 5, 1), nullptr);
  SequenceInstance* first = SequenceManager::CreateInstance(sequence->index, 1);
  SequenceInstance* second = SequenceManager::CreateInstance(sequence->index, 2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->id, second->id);
  EXPECT_EQ(SequenceManager::GetInstance(second->id), second);
  const int32_t id = first->id;
  EXPECT_TRUE(SequenceManager::DestroyInstance(id));
  EXPECT_EQ(SequenceManager::GetInstance(id), nullptr);
  EXPECT_FALSE(SequenceManager::DestroyInstance(id));
  EXPECT_FALSE(SequenceManager::UpdateElement(id, true)) << "a destroyed instance is not brought up to date";
}

TEST_F(SequenceManagerTest, EvaluationMakesANodePerDrawnTrackWithItsParametersAtTheHead) {
  SequenceAsset* sequence = SequenceManager::AddSequence("seqTree");
  sequence->length = 20;
  SequenceTrack* group = Sequence_AddTrack(*sequence, nullptr, SEQ_TRACK_GROUP, "group");
  SequenceTrack* position = Sequence_AddTrack(*sequence, group, SEQ_TRACK_REAL, "position");
  position->keys.keys = {RealKey(0, 10, 30, 40), RealKey(10, 10, 50, 60)};
  SequenceTrack* scale = Sequence_AddTrack(*sequence, group, SEQ_TRACK_REAL, "scale");
  scale->keys.keys = {RealKey(0, 20, 2, 3)};
  Sequence_AddTrack(*sequence, group, SEQ_TRACK_GRAPHIC, "child");
  Sequence_AddTrack(*sequence, nullptr, SEQ_TRACK_AUDIO_EFFECT, "effect");
  SequenceTrack* hidden = Sequence_AddTrack(*sequence, nullptr, SEQ_TRACK_GRAPHIC, "hidden");
  hidden->properties[kSequenceTrackPropertyHidden] = 1;
  SequenceTrack* excluded = Sequence_AddTrack(*sequence, nullptr, SEQ_TRACK_GRAPHIC, "excluded");
  excluded->properties[kSequenceTrackPropertyExcluded] = 1;
  Sequence_AddTrack(*sequence, nullptr, SEQ_TRACK_TEXT, "text");

  SequenceNodeTree tree;
  Sequence_EvaluateNodes(*sequence, 12, tree);
  // Group, hidden and text keep nodes; the audio effect and the excluded track do not.
  const SequenceEvalNode* node = tree.root;
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->trackType, SEQ_TRACK_GROUP);
  EXPECT_FLOAT_EQ(node->matrix.m[0], 2);
  EXPECT_FLOAT_EQ(node->matrix.m[5], 3);
  EXPECT_FLOAT_EQ(node->matrix.m[12], 50) << "the key covering head 12 gives the position";
  EXPECT_FLOAT_EQ(node->matrix.m[13], 60);
  ASSERT_NE(node->firstChild, nullptr) << "parameter tracks make no node, the graphic child does";
  EXPECT_EQ(node->firstChild->trackType, SEQ_TRACK_GRAPHIC);
  EXPECT_EQ(node->firstChild->next, nullptr);
  EXPECT_FLOAT_EQ(node->firstChild->matrix.m[12], 0);
  ASSERT_NE(node->next, nullptr);
  EXPECT_EQ(node->next->trackType, SEQ_TRACK_GRAPHIC);
  ASSERT_NE(node->next->next, nullptr);
  EXPECT_EQ(node->next->next->trackType, SEQ_TRACK_TEXT);
  EXPECT_EQ(node->next->next->next, nullptr);
  EXPECT_FLOAT_EQ(node->next->colourMultiply[3] + node->next->colourAdd[3], 1) << "plain colour";
}

TEST_F(SequenceManagerTest, ASequenceTrackNodeHoldsTheShownSequencesNodes) {
  SequenceAsset* inner = SequenceManager::AddSequence("seqInner");
  inner->length = 10;
  Sequence_AddTrack(*inner, nullptr, SEQ_TRACK_GRAPHIC, "a");
  Sequence_AddTrack(*inner, nullptr, SEQ_TRACK_GRAPHIC, "b");
  SequenceAsset* outer = SequenceManager::AddSequence("seqOuter");
  outer->length = 10;
  SequenceTrack* shows = Sequence_AddTrack(*outer, nullptr, SEQ_TRACK_SEQUENCE, "inner");
  shows->keys.keys.resize(1);
  shows->keys.keys[0].length = 10;
  shows->keys.keys[0].channels[0].value = inner->index;
  SequenceNodeTree tree;
  Sequence_EvaluateNodes(*outer, 3, tree);
  ASSERT_NE(tree.root, nullptr);
  ASSERT_NE(tree.root->firstChild, nullptr);
  ASSERT_NE(tree.root->firstChild->next, nullptr);
  EXPECT_EQ(tree.root->firstChild->next->next, nullptr);
}

// A sequence that shows itself must not evaluate for ever.
TEST_F(SequenceManagerTest, ASequenceShowingItselfStopsNesting) {
  SequenceAsset* loop = SequenceManager::AddSequence("seqSelf");
  loop->length = 10;
  SequenceTrack* shows = Sequence_AddTrack(*loop, nullptr, SEQ_TRACK_SEQUENCE, "self");
  shows->keys.keys.resize(1);
  shows->keys.keys[0].length = 10;
  shows->keys.keys[0].channels[0].value = loop->index;
  SequenceNodeTree tree;
  Sequence_EvaluateNodes(*loop, 1, tree);
  size_t depth = 0;
  for (const SequenceEvalNode* node = tree.root; node; node = node->firstChild) ++depth;
  EXPECT_GT(depth, 1u);
  EXPECT_LT(depth, 100u);
}

TEST_F(SequenceManagerTest, UpdateEvaluatesAgainOnlyWhenTheHeadMovedOrTheNodesAreDirty) {
  SequenceAsset* sequence = SequenceManager::AddSequence("seqUpdate");
  sequence->length = 10;
  Sequence_AddTrack(*sequence, nullptr, SEQ_TRACK_GRAPHIC, "g");
  SequenceInstance* instance = SequenceManager::CreateInstance(sequence->index, 1);
  ASSERT_TRUE(SequenceManager::UpdateElement(instance->id, true));
  ASSERT_NE(instance->nodes.root, nullptr);
  // Nodes built by hand stay while the head stays.
  instance->nodes.root->matrix.m[12] = 77;
  EXPECT_TRUE(SequenceManager::UpdateElement(instance->id, true));
  EXPECT_EQ(instance->nodes.root->matrix.m[12], 77);
  instance->headPosition = 2;
  EXPECT_TRUE(SequenceManager::UpdateElement(instance->id, true));
  EXPECT_EQ(instance->nodes.root->matrix.m[12], 0);
  instance->nodes.root->matrix.m[12] = 77;
  instance->nodesDirty = true;
  EXPECT_TRUE(SequenceManager::UpdateElement(instance->id, false));
  EXPECT_EQ(instance->nodes.root->matrix.m[12], 77) << "without evaluating only existence is checked";
  EXPECT_TRUE(SequenceManager::UpdateElement(instance->id, true));
  EXPECT_EQ(instance->nodes.root->matrix.m[12], 0);
}

}  // namespace seq_manager_tests
