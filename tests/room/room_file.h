// Builds game data files holding a "ROOM" chunk and loads the rooms back, so the tests
// state rooms as the builder describes them and check what the loader made of them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/data/game_data_error.h"
#include "runner/data/game_data_view.h"
#include "runner/room/room.h"
#include "runner/room/room_chunk.h"
#include "tools/datafile/rooms_chunk.h"

class RoomFile : public ::testing::Test {
 protected:
  void SetUp() override {
    Rooms_FreeAll();
    GameData_ClearErrors();
    GameData_SetEcho(false);
  }
  void TearDown() override {
    Rooms_FreeAll();
    GameData_ClearErrors();
    GameData_SetEcho(true);
  }

  // Writes the rooms into a complete file; `objects` maps object names to indices.
  void Build(const std::vector<datafile::RoomDescription>& rooms, const std::unordered_map<std::string, int32_t>& objects = {}) {
    datafile::Writer writer;
    datafile::WriteRoomsChunk(writer, codes, rooms, objects);
    bytes = writer.Finish();
    FindChunk();
  }
  bool Load() { return Rooms_LoadChunk(GameDataChunk{View(), chunkOffset, chunkLength, format}); }
  GameDataView View() const { return GameDataView{bytes.data(), bytes.size()}; }

  // The file offset of the word a room record holds at `field`.
  uint32_t RoomField(int32_t room, uint32_t field) const { return Word(chunkOffset + 4 + 4 * room) + field; }
  uint32_t Word(uint32_t offset) const {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
  }
  void SetWord(uint32_t offset, uint32_t value) { std::memcpy(bytes.data() + offset, &value, 4); }

  datafile::CodeTable codes;
  std::vector<uint8_t> bytes;
  uint32_t chunkOffset = 0, chunkLength = 0;
  uint8_t format = 0;  // the file's format number the rooms are read with

 private:
  void FindChunk() {
    for (uint32_t at = 8; at + 8 <= bytes.size(); at += 8 + Word(at + 4)) {
      if (std::memcmp(bytes.data() + at, "ROOM", 4) == 0) {
        chunkOffset = at + 8;
        chunkLength = Word(at + 4);
        return;
      }
    }
    FAIL() << "no ROOM chunk";
  }
};
