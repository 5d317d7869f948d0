// The extension tests' game (see extension_game.h).
#include "extension_game.h"

#include <dlfcn.h>

#include <cstdio>

#include "runner/app/runner_session.h"
#include "runner/extension/extension_calls.h"
#include "runner/script/compiled_code.h"

namespace {

zvk::ExtensionLink ext_note{"ext_note"};
zvk::ExtensionLink ext_add{"ext_add"};
zvk::ExtensionLink ext_greet{"ext_greet"};
zvk::ExtensionLink ext_mixed{"ext_mixed"};
zvk::ExtensionLink ext_sum16{"ext_sum16"};
zvk::ExtensionLink ext_builtin{"ext_builtin"};

std::string Shown(const zvk::Value& v) {
  if (v.IsString()) return v.Text();
  if (v.IsUndefined()) return "undefined";
  char text[64];
  std::snprintf(text, sizeof text, "%g", v.Real());
  return text;
}

// As the script reads:
//   ext_note("create");
//   results = [ext_add(2, 3.5), ext_greet("zv", 3), ext_mixed(1, "ab", 10, "xyz"),
//              ext_sum16(1, 2, ..., 16), ext_builtin(7)];
void ProbeCreate(BkObjectBase* self, BkObjectBase* other) {
  using zvk::CallExtension;
  CallExtension(ext_note, self, other, "create");
  ProbeResults().push_back(Shown(CallExtension(ext_add, self, other, 2.0, 3.5)));
  ProbeResults().push_back(Shown(CallExtension(ext_greet, self, other, "zv", 3.0)));
  ProbeResults().push_back(Shown(CallExtension(ext_mixed, self, other, 1.0, "ab", 10.0, "xyz")));
  ProbeResults().push_back(Shown(CallExtension(ext_sum16, self, other, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0,
                                               10.0, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0)));
  ProbeResults().push_back(Shown(CallExtension(ext_builtin, self, other, 7.0)));
}
void ProbeStep(BkObjectBase* self, BkObjectBase* other) { zvk::CallExtension(ext_note, self, other, "step"); }
void ProbeGameEnd(BkObjectBase* self, BkObjectBase* other) { zvk::CallExtension(ext_note, self, other, "gameend"); }

// The loaded library (a new reference, to be closed), or null when it is not loaded.
void* Library() { return dlopen(TestExtensionPath().c_str(), RTLD_NOW | RTLD_NOLOAD); }

datafile::ExtensionFunctionDescription Function(const char* name, int32_t id, const char* symbol,
                                                std::vector<int32_t> types, int32_t returns = datafile::kExtensionNumber) {
  datafile::ExtensionFunctionDescription f;
  f.name = name;
  f.id = id;
  f.externalName = symbol;
  f.argumentTypes = std::move(types);
  f.returnType = returns;
  return f;
}

}  // namespace

ZVK_OBJECT_EVENT(oExtProbe, Create, 0, ProbeCreate);
ZVK_OBJECT_EVENT(oExtProbe, Step, 0, ProbeStep);
ZVK_OBJECT_EVENT(oExtProbe, Other, 3, ProbeGameEnd);

std::string TestExtensionPath() { return ZV_TEST_EXTENSION_PATH; }
std::string TestExtensionFolder() {
  const std::string path = TestExtensionPath();
  return path.substr(0, path.rfind('/'));
}
std::string TestExtensionFileName() {
  const std::string path = TestExtensionPath();
  return path.substr(path.rfind('/') + 1);
}

std::string ExtensionLibraryLog() {
  void* library = Library();
  if (!library) return "<not loaded>";
  auto log = reinterpret_cast<const char* (*)()>(dlsym(library, "zvtest_log"));
  std::string text = log ? log() : "<no log>";
  dlclose(library);  // drops only the reference taken above
  return text;
}

void ExtensionLibraryClearLog() {
  void* library = Library();
  if (!library) return;
  if (auto clear = reinterpret_cast<void (*)()>(dlsym(library, "zvtest_clear_log"))) clear();
  dlclose(library);
}

std::vector<std::string>& ProbeResults() {
  static std::vector<std::string> results;
  return results;
}

datafile::ExtensionDescription TestExtensionPackage() {
  using datafile::kExtensionNumber;
  using datafile::kExtensionString;
  datafile::ExtensionDescription package;
  package.idText = "zvtest";
  package.name = "ZvTestExtension";
  package.version = "2.5.0";
  datafile::ExtensionFileDescription file;
  file.fileName = TestExtensionFileName();
  file.initFunction = "ext_init";
  file.finalFunction = "ext_final";
  const std::vector<int32_t> sixteen(16, kExtensionNumber);
  file.functions = {Function("ext_init", 1, "zvtest_init", {}),
                    Function("ext_final", 2, "zvtest_final", {}),
                    Function("ext_note", 3, "zvtest_note", {kExtensionString}),
                    Function("ext_add", 4, "zvtest_add", {kExtensionNumber, kExtensionNumber}),
                    Function("ext_greet", 5, "zvtest_greet", {kExtensionString, kExtensionNumber}, kExtensionString),
                    Function("ext_mixed", 6, "zvtest_mixed",
                             {kExtensionNumber, kExtensionString, kExtensionNumber, kExtensionString}),
                    Function("ext_sum16", 7, "zvtest_sum16", sixteen),
                    Function("ext_builtin", 8, "zvtest_builtin", {kExtensionNumber})};
  package.files = {file};
  package.options = {{"Enabled", "True", 0}, {"Lower", "true", 0}, {"Speed", "2.5", 1}, {"Title", "Zorvane", 2}};
  return package;
}

datafile::GameDescription ExtensionGame(const std::vector<datafile::ExtensionDescription>& packages) {
  datafile::GameDescription game;
  datafile::ObjectDescription probe;
  probe.name = "oExtProbe";
  probe.events = {{0, 0, "zvk_Object_oExtProbe_Create_0"},
                  {3, 0, "zvk_Object_oExtProbe_Step_0"},
                  {7, 3, "zvk_Object_oExtProbe_Other_3"}};
  game.objects = {probe};
  datafile::RoomDescription room;
  room.name = "rExt";
  datafile::RoomInstanceDescription instance;
  instance.object = "oExtProbe";
  room.instances = {instance};
  game.rooms = {room};
  game.extensions = packages;
  return game;
}

bool ExtensionSession::Start(const datafile::GameDescription& game) {
  ProbeResults().clear();
  ExtensionLibraryClearLog();
  bytes_ = datafile::BuildGameData(game);
  // The game file is named but not read: the session hands the bytes over. Its folder is
  // where the extension libraries are looked for.
  const std::string commandLine = "-game " + TestExtensionFolder() + "/game.zvd";
  RunnerSessionOptions options;
  options.commandLine = commandLine.c_str();
  return Runner_StartFromMemory(bytes_.data(), bytes_.size(), options);
}

void ExtensionSession::TearDown() { Runner_Shutdown(); }
