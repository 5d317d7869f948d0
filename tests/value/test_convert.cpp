// Value conversions, number parsing, kind and reference names, the text form of values
// and value hashing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "support/test_values.h"
#include "runner/instance/instance.h"
#include "runner/base/runtime_error.h"
#include "runner/value/convert.h"
#include "runner/value/gc_classes.h"
#include "runner/value/object.h"
#include "runner/value/variables.h"
#include "support/error_capture.h"

using namespace tv;

namespace {

class ConvertTest : public ::testing::Test {
 protected:
  void TearDown() override { g_StrictNumberParsing = true; }
  ErrorCapture errors;
  ValueKeeper keep;
};

// A struct with no prototype and no members.
BkObjectBase* NewBareStruct() { return StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT); }

// ---- Kind names and the reference type table ---------------------------------------------

TEST_F(ConvertTest, KindNamesCoverTheTableAndNothingElse) {
  const char* expected[16] = {"number", "string", "array", "ptr",      "vec3", "undefined", "struct",   "int32",
                              "vec4",   "vec44",  "int64", "accessor", "null", "bool",      "iterator", "ref"};
  for (uint32_t kind = 0; kind < 16; ++kind) EXPECT_STREQ(BkValue_KindName(Make(kind, 0)), expected[kind]) << kind;
  EXPECT_STREQ(BkValue_KindName(Unset()), "unknown");
  EXPECT_STREQ(BkValue_KindName(Make(16, 0)), "unknown");
  // Only the low 24 bits name the kind.
  EXPECT_STREQ(BkValue_KindName(Make(0x05000000 | KIND_STRING, 0)), "string");
}

TEST_F(ConvertTest, KindNameOfAMethodIsMethodAndOfAPlainStructStruct) {
  EXPECT_STREQ(BkValue_KindName(Struct(new CScriptRef(0, KIND_UNSET))), "method");
  EXPECT_STREQ(BkValue_KindName(Struct(NewBareStruct())), "struct");
  EXPECT_STREQ(BkValue_KindName(Struct(nullptr)), "struct");
}

TEST_F(ConvertTest, ReferenceTypeNamesBothWays) {
  const struct {
    int32_t id;
    const char* name;
  } rows[] = {
      {0x4000001, "instance"},
      {0x2000001, "ds_list"},
      {0x2000002, "ds_map"},
      {0x2000004, "ds_grid"},
      {0x2000008, "ds_queue"},
      {0x2000010, "ds_stack"},
      {0x2000020, "ds_priority"},
      {0x1000000, "object"},
      {0x1000001, "sprite"},
      {0x1000002, "sound"},
      {0x1000003, "room"},
      {0x1000004, "path"},
      {0x1000005, "script"},
      {0x1000006, "font"},
      {0x1000007, "timeline"},
      {0x1000008, "shader"},
      {0x1000009, "sequence"},
      {0x100000A, "animcurve"},
      {0x100000B, "particle_system_resource"},
      {0x4000002, "dbgref"},
      {0x4000004, "particle_system_instance"},
      {0x4000008, "particle_emitter"},
      {0x4000010, "particle_type"},
      {0x8000001, "buffer"},
      {0x8000002, "vertex_buffer"},
      {0x8000003, "vertex_format"},
      {0x8000004, "surface"},
      {0x8000005, "time_source"},
      {0x8000006, "layer"},
      {0x8000007, "flexpanel"},
      {0x100000C, "tilemap"},
      {0x100000D, "tileset"},
  };
  for (const auto& row : rows) {
    EXPECT_STREQ(RefType_GetName(row.id), row.name);
    EXPECT_EQ(RefType_FindByName(row.name), row.id) << row.name;
  }
  EXPECT_STREQ(RefType_GetName(0x1000020), "unknown");
  EXPECT_STREQ(RefType_GetName(0), "unknown");
  EXPECT_EQ(RefType_FindByName("Sprite"), -1);  // case matters
  EXPECT_EQ(RefType_FindByName("nothing"), -1);
  EXPECT_EQ(RefType_FindByName(""), -1);
}

