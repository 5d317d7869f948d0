// A fixture for loading game data files: a started runtime, failures captured instead of
// shown, and a clean teardown of everything a load made.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/app/game_data.h"
#include "runner/data/game_data_error.h"
#include "runner/instance/instance.h"
#include "runner/instance/object_table.h"
#include "runner/app/core_startup.h"
#include "support/error_capture.h"

class GameDataWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    GameData_SetEcho(false);
    GameData_ClearErrors();
    CoreRuntime_Start();
  }
  void TearDown() override {
    Instance_DestroyAll();
    Objects_Clear();
    CoreRuntime_Stop();
    GameData_FreeAll();
    GameData_ClearErrors();
    GameData_SetEcho(true);
  }

  bool Load(const std::vector<uint8_t>& bytes) { return GameData_LoadFromMemory(bytes.data(), bytes.size()); }
  static std::string FirstError() { return GameData_FirstError(); }

 public:
  // ---- Byte helpers for damaging files (also used by tables of cases) ----
  // File offset of the body of the first chunk with `tag`; 0 when there is none.
  static uint32_t ChunkBody(const std::vector<uint8_t>& bytes, const char* tag) {
    size_t position = 8;
    while (position + 8 <= bytes.size()) {
      uint32_t length = 0;
      std::memcpy(&length, &bytes[position + 4], 4);
      if (std::memcmp(&bytes[position], tag, 4) == 0) return static_cast<uint32_t>(position + 8);
      position += 8 + length;
    }
    return 0;
  }
  static uint32_t Word(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, &bytes[offset], 4);
    return value;
  }
  static void SetWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) { std::memcpy(&bytes[offset], &value, 4); }

 protected:
  ErrorCapture errors_;
};
