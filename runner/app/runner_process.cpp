// The process record and the message pump (see runner_process.h).
#include "runner/app/runner_process.h"

#include "runner/app/main_thread.h"
#include "runner/os/os_events.h"
#include "runner/base/console.h"

namespace {

RunnerProcess g_Process;

}  // namespace

RunnerProcess& Runner_Process() { return g_Process; }

bool Runner_IsRunning() { return g_Process.running; }
void Runner_SetRunning(bool running) { g_Process.running = running; }

void Runner_RequestQuit() { OsEvents_PostQuit(); }

void Window_PumpMessages() {
  if (!IsMainThread()) return;
  const OsQuit quit = OsEvents_Pump();
  if (quit == OsQuit::None) return;
  // Closing the window ends the game with the code launchers look for.
  if (quit == OsQuit::CloseRequested) ReleaseConsole_Printf("###game_end###254\n");
  g_Process.running = false;
  g_Process.quitSeen = true;
}
