// The collision trees: one R-tree of instance bounding boxes per collision space (0 room,
// 1 view-space user-interface layers, 2 screen-space user-interface layers), so that
// queries and the Collision events visit only instances whose boxes overlap the region.
//
// Tree work is deferred: setters link an instance into the pending-bounds list, and the
// boxes reach the trees when a query or the pair pass needs them (Collision_FlushPending).
#pragma once

#include <cstdint>

class BkObjectBase;
class CObjInstance;

struct RTreeRect {
  float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
};

// Touching rectangles overlap.
inline bool RTreeRect_Overlaps(const RTreeRect& a, const RTreeRect& b) {
  return !(a.minX > b.maxX || b.minX > a.maxX || a.minY > b.maxY || b.minY > a.maxY);
}

// An R-tree over float rectangles holding instances: Guttman's tree with the quadratic
// split, at most 6 and at least 2 branches per node, nodes from pooled blocks.
class RTree {
 public:
  // Answers whether to go on searching.
  using ItemCallback = bool (*)(CObjInstance* item, void* user);
  // Decides whether a node or leaf rectangle is visited (a line search tests the line).
  using RectFilter = bool (*)(const RTreeRect& rect, void* user);

  explicit RTree(int32_t nodesPerBlock = 1024);
  virtual ~RTree();
  RTree(const RTree&) = delete;
  RTree& operator=(const RTree&) = delete;

  void Insert(const RTreeRect& rect, CObjInstance* item);
  void InsertInstance(float minX, float minY, float maxX, float maxY, CObjInstance* item);
  // True when the item was not found (the rectangle only steers the descent).
  bool Remove(const RTreeRect& rect, CObjInstance* item);
  // Visits every item whose rectangle overlaps; the number of items visited.
  int32_t Search(const RTreeRect& rect, ItemCallback callback, void* user);
  // The same with the overlap test replaced by `filter` for nodes and items alike.
  int32_t SearchFiltered(RectFilter filter, void* filterUser, ItemCallback callback, void* user);

  // Level of the root node, 0 when the root is a leaf.
  int32_t RootLevel() const;
  // The union of the root's branches: a removal with it finds an item wherever it is.
  RTreeRect RootCover() const;
  bool IsSearching() const { return searchLock_; }

  // Shape of the tree, for tests and diagnostics.
  int32_t RootBranchCount() const;
  // Branches of the root's child `branch`; -1 when the root is a leaf or no such branch.
  int32_t RootChildBranchCount(int32_t branch) const;
  // Whether every node but the root holds 2 to 6 branches, levels fall by one per step
  // and every branch rectangle covers its child; the number of items in `itemCount`.
  bool CheckStructure(int32_t* itemCount = nullptr) const;

 private:
  struct Impl;
  Impl* impl_;
  bool searchLock_ = false;
};

// Instance flags with which an instance is not put into a tree by the rebuild and by
// on-demand insertion: dead, deactivated, in collision tree, deferred destroy, plus
// rollback-managed while rollback mode is on.
uint32_t Collision_TreeExclusionMask();

// The tree of collision space 0-2, made (1024 nodes per block) when missing.
RTree* Collision_GetTree(int32_t space);
// Brings every pending instance's box and tree entry up to date; queries call it first.
void Collision_FlushPending();
// Whether any tree holds an entry or any box waits to enter one: without either, taking
// instances out of the trees costs nothing and a rebuild would change nothing.
bool Collision_TreesHoldEntries();
// Destroys and re-makes the three trees and re-enters the current room's instances; with
// `clearOnDemandFlags` objects lose their kept-in-trees flag first.
void Collision_RebuildTrees(bool clearOnDemandFlags);
// Empty trees and empty lists (end of a room, end of the game).
void Collision_ResetTrees();
// Destroys the three trees and leaves them missing.
void Collision_DestroyTrees();
// The Collision events of one step: pairs of overlapping instances whose objects have a
// Collision handler for each other, with the solid-object response.
void Collision_RunPairPass();

// The collision space of an instance: of `instance` when it is one, else of the
// instance whose code is running, else 0.
int32_t Instance_GetCollisionSpace(BkObjectBase* instance);
// True for space 3 (any), else whether the instance's space equals `space`.
bool Instance_InCollisionSpace(BkObjectBase* instance, int32_t space);
