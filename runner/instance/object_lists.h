// Which objects handle each event, precomputed at game start so that a per-step pass
// costs in proportion to the objects that handle its event, and the unordered object
// pairs that meet through a Collision handler.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "runner/instance/event_types.h"

constexpr int32_t EVENT_LIST_SUBTYPES = 256;

// The objects (ascending index) that handle one event.
struct EventObjectList {
  int32_t count = 0;
  int32_t capacity = 0;
  int32_t* objects = nullptr;
};

// Builds every per-event list, then the collision pairs.
void ObjectLists_Build();
// Builds the lists of one event type for subtypes 0 to maxSubtype. With `withoutCode`,
// a handler that runs nothing still lists its object (alarms still count down).
void ObjectLists_BuildForEvent(int32_t type, int32_t maxSubtype, bool withoutCode);
// Frees every list and empties the pair set.
void ObjectLists_Free();
// The list of (type, subtype); an empty list outside the table.
const EventObjectList& ObjectLists_Get(int32_t type, int32_t subtype);

// Sets the has-collision-events flags and, when the game needs them, fills the pair set.
// `usageFlags` is the header's usage word (bit 57: collision pairs wanted).
void CreateColPairs(uint64_t usageFlags);
// The pair key of two objects: the larger index high, the smaller low.
constexpr uint64_t CollisionPair_Key(int32_t a, int32_t b) {
  const uint32_t low = uint32_t(a < b ? a : b), high = uint32_t(a < b ? b : a);
  return (uint64_t(high) << 32) | low;
}
const std::unordered_set<uint64_t>& CollisionPairs();
bool CollisionPairs_Contains(int32_t a, int32_t b);