// ---- ParseNumberText --------------------------------------------------------------------

struct NumberCase {
  const char* text;
  bool strict;
  bool ok;
  double value;  // what the out value holds, also on failure
};

TEST_F(ConvertTest, ParseNumberTextForms) {
  const NumberCase cases[] = {
      {"12", true, true, 12},
      {"-2.5e1", true, true, -25},
      {"0xF_F", true, true, 255},
      {"0x_FF", true, false, 0},  // the first group must have a digit
      {"0b10_01", true, true, 9},
      {"0b1010_0101", true, true, 165},
      {"0b", true, false, 0},
      {"0x", true, false, 0},
      {"0xFF__FF", true, true, 65535},
      {"0xF_f", true, false, 15},  // a group after "_" starts upper case only
      {"0xF_f", false, true, 15},
      {"0xFFFFFFFFFFFFFFFF", true, true, -1},  // hexadecimal is a signed 64-bit value
      {"0b1111111111111111111111111111111111111111111111111111111111111111", true, true, 18446744073709551615.0},
      {"ref 12", true, true, 12},
      {"ref ", true, false, 0},
      {"ref x", true, false, 0},
      {"12px", true, false, 12},
      {"12px", false, true, 12},
      {"", true, false, 0},
      {"px", false, false, 0},
      {"inf", true, true, kInf},
      {"-inf", true, true, -kInf},
  };
  for (const NumberCase& c : cases) {
    g_StrictNumberParsing = c.strict;
    double out = -99;
    EXPECT_EQ(ParseNumberText(c.text, &out), c.ok) << c.text << " strict=" << c.strict;
    EXPECT_EQ(out, c.value) << c.text << " strict=" << c.strict;
  }
  double out = 0;
  EXPECT_TRUE(ParseNumberText("nan", &out));
  EXPECT_TRUE(std::isnan(out));
}

TEST_F(ConvertTest, ParseInt64TextIsExactAndHasNoRefForm) {
  struct Case {
    const char* text;
    bool strict;
    bool ok;
    int64_t value;
  } cases[] = {
      {"9007199254740993", true, true, 9007199254740993},  // beyond double precision
      {"1_000_000", true, true, 1000000},
      {"-5", true, true, -5},
      {"0x7FFFFFFFFFFFFFFF", true, true, INT64_MAX},
      {"0b1_1", true, true, 3},
      {"12.5", true, false, 12},
      {"12.5", false, true, 12},
      {"ref 12", true, false, 0},
      {"abc", false, false, 0},
  };
  for (const auto& c : cases) {
    g_StrictNumberParsing = c.strict;
    int64_t out = -99;
    EXPECT_EQ(ParseInt64Text(c.text, &out), c.ok) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
}

TEST_F(ConvertTest, ParseInt32TextIsAlwaysStrict) {
  g_StrictNumberParsing = false;
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"-7", true, -7},    {"1_000", true, 1000}, {"0xFFFFFFFF", true, -1}, {"0b1_0", true, 2},
      {"12px", false, 12}, {"", false, 0},        {"x", false, 0},          {"2.5", false, 2},
  };
  for (const auto& c : cases) {
    int32_t out = -99;
    EXPECT_EQ(ParseInt32Text(c.text, &out), c.ok) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
}

