// Runs an empty room through the process entry, as the executable does, and measures the
// wall time and the CPU time of the whole process while it does: what tells a frame loop
// held to its room speed from one that runs flat out, or that spins while it waits.
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "runner/app/win_main.h"
#include "tools/datafile/game_description.h"

constexpr int kIdleRoomSpeed = 60;

struct IdleRoomRun {
  int exitCode = -1;
  double wallSeconds = 0;
  double cpuSeconds = 0;  // every thread of the process, user and system time
};

inline double IdleRoom_CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Writes a game of one empty room at kIdleRoomSpeed into `folder` and runs `frames`
// frames of it through Runner_MainArgs ("-frames").
inline IdleRoomRun IdleRoom_Run(const std::string& folder, int frames) {
  datafile::GameDescription game;
  game.header.windowWidth = 320;
  game.header.windowHeight = 240;
  datafile::RoomDescription room;
  room.name = "rIdle";
  room.width = 320;
  room.height = 240;
  room.speed = kIdleRoomSpeed;
  game.rooms = {room};
  const std::vector<uint8_t> bytes = datafile::BuildGameData(game);
  const std::string path = folder + "/idle.zvd";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  const std::string count = std::to_string(frames);
  const char* argv[] = {"zorvane", "-game", path.c_str(), "-frames", count.c_str(), "-noaudio"};
  IdleRoomRun run;
  const double cpuBefore = IdleRoom_CpuSeconds();
  const auto wallBefore = std::chrono::steady_clock::now();
  run.exitCode = Runner_MainArgs(6, const_cast<char**>(argv));
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  run.cpuSeconds = IdleRoom_CpuSeconds() - cpuBefore;
  return run;
}
