// Conversions of the object protocol: to a primitive (through "valueOf" and
// "toString"), to a number (texts by the script language's rules) and to a text.
#include <cmath>
#include <limits>

#include "object_protocol_world.h"
#include "runner/value/struct_runtime.h"
#include "support/test_values.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

BkObjectBase* g_ConversionSelf = nullptr;

void ReturnEight(BkValue& result, BkObjectBase* self, BkObjectBase*, int, BkValue*) {
  g_ConversionSelf = self;
  BkValue_AssignReal(result, 8.0);
}
void ReturnText(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) { BkValue_AssignCString(result, "text form"); }
// Gives its own self back: a struct, which is no primitive.
void ReturnSelf(BkValue& result, BkObjectBase* self, BkObjectBase*, int, BkValue*) {
  BkValue_Free(result);
  BkValue_ConstructStruct(result, self);
}
// As the interpreter leaves things when a thrown value is still unwinding.
void LeaveUnwinding(BkValue&, BkObjectBase*, BkObjectBase*, int, BkValue*) { g_ExceptionUnwinding = true; }

class Conversions : public ProtocolWorld {
 protected:
  void SetUp() override {
    ProtocolWorld::SetUp();
    g_ConversionSelf = nullptr;
  }
  void TearDown() override {
    g_ExceptionUnwinding = false;
    ProtocolWorld::TearDown();
  }

  static std::string Number(const BkValue& v, bool forceInt64 = false, int* code = nullptr) {
    ValueHolder out;
    const int r = F_JS_ToNumber(&out.v, v, forceInt64);
    if (code) *code = r;
    return Describe(out.v);
  }
  static std::string Text(const BkValue& v, int* code = nullptr) {
    ValueHolder out;
    const int r = F_JS_ToString(&out.v, v);
    if (code) *code = r;
    return Describe(out.v);
  }
  static std::string Primitive(const BkValue& v, int hint, int* code = nullptr) {
    ValueHolder out;
    const int r = F_JS_ToPrimitive(&out.v, v, hint);
    if (code) *code = r;
    return Describe(out.v);
  }
};

TEST_F(Conversions, TextToNumberFollowsTheScriptRules) {
  const struct {
    const char* text;
    const char* number;
  } cases[] = {
      {" 42 ", "number 42"},
      {"-12", "number -12"},
      {"", "number 0"},
      {" \t\n", "number 0"},
      {"0x1F", "number 31"},
      {"0XfF", "number 255"},
      {"0xFFFFFFFF", "int64 4294967295"},  // beyond int32: an int64
      {"0x7FFFFFFF", "number 2147483647"},
      {"0x", "number NaN"},
      {"0xG1", "number NaN"},
      {"0x1F z", "number NaN"},
      {"12abc", "number NaN"},
      {"abc", "number NaN"},
      {"Infinity", "number inf"},
      {"+Infinity", "number inf"},
      {"-Infinity", "number -inf"},
      {"Infinity!", "number NaN"},
      {"1e3", "number 1000"},
      {".5", "number 0.5"},
      {"+.25e1", "number 2.5"},
      {"-", "number NaN"},
      {"\u00A012\u2028", "number 12"},  // no-break space and line separator
      {"\u3000 7", "number 7"},         // ideographic space (Zs)
      {"12\u00AD", "number 12"},        // soft hyphen (Cf) counts as white space
      {"7\u0301", "number NaN"},        // a combining mark (Mn) does not
  };
  for (const auto& c : cases) EXPECT_EQ(Number(Str(c.text)), c.number) << '"' << c.text << '"';
  EXPECT_EQ(Number(Str("0x1F"), true), "int64 31") << "forced to int64";
  EXPECT_EQ(Number(Of(KIND_STRING, 0)), "number 0") << "a string without a record";
}

