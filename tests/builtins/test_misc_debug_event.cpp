// `debug_event`: every call answers a new plain struct; the commands fill it, print on
// the debug console, or flip the runner's switches, and every command text goes to the
// debugger's message list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/misc_world.h"
#include "runner/builtins/misc_resource_counts.h"
#include "runner/value/gc.h"
#include "runner/base/runtime_error.h"

namespace {

class DebugEvent : public MiscWorld {
 protected:
  void TearDown() override {
    for (int32_t f = 0; f < RESOURCE_FAMILY_COUNT; ++f)
      ResourceCounts_SetStatsSource(static_cast<ResourceFamily>(f), nullptr);
    ResourceCounts_SetTallySource(RESOURCE_TIME_SOURCES, nullptr);
    MiscWorld::TearDown();
  }

  tv::Owned Command(const char* text) { return Call("debug_event", {Str(text)}); }
  tv::Owned Command(const char* text, bool silent) { return Call("debug_event", {Str(text), tv::Real(silent ? 1 : 0)}); }

  static std::vector<std::string> MemberNames(BkObjectBase* object) {
    std::vector<std::string> names;
    const char* const candidates[] = {"usedMem", "totalUsed", "free", "peakUsage", "listCount", "instanceCount"};
    for (const char* name : candidates)
      if (Member(object, name)) names.push_back(name);
    return names;
  }
};

TEST_F(DebugEvent, AnswersANewPlainStructForAnyText) {
  tv::Owned a = Command("no such command");
  tv::Owned b = Command("");
  for (BkObjectBase* result : {a.object(), b.object()}) {
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result->className, "Object");
    EXPECT_EQ(result->MemberCount(), 0);
  }
  EXPECT_NE(a.object(), b.object());
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(DebugEvent, GetUsedMemAnswersTheProcessMemoryAlone) {
  tv::Owned result = Command("GetUsedMem");
  ASSERT_NE(result.object(), nullptr);
  EXPECT_EQ(result.object()->MemberCount(), 1);
  const BkValue* used = Member(result.object(), "usedMem");
  ASSERT_NE(used, nullptr);
  ASSERT_EQ(BkValue_Kind(*used), KIND_INT64);
  EXPECT_GT(used->i64, 0);
}

TEST_F(DebugEvent, DumpMemoryStoresTheMemoryFiguresAndPrintsThemUnlessSilent) {
  {
    DebugConsoleRecorder console;
    tv::Owned result = Command("DumpMemory", true);
    const BkValue* total = Member(result.object(), "totalUsed");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(BkValue_Kind(*total), KIND_INT64);
    EXPECT_GT(total->i64, 0);
    EXPECT_EQ(console.text, "");
  }
  DebugConsoleRecorder console;
  Command("DumpMe");  // six leading characters name the command
  EXPECT_EQ(console.text.rfind("Total memory used = ", 0), 0u) << console.text;
}

// A source standing for the list containers' subsystem.
void ThreeLists(ResourceCountStats* stats) { *stats = ResourceCountStats{3, 7, 16}; }
int32_t TwoTimeSources() { return 2; }

TEST_F(DebugEvent, ResourceCountsSilentFillsTheStructWithoutPrinting) {
  ResourceCounts_SetStatsSource(RESOURCE_DS_LISTS, ThreeLists);
  ResourceCounts_SetTallySource(RESOURCE_TIME_SOURCES, TwoTimeSources);
  NewChild();
  NewChild();
  DebugConsoleRecorder console;
  tv::Owned result = Command("ResourceCounts", true);
  EXPECT_EQ(console.text, "");
  BkObjectBase* counts = result.object();
  struct Case {
    const char* member;
    double expected;
  } const cases[] = {{"listCount", 3},     {"listMaxIndex", 7},      {"listArrayAllocatedSize", 16},
                     {"mapCount", 0},      {"partTypeArrayAllocatedSize", 0}, {"timeSourceCount", 2},
                     {"surfaceCount", 0},  {"partEmitterCount", 0},  {"instanceCount", 2}};
  for (const Case& c : cases) EXPECT_EQ(RealMember(counts, c.member), c.expected) << c.member;
  // 12 families of three members, 8 plain counts and the instances.
  EXPECT_EQ(counts->MemberCount(), 12 * 3 + 8 + 1);
}

TEST_F(DebugEvent, ResourceCountsPrintsTheReportInItsOrder) {
  ResourceCounts_SetStatsSource(RESOURCE_DS_LISTS, ThreeLists);
  NewChild();
  DebugConsoleRecorder console;
  Command("ResourceCounts");
  const std::string& text = console.text;
  EXPECT_EQ(text.rfind("Resource Counts\nDS Lists: 3 (Max Index 7 Allocated Size 16)\nDS Maps: 0", 0), 0u) << text;
  const char* const order[] = {"DS Stacks:", "MPGrids : ", "Buffers : ", "VertexBuffers : ", "Audio Emitters : ",
                               "Particle Systems : ", "Particle Types : ", "Surfaces: ", "Particle Emitters: ",
                               "Time Sources: ", "Sprites: ", "Paths: ", "Fonts: ", "Rooms: ", "Timelines: ",
                               "Instances: 1\n"};
  size_t at = 0;
  for (const char* line : order) {
    const size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " missing or out of order in\n" << text;
    at = found;
  }
  EXPECT_EQ(text.size(), at + std::string("Instances: 1\n").size()) << "the instances come last";
}

TEST_F(DebugEvent, ResourceCountsWithoutARoomLeavesOutTheInstances) {
  Room_EndCurrent();
  DebugConsoleRecorder console;
  tv::Owned result = Command("ResourceCounts");
  EXPECT_EQ(Member(result.object(), "instanceCount"), nullptr);
  EXPECT_EQ(console.text.find("Instances:"), std::string::npos);
  Room_BeginCurrent();
}

TEST_F(DebugEvent, DumpInstancesListsTheRoomInstancesByType) {
  NewChild();
  CObjInstance* orphan = NewChild();
  Object_RemoveInstance(orphan->object, orphan);
  orphan->object = nullptr;
  Instance_Create(parentObject);
  DebugConsoleRecorder console;
  Command("DumpInstances");
  EXPECT_EQ(console.text, "Instance 0 of type oChild\nInstance 1 of unknown type \nInstance 2 of type oParent\n");
}

TEST_F(DebugEvent, CommandsSwitchTheRunnerSwitches) {
  struct Case {
    const char* command;
    bool (*isOn)();
    bool expected;
  } const cases[] = {
      {"VMTraceOn", [] { return g_DebugEventSwitches.interpreterTrace; }, true},
      {"VMTraceOff", [] { return g_DebugEventSwitches.interpreterTrace; }, false},
      {"VMBadRefsIgnore", [] { return g_VMBadRefsIgnore; }, true},
      {"VMBadRefsCrash", [] { return g_VMBadRefsIgnore; }, false},
      {"MultithreadGCOff", [] { return GC_IsThreadWanted(); }, false},
      {"MultithreadGCOn", [] { return GC_IsThreadWanted(); }, true},
      {"OutputDebugOn", [] { return g_DebugEventSwitches.outputDebugString; }, true},
      {"OutputDebugOff", [] { return g_DebugEventSwitches.outputDebugString; }, false},
      {"BreakOnError", [] { return g_DebugEventSwitches.breakOnErrorDialog; }, true},
      {"ErrorOnWarning", [] { return g_WarningsAsErrors; }, true},
      {"DebugActivation", [] { return g_DebugEventSwitches.logWindowActivation; }, true},
      {"WinAllowTearingOn", [] { return g_PresentSwitches.allowTearing; }, true},
      {"WinAllowTearingOff", [] { return g_PresentSwitches.allowTearing; }, false},
      {"WinPresentRestartOn", [] { return g_PresentSwitches.presentRestart; }, true},
      {"WinPresentRestartOff", [] { return g_PresentSwitches.presentRestart; }, false},
      {"WinPresentDoNotWaitOn", [] { return g_PresentSwitches.presentDoNotWait; }, true},
      {"WinPresentDoNotWaitOff", [] { return g_PresentSwitches.presentDoNotWait; }, false},
      {"VMTraceOnAndMore", [] { return g_DebugEventSwitches.interpreterTrace; }, true},  // leading characters only
      {"VMTrace", [] { return g_DebugEventSwitches.interpreterTrace; }, true},          // too short: no command
  };
  for (const Case& c : cases) {
    tv::Owned result = Command(c.command);
    EXPECT_EQ(c.isOn(), c.expected) << c.command;
    EXPECT_EQ(result.object()->MemberCount(), 0) << c.command;
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(DebugEvent, OnlyARealTearingChangeAsksForANewSwapChain) {
  Command("WinAllowTearingOff");
  EXPECT_FALSE(g_PresentSwitches.swapChainNeedsRecreate);
  Command("WinAllowTearingOn");
  EXPECT_TRUE(g_PresentSwitches.swapChainNeedsRecreate);
}

TEST_F(DebugEvent, CommandsGoToTheDebuggerUnlessItIsDisabled) {
  Command("VMTraceOn");
  Command("anything at all");
  g_DebuggerDisabled = true;
  Command("VMTraceOff");
  const std::vector<DebugLogMessage> messages = DebugLog_TakeAll();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].kind, DEBUG_LOG_KIND_OUTPUT);
  EXPECT_EQ(messages[0].text, "VMTraceOn");
  EXPECT_EQ(messages[1].text, "anything at all");
}

using DebugEventDeathTest = DebugEvent;

TEST_F(DebugEventDeathTest, CrashNowEndsTheProcessAbnormally) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(Command("CrashNow"), "");
}

}  // namespace
