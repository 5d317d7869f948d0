// Hands the command-line options to the subsystems that act on them. Options whose
// subsystem has no switch yet stay in the record for it to read (see command_line.h).
#include "runner/base/timing.h"
#include "runner/app/command_line.h"
#include "runner/script/code_objects.h"
#include "runner/base/console.h"
#include "runner/value/gc.h"

void RunnerOptions_Apply(const RunnerOptions& options) {
  GC_SetHeadless(options.headless);
  GC_SetEnabled(options.garbageCollection);
  Code_SetOldExec(!options.codeExecution);
  Timing_SetSleepMargin(options.sleepMargin);
  // The consoles' log files; "-debugoutput" also makes the trace console write.
  ConsoleLogSettings& log = Console_LogSettings();
  log.writeReleaseFile = !options.outputFile.empty();
  log.releaseFile = options.outputFile;
  log.writeDebugFile = !options.debugOutputFile.empty();
  log.debugFile = options.debugOutputFile;
  log.outputDebugString = options.outputDebugString;
  TraceConsole_SetEnabled(log.writeDebugFile);
}
