// The runner's command line: the argument list the scripts read and the options the
// runner knows, gathered in one RunnerOptions record that RunnerOptions_Apply hands to the
// subsystems that act on them.
//
// On Linux the process receives its arguments already split (argv) and they are taken as
// they are: joining them into one line and splitting it again would let a double quote
// inside one argument change the arguments after it. The quote-switching tokenizer serves
// only where a single line of text is handed over (`game_change` launch parameters, the
// session API's option text).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kCommandLineTokenMax = 4095;  // bytes of one token; longer ones are cut
constexpr size_t kCommandLineArgumentMax = 100;  // entries of the argument list; later tokens are parsed, not kept
// What the process returns when its command line is refused (a usage error): the game
// does not start.
constexpr int kExitCodeBadCommandLine = 2;

using CommandLineArguments = std::vector<std::string>;

enum class VertexBufferMethod : int32_t { Single, Multiple, None };
enum class MonitorMode : int32_t { Main, Span, Index };

constexpr uint32_t kDebugWindowOverlay = 0x40000002;
constexpr uint32_t kDebugWindowAudio = 0x40000010;

struct RunnerOptions {
  // Every token in command-line order, option arguments included.
  std::vector<std::string> arguments;

  std::string gameFile;           // "-game"
  bool gameFileBesideExecutable = false;  // "game.zvd" exists beside the executable (set by the caller)
  uint32_t debugWindowFlags[2] = {0, 0};  // "-debug", "-audiodebug"
  bool scriptTrace = false;       // "-trace"
  bool vmTrace = false;           // "-vmtrace"
  bool extensionCallsEnabled = true;  // "-ext" clears
  bool errorWindowAllowed = true;     // "-noerrors" clears
  bool codeExecution = true;          // "-oldexec" clears
  bool audioEnabled = true;           // "-noaudio" clears
  bool windowedStart = false;         // "-inawindow"
  bool crashDumps = false;            // "-minidump", "-fullminidump", "-headless"
  bool fullCrashDumps = false;        // "-fullminidump"
  bool outputDebugString = false;     // "-outputdebugstring"
  std::string crashDumpFolder;        // "-minidumpdir"
  std::string exitGameFile;           // "-exit"
  std::string directory;              // "-dir" (kept, no effect)
  std::string bkDebugPath;            // "-bkdebugpath" (kept, no effect)
  bool inputRecording = false;        // "-record"
  bool inputPlayback = false;         // "-playback"
  std::string inputFile;              // shared by "-record" and "-playback"
  bool networkDebug = false;          // "-networkdebug"
  std::string outputFile;             // "-output"
  std::string debugOutputFile;        // "-debugoutput"
  bool headless = false;              // "-headless"
  bool garbageCollection = true;      // "-headless" clears
  std::string profileDumpFile;        // "-profiledump"
  int32_t profileDumpFrames = 0;
  int32_t sleepMargin = 10;           // "-sleepmargin", milliseconds
  bool sleepMarginFromCommandLine = false;  // options.ini may no longer change it
  VertexBufferMethod vertexBuffers = VertexBufferMethod::Single;  // "-multivb", "-novb"
  bool vertexBuffersFromCommandLine = false;
  bool manualVsync = false;           // "-manualvsync"
  bool noDirectInput = false;         // "-nodirectinput"
  bool wallpaper = false;             // "-wallpaper"
  MonitorMode monitorMode = MonitorMode::Main;  // "-monitor"
  int32_t monitorIndex = -1;
  bool processPriority = true;        // "-normalprocesspriority" clears
  int32_t frameLimit = 0;             // "-frames": above 0, the game ends after that many frames (tests, CI)
  bool restart = false;               // set by CommandLine_PrepareNextRun
  CommandLineArguments nextArguments;  // the next run's command line
  // Why the last parse refused the command line ("" when it did not): the run must not
  // start. Only options whose bad value would otherwise go unnoticed are refused.
  std::string refusal;
};

// The process-wide options the runner starts with.
RunnerOptions& RunnerOptions_Global();

// Reads one token of `line` from `position` into `token` (quotes toggle, and are dropped;
// spaces and control bytes separate). Returns the position after the token; `found` tells
// whether there was one before the end of the line.
size_t CommandLine_NextToken(size_t position, const char* line, std::string& token, bool& found);
// Every token of `line` by CommandLine_NextToken's rules (null: none).
CommandLineArguments CommandLine_Split(const char* line);
// Prints the banner, resets the per-run settings and applies every argument, each taken
// whole. Unknown arguments are kept in the argument list and otherwise ignored. A refused
// option sets `options.refusal`.
void CommandLine_ParseArguments(RunnerOptions& options, const CommandLineArguments& arguments);
// CommandLine_ParseArguments on the tokens of one line of text; null is no command line
// at all: the banner and the per-run reset only, the argument list is kept.
void CommandLine_Parse(RunnerOptions& options, const char* line);
// After a run: when "-exit" named a game, makes `-game <name>` the next command line and
// sets the restart switch. Returns whether another run follows.
bool CommandLine_PrepareNextRun(RunnerOptions& options);
// Hands the options to the subsystems that act on them.
void RunnerOptions_Apply(const RunnerOptions& options);
