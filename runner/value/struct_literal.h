// Struct literals whose member names are known where they are written.
//
// A literal such as {a: 1, b: 2} makes a standard struct and adds its members in the
// order written. On a fresh standard record (an empty table of the starting capacity,
// every inline member value free) that always ends in the same table: the same entry for
// each name, member i in inline member value i. A layout records that table once per
// list of names, and each literal then lays it down in one pass instead of probing the
// table per member.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

struct StructLiteralLayout {
  static constexpr int32_t kMaxMembers = 8;
  static constexpr int32_t kTableCapacity = 8;
  int32_t memberCount = 0;
  // False when the names repeat, are not resolved, or do not fit in the record's room
  // and its starting table: such literals are made member by member.
  bool laidOut = false;
  int32_t ids[kMaxMembers] = {};  // the first kMaxMembers ids
  // The occupied table entries: entry position and stored hash, member i's in place i.
  int32_t entryPosition[kMaxMembers] = {};
  int32_t entryHash[kMaxMembers] = {};
};

// Records the table a fresh standard struct gets from these names in this order.
void StructLiteralLayout_Build(StructLiteralLayout& layout, const int32_t* ids, int32_t count);
// Whether the layout was built from exactly these ids (names are bound at link time and
// may be bound again, to other ids, by a later start of the runtime).
inline bool StructLiteralLayout_Matches(const StructLiteralLayout& layout, const int32_t* ids, int32_t count) {
  if (layout.memberCount != count) return false;
  if (count > StructLiteralLayout::kMaxMembers) return true;  // never laid out: nothing to match
  for (int32_t i = 0; i < count; ++i)
    if (layout.ids[i] != ids[i]) return false;
  return true;
}

// Makes `result` (fresh storage) the standard struct of the literal, with member ids[i]
// holding a copy of *values[i] (the ids the layout was built from). A key written twice
// holds the later value.
void StructLiteral_New(BkValue& result, const StructLiteralLayout& layout, const int32_t* ids, const BkValue* const* values);