TEST_F(Conversions, EveryKindToNumber) {
  BkValue ref;
  ref.flags = 0;
  BkValue_ConstructRef(ref, REFTYPE_SPRITE, 12);
  BkValue boolean;
  boolean.flags = 0;
  BkValue_ConstructBool(boolean, true);
  BkValue int32 = Of(KIND_INT32);
  int32.i32 = -7;
  BkValue int64 = Of(KIND_INT64);
  int64.i64 = int64_t{1} << 40;
  const struct {
    BkValue value;
    const char* number;
  } cases[] = {
      {Real(2.5), "number 2.5"},
      {boolean, "number 1"},
      {Of(KIND_NULL), "number 0"},
      {Of(KIND_UNDEFINED), "number 0"},
      {int32, "number -7"},
      {int64, "number 1099511627776"},
      {ref, "number 12"},
  };
  for (const auto& c : cases) EXPECT_EQ(Number(c.value), c.number) << c.number;

  int code = -1;
  EXPECT_EQ(Number(Of(KIND_ARRAY), false, &code), "unset");
  EXPECT_EQ(code, CONVERT_FAILED);
}

TEST_F(Conversions, StructsConvertThroughValueOf) {
  BkObjectBase* counted = NewStruct({{"valueOf", Function(ReturnEight)}});
  EXPECT_EQ(Number(Struct(counted)), "number 8");
  EXPECT_EQ(g_ConversionSelf, counted) << "an unbound method runs with the struct as self";

  // "valueOf" giving a struct, or no "valueOf" at all: the number hint gives NaN.
  EXPECT_EQ(Number(Struct(NewStruct({{"valueOf", Function(ReturnSelf)}}))), "number NaN");
  EXPECT_EQ(Number(Struct(NewStruct())), "number NaN");

  // A bound method runs with the struct it is bound to.
  BkObjectBase* target = NewStruct();
  BkValue bound = Function(ReturnEight);
  BkValue_ConstructStruct(static_cast<CScriptRef*>(bound.obj)->boundSelf, target);
  EXPECT_EQ(Number(Struct(NewStruct({{"valueOf", bound}}))), "number 8");
  EXPECT_EQ(g_ConversionSelf, target);
}

TEST_F(Conversions, TheHintChoosesTheOrderOfConversionMethods) {
  BkObjectBase* both = NewStruct({{"valueOf", Function(ReturnEight)}, {"toString", Function(ReturnText)}});
  EXPECT_EQ(Primitive(Struct(both), 0), "number 8");
  EXPECT_EQ(Primitive(Struct(both), 1), "string text form");
  // A "Date" tries toString first for every hint but 0, 7 and 10.
  both->className = "Date";
  EXPECT_EQ(Primitive(Struct(both), 5), "string text form");
  EXPECT_EQ(Primitive(Struct(both), 7), "number 8");

  // With the text hint, a toString that gives no primitive falls back to valueOf...
  BkObjectBase* fallback = NewStruct({{"valueOf", Function(ReturnEight)}, {"toString", Function(ReturnSelf)}});
  EXPECT_EQ(Primitive(Struct(fallback), 1), "number 8");
  // ...and when neither gives one, the conversion fails.
  int code = -1;
  BkObjectBase* neither = NewStruct({{"valueOf", Function(ReturnSelf)}, {"toString", Function(ReturnSelf)}});
  Primitive(Struct(neither), 1, &code);
  EXPECT_EQ(code, CONVERT_FAILED);
}

TEST_F(Conversions, ConversionMethodsAreFoundThroughAccessorsAndPrototypes) {
  BkObjectBase* viaGetter = NewStruct();
  BkObjectBase* getter = StructObject_Alloc(2, KIND_UNSET, OBJECT_KIND_INTERNAL_ACCESSOR);
  // The getter hands out the function object stored in the holder's "impl" member.
  viaGetter->SetMemberValue("impl", Function(ReturnEight), 7);
  getter->SetSlotObject(0, FunctionObject_Create(
                               [](BkValue& result, BkObjectBase* self, BkObjectBase*, int, BkValue*) {
                                 BkValue_Assign(result, *self->FindMemberByName("impl"));
                               },
                               0, false),
                        0);
  viaGetter->SetMemberValue("valueOf", Struct(getter), 7);
  EXPECT_EQ(Number(Struct(viaGetter)), "number 8");

  BkObjectBase* parent = NewStruct({{"valueOf", Function(ReturnEight)}});
  BkObjectBase* child = NewStruct();
  child->prototype = parent;
  EXPECT_EQ(Number(Struct(child)), "number 8");
}

