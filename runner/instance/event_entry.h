// Reading an event entry of the game data file: the record behind an object's event
// handler and behind a timeline's moment.
//
// Layout (4-byte little-endian fields): subtype, action count, then the action offsets;
// only the first action is read, whose int32 at byte 32 is the code index (-1: none).
#pragma once

#include <cstdint>

#include "runner/data/game_data_reader.h"

struct EventEntryFields {
  int32_t subtype = 0;
  int32_t codeIndex = -1;  // -1: the entry runs nothing
};

// The entry at file offset `at`; the zero fields and a failed reader when it does not
// lie inside the file.
EventEntryFields EventEntry_Read(GameDataReader& in, uint64_t at);
