// The extension tests' game: a data file describing the test extension library (built
// beside the tests) as a package of the game, with an object whose compiled events call
// the extension's functions, run through the session API from the library's folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/console_recorder.h"
#include "tools/datafile/game_description.h"

// The library's path, folder and file name.
std::string TestExtensionPath();
std::string TestExtensionFolder();
std::string TestExtensionFileName();

// The library's own log of what it saw ("entry;entry;..."), and its reset.
std::string ExtensionLibraryLog();
void ExtensionLibraryClearLog();

// What the probe object's Create event got back from each call, in call order.
std::vector<std::string>& ProbeResults();

// The package describing the test library: init "ext_init", final "ext_final", and the
// functions ext_note, ext_add, ext_greet, ext_mixed, ext_sum16, ext_builtin (ids 1-8);
// options Enabled (bool "True"), Lower (bool "true"), Speed (number "2.5"), Title
// (string "Zorvane").
datafile::ExtensionDescription TestExtensionPackage();
// One room with one "oExtProbe" instance, and the given packages.
datafile::GameDescription ExtensionGame(const std::vector<datafile::ExtensionDescription>& packages);

class ExtensionSession : public ::testing::Test {
 protected:
  void TearDown() override;
  // Builds the game and starts it as if its file were in the library's folder.
  bool Start(const datafile::GameDescription& game);
  std::vector<uint8_t> bytes_;
};
