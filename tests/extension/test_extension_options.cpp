// The option queries of a running game's extension packages, and the runner interface
// record's adapter entries as a library sees them.
#include <gtest/gtest.h>

#include <cstring>

#include "extension_game.h"
#include "runner/app/runner_session.h"
#include "runner/extension/extension_options.h"
#include "runner/extension/extension_package.h"
#include "runner/extension/runner_interface.h"
#include "runner/script/compiled.h"
#include "support/error_capture.h"

namespace {

// Owns a value the queries fill.
struct Answer : BkValue {
  Answer() {
    flags = 0;
    kind = KIND_UNDEFINED;
    bits = 0;
  }
  ~Answer() { BkValue_Free(*this); }
  std::string Text() const { return BkValue_Kind(*this) == KIND_STRING ? BkValue_StringText(*this) : "<not a string>"; }
};

class ExtensionOptionsTest : public ExtensionSession {
 protected:
  void SetUp() override {
    datafile::ExtensionDescription empty;
    empty.name = "ZvEmpty";
    empty.version = "0.1";
    ASSERT_TRUE(Start(ExtensionGame({TestExtensionPackage(), empty})));
    package_ = Extension_FindByName("ZvTestExtension");
    ASSERT_EQ(package_, 0);
  }
  int32_t package_ = -1;
};

TEST_F(ExtensionOptionsTest, ValuesDecodeByKind) {
  const struct {
    const char* option;
    uint32_t kind;
    double real;
    const char* text;
  } cases[] = {
      {"Enabled", KIND_BOOL, 1.0, nullptr},
      {"Lower", KIND_BOOL, 0.0, nullptr},  // only exactly "True" is true
      {"Speed", KIND_REAL, 2.5, nullptr},
      {"Title", KIND_STRING, 0.0, "Zorvane"},
      {"Missing", KIND_UNDEFINED, 0.0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    Answer value;
    Extension_GetOptionValue(package_, c.option, value);
    ASSERT_EQ(BkValue_Kind(value), c.kind);
    if (c.text) {
      EXPECT_EQ(value.Text(), c.text);
    }
    if (c.kind == KIND_BOOL || c.kind == KIND_REAL) {
      EXPECT_EQ(value.real, c.real);
    }
  }
}

TEST_F(ExtensionOptionsTest, CountNamesAndStruct) {
  Answer count, names, options;
  Extension_GetOptionCount(package_, count);
  EXPECT_EQ(count.real, 4.0);
  Extension_GetOptionNames(package_, names);
  ASSERT_EQ(BkValue_Kind(names), KIND_ARRAY);
  ASSERT_EQ(ValueArray_Length(names.arr), 4);
  EXPECT_STREQ(BkValue_StringText(*ValueArray_At(names.arr, 3)), "Title");
  Extension_GetOptions(package_, options);
  ASSERT_EQ(BkValue_Kind(options), KIND_STRUCT);
  const BkValue* speed = options.obj->FindMemberByName("Speed");
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->real, 2.5);
}

TEST_F(ExtensionOptionsTest, PackageWithoutOptionsAndIndicesOutsideTheTable) {
  Answer names, options, outside, version;
  Extension_GetOptionNames(1, names);
  ASSERT_EQ(BkValue_Kind(names), KIND_ARRAY);
  EXPECT_EQ(ValueArray_Length(names.arr), 0);
  Extension_GetOptions(1, options);
  ASSERT_EQ(BkValue_Kind(options), KIND_STRUCT);
  EXPECT_EQ(options.obj->MemberCount(), 0);
  for (int32_t index : {-1, 2, 1000}) {
    Extension_GetOptionCount(index, outside);
    EXPECT_EQ(BkValue_Kind(outside), KIND_UNDEFINED) << index;
  }
  Extension_GetVersion(1, version);
  EXPECT_EQ(version.Text(), "0.1");
}

// The record's entries a library calls, checked through the record itself.
TEST_F(ExtensionOptionsTest, RunnerInterfaceEntries) {
  BkRunnerInterface record;
  std::memset(&record, 0, sizeof record);
  RunnerInterface_Fill(record);
  void* slots[100];
  std::memcpy(slots, &record, sizeof slots);
  for (int i = 0; i < 100; ++i) EXPECT_NE(slots[i], nullptr) << "slot " << i;

  EXPECT_EQ(record.ExtOptionText("ZvTestExtension", "Title"), std::string("Zorvane"));
  EXPECT_EQ(record.ExtOptionReal("ZvTestExtension", "Speed"), 2.5);
  EXPECT_EQ(record.ExtOptionText("NoSuchExtension", "Title"), std::string(""));
  EXPECT_EQ(record.ExtVersion("ZvTestExtension"), std::string("2.5.0"));
  EXPECT_EQ(record.HeaderFlag(), 0);

  zvk::Value hex("ff");
  EXPECT_EQ(record.ValueToPointer(&hex), 255);
  zvk::Value number(12.9);
  EXPECT_EQ(record.ValueToPointer(&number), 12);
  {
    ErrorCapture errors;
    zvk::Value undefined;
    EXPECT_EQ(record.ValueToPointer(&undefined), 0);
    EXPECT_EQ(errors.only(), "PTR argument is undefined");
  }

  zvk::Value array;
  const double reals[3] = {1.5, 2.5, 3.5};
  record.ValueSetRealArray(&array, 3, reals);
  EXPECT_EQ(record.ArrayLength(&array), 3);
  EXPECT_EQ(record.ArrayLength(&number), -1);

  zvk::Value made;
  record.StructCreate(&made);
  record.StructAddReal(&made, "speed", 4.0);
  record.StructAddString(&made, "name", "zv");
  const BkValue* speed = record.StructFindMember(&made, "speed");
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->real, 4.0);
  EXPECT_EQ(record.StructFindMember(&made, "absent"), nullptr);

  char out[8];
  EXPECT_FALSE(record.Base64Encode("abcd", 4, out, sizeof out)) << "two groups, room for one";
  ASSERT_TRUE(record.Base64Encode("abc", 3, out, sizeof out));
  EXPECT_STREQ(out, "YWJj");
  EXPECT_FALSE(record.Base64Encode("", 0, out, 3));
}

TEST_F(ExtensionOptionsTest, UnavailableEntriesReportAndAnswerNeutralValues) {
  BkRunnerInterface record;
  RunnerInterface_Fill(record);
  DebugConsoleRecorder console;
  void* block = &record;
  int32_t size = 5;
  EXPECT_FALSE(record.BufferGetContent(0, &block, &size));
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(record.DsMapCreate(0), -1);
  EXPECT_EQ(record.BufferCreate(16, 1, 1), -1);
  EXPECT_EQ(record.SaveAreaPrefix(), std::string(""));
  EXPECT_TRUE(console.Has("BufferGetContent is not available"));
  int32_t count = 0;
  const char* const* names = RunnerInterface_UnavailableNames(&count);
  EXPECT_GT(count, 0);
  EXPECT_STREQ(names[0], "HttpGet");
}

}  // namespace
