// Loading and binding what a package names, when what it names is wrong: each failure
// is reported, leaves only its own functions unbound, and the game still starts.
#include <gtest/gtest.h>

#include "extension_game.h"
#include "runner/app/runner_session.h"
#include "runner/extension/extension_calls.h"
#include "runner/extension/extension_library.h"
#include "runner/extension/extension_package.h"
#include "runner/value/extension_link.h"
#include "support/error_capture.h"

namespace {

datafile::ExtensionFileDescription LibraryFile(const std::string& fileName, int32_t id, const char* symbol,
                                               std::vector<int32_t> types = {datafile::kExtensionNumber}) {
  datafile::ExtensionFileDescription file;
  file.fileName = fileName;
  datafile::ExtensionFunctionDescription function;
  function.name = "ext_fn_" + std::to_string(id);
  function.id = id;
  function.externalName = symbol;
  function.argumentTypes = std::move(types);
  file.functions = {function};
  return file;
}

struct BadFileCase {
  const char* behaviour;
  datafile::ExtensionFileDescription file;
  const char* reported;  // part of the debug console text; "" = nothing reported
};

std::vector<BadFileCase> BadFiles() {
  using datafile::kExtensionNumber;
  using datafile::kExtensionString;
  const std::string name = TestExtensionFileName();
  std::vector<int32_t> seventeen(17, kExtensionNumber);
  std::vector<int32_t> fiveMixed = {kExtensionString, kExtensionNumber, kExtensionNumber, kExtensionNumber,
                                    kExtensionNumber};
  return {
      {"missing library", LibraryFile("no_such_library.so", 10, "zvtest_add"), "Unable to load extension library"},
      {"missing symbol", LibraryFile(name, 11, "zvtest_absent"),
       "Could not find function \"zvtest_absent\" in \""},
      {"parent folder", LibraryFile("../" + name, 12, "zvtest_add"), "is not a name inside the game folder"},
      {"parent folder inside", LibraryFile("sub/../../" + name, 13, "zvtest_add"), "is not a name inside the game folder"},
      {"absolute path", LibraryFile(TestExtensionPath(), 14, "zvtest_add"), "is not a name inside the game folder"},
      {"backslash absolute", LibraryFile("\\lib\\" + name, 15, "zvtest_add"), "is not a name inside the game folder"},
      {"drive letter", LibraryFile("C:" + name, 16, "zvtest_add"), "is not a name inside the game folder"},
      {"too many arguments", LibraryFile(name, 17, "zvtest_sum16", seventeen),
       "ERROR :: Extension function zvtest_sum16 has too many parameters (limit 16) - has 17"},
      {"five arguments not all numbers", LibraryFile(name, 18, "zvtest_mixed", fiveMixed),
       "ERROR :: Extension function zvtest_mixed has more than 4 parameters and they are not all numbers"},
      {"script file", LibraryFile("helpers.zvk", 19, "zvtest_add"), ""},
      {"name without an extension", LibraryFile("helpers", 20, "zvtest_add"), ""},
  };
}

using ExtensionLibraryTest = ExtensionSession;

TEST_F(ExtensionLibraryTest, EachBadFileIsReportedAndLeftUnbound) {
  for (const BadFileCase& c : BadFiles()) {
    SCOPED_TRACE(c.behaviour);
    datafile::ExtensionDescription package = TestExtensionPackage();
    package.files.push_back(c.file);
    DebugConsoleRecorder console;
    ASSERT_TRUE(Start(ExtensionGame({package})));
    if (*c.reported) {
      EXPECT_TRUE(console.Has(c.reported)) << console.text;
    }
    const int32_t id = c.file.functions[0].id;
    EXPECT_EQ(Extension_CallIndexOf(id), -1);
    // The package's good file still works.
    EXPECT_EQ(ProbeResults().front(), "5.5");
    // Calling the unbound function reports it and gives undefined.
    ErrorCapture errors;
    BkValue result;
    result.flags = 0;
    BkValue_ConstructUndefined(result);
    Extension_CallByIndex(nullptr, nullptr, id, 0, nullptr, &result);
    EXPECT_EQ(BkValue_Kind(result), KIND_UNDEFINED);
    if (Extension_GetFunctionName(id)) {
      EXPECT_EQ(errors.only(), "Extension function " + c.file.functions[0].name + " is not bound to a native function");
    }
    // Compiled code's direct call reports it too (it used to call nothing, silently).
    ErrorCapture direct;
    CallExtensionByIndex(nullptr, nullptr, &result, 0, EXTENSION_INDEX_BASE + id, nullptr);
    EXPECT_EQ(BkValue_Kind(result), KIND_UNDEFINED);
    if (Extension_GetFunctionName(id)) {
      EXPECT_EQ(direct.only(), "Extension function " + c.file.functions[0].name + " is not bound to a native function");
    }
    Runner_Shutdown();
  }
}

TEST(ExtensionLibraryNames, OnlyNamesInsideTheFolderAreAccepted) {
  const struct {
    const char* name;
    bool contained;
  } cases[] = {{"lib.so", true},        {"sub/lib.so", true},       {"..lib.so", true},    {"lib..so", true},
               {"sub/..x/lib.so", true}, {"", false},               {"/lib.so", false},    {"\\lib.so", false},
               {"../lib.so", false},    {"sub/../lib.so", false},   {"sub\\..\\lib.so", false}, {"..", false},
               {"sub/..", false},       {"C:lib.so", false},        {"c:\\lib.so", false}};
  for (const auto& c : cases) EXPECT_EQ(ExtensionLibrary_NameIsContained(c.name), c.contained) << c.name;
  EXPECT_FALSE(ExtensionLibrary_NameIsContained(nullptr));
}

// A package with the built-in id text is read but none of its files is loaded or bound.
TEST_F(ExtensionLibraryTest, BuiltInPackageIsNotLoaded) {
  datafile::ExtensionDescription builtIn;
  builtIn.idText = "BrennikGames";
  builtIn.name = "BuiltIn";
  builtIn.files = {LibraryFile(TestExtensionFileName(), 30, "zvtest_add")};
  builtIn.options = {{"Mode", "fast", 2}};
  DebugConsoleRecorder console;
  ASSERT_TRUE(Start(ExtensionGame({TestExtensionPackage(), builtIn})));
  EXPECT_EQ(Extension_FindFunctionIndex("ext_fn_30"), -1);
  EXPECT_EQ(Extension_MaxId(), 8) << "ids of the built-in package do not size the call tables";
  EXPECT_EQ(Extension_FindByName("BuiltIn"), 1);
}

TEST(ExtensionBuiltinForm, SymbolIsTheCompilersName) {
  // What a C++ library exports for void f(BkValue&, CObjInstance*, CObjInstance*, int, BkValue*).
  EXPECT_EQ(ExtensionLibrary_BuiltinFormSymbol("zvtest_builtin"), "_Z14zvtest_builtinR7BkValueP12CObjInstanceS2_iPS_");
}

}  // namespace
