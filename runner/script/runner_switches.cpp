// The process-wide switches, at their start-up values.
#include "runner/script/runner_switches.h"

DebugEventSwitches g_DebugEventSwitches;
PresentSwitches g_PresentSwitches;
bool g_VMBadRefsIgnore = false;
bool g_RestrictedExtensions = false;
bool g_DebuggerDisabled = false;
