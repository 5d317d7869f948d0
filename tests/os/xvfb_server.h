// A private X server for tests that need a real window: Xvfb on a display number of its
// own choosing, with DISPLAY and SDL_VIDEODRIVER set for this test process only, and
// stopped (the variables put back) when the test suite ends.
//
// A machine without the Xvfb binary fails the test with a message saying so, unless
// ZV_ALLOW_NO_XVFB=1 is set: then the tests are skipped.
#pragma once

#include <string>

class XvfbServer {
 public:
  // Starts Xvfb with one 1280x1024 screen and waits for its socket. False with `error`
  // set when it cannot.
  bool Start(std::string* error);
  void Stop();
  ~XvfbServer() { Stop(); }

  // Whether the binary exists, and whether a missing one may skip the tests.
  static bool BinaryFound();
  static bool MissingAllowed();

 private:
  int pid_ = -1;
  int display_ = -1;
  std::string savedDisplay_, savedDriver_;
  bool hadDisplay_ = false, hadDriver_ = false;
};
