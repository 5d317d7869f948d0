// A layer's element list: elements found by element id and by instance id without a walk,
// through every way the list changes, copies and moves, and keys held twice.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "runner/room/room.h"

namespace {

LayerElement Instance(int32_t id, int32_t instanceId) {
  LayerElement element;
  element.type = LAYER_ELEMENT_INSTANCE;
  element.id = id;
  element.instanceId = instanceId;
  return element;
}

LayerElement Sprite(int32_t id) {
  LayerElement element;
  element.type = LAYER_ELEMENT_SPRITE;
  element.id = id;
  return element;
}

std::vector<int32_t> Ids(const LayerElementList& list) {
  std::vector<int32_t> ids;
  for (const LayerElement& element : list) ids.push_back(element.id);
  return ids;
}

// Every element is found under its own keys, at its own address, and nothing else is.
void ExpectIndexed(LayerElementList& list, const std::vector<int32_t>& absentIds = {}) {
  for (LayerElement& element : list) {
    auto byId = list.FindById(element.id);
    ASSERT_NE(byId, list.end()) << element.id;
    EXPECT_EQ(&*byId, &element) << element.id;
    if (element.type == LAYER_ELEMENT_INSTANCE) {
      auto byInstance = list.FindInstance(element.instanceId);
      ASSERT_NE(byInstance, list.end()) << element.instanceId;
      EXPECT_EQ(&*byInstance, &element) << element.instanceId;
    }
  }
  for (int32_t id : absentIds) EXPECT_EQ(list.FindById(id), list.end()) << id;
}

TEST(LayerElementList, LookupsFollowInsertEraseAndMoves) {
  LayerElementList list;
  list.push_back(Instance(1, 100001));
  list.insert(list.begin(), Instance(2, 100002));
  list.insert(list.end(), Sprite(3));
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{2, 1, 3}));
  ExpectIndexed(list);
  EXPECT_EQ(list.FindInstance(3), list.end()) << "a sprite has no instance to be found by";

  list.move(list.begin(), list.FindById(3));
  list.move(list.end(), list.FindInstance(100002));
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{3, 1, 2}));
  ExpectIndexed(list);

  list.erase(list.FindById(1));
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{3, 2}));
  EXPECT_EQ(list.FindInstance(100001), list.end());
  ExpectIndexed(list, {1});

  list.clear();
  EXPECT_TRUE(list.empty());
  ExpectIndexed(list, {2, 3});
}

TEST(LayerElementList, AnElementTakenFromAnotherListIsFoundOnlyInItsNewList) {
  LayerElementList from = {Instance(1, 100001), Sprite(2)};
  LayerElementList to = {Sprite(3)};
  LayerElement* moved = &*from.FindInstance(100001);
  to.take(to.begin(), from, from.FindInstance(100001));
  EXPECT_EQ(Ids(from), (std::vector<int32_t>{2}));
  EXPECT_EQ(Ids(to), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(&*to.FindById(1), moved) << "the element keeps its address";
  ExpectIndexed(from, {1});
  ExpectIndexed(to);
  EXPECT_EQ(from.Locate(moved), from.end());
  EXPECT_EQ(&*to.Locate(moved), moved);
}

TEST(LayerElementList, CopiesIndexTheirOwnElementsAndMovesTakeTheIndexAlong) {
  LayerElementList source = {Instance(1, 100001), Sprite(2)};
  LayerElementList copy = source;
  copy.erase(copy.FindById(2));
  EXPECT_NE(&*copy.FindById(1), &*source.FindById(1)) << "a copy points at its own elements";
  ExpectIndexed(source);
  ExpectIndexed(copy, {2});

  LayerElement* first = &*source.FindById(1);
  LayerElementList moved = std::move(source);
  EXPECT_EQ(&*moved.FindById(1), first);
  ExpectIndexed(moved);
  ExpectIndexed(source, {1, 2});  // NOLINT(bugprone-use-after-move): the source is left empty

  LayerElementList assigned;
  assigned = copy;
  ExpectIndexed(assigned, {2});
  assigned = std::move(moved);
  EXPECT_EQ(Ids(assigned), (std::vector<int32_t>{1, 2}));
  ExpectIndexed(assigned);
}

// A corrupt file can place one instance twice on a layer: lookups answer the first in list
// order, as a walk would, and keep answering after either copy leaves.
TEST(LayerElementList, AKeyHeldTwiceAnswersTheFirstHolderInListOrder) {
  LayerElementList list = {Instance(7, 100001), Sprite(8), Instance(9, 100001)};
  EXPECT_EQ(list.FindInstance(100001)->id, 7);
  list.move(list.begin(), list.FindById(9));
  EXPECT_EQ(list.FindInstance(100001)->id, 9);
  list.erase(list.FindById(9));
  EXPECT_EQ(list.FindInstance(100001)->id, 7);
  list.erase(list.FindById(7));
  EXPECT_EQ(list.FindInstance(100001), list.end());

  LayerElementList unnumbered = {Sprite(-1), Sprite(-1)};
  LayerElement* second = &unnumbered[1];
  EXPECT_EQ(&*unnumbered.Locate(second), second) << "an element is found by its address under a shared id";
}

}  // namespace
