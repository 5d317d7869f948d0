// Argument readers: the kinds each reader takes, what it makes of them, and the exact
// message for every kind it refuses (native extensions depend on all three).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/test_values.h"
#include "runner/instance/instance.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/builtin_table.h"
#include "runner/value/gc_classes.h"
#include "runner/value/object.h"
#include "runner/value/variables.h"
#include "support/error_capture.h"

using namespace tv;

namespace {

// One row: a value, what the reader gives, and the message ("" for none).
template <typename T>
struct Row {
  const char* name;
  BkValue value;
  T expected;
  std::string message;
};

std::string Refused(const char* kind, const char* ending) {
  return std::string("my_builtin argument 2 incorrect type (") + kind + ") " + ending;
}

// The readers name the running builtin; every test runs "my_builtin" and reads
// argument 1, so messages say "argument 2" (and the array and callable readers, which
// count from 0, "argument 1").
class ArgumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VariableTables_Init(8, 8);  // a thrown error builds a struct with named members
    saved_ = g_CurrentBuiltin;
    g_CurrentBuiltin = &entry_;
    instance = new CObjInstance(0, 0, 100077, -1, false);
    plain = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  }
  void TearDown() override {
    g_CurrentBuiltin = saved_;
    delete instance;
  }

  // Reads `value` as argument 1 of two with `reader`.
  template <typename Reader>
  auto Read(const BkValue& value, Reader reader) {
    args[0] = Undefined();
    args[1] = value;
    return reader(args, 1);
  }
  std::string Message() const { return errors.empty() ? "" : errors.only(); }

  template <typename T, typename Reader>
  void CheckRows(const std::vector<Row<T>>& rows, Reader reader) {
    for (const Row<T>& row : rows) {
      errors.clear();
      const T got = Read(row.value, reader);
      if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(row.expected))
          EXPECT_TRUE(std::isnan(got)) << row.name;
        else
          EXPECT_EQ(got, row.expected) << row.name;
      } else {
        EXPECT_EQ(got, row.expected) << row.name;
      }
      EXPECT_EQ(Message(), row.message) << row.name;
    }
  }

  ErrorCapture errors;
  ValueKeeper keep;
  BkValue args[2];
  CObjInstance* instance = nullptr;
  BkObjectBase* plain = nullptr;

 private:
  BuiltinEntry entry_{"my_builtin", nullptr, 2};
  BuiltinEntry* saved_ = nullptr;
};

TEST_F(ArgumentTest, BkGR) {
  const char* e = "expecting a Number (BkGR)";
  CheckRows<double>(
      {
          {"number", Real(2.5), 2.5, ""},
          {"NaN passes through", Real(kNaN), kNaN, ""},
          {"bool", Bool(true), 1, ""},
          {"digit string", keep.Str("12"), 12, ""},
          {"hex string", keep.Str("0x1F"), 31, ""},
          {"exponent string", keep.Str("1e2"), 100, ""},
          {"trailing blank", keep.Str("12 "), 12, ""},
          {"trailing text is NaN", keep.Str("12px"), kNaN, ""},
          {"minus first is refused", keep.Str("-3"), 0, Refused("string", e)},
          {"empty string", keep.Str(""), 0, Refused("string", e)},
          {"null string", NullString(), 0, Refused("string", e)},
          {"int32", Int32(-5), -5, ""},
          {"ref", Ref(REFTYPE_SPRITE, 7), 7, ""},
          {"int64", Int64(1LL << 40), 1099511627776.0, ""},
          {"undefined", Undefined(), 0, Refused("undefined", e)},
          {"ptr", Ptr(this), 0, Refused("ptr", e)},
          {"instance", Struct(instance), 0, Refused("struct", e)},
          {"array", keep.Array({}), 0, Refused("array", e)},
          {"unset", Unset(), 0, Refused("unknown", e)},
      },
      BkGR);
}

