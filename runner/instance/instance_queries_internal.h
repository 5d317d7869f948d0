// What the query files share: the target rule, candidate walks and the tree search
// state. Not for callers outside runner/instance/instance_queries*.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "runner/instance/instance.h"
#include "runner/instance/instance_list.h"
#include "runner/instance/instance_queries.h"

struct RTreeRect;

// -3 all; below 100000 the object or a descendant; else the instance id itself.
bool Query_MatchesTarget(const CObjInstance* instance, int32_t targetId);

// The candidates a target names, live or not (callers filter): the current room's active
// list for -3, the instance for an id (when it exists), the object's list with
// descendants for an object index. Empty when there is no current room. A walk over the
// lists themselves, which stays valid should a test run code that changes them.
class QueryCandidates {
 public:
  explicit QueryCandidates(int32_t targetId);
  CObjInstance* Current() const { return walksList_ ? cursor_.Current() : single_; }
  void Advance() {
    if (walksList_)
      cursor_.Advance();
    else
      single_ = nullptr;
  }

 private:
  InstanceListCursor cursor_;
  CObjInstance* single_ = nullptr;  // the instance-id case
  bool walksList_ = false;
};

// Where a query puts its hits: every hit into the list when there is one, else the first
// hit ends the query.
struct QueryHits {
  InstanceHitList* list = nullptr;
  CObjInstance* first = nullptr;
  bool stopped = false;
  // Takes a hit; false when the query has its answer.
  bool Take(CObjInstance* c) {
    if (list) {
      list->push_back(c);
      return true;
    }
    first = c;
    stopped = true;
    return false;
  }
};

// Whether a room is current (its instance lists are): every query is empty without one.
bool Query_HaveRoom();

// Searches the tree of `space` (3: every tree) with a box, or along a line when `line`
// is given (x1, y1, x2, y2); the callback returns whether to go on, and `*stopped` tells
// the search not to start on the next tree. Pending bounds are brought up to date first.
int32_t Query_SearchTrees(int32_t space, const RTreeRect& box, const float* line,
                          bool (*callback)(CObjInstance*, void*), void* user, const bool* stopped);
