// Process-wide switches that launch options, the game data and `debug_event` commands
// set, read by the subsystems they steer (the interpreter, the presentation, the error
// dialog, the window, the extension loader and the debugger link).
#pragma once

// Set by launch options ("-vmtrace", "-outputdebugstring") or `debug_event` commands.
struct DebugEventSwitches {
  bool interpreterTrace = false;     // "script = %s\n" per script the interpreter enters
  bool outputDebugString = false;    // copy console lines to the system debugger output
  bool breakOnErrorDialog = false;   // break into an attached debugger before the error dialog
  bool logWindowActivation = false;  // log window activation changes
};
extern DebugEventSwitches g_DebugEventSwitches;

// The presentation options of the swap chain.
struct PresentSwitches {
  bool allowTearing = false;
  bool swapChainNeedsRecreate = false;  // set by a real change of allowTearing
  bool presentRestart = false;
  bool presentDoNotWait = false;
};
extern PresentSwitches g_PresentSwitches;

// How the interpreter and the debugger link treat a reference to something that no
// longer exists: ignore it, or fail.
extern bool g_VMBadRefsIgnore;

// Bit 12 of the game header's options or a launch option: the external-call builtins
// are not registered.
extern bool g_RestrictedExtensions;
// The first byte of the game header: debug messages and `debug_event` commands are not
// added to the debugger's message list.
extern bool g_DebuggerDisabled;
