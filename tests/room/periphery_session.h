// A game session for the timeline, tag, language and high-score tests: a game written by
// the data builder and started through the real start-up, with helpers that find and
// corrupt a chunk of the built file.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/app/runner_session.h"
#include "runner/data/game_data_error.h"
#include "runner/base/console.h"
#include "tools/datafile/game_description.h"

class PeripherySession : public ::testing::Test {
 protected:
  void TearDown() override {
    Runner_Shutdown();
    GameData_SetEcho(true);
  }

  // One room with one instance of `object` (none when empty).
  static datafile::GameDescription OneRoomGame(const datafile::ObjectDescription& object = {}) {
    datafile::GameDescription game;
    game.header.windowWidth = 64;
    game.header.windowHeight = 64;
    datafile::RoomDescription room;
    room.name = "rMain";
    if (!object.name.empty()) {
      game.objects.push_back(object);
      datafile::RoomInstanceDescription instance;
      instance.object = object.name;
      room.instances.push_back(instance);
    }
    game.rooms.push_back(room);
    return game;
  }

  bool Start(const datafile::GameDescription& game) {
    bytes_ = datafile::BuildGameData(game);
    return StartBytes();
  }
  // Starts the (maybe altered) bytes of the last build.
  bool StartBytes() {
    GameData_ClearErrors();
    return Runner_StartFromMemory(bytes_.data(), bytes_.size(), RunnerSessionOptions{});
  }
  // A start that must fail: false when it did, and its first load error.
  std::string FailedStartError() {
    GameData_SetEcho(false);
    const bool started = StartBytes();
    const std::string error = GameData_FirstError();
    Runner_Shutdown();
    return started ? "started" : error;
  }

  // The file offset of a chunk's body; 0 when the file has no such chunk.
  uint32_t ChunkBody(const char tag[4]) const {
    for (size_t at = 8; at + 8 <= bytes_.size();) {
      uint32_t length = 0;
      std::memcpy(&length, &bytes_[at + 4], 4);
      if (std::memcmp(&bytes_[at], tag, 4) == 0) return static_cast<uint32_t>(at + 8);
      at += 8 + length;
    }
    return 0;
  }
  uint32_t Word(size_t at) const {
    uint32_t value = 0;
    std::memcpy(&value, &bytes_[at], 4);
    return value;
  }
  void SetWord(size_t at, uint32_t value) { std::memcpy(&bytes_[at], &value, 4); }

  std::vector<uint8_t> bytes_;
};

// Collects what is written to the debug console while it lives.
struct DebugConsoleCapture final : tagIConsole {
  std::string text;
  tagIConsole* previous;
  DebugConsoleCapture() : previous(DebugConsole_Set(this)) {}
  ~DebugConsoleCapture() { DebugConsole_Set(previous); }
  void Write(const char* t) override { text += t; }
};
