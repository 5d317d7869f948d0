// Command lines and the options they give; bad input is reported as values, never a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/base/timing.h"
#include "runner/app/command_line.h"
#include "runner/script/code_objects.h"
#include "runner/value/gc.h"

namespace {

using Arguments = std::vector<std::string>;

RunnerOptions Parse(const char* line, bool gameBesideExecutable = false) {
  RunnerOptions options;
  options.gameFileBesideExecutable = gameBesideExecutable;
  CommandLine_Parse(options, line);
  return options;
}

TEST(CommandLineTokens, QuotesSpacesAndUtf8FormTheArgumentList) {
  struct Case { const char* what; const char* line; Arguments expected; };
  const Case cases[] = {
      {"quoted path with a space", R"(zorvane.exe -game "C:\My Games\g.zvd")", {"zorvane.exe", "-game", R"(C:\My Games\g.zvd)"}},
      {"quoted piece runs into letters", R"("a b"cd e)", {"a bcd", "e"}},
      {"trailing spaces add no token", "-noaudio   \t ", {"-noaudio"}},
      {"empty quotes are an empty token", R"(-game "")", {"-game", ""}},
      {"UTF-8 path stays one token", "-game /jeux/\xC3\xA9t\xC3\xA9.zvd", {"-game", "/jeux/\xC3\xA9t\xC3\xA9.zvd"}},
      {"control bytes separate", "a\x01\x02" "b", {"a", "b"}},
      {"unterminated quote runs to the end", R"("a b)", {"a b"}},
      {"only separators", "   ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Parse(c.line).arguments, c.expected);
  }
}

TEST(CommandLineTokens, OversizedInputIsCutNotOverrun) {
  const std::string longToken(10000, 'x');
  const RunnerOptions options = Parse(("-game " + longToken).c_str());
  EXPECT_EQ(options.gameFile.size(), kCommandLineTokenMax);

  std::string many;
  for (int i = 0; i < 150; ++i) many += "t ";
  many += "-noaudio";
  const RunnerOptions crowded = Parse(many.c_str());
  EXPECT_EQ(crowded.arguments.size(), kCommandLineArgumentMax);
  EXPECT_FALSE(crowded.audioEnabled) << "options past the argument list still apply";
}

// Guards the fault where the process's arguments were joined into one line and split
// again: quotes and spaces inside one argument changed the arguments after it.
TEST(CommandLineArguments, EachArgumentIsTakenWholeWhateverItHolds) {
  struct Case { const char* what; Arguments arguments; std::string game; int32_t frames; std::string output; };
  const Case cases[] = {
      {"a quote closes nothing", {"-game", R"(a.zvd" -frames 5 -output "/some/path)"},
       R"(a.zvd" -frames 5 -output "/some/path)", 0, ""},
      {"spaces stay inside", {"-game", "My Games/g.zvd", "-frames", "7"}, "My Games/g.zvd", 7, ""},
      {"quotes are kept", {"-game", R"("g.zvd")"}, R"("g.zvd")", 0, ""},
      {"an option's value may look like an option", {"-output", "-frames", "-game", "g.zvd"}, "g.zvd", 0, "-frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunnerOptions options;
    CommandLine_ParseArguments(options, c.arguments);
    EXPECT_EQ(options.gameFile, c.game);
    EXPECT_EQ(options.frameLimit, c.frames);
    EXPECT_EQ(options.outputFile, c.output);
    EXPECT_EQ(options.arguments, c.arguments);
    EXPECT_EQ(options.refusal, "");
  }
}

TEST(CommandLineArguments, ARefusalIsClearedByTheNextParseAndTheRestStillApplies) {
  RunnerOptions options;
  CommandLine_ParseArguments(options, {"-frames", "0", "-noaudio", "-game", ""});
  EXPECT_NE(options.refusal.find("-frames"), std::string::npos) << "the first refusal is the one reported";
  EXPECT_FALSE(options.audioEnabled);
  EXPECT_EQ(options.frameLimit, 0) << "a refused count sets no limit";
  CommandLine_ParseArguments(options, {"-frames", "12"});
  EXPECT_EQ(options.refusal, "");
  EXPECT_EQ(options.frameLimit, 12);
}

TEST(CommandLineOptions, EachOptionSetsItsSetting) {
  const RunnerOptions o = Parse(
      "-game g.zvd -trace -vmtrace -ext -noerrors -oldexec -noaudio -inawindow -fullminidump -outputdebugstring "
      "-minidumpdir dumps -exit next.zvd -dir d -bkdebugpath p -networkdebug -output out.txt -debugoutput dbg.txt "
      "-profiledump prof.txt 120 -sleepmargin 3 -novb -manualvsync -nodirectinput -wallpaper -monitor span "
      "-normalprocesspriority -audiodebug -software -Trace");
  EXPECT_EQ(o.gameFile, "g.zvd");
  EXPECT_TRUE(o.scriptTrace && o.vmTrace);
  EXPECT_FALSE(o.extensionCallsEnabled || o.errorWindowAllowed || o.codeExecution || o.audioEnabled);
  EXPECT_TRUE(o.windowedStart && o.crashDumps && o.fullCrashDumps && o.outputDebugString && o.networkDebug);
  EXPECT_EQ(o.crashDumpFolder, "dumps");
  EXPECT_EQ(o.exitGameFile, "next.zvd");
  EXPECT_EQ(o.directory, "d");
  EXPECT_EQ(o.bkDebugPath, "p");
  EXPECT_EQ(o.outputFile, "out.txt");
  EXPECT_EQ(o.debugOutputFile, "dbg.txt");
  EXPECT_EQ(o.profileDumpFile, "prof.txt");
  EXPECT_EQ(o.profileDumpFrames, 120);
  EXPECT_EQ(o.sleepMargin, 3);
  EXPECT_TRUE(o.sleepMarginFromCommandLine && o.vertexBuffersFromCommandLine);
  EXPECT_EQ(o.vertexBuffers, VertexBufferMethod::None);
  EXPECT_TRUE(o.manualVsync && o.noDirectInput && o.wallpaper);
  EXPECT_EQ(o.monitorMode, MonitorMode::Span);
  EXPECT_FALSE(o.processPriority);
  EXPECT_EQ(o.debugWindowFlags[0], kDebugWindowAudio);
}

TEST(CommandLineOptions, DefaultsWithoutOptions) {
  const RunnerOptions o = Parse("zorvane.exe unknown -GAME x");
  EXPECT_TRUE(o.gameFile.empty()) << "options are case-sensitive";
  EXPECT_TRUE(o.processPriority && o.errorWindowAllowed && o.garbageCollection && o.codeExecution);
  EXPECT_EQ(o.sleepMargin, 10);
  EXPECT_EQ(o.vertexBuffers, VertexBufferMethod::Single);
  EXPECT_EQ(o.monitorMode, MonitorMode::Main);
  EXPECT_EQ(o.monitorIndex, -1);
  EXPECT_FALSE(o.headless || o.crashDumps);
}

TEST(CommandLineOptions, DebugOverlayOnlyWhenNoGameIsKnown) {
  struct Case { const char* what; const char* line; bool besideExecutable; uint32_t flags; };
  const Case cases[] = {
      {"before -game, no game beside the executable", "-debug -game g.zvd", false, kDebugWindowOverlay},
      {"after -game", "-game g.zvd -debug", false, 0},
      {"game beside the executable", "-debug", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunnerOptions o = Parse(c.line, c.besideExecutable);
    EXPECT_EQ(o.debugWindowFlags[0], c.flags);
    EXPECT_EQ(o.debugWindowFlags[1], c.flags);
  }
}

TEST(CommandLineOptions, MonitorRecordAndPlaybackArguments) {
  EXPECT_EQ(Parse("-monitor 2").monitorIndex, 2);
  EXPECT_EQ(Parse("-monitor 2").monitorMode, MonitorMode::Index);
  EXPECT_EQ(Parse("-monitor main").monitorMode, MonitorMode::Main);
  const RunnerOptions o = Parse("-record in.rec -playback back.rec");
  EXPECT_TRUE(o.inputRecording && o.inputPlayback);
  EXPECT_EQ(o.inputFile, "back.rec") << "the two share one file name; the last wins";
}

TEST(CommandLineOptions, MissingOrBadArgumentsReadEmptyOrZero) {
  struct Case { const char* what; const char* line; int32_t margin; int32_t frames; std::string file; };
  const Case cases[] = {
      {"number missing", "-sleepmargin", 0, 0, ""},
      {"number not a number", "-sleepmargin abc", 0, 0, ""},
      {"number too large saturates", "-sleepmargin 99999999999999999999", INT32_MAX, 0, ""},
      {"text and number missing", "-profiledump", 10, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunnerOptions o = Parse(c.line);
    EXPECT_EQ(o.sleepMargin, c.margin);
    EXPECT_EQ(o.profileDumpFrames, c.frames);
    EXPECT_EQ(o.profileDumpFile, c.file);
  }
  EXPECT_EQ(Parse("-game").gameFile, "");
}

TEST(CommandLineOptions, HeadlessTurnsOffTheCollectorAndWindowsAndKeepsDumps) {
  const RunnerOptions o = Parse("-headless");
  EXPECT_TRUE(o.headless && o.crashDumps);
  EXPECT_FALSE(o.fullCrashDumps || o.garbageCollection || o.errorWindowAllowed);
}

TEST(CommandLineRuns, PerRunSettingsResetAndTheRestCarryOver) {
  RunnerOptions options;
  CommandLine_Parse(options, "-headless -noaudio -oldexec -exit second.zvd");
  ASSERT_TRUE(CommandLine_PrepareNextRun(options));
  EXPECT_TRUE(options.restart);
  EXPECT_EQ(options.nextArguments, (Arguments{"-game", "second.zvd"}));
  CommandLine_ParseArguments(options, options.nextArguments);
  EXPECT_EQ(options.gameFile, "second.zvd");
  EXPECT_TRUE(options.headless) << "not reset between runs";
  EXPECT_TRUE(options.audioEnabled && options.codeExecution) << "reset at every parse";
  EXPECT_FALSE(CommandLine_PrepareNextRun(options)) << "no -exit this time: the process ends";

  RunnerOptions none;
  none.arguments = {"kept"};
  none.refusal = "left from before";
  CommandLine_Parse(none, nullptr);
  EXPECT_EQ(none.arguments, Arguments{"kept"}) << "no command line keeps the argument list";
  EXPECT_EQ(none.refusal, "") << "no command line refuses nothing";
}

// Guards the fault where the next game's command line was the text -game "<name>" split
// again: a name holding a double quote lost its quotes and its spaces split it.
TEST(CommandLineRuns, TheNextGameIsNamedWholeWhateverItsNameHolds) {
  for (const std::string& name : {std::string("plain.zvd"), std::string(R"(odd "quoted" name.zvd)"), std::string(5000, 'n')}) {
    SCOPED_TRACE(name.substr(0, 40));
    RunnerOptions options;
    CommandLine_ParseArguments(options, {"-exit", name});
    ASSERT_TRUE(CommandLine_PrepareNextRun(options));
    CommandLine_ParseArguments(options, options.nextArguments);
    EXPECT_EQ(options.gameFile, name);
  }
}

TEST(RunnerOptionsApply, SubsystemsReceiveTheirSwitches) {
  RunnerOptions options = Parse("-headless -oldexec -sleepmargin 4");
  RunnerOptions_Apply(options);
  EXPECT_FALSE(GC_IsEnabled());
  EXPECT_EQ(Timing_GetSleepMargin(), 4);
  RunnerOptions_Apply(RunnerOptions{});
  EXPECT_TRUE(GC_IsEnabled());
  EXPECT_EQ(Timing_GetSleepMargin(), 10);
  Code_SetOldExec(false);
  GC_SetHeadless(false);
}

}  // namespace
