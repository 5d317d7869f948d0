// The libFuzzer entry of the game data loader (see game_data_harness.h). A crash, a read
// outside the file or a leak here is a loader fault; a rejected file is not.
#include <cstddef>
#include <cstdint>

#include "fuzz/game_data_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameDataHarness_Load(data, size);
  return 0;
}
