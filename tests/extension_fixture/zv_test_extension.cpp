// A native extension library for the extension tests: plain-form functions taking and
// returning numbers and strings, a builtin-form function, initialisation and
// finalisation functions, and the entry point that receives the runner interface record.
//
// Everything the library sees happen is appended to its log ("what;what;..."), which the
// tests read through zvtest_log: the order of the entries is the order of the calls.
#include <cstdio>
#include <cstring>
#include <string>

#include "runner/extension/runner_interface.h"

namespace {

std::string g_Log;
BkRunnerInterface g_Runner{};  // a copy: the record itself lives only during the entry call
bool g_HaveRunner = false;
std::string g_Text;

void Note(const std::string& entry) { g_Log += entry + ";"; }

}  // namespace

// The entry point, exported with its C++ name as a C++ library does.
void BkExtensionInitialise(const BkRunnerInterface* runner, size_t size) {
  g_Runner = *runner;
  g_HaveRunner = true;
  Note("initialise " + std::to_string(size));
  runner->DebugConsoleWrite("zv_test_extension: %s %d\n", "initialised with a record of", static_cast<int>(size));
  Note(std::string("zero ") + std::to_string(*runner->zeroValue));
  char encoded[8];
  const unsigned char four[4] = {1, 2, 3, 4};
  const bool fourFits = runner->Base64Encode(four, 4, encoded, sizeof encoded);
  const bool threeFits = runner->Base64Encode("abc", 3, encoded, sizeof encoded);
  Note(std::string("base64 ") + (fourFits ? "4 fits" : "4 refused") + " " + (threeFits ? encoded : "3 refused"));
  Mutex* mutex = runner->MutexCreate("ExtensionMutex");
  runner->MutexLock(mutex);
  runner->MutexUnlock(mutex);
  runner->MutexDestroy(mutex);
  Note(std::string("mutex ") + (mutex ? "made" : "none"));
  Note("ds_list " + std::to_string(runner->DsListCreate()));
}

extern "C" {

double zvtest_init() {
  Note("init");
  return 0.0;
}

double zvtest_final() {
  Note("final");
  return 0.0;
}

double zvtest_note(const char* what) {
  Note(std::string("note ") + what);
  return 1.0;
}

double zvtest_add(double a, double b) { return a + b; }

const char* zvtest_greet(const char* name, double times) {
  g_Text = "hello " + std::string(name) + " x" + std::to_string(static_cast<int>(times));
  return g_Text.c_str();
}

// Mixed kinds in every position of four.
double zvtest_mixed(double a, const char* s, double b, const char* t) {
  return a + static_cast<double>(std::strlen(s)) * b + static_cast<double>(std::strlen(t));
}

// Sixteen numbers, each weighted by its position, so a swapped argument shows.
double zvtest_sum16(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8,
                    double a9, double a10, double a11, double a12, double a13, double a14, double a15) {
  const double all[16] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15};
  double sum = 0;
  for (int i = 0; i < 16; ++i) sum += all[i] * (i + 1);
  return sum;
}

const char* zvtest_log() { return g_Log.c_str(); }
void zvtest_clear_log() { g_Log.clear(); }

}  // extern "C"

// The builtin form: reads its arguments and writes its result through the record.
void zvtest_builtin(BkValue& result, CObjInstance*, CObjInstance*, int argc, BkValue* args) {
  if (!g_HaveRunner) return;
  const double first = argc > 0 ? g_Runner.ArgReal(args, 0) : -1.0;
  char text[64];
  std::snprintf(text, sizeof text, "builtin %d %g", argc, first);
  g_Runner.ValueSetString(&result, text);
}