TEST_F(ArgumentTest, BkGF) {
  const char* e = "expecting a Number (BkGF)";
  CheckRows<float>(
      {
          {"number", Real(0.5), 0.5f, ""},
          {"minus digit string", keep.Str("-3"), -3.0f, ""},
          {"minus alone", keep.Str("-x"), 0.0f, Refused("string", e)},
          {"instance gives its id", Struct(instance), 100077.0f, ""},
          {"plain struct", Struct(plain), 0.0f, Refused("struct", e)},
          {"int32", Int32(3), 3.0f, ""},
          {"int64", Int64(8), 8.0f, ""},
          {"undefined", Undefined(), 0.0f, Refused("undefined", e)},
      },
      BkGF);
}

TEST_F(ArgumentTest, BkGI32) {
  const char* e = "expecting a Number (BkGI32)";
  CheckRows<int32_t>(
      {
          {"3e9 keeps its low 32 bits", Real(3e9), -1294967296, ""},
          {"-1.5 truncates", Real(-1.5), -1, ""},
          {"NaN", Real(kNaN), 0, ""},
          {"bool", Bool(true), 1, ""},
          {"digit string", keep.Str("7"), 7, ""},
          {"big hex string through int64", keep.Str("0x100000005"), 5, ""},
          {"instance", Struct(instance), 100077, ""},
          {"int64 low half", Int64(0x100000005LL), 5, ""},
          {"ref", Ref(REFTYPE_SPRITE, 4), 4, ""},
          {"plain struct", Struct(plain), 0, Refused("struct", e)},
          {"undefined", Undefined(), 0, Refused("undefined", e)},
          {"unset", Unset(), 0, Refused("unknown", e)},
      },
      BkGI32);
}

TEST_F(ArgumentTest, BkGU32) {
  const char* e = "expecting a Number (BkGU32)";
  CheckRows<uint32_t>(
      {
          {"-1 is all ones", Real(-1.0), 4294967295u, ""},
          {"2^32 + 3 keeps its low bits", Real(4294967299.0), 3u, ""},
          {"-3e9 saturates through int32", Real(-3e9), 2147483648u, ""},
          {"digit string", keep.Str("10"), 10u, ""},
          {"instance", Struct(instance), 100077u, ""},
          {"int32 -2", Int32(-2), 4294967294u, ""},
          {"string minus", keep.Str("-1"), 0u, Refused("string", e)},
          {"array", keep.Array({}), 0u, Refused("array", e)},
      },
      BkGU32);
}

TEST_F(ArgumentTest, ArgGetInt64) {
  const char* e = "expecting a Number";
  CheckRows<int64_t>(
      {
          {"number truncates", Real(-2.9), -2, ""},
          {"1e19 out of range", Real(1e19), INT64_MIN, ""},
          {"big hex string exactly", keep.Str("0xFFFFFFFFFF"), 1099511627775LL, ""},
          {"instance", Struct(instance), 100077, ""},
          {"int32 signed", Int32(-5), -5, ""},
          {"ref signed", Ref(REFTYPE_SPRITE, -1), -1, ""},
          {"int64", Int64(INT64_MAX), INT64_MAX, ""},
          {"plain struct", Struct(plain), 0, Refused("struct", e)},
          {"ptr", Ptr(this), 0, Refused("ptr", e)},
      },
      Arg_GetInt64);
}

TEST_F(ArgumentTest, BkGB) {
  const char* e = "expecting a Boolean (BkGB)";
  CheckRows<bool>(
      {
          {"0.6", Real(0.6), true, ""},
          {"0.5", Real(0.5), false, ""},
          {"bool NaN counts as true", BoolPayload(kNaN), true, ""},
          {"bool 0.3 is not 0", BoolPayload(0.3), true, ""},
          {"bool false", Bool(false), false, ""},
          {"null ptr", Ptr(nullptr), false, ""},
          {"ptr", Ptr(this), true, ""},
          {"struct", Struct(plain), true, ""},
          {"int32 -1", Int32(-1), false, ""},
          {"ref", Ref(REFTYPE_SPRITE, 1), true, ""},
          {"int64", Int64(2), true, ""},
          {"undefined", Undefined(), false, ""},
          {"string", keep.Str("1"), false, Refused("string", e)},
          {"array", keep.Array({}), false, Refused("array", e)},
          {"unset", Unset(), false, Refused("unknown", e)},
      },
      BkGB);
}

