// Starting the runner for a drawing benchmark: a game of one empty room, started in
// process with or without the graphics device.
#pragma once

#include <cstdint>
#include <vector>

#include "runner/app/runner_session.h"
#include "runner/render/device.h"
#include "tools/datafile/game_description.h"

// A game whose window and one room `roomName` are both width x height.
inline datafile::GameDescription BenchRoomGame(const char* roomName, int32_t width, int32_t height) {
  datafile::GameDescription game;
  game.header.windowWidth = width;
  game.header.windowHeight = height;
  datafile::RoomDescription room;
  room.name = roomName;
  room.width = width;
  room.height = height;
  game.rooms = {room};
  return game;
}

// Starts the runner on `game`, with a window and its graphics device when `withDevice`.
// False when the start failed or the device is not as asked; the caller then shuts down.
inline bool BenchStartSession(const datafile::GameDescription& game, bool withDevice) {
  // The runner reads the game data in place while it runs.
  static std::vector<uint8_t> bytes;
  bytes = datafile::BuildGameData(game);
  RunnerSessionOptions options;
  options.window = withDevice;
  return Runner_StartFromMemory(bytes.data(), bytes.size(), options) && Graphics_DeviceReady() == withDevice;
}
