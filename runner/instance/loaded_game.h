// What instances and rooms read of the loaded game data's header: its format number and
// its usage flags. The game data loader stands above them and lends both when it starts;
// until then the format is 0 and every usage flag is set, as before a header is read.
#pragma once

#include <cstdint>

// Answers true, so the loader can lend them in a static initialiser.
bool LoadedGame_Lend(uint8_t (*format)(), uint64_t (*usageFlags)());
uint8_t LoadedGame_Format();
uint64_t LoadedGame_UsageFlags();
