// The R-tree of the collision trees: node splits and merges, removal, search, and a
// randomized run checked against a plain list.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "runner/instance/collision_tree.h"

namespace {

// The tree never looks inside its items: stand-in addresses are enough.
CObjInstance* Item(int32_t n) {
  static char storage[4096];
  return reinterpret_cast<CObjInstance*>(&storage[n]);
}

RTreeRect Box(float x, float y, float size = 10.0f) { return RTreeRect{x, y, x + size, y + size}; }

bool Collect(CObjInstance* item, void* user) {
  static_cast<std::set<CObjInstance*>*>(user)->insert(item);
  return true;
}

std::set<CObjInstance*> Found(RTree& tree, const RTreeRect& rect) {
  std::set<CObjInstance*> found;
  tree.Search(rect, Collect, &found);
  return found;
}

TEST(CollisionTree, TheSeventhItemSplitsALeafIntoTwoNodesOfAtLeastTwo) {
  RTree tree;
  for (int32_t i = 0; i < 6; ++i) tree.Insert(Box(20.0f * i, 0), Item(i));
  EXPECT_EQ(tree.RootLevel(), 0);
  EXPECT_EQ(tree.RootBranchCount(), 6);

  tree.Insert(Box(140, 0), Item(6));
  EXPECT_EQ(tree.RootLevel(), 1);
  ASSERT_EQ(tree.RootBranchCount(), 2);
  EXPECT_GE(tree.RootChildBranchCount(0), 2);
  EXPECT_GE(tree.RootChildBranchCount(1), 2);
  EXPECT_EQ(tree.RootChildBranchCount(0) + tree.RootChildBranchCount(1), 7);
  int32_t items = 0;
  EXPECT_TRUE(tree.CheckStructure(&items));
  EXPECT_EQ(items, 7);
  EXPECT_EQ(Found(tree, RTreeRect{-1000, -1000, 1000, 1000}).size(), 7u);
}

TEST(CollisionTree, TheSplitKeepsDistantClustersApart) {
  RTree tree;
  // Three boxes far left, four far right: the seeds are the two clusters' extremes.
  for (int32_t i = 0; i < 3; ++i) tree.Insert(Box(5.0f * i, 0, 2), Item(i));
  for (int32_t i = 0; i < 4; ++i) tree.Insert(Box(1000.0f + 5.0f * i, 0, 2), Item(10 + i));
  ASSERT_EQ(tree.RootLevel(), 1);
  std::vector<int32_t> counts = {tree.RootChildBranchCount(0), tree.RootChildBranchCount(1)};
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(Found(tree, RTreeRect{0, 0, 20, 20}).size(), 3u);
}

TEST(CollisionTree, AChildLeftWithOneItemIsReinsertedAndTheTreeShrinks) {
  RTree tree;
  for (int32_t i = 0; i < 3; ++i) tree.Insert(Box(5.0f * i, 0, 2), Item(i));
  for (int32_t i = 0; i < 4; ++i) tree.Insert(Box(1000.0f + 5.0f * i, 0, 2), Item(10 + i));
  ASSERT_EQ(tree.RootLevel(), 1);

  EXPECT_FALSE(tree.Remove(Box(0, 0, 2), Item(0)));
  EXPECT_EQ(tree.RootLevel(), 1);  // two left in the child: still a node of its own
  EXPECT_FALSE(tree.Remove(Box(5, 0, 2), Item(1)));
  // The left child fell to one item: it went back into the tree through the other
  // child, and the root with a single branch gave way to that child.
  EXPECT_EQ(tree.RootLevel(), 0);
  EXPECT_EQ(tree.RootBranchCount(), 5);
  EXPECT_EQ(Found(tree, Box(10, 0, 2)), (std::set<CObjInstance*>{Item(2)}));
  EXPECT_TRUE(tree.CheckStructure());
}

TEST(CollisionTree, RemovalSteersByTheRectangleAndTheRootCoverFindsAnything) {
  RTree tree;
  for (int32_t i = 0; i < 20; ++i) tree.Insert(Box(30.0f * i, 30.0f * (i % 4)), Item(i));
  ASSERT_GT(tree.RootLevel(), 0);

  // A rectangle far from the entry misses it: true, nothing changes.
  EXPECT_TRUE(tree.Remove(Box(5000, 5000), Item(7)));
  EXPECT_EQ(Found(tree, Box(210, 90)).count(Item(7)), 1u);
  // The root's cover overlaps every branch: the entry is found wherever it is.
  EXPECT_FALSE(tree.Remove(tree.RootCover(), Item(7)));
  EXPECT_EQ(Found(tree, Box(210, 90)).count(Item(7)), 0u);
  // An item that was never inserted is not found either way.
  EXPECT_TRUE(tree.Remove(tree.RootCover(), Item(999)));
  int32_t items = 0;
  EXPECT_TRUE(tree.CheckStructure(&items));
  EXPECT_EQ(items, 19);
}

TEST(CollisionTree, SearchCountsOverlapsAndTouchingEdgesOverlap) {
  struct Case {
    const char* name;
    RTreeRect query;
    bool found;
  };
  const Case cases[] = {
      {"inside", {2, 2, 3, 3}, true},
      {"corner touches corner", {10, 10, 20, 20}, true},
      {"edge touches edge", {-5, 0, 0, 10}, true},
      {"just past the right edge", {10.001f, 0, 20, 10}, false},
      {"just above the top edge", {0, -5, 10, -0.001f}, false},
      {"a point on the edge", {10, 5, 10, 5}, true},
  };
  RTree tree;
  tree.Insert(RTreeRect{0, 0, 10, 10}, Item(1));
  for (const Case& c : cases) EXPECT_EQ(tree.Search(c.query, nullptr, nullptr), c.found ? 1 : 0) << c.name;
}

TEST(CollisionTree, ASearchStopsWhenTheCallbackSaysSoAndLocksTheTreeMeanwhile) {
  RTree tree;
  for (int32_t i = 0; i < 30; ++i) tree.Insert(Box(float(i), 0), Item(i));
  struct Probe {
    RTree* tree;
    int32_t calls = 0;
    bool lockedInside = true;
  } probe{&tree};
  const int32_t found = tree.Search(
      RTreeRect{0, 0, 100, 100},
      [](CObjInstance*, void* user) {
        auto* p = static_cast<Probe*>(user);
        p->lockedInside = p->lockedInside && p->tree->IsSearching();
        return ++p->calls < 4;
      },
      &probe);
  EXPECT_EQ(found, 4);  // counted before the callback answers
  EXPECT_EQ(probe.calls, 4);
  EXPECT_TRUE(probe.lockedInside);
  EXPECT_FALSE(tree.IsSearching());
  EXPECT_EQ(tree.Search(RTreeRect{0, 0, 100, 100}, nullptr, nullptr), 30);
}

TEST(CollisionTree, AFilteredSearchAppliesTheFilterToNodesAndItems) {
  RTree tree;
  for (int32_t i = 0; i < 40; ++i) tree.Insert(Box(20.0f * i, 0), Item(i));
  // Only rectangles that reach past x = 600.
  auto pastSix = [](const RTreeRect& r, void*) { return r.maxX > 600.0f; };
  std::set<CObjInstance*> found;
  EXPECT_EQ(tree.SearchFiltered(pastSix, nullptr, Collect, &found), 10);
  EXPECT_EQ(found.count(Item(30)), 1u);
  EXPECT_EQ(found.count(Item(29)), 0u);
}

TEST(CollisionTree, EmptyTreeHasALeafRootAndFindsNothing) {
  RTree tree;
  EXPECT_EQ(tree.RootLevel(), 0);
  EXPECT_EQ(tree.Search(RTreeRect{-1e9f, -1e9f, 1e9f, 1e9f}, nullptr, nullptr), 0);
  EXPECT_TRUE(tree.Remove(tree.RootCover(), Item(0)));
  EXPECT_TRUE(tree.CheckStructure());
}

// Random inserts, removals and searches against a plain list of entries. Small node
// blocks make the pool grow and recycle nodes many times over.
TEST(CollisionTree, RandomOperationsAgreeWithABruteForceList) {
  struct Entry {
    RTreeRect rect;
    CObjInstance* item;
  };
  for (const int32_t nodesPerBlock : {1, 4, 1024}) {
    std::mt19937 random(20261217u);
    std::uniform_real_distribution<float> position(0.0f, 1000.0f), size(0.0f, 60.0f);
    std::uniform_int_distribution<int> operation(0, 9);
    RTree tree(nodesPerBlock);
    std::vector<Entry> entries;
    int32_t nextItem = 0;
    for (int32_t step = 0; step < 6000; ++step) {
      const int op = operation(random);
      if (op < 4 && nextItem < 4096) {
        const float x = position(random), y = position(random);
        const Entry entry{RTreeRect{x, y, x + size(random), y + size(random)}, Item(nextItem++)};
        tree.Insert(entry.rect, entry.item);
        entries.push_back(entry);
      } else if (op < 7 && !entries.empty()) {
        const size_t index = std::uniform_int_distribution<size_t>(0, entries.size() - 1)(random);
        ASSERT_FALSE(tree.Remove(entries[index].rect, entries[index].item)) << "step " << step;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
      } else {
        const float x = position(random), y = position(random);
        const RTreeRect query{x, y, x + 4 * size(random), y + 4 * size(random)};
        std::set<CObjInstance*> expected;
        for (const Entry& e : entries)
          if (RTreeRect_Overlaps(query, e.rect)) expected.insert(e.item);
        ASSERT_EQ(Found(tree, query), expected) << "step " << step;
      }
      if (step % 500 == 0) {
        int32_t items = 0;
        ASSERT_TRUE(tree.CheckStructure(&items)) << "step " << step;
        ASSERT_EQ(items, static_cast<int32_t>(entries.size()));
      }
    }
    while (!entries.empty()) {
      ASSERT_FALSE(tree.Remove(entries.back().rect, entries.back().item));
      entries.pop_back();
    }
    EXPECT_EQ(tree.RootLevel(), 0);
    EXPECT_EQ(tree.RootBranchCount(), 0);
  }
}

}  // namespace
