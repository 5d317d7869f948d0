// The type tests over every kind of value, typeof, and what instanceof and is_instanceof
// make of structs, constructors, instances, methods and weak references.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "builtins/test_math_world.h"
#include "runner/base/runtime_error.h"

using tv::Owned;
using tv::Real;
using tv::Struct;
using tv::Undefined;
using tv::Unset;

namespace {

BkValue* NoOpConstructor(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue**) { return result; }
BkValue* OtherConstructor(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue**) { return result; }

const char* const kTests[] = {"is_real",    "is_string",  "is_array",  "is_ptr",      "is_undefined",
                              "is_int32",   "is_int64",   "is_bool",   "is_handle",   "is_numeric",
                              "is_struct",  "is_method",  "is_callable", "is_nan",    "is_infinity"};

class TypeTests : public MathWorld {
 protected:
  std::string Text(const Owned& r) { return r.kind() == KIND_STRING ? SharedString_Text(r.v.str) : r.kind() == KIND_UNDEFINED ? "<undefined>" : "<other>"; }
  // A struct made by `new` of a script constructor.
  BkObjectBase* Construct(int32_t scriptIndex) {
    Owned made = Call("@@NewZVKObject@@", {Real(scriptIndex)});
    EXPECT_NE(made.object(), nullptr);
    return made.object();
  }
};

TEST_F(TypeTests, EveryKindAnswersEachTest) {
  CObjInstance* instance = Instance_Create(childObject);
  BkObjectBase* plain = NewStruct();
  BkObjectBase* method = Method(NoOpConstructor);
  Owned weak = Call("weak_ref_create", {Struct(plain)});
  const double inf = std::numeric_limits<double>::infinity();
  int anything = 0;
  BkValue flagged = Real(1);
  flagged.kind |= 0x1000000;  // a flag bit above the kind

  struct Case {
    const char* name;
    BkValue value;
    std::set<std::string> trueTests;
    const char* typeName;
  };
  const Case cases[] = {
      {"number", Real(-2.5), {"is_real", "is_numeric"}, "number"},
      {"number naming a builtin", Real(1), {"is_real", "is_numeric", "is_callable"}, "number"},
      {"NaN", Real(std::nan("")), {"is_real", "is_numeric", "is_nan"}, "number"},
      {"infinity", Real(-inf), {"is_real", "is_numeric", "is_infinity"}, "number"},
      {"numeric string", Str("12"), {"is_string"}, "string"},
      {"infinite string", Str("inf"), {"is_string", "is_infinity"}, "string"},
      {"letters", Str("abc"), {"is_string", "is_nan"}, "string"},
      {"empty string", Str(""), {"is_string", "is_nan"}, "string"},
      {"array", Array({Real(1)}), {"is_array", "is_nan"}, "array"},
      {"pointer", Ptr(&anything), {"is_ptr"}, "ptr"},
      {"undefined", Undefined(), {"is_undefined", "is_nan"}, "undefined"},
      {"int32", Int32(5), {"is_int32", "is_numeric", "is_callable"}, "int32"},
      {"int64", Int64(-(1LL << 40) - 5), {"is_int64", "is_numeric"}, "int64"},
      {"bool", tv::Bool(true), {"is_bool", "is_numeric", "is_callable"}, "bool"},
      {"instance reference", Ref(REFTYPE_INSTANCE, instance->instanceId), {"is_handle", "is_numeric"}, "ref"},
      {"struct", Struct(plain), {"is_struct", "is_nan"}, "struct"},
      {"method", Struct(method), {"is_struct", "is_method", "is_callable", "is_nan"}, "method"},
      {"weak reference", weak.v, {"is_struct", "is_nan"}, "struct"},
      {"instance", Struct(instance), {"is_nan"}, "struct"},
      {"struct without object", Struct(nullptr), {"is_nan"}, "struct"},
      {"null", tv::Make(KIND_NULL, 0), {}, "null"},
      {"flagged number", flagged, {"is_numeric", "is_callable"}, "number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* test : kTests) EXPECT_EQ(Bool(Call(test, {c.value})), c.trueTests.count(test) == 1) << test;
    EXPECT_EQ(Text(Call("typeof", {c.value})), c.typeName);
  }
  EXPECT_TRUE(errors.empty()) << "type tests never report: " << errors.only();
}

TEST_F(TypeTests, TypeofOfUnsetReportsAndTheOtherTestsAnswerFalse) {
  EXPECT_EQ(Text(Call("typeof", {Unset()})), "unknown");
  EXPECT_EQ(errors.only(), "typeof : argument is unset");
  errors.clear();
  for (const char* test : kTests) EXPECT_FALSE(Bool(Call(test, {Unset()}))) << test;
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(TypeTests, IsNanReadsWithReportsSuppressedAndLeavesThePendingMarkAlone) {
  g_ErrorPending = true;
  EXPECT_FALSE(Bool(Call("is_nan", {Ptr(nullptr)})));
  EXPECT_TRUE(g_ErrorPending) << "a report pending before stays pending";
  g_ErrorPending = false;
  EXPECT_FALSE(Bool(Call("is_infinity", {Array({})})));
  EXPECT_FALSE(g_ErrorPending) << "the suppressed report leaves no mark";
  EXPECT_FALSE(g_ErrorsSuppressed);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TypeTests, InstanceofNamesTheKindOrClass) {
  const int32_t point = SCRIPT_INDEX_BASE + Script_Add("zvk_Script_Point", NoOpConstructor, -1);
  BkObjectBase* constructed = Construct(point);
  BkObjectBase* bare = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);  // no class, no prototype
  BkObjectBase* literalClass = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  literalClass->className = "___struct___17";
  BkObjectBase* prototypeObject = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_NATIVE_PROTOTYPE);
  Owned weak = Call("weak_ref_create", {Struct(NewStruct())});
  const struct {
    const char* name;
    BkValue value;
    const char* expected;
  } cases[] = {
      {"struct literal", Struct(NewStruct()), "struct"},
      {"made by a constructor", Struct(constructed), "Point"},
      {"no class name", Struct(bare), "<unknown>"},
      {"literal class name", Struct(literalClass), "struct"},
      {"instance", Struct(Instance_Create(parentObject)), "instance"},
      {"method", Struct(Method(NoOpConstructor)), "function"},
      {"weak reference", weak.v, "weakref"},
      {"prototype object", Struct(prototypeObject), "<undefined>"},
      {"struct without object", Struct(nullptr), "<undefined>"},
      {"number", Real(3), "<undefined>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(Call("instanceof", {c.value})), c.expected) << c.name;

  BkObjectBase* const global = g_GlobalObject;
  BkObjectBase* const savedPrototype = global->prototype;
  const char* const savedClass = global->className;
  global->prototype = nullptr;
  global->className = nullptr;
  EXPECT_EQ(Text(Call("instanceof", {Struct(global)})), "global");
  global->prototype = savedPrototype;
  global->className = savedClass;
  EXPECT_TRUE(errors.empty()) << errors.only();

  Call("instanceof", {Struct(constructed), Real(1)});
  EXPECT_EQ(errors.only(), "too many arguments to instanceof");
}

TEST_F(TypeTests, IsInstanceofFollowsTheConstructorChain) {
  const int32_t a = SCRIPT_INDEX_BASE + Script_Add("zvk_Script_A", NoOpConstructor, 90003);
  const int32_t b = SCRIPT_INDEX_BASE + Script_Add("zvk_Script_B", OtherConstructor, 90004);
  BkObjectBase* made = Construct(b);
  // B inherits from A: B's static struct has A's as its prototype.
  GetScriptStaticStruct(b)->prototype = GetScriptStaticStruct(a);
  BkObjectBase* madeByA = Construct(a);
  const BkValue constructorA = g_GlobalObject->FindMemberByName("A") ? *g_GlobalObject->FindMemberByName("A") : Undefined();
  ASSERT_EQ(BkValue_Kind(constructorA), KIND_STRUCT) << "`new` stored A's constructor as a global";

  const struct {
    const char* name;
    BkValue value;
    BkValue constructor;
    bool expected;
  } cases[] = {
      {"B's struct, B by script index", Struct(made), Real(b), true},
      {"B's struct, A by script index", Struct(made), Real(a), true},
      {"B's struct, A by method value", Struct(made), constructorA, true},
      {"B's struct, A by code index", Struct(made), Real(90003), true},
      {"a low index names a builtin first", Struct(made), Real(3), false},
      {"A's struct is no B", Struct(madeByA), Real(b), false},
      {"a struct literal", Struct(NewStruct()), Real(a), false},
      {"a number", Real(5), Real(a), false},
      {"no function", Struct(made), Real(-1), false},
      {"extension flag", Struct(made), Real(a | (1 << 24)), false},
      {"no script there", Struct(made), Real(SCRIPT_INDEX_BASE + 999), false},
      {"a struct that is no method", Struct(made), Struct(NewStruct()), false},
      {"a method by name", Struct(Method(NoOpConstructor)), Real(IndexOf("method")), false},
  };
  for (const auto& c : cases) EXPECT_EQ(Bool(Call("is_instanceof", {c.value, c.constructor})), c.expected) << c.name;
  EXPECT_TRUE(errors.empty()) << errors.only();
}

}  // namespace
