// A game with a native extension, from its data file to its end: the library is loaded
// from the game's folder, hands its entry point the runner interface record, runs its
// initialisation function before the first room, answers calls from compiled events and
// runs its finalisation function after the Game End event.
#include <gtest/gtest.h>

#include "extension_game.h"
#include "runner/app/runner_session.h"
#include "runner/extension/extension_calls.h"
#include "runner/extension/extension_package.h"
#include "support/error_capture.h"

namespace {

using ExtensionGameTest = ExtensionSession;

TEST_F(ExtensionGameTest, LibraryLoadsInitialisesAnswersCallsAndFinalises) {
  ASSERT_TRUE(Start(ExtensionGame({TestExtensionPackage()})));
  // Loading: the entry point saw the 800-byte record and used it (a 4-byte input does
  // not fit an 8-byte output, 3 bytes do; ds_lists are not available). Then the game
  // start: the initialisation function, before the first room's Create events.
  EXPECT_EQ(ExtensionLibraryLog(),
            "initialise 800;zero 0;base64 4 refused YWJj;mutex made;ds_list -1;init;note create;");
  const std::vector<std::string> results = {"5.5", "hello zv x3", "24", "1496", "builtin 1 7"};
  EXPECT_EQ(ProbeResults(), results);

  EXPECT_EQ(Runner_RunFrames(2), 2);
  ExtensionLibraryClearLog();
  EXPECT_EQ(Runner_Shutdown(), 0);
  // The end of the game: Game End events first, then the finalisation function.
  EXPECT_EQ(ExtensionLibraryLog(), "note gameend;final;");
}

TEST_F(ExtensionGameTest, FramesCallTheLibraryFromStepEvents) {
  ASSERT_TRUE(Start(ExtensionGame({TestExtensionPackage()})));
  ExtensionLibraryClearLog();
  EXPECT_EQ(Runner_RunFrames(3), 3);
  EXPECT_EQ(ExtensionLibraryLog(), "note step;note step;note step;");
}

// A second run in the same process finds the library already loaded and binds the same
// functions again; the entry point is called for each run.
TEST_F(ExtensionGameTest, SecondRunRebindsTheLoadedLibrary) {
  ASSERT_TRUE(Start(ExtensionGame({TestExtensionPackage()})));
  Runner_Shutdown();
  ASSERT_TRUE(Start(ExtensionGame({TestExtensionPackage()})));
  EXPECT_EQ(ExtensionLibraryLog().substr(0, 12), "initialise 8");
  EXPECT_EQ(ProbeResults().front(), "5.5");
}

TEST_F(ExtensionGameTest, MissingInitialisationFunctionStopsTheStart) {
  datafile::ExtensionDescription package = TestExtensionPackage();
  package.files[0].initFunction = "ext_nowhere";
  ErrorCapture errors;
  EXPECT_FALSE(Start(ExtensionGame({package})));
  EXPECT_EQ(errors.only(), "Could not locate initialization function ext_nowhere");
  // No room was entered: no Create event called the library.
  EXPECT_EQ(ExtensionLibraryLog().find("note create"), std::string::npos);
}

TEST_F(ExtensionGameTest, MissingFinalisationFunctionIsReportedAtTheEnd) {
  datafile::ExtensionDescription package = TestExtensionPackage();
  package.files[0].finalFunction = "ext_gone";
  ASSERT_TRUE(Start(ExtensionGame({package})));
  ErrorCapture errors;
  Runner_Shutdown();
  EXPECT_EQ(errors.only(), "Could not locate finalization function ext_gone");
}

// Compiled code naming an extension function the game does not have: the call is
// reported and gives undefined; the game goes on.
TEST_F(ExtensionGameTest, CallToAnAbsentExtensionFunctionIsReported) {
  static zvk::ExtensionLink absent{"ext_not_in_this_game"};
  ASSERT_TRUE(Start(ExtensionGame({TestExtensionPackage()})));
  ErrorCapture errors;
  const zvk::Value result = zvk::CallExtension(absent, nullptr, nullptr, 1.0);
  EXPECT_TRUE(result.IsUndefined());
  EXPECT_EQ(errors.only(), "Extension function ext_not_in_this_game is not defined");
}

// Compiled code's direct call with an index that names no extension function is reported
// (it used to call nothing, silently) and leaves the result as the caller had it.
TEST_F(ExtensionGameTest, DirectCallToAnIndexWithoutAFunctionIsReported) {
  ASSERT_TRUE(Start(ExtensionGame({TestExtensionPackage()})));
  ErrorCapture errors;
  zvk::Value result;
  CallExtensionByIndex(nullptr, nullptr, &result, 0, EXTENSION_INDEX_BASE + 99999, nullptr);
  EXPECT_TRUE(result.IsUndefined());
  EXPECT_EQ(errors.only(), "attempting to call invalid extension function with index 599999");
}

// Calling with another number of arguments than the function declares would hand the
// library stale registers: refused.
TEST_F(ExtensionGameTest, WrongArgumentCountIsRefused) {
  static zvk::ExtensionLink add{"ext_add"};
  ASSERT_TRUE(Start(ExtensionGame({TestExtensionPackage()})));
  ErrorCapture errors;
  const zvk::Value result = zvk::CallExtension(add, nullptr, nullptr, 1.0);
  EXPECT_TRUE(result.IsUndefined());
  EXPECT_EQ(errors.only(), "Extension function zvtest_add takes 2 arguments, called with 1");
}

}  // namespace
