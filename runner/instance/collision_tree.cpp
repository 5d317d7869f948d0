// The R-tree of the collision trees: Guttman's R-tree with the quadratic split, over
// float rectangles, holding instance pointers.
//
// Nodes hold at most 6 and (except the root) at least 2 branches. A branch of an internal
// node points at a child node; a branch of a leaf holds an item. Nodes come from pooled
// blocks and go back to a free list, so their addresses stay put while they are in the
// tree and a step of inserts and removals allocates nothing once the pool has grown.
#include "runner/instance/collision_tree.h"

#include <vector>

namespace {

constexpr int32_t kMaxBranches = 6;
constexpr int32_t kMinBranches = 2;

struct Node;

struct Branch {
  RTreeRect rect;
  Node* child = nullptr;        // internal nodes
  CObjInstance* item = nullptr;  // leaves
};

struct Node {
  int32_t count = 0;
  int32_t level = -1;  // 0 = leaf
  Branch branches[kMaxBranches];
  Node* nextFree = nullptr;

  bool IsInternal() const { return level > 0; }
};

float Area(const RTreeRect& r) { return (r.maxX - r.minX) * (r.maxY - r.minY); }

RTreeRect Union(const RTreeRect& a, const RTreeRect& b) {
  return {a.minX < b.minX ? a.minX : b.minX, a.minY < b.minY ? a.minY : b.minY, a.maxX > b.maxX ? a.maxX : b.maxX,
          a.maxY > b.maxY ? a.maxY : b.maxY};
}

bool Contains(const RTreeRect& outer, const RTreeRect& inner) {
  return outer.minX <= inner.minX && outer.minY <= inner.minY && outer.maxX >= inner.maxX && outer.maxY >= inner.maxY;
}

RTreeRect NodeCover(const Node* node) {
  RTreeRect cover = node->branches[0].rect;
  for (int32_t i = 1; i < node->count; ++i) cover = Union(cover, node->branches[i].rect);
  return cover;
}

// The branch whose rectangle grows least to take `rect`; ties to the smaller area, then
// to the first.
int32_t PickBranch(const RTreeRect& rect, const Node* node) {
  int32_t best = 0;
  float bestIncrease = 0.0f, bestArea = 0.0f;
  for (int32_t i = 0; i < node->count; ++i) {
    const float area = Area(node->branches[i].rect);
    const float increase = Area(Union(rect, node->branches[i].rect)) - area;
    if (i == 0 || increase < bestIncrease || (increase == bestIncrease && area < bestArea)) {
      best = i, bestIncrease = increase, bestArea = area;
    }
  }
  return best;
}

// The working state of one quadratic split: the 6 branches of the full node and the new
// one, and the group each goes to.
struct SplitBuffer {
  static constexpr int32_t kTotal = kMaxBranches + 1;
  static constexpr int32_t kGroupLimit = kTotal - kMinBranches;  // 5
  Branch branches[kTotal];
  int32_t group[kTotal];
  int32_t count[2] = {0, 0};
  RTreeRect cover[2];

  void Assign(int32_t index, int32_t g) {
    group[index] = g;
    cover[g] = count[g] == 0 ? branches[index].rect : Union(cover[g], branches[index].rect);
    ++count[g];
  }

  void PickSeeds() {
    int32_t seed0 = 0, seed1 = 1;
    float worst = 0.0f;
    bool first = true;
    for (int32_t i = 0; i < kTotal - 1; ++i) {
      for (int32_t j = i + 1; j < kTotal; ++j) {
        const RTreeRect& a = branches[i].rect;
        const RTreeRect& b = branches[j].rect;
        const float waste = Area(Union(a, b)) - Area(a) - Area(b);
        if (first || waste > worst) worst = waste, seed0 = i, seed1 = j, first = false;
      }
    }
    Assign(seed0, 0);
    Assign(seed1, 1);
  }

