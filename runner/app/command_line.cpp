// Command-line tokens and the option table (see command_line.h).
#include "runner/app/command_line.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "runner/script/runner_globals.h"
#include "runner/base/console.h"

namespace {

constexpr int kRunnerVersion[4] = {7, 14, 4, 268};

bool IsSeparator(unsigned char byte) { return byte >= 1 && byte <= 32; }

// Reads the arguments after an option; a missing one is an empty text.
struct OptionReader {
  const CommandLineArguments& tokens;
  size_t next;
  RunnerOptions& options;

  bool AtEnd() const { return next >= tokens.size(); }
  std::string Text() {
    if (AtEnd()) return {};
    const std::string& token = tokens[next++];
    if (options.arguments.size() < kCommandLineArgumentMax) options.arguments.push_back(token);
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
  // The first refusal is the one reported; parsing goes on so that the argument list is
  // complete.
  void Refuse(const std::string& why) {
    if (options.refusal.empty()) options.refusal = "Bad command line: " + why;
  }
};

// A frame count is the whole token as a decimal number from 1 to INT32_MAX: anything else
// would end the game never (0, a negative or a cut-off value) or at a count nobody asked for.
bool ReadFrameCount(const std::string& token, int32_t& frames) {
  int64_t value = 0;
  const char* end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, value);
  if (token.empty() || error != std::errc{} || stop != end || value < 1 || value > INT32_MAX) return false;
  frames = static_cast<int32_t>(value);
  return true;
}

using OptionHandler = void (*)(OptionReader& in);

struct OptionEntry {
  const char* name;
  OptionHandler apply;
};

void NoEffect(OptionReader&) {}

// Compared with whole tokens, case-sensitively.
const OptionEntry kOptions[] = {
    {"-game",
     [](OptionReader& in) {
       in.options.gameFile = in.Text();
       // An empty name would fall back to asking for a game, or to the one beside the
       // executable: not what the command line said.
       if (in.options.gameFile.empty()) in.Refuse("no game was named after -game");
     }},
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
    // Our own addition, for tests and CI: run that many frames, then end the game. A bad
    // count is refused rather than read as 0, which would run the game without end.
    {"-frames",
     [](OptionReader& in) {
       const bool given = !in.AtEnd();
       const std::string token = in.Text();
       if (!ReadFrameCount(token, in.options.frameLimit))
         in.Refuse("-frames needs a whole number of frames from 1 to 2147483647, got " +
                   (given ? "\"" + token + "\"" : std::string("nothing")));
     }},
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

CommandLineArguments CommandLine_Split(const char* line) {
  CommandLineArguments tokens;
  if (!line) return tokens;
  size_t position = 0;
  for (;;) {
    std::string token;
    bool found = false;
    position = CommandLine_NextToken(position, line, token, found);
    if (!found) return tokens;
    tokens.push_back(std::move(token));
  }
}

namespace {

void PrintBannerAndResetRun(RunnerOptions& options) {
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
  options.refusal.clear();
}

}  // namespace

void CommandLine_ParseArguments(RunnerOptions& options, const CommandLineArguments& arguments) {
  PrintBannerAndResetRun(options);
  options.arguments.clear();
  OptionReader in{arguments, 0, options};
  while (!in.AtEnd()) {
    const std::string token = in.Text();
    if (const OptionEntry* option = FindOption(token)) option->apply(in);
  }
}

void CommandLine_Parse(RunnerOptions& options, const char* line) {
  if (!line) return PrintBannerAndResetRun(options);
  CommandLine_ParseArguments(options, CommandLine_Split(line));
}

bool CommandLine_PrepareNextRun(RunnerOptions& options) {
  if (options.exitGameFile.empty()) return false;
  // An argument list, not a line of text to split again: a name holding a double quote
  // or a space reaches the next run whole.
  options.nextArguments = {"-game", options.exitGameFile};
  options.restart = true;
  options.exitGameFile.clear();
  // The next game names its own save area.
  Game_Identity().savePrefix.clear();
  Game_Identity().displayName.clear();
  return true;
}
