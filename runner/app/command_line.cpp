// Command-line tokens and the option table (see command_line.h).
#include "runner/app/command_line.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "runner/script/runner_globals.h"
#include "runner/base/console.h"

namespace {

constexpr int kRunnerVersion[4] = {7, 14, 4, 268};

bool IsSeparator(unsigned char byte) { return byte >= 1 && byte <= 32; }

// Reads the next token as an option argument; a missing one is an empty text.
struct OptionReader {
  const char* line;
  size_t position;
  RunnerOptions& options;

  std::string Text() {
    std::string token;
    bool found = false;
    position = CommandLine_NextToken(position, line, token, found);
    if (found && options.arguments.size() < kCommandLineArgumentMax) options.arguments.push_back(token);
    return token;
  }
  // Decimal integer; text that is no number reads 0, out-of-range numbers saturate.
  int32_t Number() {
    const std::string token = Text();
    errno = 0;
    const long long value = std::strtoll(token.c_str(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
  }
};

using OptionHandler = void (*)(OptionReader& in);

struct OptionEntry {
  const char* name;
  OptionHandler apply;
};

void NoEffect(OptionReader&) {}

// Compared with whole tokens, case-sensitively.
const OptionEntry kOptions[] = {
    {"-game", [](OptionReader& in) { in.options.gameFile = in.Text(); }},
    {"-debug",
     [](OptionReader& in) {
       // Only a run that must still ask for a game opens the debug overlay.
       if (in.options.gameFileBesideExecutable || !in.options.gameFile.empty()) return;
       in.options.debugWindowFlags[0] = kDebugWindowOverlay;
       in.options.debugWindowFlags[1] = kDebugWindowOverlay;
     }},
    {"-trace", [](OptionReader& in) { in.options.scriptTrace = true; }},
    {"-vmtrace", [](OptionReader& in) { in.options.vmTrace = true; }},
    {"-ext", [](OptionReader& in) { in.options.extensionCallsEnabled = false; }},
    {"-noerrors", [](OptionReader& in) { in.options.errorWindowAllowed = false; }},
    {"-oldexec", [](OptionReader& in) { in.options.codeExecution = false; }},
    {"-noaudio", [](OptionReader& in) { in.options.audioEnabled = false; }},
    {"-inawindow", [](OptionReader& in) { in.options.windowedStart = true; }},
    {"-minidump", [](OptionReader& in) { in.options.crashDumps = true; }},
    {"-fullminidump",
     [](OptionReader& in) {
       in.options.crashDumps = true;
       in.options.fullCrashDumps = true;
     }},
    {"-outputdebugstring", [](OptionReader& in) { in.options.outputDebugString = true; }},
    {"-minidumpdir", [](OptionReader& in) { in.options.crashDumpFolder = in.Text(); }},
    {"-exit", [](OptionReader& in) { in.options.exitGameFile = in.Text(); }},
    {"-dir", [](OptionReader& in) { in.options.directory = in.Text(); }},
    {"-bkdebugpath", [](OptionReader& in) { in.options.bkDebugPath = in.Text(); }},
    {"-record",
     [](OptionReader& in) {
       in.options.inputRecording = true;
       in.options.inputFile = in.Text();
     }},
    {"-software", NoEffect},
    {"-intel", NoEffect},
    {"-vanillaGFX", NoEffect},
    {"-compresstextures", NoEffect},
    {"-runTest", NoEffect},
    {"-audiodebug", [](OptionReader& in) { in.options.debugWindowFlags[0] |= kDebugWindowAudio; }},
    {"-networkdebug", [](OptionReader& in) { in.options.networkDebug = true; }},
    {"-playback",
     [](OptionReader& in) {
       in.options.inputPlayback = true;
       in.options.inputFile = in.Text();
     }},
    {"-output", [](OptionReader& in) { in.options.outputFile = in.Text(); }},
    {"-debugoutput", [](OptionReader& in) { in.options.debugOutputFile = in.Text(); }},
    // Our own addition, for tests and CI: run that many frames, then end the game.
    {"-frames", [](OptionReader& in) { in.options.frameLimit = in.Number(); }},
    {"-headless",
     [](OptionReader& in) {
       in.options.headless = true;
       in.options.garbageCollection = false;
       in.options.errorWindowAllowed = false;
       in.options.crashDumps = true;
     }},
    {"-profiledump",
     [](OptionReader& in) {
       in.options.profileDumpFile = in.Text();
       in.options.profileDumpFrames = in.Number();
     }},
    {"-sleepmargin",
     [](OptionReader& in) {
       in.options.sleepMargin = in.Number();
       in.options.sleepMarginFromCommandLine = true;
     }},
    {"-multivb",
     [](OptionReader& in) {
       in.options.vertexBuffers = VertexBufferMethod::Multiple;
       in.options.vertexBuffersFromCommandLine = true;
     }},
    {"-novb",
     [](OptionReader& in) {
       in.options.vertexBuffers = VertexBufferMethod::None;
       in.options.vertexBuffersFromCommandLine = true;
     }},
    {"-manualvsync", [](OptionReader& in) { in.options.manualVsync = true; }},
    {"-nodirectinput", [](OptionReader& in) { in.options.noDirectInput = true; }},
    {"-wallpaper", [](OptionReader& in) { in.options.wallpaper = true; }},
    {"-monitor",
     [](OptionReader& in) {
       const std::string which = in.Text();
       if (which == "span") {
         in.options.monitorMode = MonitorMode::Span;
       } else if (which == "main") {
         in.options.monitorMode = MonitorMode::Main;
       } else {
         in.options.monitorMode = MonitorMode::Index;
         in.options.monitorIndex = static_cast<int32_t>(std::strtol(which.c_str(), nullptr, 10));
       }
     }},
    {"-normalprocesspriority", [](OptionReader& in) { in.options.processPriority = false; }},
};

const OptionEntry* FindOption(const std::string& token) {
  for (const OptionEntry& entry : kOptions)
    if (token == entry.name) return &entry;
  return nullptr;
}

}  // namespace

RunnerOptions& RunnerOptions_Global() {
  static RunnerOptions options;
  return options;
}

size_t CommandLine_NextToken(size_t position, const char* line, std::string& token, bool& found) {
  token.clear();
  found = false;
  const auto at = [&](size_t i) { return static_cast<unsigned char>(line[i]); };
  while (IsSeparator(at(position))) ++position;
  if (at(position) == 0) return position;
  found = true;
  bool quoted = false;
  for (; at(position) != 0; ++position) {
    const unsigned char byte = at(position);
    if (byte == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && IsSeparator(byte)) break;
    if (token.size() < kCommandLineTokenMax) token += static_cast<char>(byte);
  }
  return position;
}

void CommandLine_Parse(RunnerOptions& options, const char* line) {
  DebugConsole_Printf("\n***************************************\n *     Zorvane v%d.%d.%d.%d    *\n***************************************\n",
                      kRunnerVersion[0], kRunnerVersion[1], kRunnerVersion[2], kRunnerVersion[3]);
  // Settings of one run; the rest carry over to a run started by "-exit".
  options.codeExecution = true;
  options.debugWindowFlags[0] = 0;
  options.extensionCallsEnabled = true;
  options.inputRecording = false;
  options.inputPlayback = false;
  options.audioEnabled = true;
  options.windowedStart = false;
  if (!line) return;
  options.arguments.clear();

  OptionReader in{line, 0, options};
  while (line[in.position] != 0) {
    const std::string token = in.Text();
    if (const OptionEntry* option = FindOption(token)) option->apply(in);
  }
}

bool CommandLine_PrepareNextRun(RunnerOptions& options) {
  if (options.exitGameFile.empty()) return false;
  options.nextCommandLine = "-game \"" + options.exitGameFile + "\"";
  if (options.nextCommandLine.size() > kCommandLineTokenMax) options.nextCommandLine.resize(kCommandLineTokenMax);
  options.restart = true;
  options.exitGameFile.clear();
  // The next game names its own save area.
  Game_Identity().savePrefix.clear();
  Game_Identity().displayName.clear();
  return true;
}
