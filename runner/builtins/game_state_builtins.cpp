// Saving and loading the game: `game_save`, `game_load` and their buffer forms.
//
// The runner has no saved-game state yet (the instance and room records a save holds, and
// the buffers a buffer form names), so each builtin reads its argument as a save would,
// writes nothing and queues nothing, and says so on the debug console; a game that saves
// carries on, and a load never replaces the running state with a partial one. Their
// results stay undefined whatever happens, as they would with the state in place.
#include "runner/builtins/game_room_builtins.h"
#include "runner/base/console.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

void ReportUnavailable(const char* builtin, const char* name) {
  DebugConsole_Printf("%s(\"%s\") ignored: saved games are not available\n", builtin, name ? name : "");
}

// With no buffer table every index names a missing buffer.
void ReportNoBuffer(int32_t buffer) { DebugConsole_Printf("WARNING: No buffer available for %d\n", buffer); }

}  // namespace

ZV_GAME_BUILTIN(game_save) {
  (void)result, (void)self, (void)other;
  FixedArguments<1> a(argc, args);
  ReportUnavailable("game_save", BkGS(a.data(), 0));
}

ZV_GAME_BUILTIN(game_load) {
  (void)result, (void)self, (void)other;
  FixedArguments<1> a(argc, args);
  ReportUnavailable("game_load", BkGS(a.data(), 0));
}

ZV_GAME_BUILTIN(game_save_buffer) {
  (void)result, (void)self, (void)other;
  FixedArguments<1> a(argc, args);
  ReportNoBuffer(BkGI32(a.data(), 0));
}

ZV_GAME_BUILTIN(game_load_buffer) {
  (void)result, (void)self, (void)other;
  FixedArguments<1> a(argc, args);
  ReportNoBuffer(BkGI32(a.data(), 0));
}
