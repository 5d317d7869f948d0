// The error form and the runner's fatal-error hooks (see error_form.h).
#include "runner/app/error_form.h"

#include <cstring>

#include "runner/app/command_line.h"
#include "runner/app/runner_process.h"
#include "runner/instance/lifecycle.h"
#include "runner/os/os_message_box.h"
#include "runner/script/error_handler.h"

namespace {

constexpr const char* kUnderline = "___________________________________________";
constexpr const char* kTabWidth = "       ";

void EndGameAfterError() {
  RoomChange_Request() = ROOM_REQUEST_ABORT_GAME;
  Runner_RequestQuit();
}

void SetProcessExitCode(int code) { Runner_Process().exitCode = code; }

}  // namespace

std::string ErrorForm_Layout(const char* text) {
  if (!text) text = "";
  std::string out = "\r\n";
  out += kUnderline;
  out += "\r\n";
  for (const char* p = text; *p; ++p) {
    if ((p[0] == '\r' && p[1] == '\n') || (p[0] == '\n' && p[1] == '\r')) {
      out += "\r\n";
      ++p;
    } else if (*p == '\n' || *p == '\r') {
      out += "\r\n";
    } else if (*p == '\t') {
      out += kTabWidth;
    } else {
      out += *p;
    }
  }
  // The last line is ended too.
  if (*text && out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
  return out;
}

void ErrorForm_Show(const char* text) { OsMessageBox_Show(ErrorForm_Layout(text).c_str()); }

void ErrorForm_ShowMessage(const char* text) { OsMessageBox_Show(text); }

void ErrorForm_Install() {
  FatalErrorHooks& hooks = RuntimeError_FatalHooks();
  hooks.showErrorForm = ErrorForm_Show;
  hooks.endGame = EndGameAfterError;
  hooks.setExitCode = SetProcessExitCode;
  RuntimeErrorSettings& settings = RuntimeError_Settings();
  settings.endGameOnError = true;
  const RunnerOptions& options = RunnerOptions_Global();
  settings.showErrorForm = !options.headless && options.errorWindowAllowed;
  RuntimeError_ResetFatal();
}
