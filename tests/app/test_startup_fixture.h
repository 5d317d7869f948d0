// A tiny game for the start-up, loop and room-change tests: objects whose events count
// what happened to them (and may ask for room changes), in rooms written by the game data
// builder, run through the session API.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runner/app/runner_session.h"
#include "tools/datafile/game_description.h"

// What the events saw, in order: "<event> <room index>" per dispatch.
struct AppEventLog {
  std::vector<std::string> entries;
  int Count(const std::string& prefix) const;
  void Clear() { entries.clear(); }
};
AppEventLog& AppEvents();

// What the next Step, Alarm 0, Room End or Create handler of oAppRunner does besides
// logging (null: nothing). Cleared by the fixture.
struct AppEventActions {
  std::function<void()> onStep;
  std::function<void()> onAlarm;
  std::function<void()> onRoomEnd;
  std::function<void()> onCreate;
};
AppEventActions& AppActions();

// Object 0 "oAppRunner": Create, Step, Alarm 0, Game Start, Game End, Room Start, Room
// End, all logged. Object 1 "oAppCarried": persistent, Step and Room Start logged.
// rooms: each entry is the number of oAppRunner instances; `carriedIn` puts one
// oAppCarried instance in that room.
datafile::GameDescription AppGameDescription(const std::vector<int>& runnersPerRoom, int carriedIn = -1);

class AppSession : public ::testing::Test {
 protected:
  void TearDown() override;
  // Builds the game and starts a session on it.
  bool Start(const datafile::GameDescription& game, const char* commandLine = nullptr, bool window = false);
  std::vector<uint8_t> bytes_;
};