TEST_F(ArgumentTest, BkGSGivesTextsAndTheTextFormOfOtherKinds) {
  const char* e = "expecting a String (BkGS)";
  CheckRows<std::string>(
      {
          {"string", keep.Str("abc"), "abc", ""},
          {"null string", NullString(), "", ""},
          {"number", Real(1.5), "1.50", ""},
          {"int32", Int32(-7), "-7", ""},
          {"bool", Bool(true), "1", ""},
          {"undefined", Undefined(), "undefined", ""},
          {"array", keep.Array({keep.Str("x")}), "[ \"x\" ]", ""},
          {"ref", Ref(REFTYPE_SPRITE, 3), "ref sprite 3", ""},
          {"unset", Unset(), "", Refused("unknown", e)},
          {"vec3", Make(KIND_VEC3, 0), "", Refused("vec3", e)},
          {"null", Make(KIND_NULL, 0), "", Refused("null", e)},
      },
      [](BkValue* a, int n) { return std::string(BkGS(a, n)); });
}

TEST_F(ArgumentTest, PointerReaders) {
  int anchor = 0;
  const intptr_t address = reinterpret_cast<intptr_t>(&anchor);
  CheckRows<intptr_t>(
      {
          {"number truncates", Real(16.9), 16, ""},
          {"ptr", Ptr(&anchor), address, ""},
          {"int64", Int64(address), address, ""},
          {"int32 signed", Int32(-1), -1, ""},
          {"bool is refused", Bool(true), -1, Refused("bool", "expecting a Number or Pointer")},
          {"string is refused", keep.Str("1"), -1, Refused("string", "expecting a Number or Pointer")},
      },
      Arg_GetPointer);
  CheckRows<void*>(
      {
          {"ptr", Ptr(&anchor), &anchor, ""},
          {"number", Real(1), nullptr, Refused("number", "expecting a Pointer")},
      },
      Arg_GetPointerStrict);
}

TEST_F(ArgumentTest, ArgGetArrayCountsFromZeroAndGuardsImmutableArrays) {
  BkValue array = keep.Array({Real(1)});
  EXPECT_EQ(Read(array, [](BkValue* a, int n) { return Arg_GetArray(a, n, true); }), array.arr);
  EXPECT_EQ(Read(keep.Str("x"), [](BkValue* a, int n) { return Arg_GetArray(a, n, false); }), nullptr);
  EXPECT_EQ(Message(), "my_builtin :: argument 1 is not an array");

  errors.clear();
  array.arr->flags |= ARRAY_FLAG_IMMUTABLE;
  EXPECT_EQ(Read(array, [](BkValue* a, int n) { return Arg_GetArray(a, n, false); }), array.arr);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Read(array, [](BkValue* a, int n) { return Arg_GetArray(a, n, true); }), nullptr);
  EXPECT_EQ(Message(), "my_builtin :: argument 1 cannot be an immutable array");
  array.arr->flags &= static_cast<uint8_t>(~ARRAY_FLAG_IMMUTABLE);
}

TEST_F(ArgumentTest, ArgGetStructRefusesInstances) {
  EXPECT_EQ(Read(Struct(plain), Arg_GetStruct), plain);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Read(Struct(instance), Arg_GetStruct), nullptr);
  EXPECT_EQ(Message(), "my_builtin argument 2 cannot be an instance");
  errors.clear();
  EXPECT_EQ(Read(Real(1), Arg_GetStruct), nullptr);
  EXPECT_EQ(Message(), "my_builtin argument 2 incorrect type (number) needs to be a struct");
}

