// The dialog builtins: messages, questions, text and number input, logins and file
// choosers, and `show_error`, `show_info` and `load_info`.
//
// Without a dialog service (see interaction_dialogs.h) each one writes what it would have
// shown to the debug console and answers as a cancelled dialog: no to a question, an
// empty string for text and files, the result left alone for a number, and -1 (no
// request) for the asynchronous forms, whose answer event then never comes.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/script/runner_services.h"
#include "runner/builtins/interaction_builtins.h"
#include "runner/builtins/interaction_dialogs.h"
#include "runner/input/input_state.h"
#include "runner/script/debug_log.h"
#include "runner/base/runtime_error.h"
#include "runner/base/console.h"
#include "runner/value/arguments.h"
#include "runner/value/convert.h"
#include "runner/value/value_holder.h"

namespace {

constexpr int kDebugLogOutput = 1;
constexpr double kNoRequest = -1;

std::string g_Caption = "Made with Zorvane";

bool DebugLogQuiet() { return RunnerGame_DebugOff() != 0; }

// Any value as text, the way the value printer shows it.
std::string ValueText(const BkValue& value) {
  TextOutput out;
  BkValue_WriteAsText(out, value);
  std::string text = out.data ? std::string(out.data, static_cast<size_t>(out.position)) : std::string();
  TextOutput_Free(out);
  return text;
}

// The leading number of an entered text ("12abc" is 12), 0 when it has none.
double LeadingNumber(const std::string& text) {
  size_t end = 0;
  while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
  const size_t start = end;
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  if (end < text.size() && text[end] == '.') ++end;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  const std::string number = text.substr(start, end - start);
  return std::strtod(number.c_str(), nullptr);  // 0 when nothing converts
}

void AnnounceHeadless(const char* builtin, const std::string& text) {
  DebugConsole_Printf("%s: no dialog to show \"%s\" (%s)\n", builtin, text.c_str(), Dialog_Caption());
}

bool InputQuery(const char* builtin, const std::string& prompt, const std::string& defaultText, std::string& answer) {
  const InteractionDialogService& service = InteractionDialogs_Service();
  bool entered = false;
  if (service.inputQuery)
    entered = service.inputQuery(Dialog_Caption(), prompt.c_str(), defaultText.c_str(), answer);
  else
    AnnounceHeadless(builtin, prompt);
  Input_ClearAll();
  return entered;
}

void AsyncRequest(BkValue& result, const char* builtin, const std::string& text) {
  BkValue_AssignReal(result, kNoRequest);
  AnnounceHeadless(builtin, text);
}

// The file choosers: the chosen path joins the front of the read or write list.
void ChooseFile(BkValue& result, int argc, BkValue* args, bool save, bool extended) {
  BkValue_AssignCString(result, "");
  FixedArguments<4> a(argc, args);
  const std::string filter = BkGS(a.data(), 0);
  const std::string name = BkGS(a.data(), 1);
  const std::string folder = extended ? BkGS(a.data(), 2) : "";
  const std::string title = extended ? BkGS(a.data(), 3) : "";
  const InteractionDialogService& service = InteractionDialogs_Service();
  std::string chosen;
  if (service.chooseFile)
    chosen = service.chooseFile(save, filter.c_str(), name.c_str(), folder.c_str(), title.c_str());
  else
    AnnounceHeadless(save ? "get_save_filename" : "get_open_filename", name);
  Input_ClearAll();
  if (chosen.empty()) return;
  auto& list = save ? FileSandbox_WriteList() : FileSandbox_ReadList();
  list.insert(list.begin(), ChosenFile{chosen, false});
  BkValue_AssignCString(result, chosen.c_str());
}

}  // namespace

InteractionDialogService& InteractionDialogs_Service() {
  static InteractionDialogService service;
  return service;
}

const char* Dialog_Caption() { return g_Caption.c_str(); }
void Dialog_SetCaption(const char* displayName) {
  g_Caption = displayName && displayName[0] ? displayName : "Made with Zorvane";
}

std::vector<ChosenFile>& FileSandbox_ReadList() {
  static std::vector<ChosenFile> list;
  return list;
}

std::vector<ChosenFile>& FileSandbox_WriteList() {
  static std::vector<ChosenFile> list;
  return list;
}

ZV_INTERACTION_BUILTIN(show_message) {
  (void)result, (void)self, (void)other;
  FixedArguments<1> a(argc, args);
  const std::string text = ValueText(a[0]);
  const InteractionDialogService& service = InteractionDialogs_Service();
  if (service.message) {
    if (!DebugLogQuiet()) DebugLog_Add(kDebugLogOutput, "Show modal dialog");
    service.message(Dialog_Caption(), text.c_str());
  } else {
    AnnounceHeadless("show_message", text);
  }
  Input_ClearAll();
}