TEST_F(Conversions, UnwindingExceptionOrUncallableMembersStopTheConversion) {
  int code = -1;
  Primitive(Struct(NewStruct({{"valueOf", Function(LeaveUnwinding)}})), 0, &code);
  EXPECT_EQ(code, CONVERT_EXCEPTION);
  g_ExceptionUnwinding = false;

  BkValue array;
  array.flags = 0;
  array.kind = KIND_ARRAY;
  array.arr = ValueArray_Create();
  EXPECT_EQ(Primitive(Struct(NewStruct({{"valueOf", array}})), 0, &code), "number NaN");
  BkValue_Free(array);
  EXPECT_EQ(errors.only(), "unhandled type for JS_IsCallable 2");

  errors.clear();
  EXPECT_EQ(Primitive(Of(KIND_UNSET), 0, &code), "unset");
  EXPECT_EQ(code, CONVERT_FAILED);
  EXPECT_EQ(errors.only(), "unhandled type for F_JS_ToPrimitive (16777215)");
}

TEST_F(Conversions, EveryKindToText) {
  BkValue boolean;
  boolean.flags = 0;
  BkValue_ConstructBool(boolean, true);
  BkValue nanBool = boolean;
  nanBool.real = tv::kNaN;  // not 0: true
  BkValue falseBool = boolean;
  falseBool.real = 0.0;
  BkValue int32 = Of(KIND_INT32);
  int32.i32 = -5;
  BkValue int64 = Of(KIND_INT64);
  int64.i64 = 123456789012;
  const struct {
    BkValue value;
    const char* text;
  } cases[] = {
      {Real(0.1), "0.1"},
      {Real(100), "100"},
      {Real(1e21), "1e+21"},
      {Real(1e-7), "1e-7"},
      {Real(-0.0), "0"},
      {Real(tv::kNaN), "NaN"},
      {Real(kInfinity), "Infinity"},
      {Real(-kInfinity), "-Infinity"},
      {Real(-2.5), "-2.5"},
      {int32, "-5"},
      {int64, "123456789012"},
      {boolean, "true"},
      {falseBool, "false"},
      {nanBool, "true"},
      {Of(KIND_NULL), "null"},
      {Of(KIND_UNDEFINED), "undefined"},
      {Of(KIND_ARRAY), "[[unknown]]"},
      {Of(KIND_PTR), "[[unknown]]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.value), std::string("string ") + c.text) << c.text;

  // A string converts to itself: the same record, one more count.
  BkValue ore = Str("ore");
  ValueHolder out;
  EXPECT_EQ(F_JS_ToString(&out.v, ore), CONVERT_DONE);
  EXPECT_EQ(out.v.str, ore.str);
  EXPECT_EQ(ore.str->refCount, 2);
}

TEST_F(Conversions, StructsToTextUseTheirToString) {
  EXPECT_EQ(Text(Struct(NewStruct({{"toString", Function(ReturnText)}}))), "string text form");
  EXPECT_EQ(Text(Struct(NewStruct({{"ore", Real(5)}}))), "string { ore : 5 }") << "the base prototype's toString";
  int code = -1;
  Text(Struct(NewStruct({{"valueOf", Function(ReturnSelf)}, {"toString", Function(ReturnSelf)}})), &code);
  EXPECT_EQ(code, CONVERT_FAILED);
}

TEST_F(Conversions, OutMayBeTheValueItself) {
  BkValue v;
  v.flags = 0;
  BkValue_ConstructCString(v, "0x10");
  EXPECT_EQ(F_JS_ToNumber(&v, v, false), CONVERT_DONE);
  EXPECT_EQ(Describe(v), "number 16");
  BkValue_ConstructCString(v, "kept");
  EXPECT_EQ(F_JS_ToString(&v, v), CONVERT_DONE);
  EXPECT_EQ(F_JS_ToPrimitive(&v, v, 1), CONVERT_DONE);
  EXPECT_EQ(Describe(v), "string kept");
  BkValue_Free(v);
}

}  // namespace