// ---- Callables -------------------------------------------------------------------------------

struct MethodCall {
  int calls = 0;
  BkValue self;
  BkValue function;
};
MethodCall g_MethodCall;
BkObjectBase* g_MadeMethod = nullptr;

// Stands for the builtin `method`: records its arguments and gives a method value.
void FakeMethodBuiltin(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  ++g_MethodCall.calls;
  ASSERT_EQ(argc, 2);
  g_MethodCall.self = args[0];
  g_MethodCall.function = args[1];
  BkValue_ConstructStruct(result, g_MadeMethod);
}

class CallableTest : public ArgumentTest {
 protected:
  void SetUp() override {
    ArgumentTest::SetUp();
    Function_ResetTable();
    Function_Add("method", FakeMethodBuiltin, 2, false);
    Function_Add("other_builtin", FakeMethodBuiltin, 0, false);
    g_MethodCall = MethodCall{};
    g_MadeMethod = new CScriptRef(0, KIND_UNSET);
  }
  void TearDown() override {
    Function_ResetTable();
    ArgumentTest::TearDown();
  }
  BkValue* ReadCallable(const BkValue& value) {
    return Read(value, [](BkValue* a, int n) { return Arg_GetCallable(a, n, nullptr, nullptr); });
  }
};

TEST_F(CallableTest, AMethodValueIsTheArgumentItself) {
  auto* method = new CScriptRef(0, KIND_UNSET);
  EXPECT_EQ(ReadCallable(Struct(method)), &args[1]);
  EXPECT_EQ(g_MethodCall.calls, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CallableTest, AFunctionIndexBecomesAMethodMadeByTheMethodBuiltin) {
  BkValue* callable = ReadCallable(Int32(1));
  ASSERT_NE(callable, nullptr);
  EXPECT_NE(callable, &args[1]);
  EXPECT_EQ(g_MethodCall.calls, 1);
  EXPECT_EQ(BkValue_Kind(g_MethodCall.self), KIND_UNDEFINED);
  EXPECT_EQ(Describe(g_MethodCall.function), "number 1");
  EXPECT_EQ(BkValue_Kind(*callable), KIND_STRUCT);
  EXPECT_EQ(callable->obj, g_MadeMethod);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CallableTest, AnythingElseIsNeitherAMethodNorAFunction) {
  const BkValue refused[] = {Real(150000), Struct(plain), keep.Str("method"), Undefined(), Ref(REFTYPE_SPRITE, 0)};
  for (const BkValue& value : refused) {
    errors.clear();
    EXPECT_EQ(ReadCallable(value), nullptr) << Describe(value);
    EXPECT_EQ(Message(), "my_builtin :: argument 1 is neither a method or a function") << Describe(value);
  }
  EXPECT_EQ(g_MethodCall.calls, 0);
}

// ---- References ------------------------------------------------------------------------------

TEST_F(ArgumentTest, ArgGetRefIndexWantsExactlyThatType) {
  auto readSprite = [](bool quiet) {
    return [quiet](BkValue* a, int n) { return Arg_GetRefIndex(a, n, REFTYPE_SPRITE, quiet); };
  };
  CheckRows<int32_t>(
      {
          {"sprite", Ref(REFTYPE_SPRITE, 4), 4, ""},
          {"a number still names one", Real(6), 6, ""},
          {"other type", Ref(REFTYPE_DS_LIST, 4), -1,
           "my_builtin argument 2 incorrect type (ds_list) expecting a sprite"},
          {"undefined", Undefined(), -1, "my_builtin argument 2 incorrect type (undefined) expecting a sprite"},
          {"struct", Struct(plain), -1, "my_builtin argument 2 incorrect type (struct) expecting a sprite"},
          {"a string goes to BkGI32", keep.Str("x"), 0, Refused("string", "expecting a Number (BkGI32)")},
      },
      readSprite(false));
  CheckRows<int32_t>({{"quiet", Ref(REFTYPE_DS_LIST, 4), -1, ""}}, readSprite(true));
}

TEST_F(ArgumentTest, ArgGetRefChecksTheRangeAndTheTable) {
  int present = 0;
  void* table[3] = {&present, nullptr, &present};
  auto reader = [&table](bool quiet) {
    return [&table, quiet](BkValue* a, int n) { return Arg_GetRef(a, n, REFTYPE_SPRITE, 3, table, quiet, false); };
  };
  CheckRows<int32_t>(
      {
          {"valid", Ref(REFTYPE_SPRITE, 2), 2, ""},
          {"beyond the count", Ref(REFTYPE_SPRITE, 5), 5,
           "my_builtin argument 2 invalid reference to (sprite) - requested 5 max is 3"},
          {"empty table entry", Ref(REFTYPE_SPRITE, 1), 1,
           "my_builtin argument 2 invalid reference to (sprite) - requested 1 max is 3"},
          {"negative", Real(-1), -1, "my_builtin argument 2 invalid reference to (sprite) - requested -1 max is 3"},
      },
      reader(false));
  CheckRows<int32_t>({{"quiet", Ref(REFTYPE_SPRITE, 5), 5, ""}}, reader(true));
  // Without a table only the range counts.
  CheckRows<int32_t>({{"no table", Ref(REFTYPE_SPRITE, 1), 1, ""}},
                     [](BkValue* a, int n) { return Arg_GetRef(a, n, REFTYPE_SPRITE, 3, nullptr, false, false); });
}

bool IsEven(int32_t index) { return index % 2 == 0; }

TEST_F(ArgumentTest, ArgGetRefValidatedAsksTheValidityFunction) {
  CheckRows<int32_t>(
      {
          {"valid", Ref(REFTYPE_BUFFER, 4), 4, ""},
          {"invalid", Ref(REFTYPE_BUFFER, 5), 5, "my_builtin argument 2 invalid reference to (buffer) - requested 5"},
      },
      [](BkValue* a, int n) { return Arg_GetRefValidated(a, n, REFTYPE_BUFFER, IsEven, false, false); });
}

TEST_F(ArgumentTest, RequireInstanceContext) {
  RequireInstanceContext(instance);
  EXPECT_TRUE(errors.empty());
  RequireInstanceContext(plain);
  EXPECT_EQ(Message(), "my_builtin() must be called in an instance context");
  errors.clear();
  RequireInstanceContext(nullptr);
  EXPECT_EQ(Message(), "my_builtin() must be called in an instance context");
}

// ---- Outside builtin calls, suppressed and thrown errors ----------------------------------------

TEST_F(ArgumentTest, OutsideABuiltinTheNameIsUnknownFunction) {
  g_CurrentBuiltin = nullptr;
  BkValue one[1] = {Undefined()};
  EXPECT_EQ(BkGR(one, 0), 0);
  EXPECT_EQ(Message(), "Unknown Function argument 1 incorrect type (undefined) expecting a Number (BkGR)");
}

TEST_F(ArgumentTest, SuppressedErrorsGiveDefaultsQuietly) {
  g_ErrorsSuppressed = true;
  g_ErrorPending = false;
  EXPECT_EQ(Read(Undefined(), Arg_GetPointer), -1);
  EXPECT_STREQ(Read(Unset(), BkGS), "");
  EXPECT_TRUE(g_ErrorPending);
  EXPECT_TRUE(errors.empty());
  g_ErrorsSuppressed = false;
  g_ErrorPending = false;
}

TEST_F(ArgumentTest, WhenErrorsThrowTheReaderThrows) {
  RuntimeErrorSettings& settings = RuntimeError_Settings();
  settings.reportOnly = false;
  settings.scriptTablesExist = true;
  EXPECT_THROW(Read(Undefined(), BkGR), BkZVKException);
  EXPECT_THROW(Read(Struct(instance), Arg_GetStruct), BkZVKException);
  // (ErrorCapture restores the settings.)
}

}  // namespace