  void Distribute() {
    for (int32_t i = 0; i < kTotal; ++i) group[i] = -1;
    PickSeeds();
    while (count[0] + count[1] < kTotal && count[0] < kGroupLimit && count[1] < kGroupLimit) {
      float biggest = -1.0f;
      int32_t chosen = -1, chosenGroup = 0;
      for (int32_t i = 0; i < kTotal; ++i) {
        if (group[i] >= 0) continue;
        const RTreeRect& r = branches[i].rect;
        const float growth0 = Area(Union(r, cover[0])) - Area(cover[0]);
        const float growth1 = Area(Union(r, cover[1])) - Area(cover[1]);
        float d = growth1 - growth0;
        int32_t preferred = 0;
        if (d < 0.0f) preferred = 1, d = -d;
        if (chosen < 0 || d > biggest || (d == biggest && count[preferred] < count[chosenGroup])) {
          biggest = d, chosen = i, chosenGroup = preferred;
        }
      }
      Assign(chosen, chosenGroup);
    }
    const int32_t rest = count[0] >= kGroupLimit ? 1 : 0;
    for (int32_t i = 0; i < kTotal; ++i)
      if (group[i] < 0) Assign(i, rest);
  }
};

}  // namespace

struct RTree::Impl {
  int32_t nodesPerBlock;
  std::vector<Node*> blocks;
  Node* freeList = nullptr;
  Node* root = nullptr;

  explicit Impl(int32_t perBlock) : nodesPerBlock(perBlock > 0 ? perBlock : 1) {
    root = AllocNode();
    root->level = 0;
  }

  ~Impl() {
    for (Node* block : blocks) delete[] block;
  }

  Node* AllocNode() {
    if (!freeList) {
      Node* block = new Node[nodesPerBlock];
      blocks.push_back(block);
      for (int32_t i = nodesPerBlock - 1; i >= 0; --i) {
        block[i].nextFree = freeList;
        freeList = &block[i];
      }
    }
    Node* node = freeList;
    freeList = node->nextFree;
    node->nextFree = nullptr;
    node->count = 0;
    node->level = -1;
    return node;
  }

  void FreeNode(Node* node) {
    node->count = 0;
    node->level = -1;
    node->nextFree = freeList;
    freeList = node;
  }

  // Adds the branch; a full node splits into itself and `*newNode`. True when it split.
  bool AddBranch(const Branch& branch, Node* node, Node** newNode) {
    if (node->count < kMaxBranches) {
      node->branches[node->count++] = branch;
      return false;
    }
    SplitBuffer split;
    for (int32_t i = 0; i < kMaxBranches; ++i) split.branches[i] = node->branches[i];
    split.branches[kMaxBranches] = branch;
    split.Distribute();
    Node* other = AllocNode();
    other->level = node->level;
    node->count = 0;
    for (int32_t i = 0; i < SplitBuffer::kTotal; ++i) {
      Node* target = split.group[i] == 0 ? node : other;
      target->branches[target->count++] = split.branches[i];
    }
    *newNode = other;
    return true;
  }

  bool InsertRec(const Branch& branch, Node* node, Node** newNode, int32_t level) {
    if (node->level > level) {
      const int32_t i = PickBranch(branch.rect, node);
      Node* split = nullptr;
      if (!InsertRec(branch, node->branches[i].child, &split, level)) {
        node->branches[i].rect = Union(branch.rect, node->branches[i].rect);
        return false;
      }
      node->branches[i].rect = NodeCover(node->branches[i].child);
      Branch added;
      added.child = split;
      added.rect = NodeCover(split);
      return AddBranch(added, node, newNode);
    }
    // node->level == level: callers never ask for a level above the root.
    return AddBranch(branch, node, newNode);
  }

  void InsertAtLevel(const Branch& branch, int32_t level) {
    Node* split = nullptr;
    if (!InsertRec(branch, root, &split, level)) return;
    Node* newRoot = AllocNode();
    newRoot->level = root->level + 1;
    Branch left, right;
    left.rect = NodeCover(root), left.child = root;
    right.rect = NodeCover(split), right.child = split;
    AddBranch(left, newRoot, nullptr);
    AddBranch(right, newRoot, nullptr);
    root = newRoot;
  }

  static void Disconnect(Node* node, int32_t index) {
    node->branches[index] = node->branches[node->count - 1];
    --node->count;
  }

  // True when the item was not found below `node`.
  bool RemoveRec(const RTreeRect& rect, CObjInstance* item, Node* node, std::vector<Node*>& reinsert) {
    if (node->IsInternal()) {
      for (int32_t i = 0; i < node->count; ++i) {
        if (!RTreeRect_Overlaps(rect, node->branches[i].rect)) continue;
        Node* child = node->branches[i].child;
        if (RemoveRec(rect, item, child, reinsert)) continue;
        if (child->count >= kMinBranches) {
          node->branches[i].rect = NodeCover(child);
        } else {
          reinsert.push_back(child);
          Disconnect(node, i);
        }
        return false;
      }
      return true;
    }
    for (int32_t i = 0; i < node->count; ++i) {
      if (node->branches[i].item == item) {
        Disconnect(node, i);
        return false;
      }
    }
    return true;
  }

