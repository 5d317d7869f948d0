// What instances and rooms read of the loaded game data's header (see loaded_game.h).
#include "runner/instance/loaded_game.h"

namespace {

// Constant-initialised: the loader lends them during static initialisation.
using FormatSource = uint8_t (*)();
using UsageFlagsSource = uint64_t (*)();
constinit FormatSource g_Format = nullptr;
constinit UsageFlagsSource g_UsageFlags = nullptr;

}  // namespace

bool LoadedGame_Lend(uint8_t (*format)(), uint64_t (*usageFlags)()) {
  g_Format = format;
  g_UsageFlags = usageFlags;
  return true;
}

uint8_t LoadedGame_Format() { return g_Format ? g_Format() : 0; }

uint64_t LoadedGame_UsageFlags() { return g_UsageFlags ? g_UsageFlags() : ~0ull; }