TEST_F(ConvertTest, ParseBoolTextTakesNumbersAndWordsInAnyCase) {
  struct Case {
    const char* text;
    bool ok;
    bool value;
  } cases[] = {
      {"TRUE", true, true}, {"True", true, true}, {"false", true, false}, {"FaLsE", true, false}, {"0.6", true, true},
      {"0.5", true, false}, {"1.5", true, true},  {"yes", false, false},  {"", false, false},
  };
  for (const auto& c : cases) {
    bool out = !c.value;
    EXPECT_EQ(ParseBoolText(c.text, &out), c.ok) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
}

TEST_F(ConvertTest, TextConversionsReportOnlyWhenAsked) {
  bool failed = false;
  EXPECT_FALSE(Text_ToBool("yes", false, &failed));
  EXPECT_TRUE(failed);
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(Text_ToBool("yes", true, &failed));
  EXPECT_EQ(errors.only(), "unable to convert string \"yes\" to bool");
  errors.clear();

  EXPECT_TRUE(Text_ToBool("True", true, &failed));
  EXPECT_FALSE(failed);
  EXPECT_FALSE(Text_ToBool("0.5", true, &failed));
  EXPECT_FALSE(failed);

  EXPECT_EQ(Text_ToReal("12px", true, &failed), 12);  // the leading number survives
  EXPECT_TRUE(failed);
  EXPECT_EQ(errors.only(), "unable to convert string \"12px\" to float");
  errors.clear();
  EXPECT_EQ(Text_ToReal("x", false, &failed), 0);
  EXPECT_TRUE(failed);

  EXPECT_EQ(Text_ToInt64("42", true, &failed), 42);
  EXPECT_FALSE(failed);
  EXPECT_EQ(Text_ToInt64("4x", true, &failed), 4);
  EXPECT_TRUE(failed);
  EXPECT_EQ(errors.only(), "unable to convert string \"4x\" to int64");
}

// ---- Conversions of every kind -------------------------------------------------------------

struct RealCase {
  const char* name;
  BkValue value;
  double expected;
  const char* message;  // "" for none
};

TEST_F(ConvertTest, ToRealOfEveryKind) {
  auto* instance = new CObjInstance(0, 0, 100042, -1, false);
  BkObjectBase* plain = NewBareStruct();
  const RealCase cases[] = {
      {"number", Real(2.5), 2.5, ""},
      {"bool", Bool(true), 1, ""},
      {"string", keep.Str("2.5"), 2.5, ""},
      {"ref string", keep.Str("ref 12"), 12, ""},
      {"hex string", keep.Str("0xF_F"), 255, ""},
      {"bad hex", keep.Str("0x_FF"), 0, "unable to convert string \"0x_FF\" to number"},
      {"trailing text", keep.Str("12px"), 12, "unable to convert string \"12px\" to number"},
      {"null string", NullString(), 0, ""},
      {"int32", Int32(-5), -5, ""},
      {"ref", Ref(REFTYPE_SPRITE, -3), -3, ""},
      {"int64", Int64(1LL << 40), 1099511627776.0, ""},
      {"instance", Struct(instance), 100042, ""},
      {"plain struct", Struct(plain), 0, "REAL argument incorrect type struct"},
      {"ptr", Ptr(&plain), 0, "REAL argument incorrect type ptr"},
      {"undefined", Undefined(), 0, "REAL argument incorrect type undefined"},
      {"array", keep.Array({}), 0, "REAL argument incorrect type array"},
      {"unset", Unset(), 0, "REAL argument is unset"},
      {"vec3", Make(KIND_VEC3, 0), 0, "REAL argument incorrect type vec3"},
  };
  for (const RealCase& c : cases) {
    errors.clear();
    EXPECT_EQ(BkValue_ToReal(c.value), c.expected) << c.name;
    EXPECT_EQ(errors.empty() ? "" : errors.only(), std::string(c.message)) << c.name;
  }
  delete instance;
}

TEST_F(ConvertTest, ToRealWithoutStrictParsingTakesTheLeadingNumberSilently) {
  g_StrictNumberParsing = false;
  EXPECT_EQ(BkValue_ToReal(keep.Str("12px")), 12);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ConvertTest, ToBoolOfEveryKind) {
  BkObjectBase* plain = NewBareStruct();
  const struct {
    const char* name;
    BkValue value;
    bool expected;
    const char* message;
  } cases[] = {
      {"0.6", Real(0.6), true, ""},
      {"0.5", Real(0.5), false, ""},
      {"NaN", Real(kNaN), false, ""},
      {"bool", Bool(true), true, ""},
      {"string TRUE", keep.Str("TRUE"), true, ""},
      {"string 0.2", keep.Str("0.2"), false, ""},
      {"string yes", keep.Str("yes"), false, "unable to convert string \"yes\" to bool"},
      {"null string", NullString(), false, ""},
      {"int32 1", Int32(1), true, ""},
      {"int32 -1", Int32(-1), false, ""},
      {"ref", Ref(REFTYPE_SPRITE, 2), true, ""},
      {"int64", Int64(1LL << 40), true, ""},
      {"ptr", Ptr(&plain), true, ""},
      {"null ptr", Ptr(nullptr), false, ""},
      {"struct", Struct(plain), true, ""},
      {"undefined", Undefined(), false, ""},
      {"array", keep.Array({}), false, "bool argument is array"},
      {"unset", Unset(), false, "bool argument is unset"},
      {"null kind", Make(KIND_NULL, 0), false, "bool argument incorrect type 12"},
  };
  for (const auto& c : cases) {
    errors.clear();
    EXPECT_EQ(BkValue_ToBool(c.value), c.expected) << c.name;
    EXPECT_EQ(errors.empty() ? "" : errors.only(), std::string(c.message)) << c.name;
  }
}

TEST_F(ConvertTest, ToInt32OfEveryKind) {
  auto* instance = new CObjInstance(0, 0, 100043, -1, false);
  const struct {
    const char* name;
    BkValue value;
    int32_t expected;
    const char* message;
  } cases[] = {
      {"3e9 saturates to the minimum", Real(3e9), INT32_MIN, ""},
      {"-3.7 truncates", Real(-3.7), -3, ""},
      {"NaN", Real(kNaN), INT32_MIN, ""},
      {"bool", Bool(true), 1, ""},
      {"string", keep.Str("0x10"), 16, ""},
      {"string 2.5", keep.Str("2.5"), 2, "unable to convert string \"2.5\" to integer"},
      {"null string", NullString(), 0, ""},
      {"int64 low half", Int64(0x100000005LL), 5, ""},
      {"ref", Ref(REFTYPE_SPRITE, 9), 9, ""},
      {"ptr low half", Make(KIND_PTR, 0x1234500000007ULL), 7, ""},
      {"instance", Struct(instance), 100043, ""},
      {"plain struct", Struct(NewBareStruct()), 0, "I32 argument incorrect type 6"},
      {"undefined", Undefined(), 0, "I32 argument is undefined"},
      {"array", keep.Array({}), 0, "I32 argument is array"},
      {"unset", Unset(), 0, "I32 argument is unset"},
      {"vec4", Make(KIND_VEC4, 0), 0, "I32 argument incorrect type 8"},
  };
  for (const auto& c : cases) {
    errors.clear();
    EXPECT_EQ(BkValue_ToInt32(c.value), c.expected) << c.name;
    EXPECT_EQ(errors.empty() ? "" : errors.only(), std::string(c.message)) << c.name;
  }
  delete instance;
}

TEST_F(ConvertTest, ToInt64OfEveryKind) {
  const struct {
    const char* name;
    BkValue value;
    int64_t expected;
    const char* message;
  } cases[] = {
      {"NaN gives 0", Real(kNaN), 0, ""},
      {"+inf saturates up", Real(kInf), INT64_MAX, ""},
      {"-inf saturates down", Real(-kInf), INT64_MIN, ""},
      {"1e19 out of range", Real(1e19), INT64_MIN, ""},
      {"-1.9 truncates", Real(-1.9), -1, ""},
      {"string", keep.Str("9007199254740993"), 9007199254740993LL, ""},
      {"string x", keep.Str("x"), 0, "unable to convert string \"x\" to int64"},
      {"int32 sign-extends", Int32(-2), -2, ""},
      {"ref", Ref(REFTYPE_SPRITE, -1), -1, ""},
      {"ptr payload", Make(KIND_PTR, 0x123456789ULL), 0x123456789LL, ""},
      {"plain struct", Struct(NewBareStruct()), 0, "I64 argument incorrect type 6"},
      {"undefined", Undefined(), 0, "I64 argument is undefined"},
      {"array", keep.Array({}), 0, "INT64 argument is array"},
      {"unset", Unset(), 0, "I64 argument is unset"},
      {"iterator", Make(KIND_ITERATOR, 0), 0, "I64 argument incorrect type 14"},
  };
  for (const auto& c : cases) {
    errors.clear();
    EXPECT_EQ(BkValue_ToInt64(c.value), c.expected) << c.name;
    EXPECT_EQ(errors.empty() ? "" : errors.only(), std::string(c.message)) << c.name;
  }
}

TEST_F(ConvertTest, ToPointerOfEveryKind) {
  BkObjectBase* plain = NewBareStruct();
  BkValue array = keep.Array({});
  const struct {
    const char* name;
    BkValue value;
    int64_t expected;
    const char* message;
  } cases[] = {
      {"number", Real(16.9), 16, ""},
      {"hex text", keep.Str("ff"), 255, ""},
      {"hex text with prefix", keep.Str("0x10"), 16, ""},
      {"null string", NullString(), 0, ""},
      {"int32", Int32(-1), -1, ""},
      {"struct", Struct(plain), reinterpret_cast<intptr_t>(plain), ""},
      {"array record", array, reinterpret_cast<intptr_t>(array.arr), ""},
      {"undefined", Undefined(), 0, "PTR argument is undefined"},
      {"unset", Unset(), 0, "PTR argument is unset"},
      {"vec3", Make(KIND_VEC3, 0), 0, "PTR argument incorrect type 4"},
  };
  for (const auto& c : cases) {
    errors.clear();
    EXPECT_EQ(BkValue_ToPointer(c.value), c.expected) << c.name;
    EXPECT_EQ(errors.empty() ? "" : errors.only(), std::string(c.message)) << c.name;
  }
}

TEST_F(ConvertTest, SuppressedErrorsGiveTheDefaultAndMarkTheErrorPending) {
  g_ErrorsSuppressed = true;
  g_ErrorPending = false;
  EXPECT_EQ(BkValue_ToInt32(Undefined()), 0);
  EXPECT_TRUE(g_ErrorPending);
  EXPECT_TRUE(errors.empty());
  g_ErrorsSuppressed = false;
  g_ErrorPending = false;
}

// ---- Text form ------------------------------------------------------------------------------

TEST_F(ConvertTest, TextFormOfScalars) {
  int anchor = 0;
  char pointerText[32];
  std::snprintf(pointerText, sizeof pointerText, "%p", static_cast<void*>(&anchor));
  const struct {
    const char* name;
    BkValue value;
    std::string text;
  } cases[] = {
      {"integral number", Real(3), "3"},
      {"negative zero", Real(-0.0), "0"},
      {"large integral", Real(1e20), "100000000000000000000.00"},  // beyond int64: not integral
      {"2^62", Real(4611686018427387904.0), "4611686018427387904"},
      {"fraction keeps two decimals", Real(1.5), "1.50"},
      {"fraction rounds", Real(2.345678), "2.35"},
      {"NaN", Real(kNaN), "NaN"},
      {"inf", Real(kInf), "inf"},
      {"-inf", Real(-kInf), "-inf"},
      {"int32", Int32(-7), "-7"},
      {"int64", Int64(-(1LL << 40)), "-1099511627776"},
      {"bool true", Bool(true), "1"},
      {"bool NaN", BoolPayload(kNaN), "1"},
      {"bool false", Bool(false), "0"},
      {"undefined", Undefined(), "undefined"},
      {"null ptr", Ptr(nullptr), "null"},
      {"ptr", Ptr(&anchor), pointerText},
      {"string at top level", keep.Str("abc"), "abc"},
      {"null string", NullString(), ""},
      {"asset without name", Ref(REFTYPE_SPRITE, 3), "ref sprite 3"},
      {"instance ref", Ref(REFTYPE_INSTANCE, 100001), "ref instance 100001"},
      {"unknown ref type", Ref(0x7777, 5), "ref unknown 5"},
      {"null struct", Struct(nullptr), "null"},
      {"vec3", Make(KIND_VEC3, 0), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.name;
  EXPECT_TRUE(errors.empty());
}

TEST_F(ConvertTest, TextFormOfUnsetReportsAndWritesNothing) {
  EXPECT_EQ(Text(Unset()), "");
  EXPECT_EQ(errors.only(), "STRING argument is unset");
}

TEST_F(ConvertTest, TextFormOfArraysQuotesStringsAndNests) {
  BkValue inner = keep.Array({});
  BkValue outer = keep.Array({Real(1.5), keep.Str("a"), inner, Int32(2)});
  EXPECT_EQ(Text(inner), "[  ]");
  EXPECT_EQ(Text(outer), "[ 1.50,\"a\",[  ],2 ]");
  // The depth is back to 0 afterwards: a string alone is not quoted again.
  EXPECT_EQ(Text(keep.Str("b")), "b");
  EXPECT_EQ(ValueText_NestingDepth(), 0);
}

TEST_F(ConvertTest, TextFormOfASelfContainingArrayWarnsAtTheInnerOccurrence) {
  BkValue array = keep.Array({Real(1)});
  BkValue_ArrayAppend(array, array);
  EXPECT_EQ(Text(array), "[ 1,\"Warning: recursive array found\" ]");
  // Leaving the array took it off the set: a second print is the same, not a warning.
  EXPECT_EQ(Text(array), "[ 1,\"Warning: recursive array found\" ]");
  EXPECT_EQ(Text(NullArray()), "\"Warning: recursive array found\"");
}

TEST_F(ConvertTest, TheSameArrayTwiceSideBySideIsNotARecursion) {
  BkValue shared = keep.Array({Real(7)});
  BkValue outer = keep.Array({shared, shared});
  EXPECT_EQ(Text(outer), "[ [ 7 ],[ 7 ] ]");
}

// ---- Text form of structs: through their "toString" ---------------------------------------

std::string g_ToStringText;
void ToStringReturnsText(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) {
  BkValue_AssignCString(result, g_ToStringText.c_str());
}
void ToStringReportsDepth(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) {
  BkValue_AssignCString(result, ("depth=" + std::to_string(ValueText_NestingDepth())).c_str());
}
void ToStringPrintsSelf(BkValue& result, BkObjectBase* self, BkObjectBase*, int, BkValue*) {
  BkValue_AssignCString(result, ("me=" + Text(Struct(self))).c_str());
}
void ToStringThrows(BkValue&, BkObjectBase*, BkObjectBase*, int, BkValue*) {
  throw std::runtime_error("toString failed");
}
void ToStringReturnsNumber(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) {
  BkValue_AssignReal(result, 5);
}

class StructTextTest : public ConvertTest {
 protected:
  void SetUp() override { VariableTables_Init(8, 8); }
  // A struct whose own "toString" member is a method over `function`.
  BkObjectBase* StructWithToString(BuiltinFunction function) {
    BkObjectBase* object = NewBareStruct();
    auto* method = new CScriptRef(0, KIND_UNSET);
    method->builtin = function;
    object->SetMemberValue("toString", Struct(method), 6);
    return object;
  }
};

TEST_F(StructTextTest, AStructPrintsWhatItsToStringReturns) {
  g_ToStringText = "custom";
  BkObjectBase* object = StructWithToString(ToStringReturnsText);
  EXPECT_EQ(Text(Struct(object)), "custom");
  // Inside an array too, unquoted: the text is the struct's own, not a string value.
  EXPECT_EQ(Text(keep.Array({Struct(object)})), "[ custom ]");
}

TEST_F(StructTextTest, ToStringRunsAtDepthZeroAndTheDepthComesBack) {
  BkObjectBase* object = StructWithToString(ToStringReportsDepth);
  EXPECT_EQ(Text(keep.Array({keep.Array({Struct(object)})})), "[ [ depth=0 ] ]");
  EXPECT_EQ(ValueText_NestingDepth(), 0);
}

TEST_F(StructTextTest, AStructPrintingItselfWarnsOfRecursion) {
  BkObjectBase* object = StructWithToString(ToStringPrintsSelf);
  EXPECT_EQ(Text(Struct(object)), "me=\"Warning: recursive struct found\"");
}

TEST_F(StructTextTest, NoToStringOrANonStringResultWritesNothing) {
  EXPECT_EQ(Text(Struct(NewBareStruct())), "");
  EXPECT_EQ(Text(Struct(StructWithToString(ToStringReturnsNumber))), "");
}

// Regression: a toString that throws must not leave its struct marked as being written,
// or every later print of it shows the recursion warning.
TEST_F(StructTextTest, AThrowingToStringLeavesNoTrace) {
  BkObjectBase* throwing = StructWithToString(ToStringThrows);
  EXPECT_THROW(Text(keep.Array({Struct(throwing)})), std::runtime_error);
  EXPECT_FALSE(ValueText_IsBeingWritten(throwing));
  EXPECT_EQ(ValueText_NestingDepth(), 0);
  g_ToStringText = "fine";
  auto* method = new CScriptRef(0, KIND_UNSET);
  method->builtin = ToStringReturnsText;
  throwing->SetMemberValue("toString", Struct(method), 6);
  EXPECT_EQ(Text(Struct(throwing)), "fine");
}

TEST_F(ConvertTest, TextInFrameArenaCopiesTheText) {
  const char* text = BkValue_TextInFrameArena(Real(2.5));
  EXPECT_STREQ(text, "2.50");
  EXPECT_STREQ(BkValue_TextInFrameArena(Undefined()), "undefined");
  EXPECT_STREQ(BkValue_TextInFrameArena(NullString()), "");
}

// ---- Hash keys ------------------------------------------------------------------------------

TEST_F(ConvertTest, HashKeyOfStringsIsCrc32WithoutFinalInversion) {
  // The standard check value of "123456789" is 0xCBF43926; without the final inversion
  // it is its complement.
  EXPECT_EQ(BkValue_HashKey(keep.Str("123456789")), 0x340BC6D9u);
  EXPECT_EQ(BkValue_HashKey(keep.Str("")), 0xFFFFFFFFu);
  EXPECT_EQ(BkValue_HashKey(NullString()), 0u);
  EXPECT_EQ(BkValue_HashKey32(keep.Str("123456789")), 0x340BC6D9u);
}

TEST_F(ConvertTest, HashKeyOfOtherKinds) {
  EXPECT_EQ(BkValue_HashKey(Undefined()), 1u);
  EXPECT_EQ(BkValue_HashKey(Int32(-1)), UINT64_MAX);
  EXPECT_EQ(BkValue_HashKey(Real(1.5)), Real(1.5).bits);
  EXPECT_EQ(BkValue_HashKey(Int64(1LL << 40)), uint64_t{1} << 40);
  EXPECT_EQ(BkValue_HashKey(Ref(REFTYPE_SPRITE, 4)), Ref(REFTYPE_SPRITE, 4).bits);
  EXPECT_TRUE(errors.empty());

  EXPECT_EQ(BkValue_HashKey(Make(KIND_UNSET, 77)), 77u);
  EXPECT_EQ(errors.only(), "HASH argument is unset");
}

TEST_F(ConvertTest, HashKey32OfOtherKinds) {
  BkValue array = keep.Array({Real(1)});
  EXPECT_EQ(BkValue_HashKey32(Real(3.9)), 3u);
  EXPECT_EQ(BkValue_HashKey32(Real(-1)), 0xFFFFFFFFu);
  EXPECT_EQ(BkValue_HashKey32(array), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(array.arr->elements)));
  EXPECT_EQ(BkValue_HashKey32(NullArray()), 0u);
  EXPECT_EQ(BkValue_HashKey32(Undefined()), 1u);
  EXPECT_EQ(BkValue_HashKey32(Int64(0x1234500000009LL)), 9u);
  EXPECT_TRUE(errors.empty());
  BkValue_HashKey32(Unset());
  EXPECT_EQ(errors.only(), "HASH argument is unset");
}

}  // namespace