ZV_INTERACTION_BUILTIN(show_question) {
  (void)self, (void)other;
  BkValue_AssignReal(result, 0);
  FixedArguments<1> a(argc, args);
  const std::string text = ValueText(a[0]);
  const InteractionDialogService& service = InteractionDialogs_Service();
  bool yes = false;
  if (service.question) {
    if (!DebugLogQuiet()) DebugLog_Add(kDebugLogOutput, "Show modal dialog");
    yes = service.question(Dialog_Caption(), text.c_str());
  } else {
    AnnounceHeadless("show_question", text);
  }
  Input_ClearAll();
  BkValue_AssignReal(result, yes ? 1 : 0);
}

ZV_INTERACTION_BUILTIN(show_message_async) {
  (void)self, (void)other;
  FixedArguments<1> a(argc, args);
  AsyncRequest(result, "show_message_async", ValueText(a[0]));
  Input_ClearAll();
}

ZV_INTERACTION_BUILTIN(show_question_async) {
  (void)self, (void)other;
  FixedArguments<1> a(argc, args);
  AsyncRequest(result, "show_question_async", ValueText(a[0]));
  Input_ClearAll();
}

ZV_INTERACTION_BUILTIN(show_error) {
  (void)result, (void)self, (void)other;
  FixedArguments<2> a(argc, args);
  const std::string text = BkGS(a.data(), 0);
  (void)BkGB(a.data(), 1);  // read, though the report is the same either way
  ShowRuntimeErrorText(text.c_str());
  if (!DebugLogQuiet()) DebugLog_Add(kDebugLogOutput, "Show error");
}

ZV_INTERACTION_BUILTIN(show_info) {
  (void)result, (void)self, (void)other, (void)argc, (void)args;
  DebugConsole_Printf("show_info(str) not supported\n");
  Input_ClearAll();
}

ZV_INTERACTION_BUILTIN(load_info) {
  (void)self, (void)other, (void)argc, (void)args;
  DebugConsole_Printf("load_info(str) not supported\n");
  BkValue_AssignReal(result, 0);
}

ZV_INTERACTION_BUILTIN(get_integer) {
  (void)self, (void)other;
  FixedArguments<2> a(argc, args);
  const std::string prompt = BkGS(a.data(), 0);
  const std::string defaultText = ValueText(a[1]);
  std::string answer;
  // Cancelled: the result stays as it was.
  if (InputQuery("get_integer", prompt, defaultText, answer)) BkValue_AssignReal(result, LeadingNumber(answer));
}

ZV_INTERACTION_BUILTIN(get_string) {
  (void)self, (void)other;
  BkValue_AssignCString(result, "");
  FixedArguments<2> a(argc, args);
  const std::string prompt = BkGS(a.data(), 0);
  const std::string defaultText = ValueText(a[1]);
  std::string answer;
  if (InputQuery("get_string", prompt, defaultText, answer)) BkValue_AssignCString(result, answer.c_str());
}

ZV_INTERACTION_BUILTIN(get_integer_async) {
  (void)self, (void)other;
  FixedArguments<2> a(argc, args);
  const std::string prompt = BkGS(a.data(), 0);
  (void)ValueText(a[1]);
  AsyncRequest(result, "get_integer_async", prompt);
}

ZV_INTERACTION_BUILTIN(get_string_async) {
  (void)self, (void)other;
  FixedArguments<2> a(argc, args);
  const std::string prompt = BkGS(a.data(), 0);
  (void)ValueText(a[1]);
  AsyncRequest(result, "get_string_async", prompt);
}

ZV_INTERACTION_BUILTIN(get_login_async) {
  (void)self, (void)other;
  FixedArguments<2> a(argc, args);
  const std::string username = BkGS(a.data(), 0);
  (void)BkGS(a.data(), 1);  // the password is never written anywhere
  AsyncRequest(result, "get_login_async", username);
}

ZV_INTERACTION_BUILTIN(get_open_filename) {
  (void)self, (void)other;
  ChooseFile(result, argc, args, false, false);
}

ZV_INTERACTION_BUILTIN(get_save_filename) {
  (void)self, (void)other;
  ChooseFile(result, argc, args, true, false);
}

ZV_INTERACTION_BUILTIN(get_open_filename_ext) {
  (void)self, (void)other;
  ChooseFile(result, argc, args, false, true);
}

ZV_INTERACTION_BUILTIN(get_save_filename_ext) {
  (void)self, (void)other;
  ChooseFile(result, argc, args, true, true);
}