  bool Remove(const RTreeRect& rect, CObjInstance* item) {
    std::vector<Node*> reinsert;
    if (RemoveRec(rect, item, root, reinsert)) return true;
    for (Node* node : reinsert) {
      for (int32_t i = 0; i < node->count; ++i) InsertAtLevel(node->branches[i], node->level);
      FreeNode(node);
    }
    if (root->count == 1 && root->IsInternal()) {
      Node* child = root->branches[0].child;
      FreeNode(root);
      root = child;
    }
    return false;
  }

  // False when the callback asked to stop.
  template <typename Test>
  bool SearchRec(const Node* node, const Test& test, int32_t& found, RTree::ItemCallback callback, void* user) {
    if (node->IsInternal()) {
      for (int32_t i = 0; i < node->count; ++i)
        if (test(node->branches[i].rect) && !SearchRec(node->branches[i].child, test, found, callback, user))
          return false;
      return true;
    }
    for (int32_t i = 0; i < node->count; ++i) {
      if (!test(node->branches[i].rect)) continue;
      ++found;
      if (callback && !callback(node->branches[i].item, user)) return false;
    }
    return true;
  }

  // Walks the tree checking the node limits, the levels and the covers.
  bool CheckRec(const Node* node, int32_t& items) const {
    if (node != root && (node->count < kMinBranches || node->count > kMaxBranches)) return false;
    if (!node->IsInternal()) {
      items += node->count;
      return node->level == 0;
    }
    for (int32_t i = 0; i < node->count; ++i) {
      const Node* child = node->branches[i].child;
      if (!child || child->level != node->level - 1) return false;
      if (child->count > 0 && !Contains(node->branches[i].rect, NodeCover(child))) return false;
      if (!CheckRec(child, items)) return false;
    }
    return true;
  }
};

RTree::RTree(int32_t nodesPerBlock) : impl_(new Impl(nodesPerBlock)) {}

RTree::~RTree() { delete impl_; }

void RTree::Insert(const RTreeRect& rect, CObjInstance* item) {
  Branch branch;
  branch.rect = rect;
  branch.item = item;
  impl_->InsertAtLevel(branch, 0);
}

void RTree::InsertInstance(float minX, float minY, float maxX, float maxY, CObjInstance* item) {
  Insert(RTreeRect{minX, minY, maxX, maxY}, item);
}

bool RTree::Remove(const RTreeRect& rect, CObjInstance* item) { return impl_->Remove(rect, item); }

int32_t RTree::Search(const RTreeRect& rect, ItemCallback callback, void* user) {
  const bool wasLocked = searchLock_;
  searchLock_ = true;
  int32_t found = 0;
  impl_->SearchRec(
      impl_->root, [&rect](const RTreeRect& r) { return RTreeRect_Overlaps(rect, r); }, found, callback, user);
  searchLock_ = wasLocked;
  return found;
}

int32_t RTree::SearchFiltered(RectFilter filter, void* filterUser, ItemCallback callback, void* user) {
  const bool wasLocked = searchLock_;
  searchLock_ = true;
  int32_t found = 0;
  impl_->SearchRec(
      impl_->root, [filter, filterUser](const RTreeRect& r) { return filter(r, filterUser); }, found, callback, user);
  searchLock_ = wasLocked;
  return found;
}

int32_t RTree::RootLevel() const { return impl_->root->level; }

RTreeRect RTree::RootCover() const {
  if (impl_->root->count == 0) return RTreeRect{};
  return NodeCover(impl_->root);
}

int32_t RTree::RootBranchCount() const { return impl_->root->count; }

int32_t RTree::RootChildBranchCount(int32_t branch) const {
  const Node* root = impl_->root;
  if (!root->IsInternal() || branch < 0 || branch >= root->count) return -1;
  return root->branches[branch].child->count;
}

bool RTree::CheckStructure(int32_t* itemCount) const {
  int32_t items = 0;
  const bool ok = impl_->CheckRec(impl_->root, items);
  if (itemCount) *itemCount = items;
  return ok;
}
