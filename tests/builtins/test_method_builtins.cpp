// Method values as builtins: the cache of unbound method values, binding to structs and
// instances, calls over array elements, and taking a method apart again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/test_math_world.h"
#include "runner/value/extension_link.h"

using tv::Owned;
using tv::Real;
using tv::Struct;
using tv::Undefined;

namespace {

// Records the arguments and self of its last call; returns the argument count.
struct CallRecord {
  std::vector<double> arguments;
  BkObjectBase* self = nullptr;
  int calls = 0;
};
CallRecord g_Record;

BkValue* RecordingScript(BkObjectBase* self, BkObjectBase*, BkValue* result, int argc, BkValue** args) {
  ++g_Record.calls;
  g_Record.self = self;
  g_Record.arguments.clear();
  for (int i = 0; i < argc; ++i) g_Record.arguments.push_back(BkValue_Kind(*args[i]) == KIND_REAL ? args[i]->real : -999);
  BkValue_AssignReal(*result, argc);
  return result;
}

class MethodBuiltins : public MathWorld {
 protected:
  void SetUp() override {
    MathWorld::SetUp();
    g_Record = CallRecord{};
    script = SCRIPT_INDEX_BASE + Script_Add("zvk_Script_record", RecordingScript, -1);
  }
  BkObjectBase* MethodOver(BkValue self, BkValue function) {
    Owned made = Call("method", {self, function});
    EXPECT_TRUE(made.object() && Object_IsMethod(made.object()));
    return made.object();
  }
  int32_t script = -1;
};

TEST_F(MethodBuiltins, UnboundMethodsFromAnIndexAreCachedForTheRun) {
  const int32_t builtin = IndexOf("sqrt");
  const struct {
    const char* name;
    BkValue function;
  } cases[] = {{"a builtin", Real(builtin)}, {"a script", Real(script)}, {"the same builtin as int32", Int32(builtin)}};
  for (const auto& c : cases) {
    BkObjectBase* first = MethodOver(Undefined(), c.function);
    EXPECT_EQ(MethodOver(Undefined(), c.function), first) << c.name;
    EXPECT_TRUE(GC_IsRoot(first)) << c.name << ": cached values are collector roots";
    EXPECT_EQ(MethodOver(Real(-16), c.function), first) << c.name << ": -16 names no instance and asks for no self";
  }
  BkObjectBase* bound = NewStruct();
  EXPECT_NE(MethodOver(Struct(bound), Real(script)), MethodOver(Struct(bound), Real(script))) << "bound: new each time";
  BkObjectBase* cached = MethodOver(Undefined(), Real(script));
  EXPECT_NE(MethodOver(Undefined(), Struct(cached)), MethodOver(Undefined(), Struct(cached)))
      << "made from a method value: never cached";
}

TEST_F(MethodBuiltins, MethodsTakeTheirFunctionsNameStaticStructAndBoundSelf) {
  BkObjectBase* self = NewStruct();
  auto* fromScript = static_cast<CScriptRef*>(MethodOver(Struct(self), Real(script)));
  EXPECT_STREQ(fromScript->className, "method");
  EXPECT_STREQ(fromScript->functionName, "zvk_Script_record");
  EXPECT_EQ(fromScript->staticObject, GetScriptStaticStruct(script)) << "one static struct per function";
  EXPECT_EQ(fromScript->boundSelf.obj, self);
  EXPECT_EQ(fromScript->prototype, MethodPrototype_Get());

  auto* fromBuiltin = static_cast<CScriptRef*>(MethodOver(Undefined(), Real(IndexOf("clamp"))));
  EXPECT_STREQ(fromBuiltin->functionName, "clamp");
  const BkValue* length = Member(fromBuiltin, "length");
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length->real, 3) << "a builtin's function object has its registered argument count as length";

  // A method over a method value keeps the function and takes the new self.
  BkObjectBase* other = NewStruct();
  auto* rebound = static_cast<CScriptRef*>(MethodOver(Struct(other), Struct(fromScript)));
  EXPECT_EQ(rebound->compiled, RecordingScript);
  EXPECT_EQ(rebound->boundSelf.obj, other);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(MethodBuiltins, SelfAsAnInstanceIdBindsTheInstanceOrReports) {
  CObjInstance* instance = Instance_Create(childObject);
  auto* bound = static_cast<CScriptRef*>(MethodOver(Real(instance->instanceId), Real(script)));
  EXPECT_EQ(bound->boundSelf.obj, instance);
  EXPECT_EQ(static_cast<CScriptRef*>(MethodOver(Real(childObject), Real(script)))->boundSelf.obj, instance)
      << "an object index binds its first instance";

  const Owned missing = Call("method", {Real(12345), Real(script)});
  EXPECT_EQ(errors.only(), "Unable to find instance for id 12345");
  EXPECT_EQ(missing.kind(), KIND_UNDEFINED);
}

TEST_F(MethodBuiltins, IndicesThatNameNothingGiveUndefined) {
  for (BkValue function : {Real(-1), Real(SCRIPT_INDEX_BASE + 77), Real(90000), Real(script | (1 << 24)),
                           Struct(NewStruct())}) {
    EXPECT_EQ(Call("method", {Undefined(), function}).kind(), KIND_UNDEFINED) << BkValue_TextInFrameArena(function);
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
  // Only the low 24 bits choose a builtin: the extension bit does not hide one.
  auto* sqrt = static_cast<CScriptRef*>(MethodOver(Undefined(), Real(IndexOf("sqrt") | (1 << 24))));
  EXPECT_EQ(sqrt->builtin, F_sqrt);
}

TEST_F(MethodBuiltins, AnExtensionIndexGivesAFunctionObjectOverIt) {
  auto* extension = static_cast<CScriptRef*>(MethodOver(Undefined(), Real(EXTENSION_INDEX_BASE + 3)));
  EXPECT_EQ(extension->extensionCallIndex, 3);
  EXPECT_EQ(MethodOver(Undefined(), Real(EXTENSION_INDEX_BASE + 3)), extension) << "cached too";
}

TEST_F(MethodBuiltins, MethodCallPassesTheChosenElementsInOrder) {
  BkObjectBase* method = MethodOver(Undefined(), Real(script));
  const BkValue array = Array({Real(1), Real(2), Real(3)});
  const struct {
    const char* name;
    std::vector<BkValue> rest;
    std::vector<double> passed;
  } cases[] = {
      {"no array", {}, {}},
      {"the whole array", {array}, {1, 2, 3}},
      {"from an offset", {array, Real(1)}, {2, 3}},
      {"offset from the end, backwards", {array, Real(-1), Real(-2)}, {3, 2}},
      {"backwards past the front", {array, Real(1), Real(-5)}, {2, 1}},
      {"a count cut at the end", {array, Real(1), Real(10)}, {2, 3}},
      {"a count of 0", {array, Real(0), Real(0)}, {}},
      {"an offset past the end", {array, Real(7)}, {}},
      {"an offset before the front", {array, Real(-9), Real(2)}, {1, 2}},
      {"backwards from the length", {array, Real(3), Real(-2)}, {3, 2}},
  };
  for (const auto& c : cases) {
    std::vector<BkValue> arguments{Struct(method)};
    arguments.insert(arguments.end(), c.rest.begin(), c.rest.end());
    std::vector<BkValue*> pointers;
    for (BkValue& v : arguments) pointers.push_back(&v);
    Owned result;
    g_Record = CallRecord{};
    CallBuiltinByIndex(nullptr, nullptr, &result.v, static_cast<int>(arguments.size()), IndexOf("method_call"), pointers.data());
    EXPECT_EQ(g_Record.calls, 1) << c.name;
    EXPECT_EQ(g_Record.arguments, c.passed) << c.name;
    EXPECT_EQ(Number(result), static_cast<double>(c.passed.size())) << c.name << ": the call's result is the result";
  }
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(MethodBuiltins, MethodCallRunsABoundMethodOnItsSelf) {
  BkObjectBase* self = NewStruct();
  BkObjectBase* method = MethodOver(Struct(self), Real(script));
  Owned result = Call("method_call", {Struct(method)});
  EXPECT_EQ(g_Record.self, self);
  // A builtin through method_call: its elements are its arguments.
  BkObjectBase* clamp = MethodOver(Undefined(), Real(IndexOf("clamp")));
  EXPECT_EQ(Number(Call("method_call", {Struct(clamp), Array({Real(15), Real(0), Real(10)})})), 10);
}

TEST_F(MethodBuiltins, MethodCallReportsMisuse) {
  Call("method_call", {});
  EXPECT_EQ(errors.only(), "method_call : wrong number of arguments");
  errors.clear();
  BkObjectBase* method = MethodOver(Undefined(), Real(script));
  g_Record = CallRecord{};
  Call("method_call", {Struct(method), Real(4)});
  EXPECT_EQ(errors.only(), "method_call : argument 1 must be an array");
  EXPECT_EQ(g_Record.calls, 1) << "the call goes ahead without arguments";
  EXPECT_TRUE(g_Record.arguments.empty());
  errors.clear();
  Call("method_call", {Real(-3), Array({})});
  EXPECT_EQ(errors.messages(), (std::vector<std::string>{"attempting to call invalid function with script index -3",
                                                          "argument is not a method, unable to call"}));
}

TEST_F(MethodBuiltins, GetIndexAndGetSelfTakeAMethodApart) {
  BkObjectBase* self = NewStruct();
  const Owned index = Call("method_get_index", {Struct(MethodOver(Struct(self), Real(script)))});
  ASSERT_EQ(index.kind(), KIND_REF);
  EXPECT_EQ(BkValue_RefType(index.v), REFTYPE_SCRIPT);
  EXPECT_EQ(BkValue_RefIndex(index.v), script);
  // A function registered under two names gives the later name's index.
  const Owned randomize = Call("method_get_index", {Struct(MethodOver(Undefined(), Real(IndexOf("randomize"))))});
  EXPECT_EQ(BkValue_RefIndex(randomize.v), IndexOf("randomise"));
  const Owned extension = Call("method_get_index", {Struct(MethodOver(Undefined(), Real(EXTENSION_INDEX_BASE + 2)))});
  EXPECT_EQ(BkValue_RefIndex(extension.v), -1);
  EXPECT_EQ(Call("method_get_index", {Real(script)}).kind(), KIND_UNDEFINED) << "a number is no method";

  const Owned structSelf = Call("method_get_self", {Struct(MethodOver(Struct(self), Real(script)))});
  EXPECT_EQ(structSelf.object(), self);
  CObjInstance* instance = Instance_Create(parentObject);
  const Owned instanceSelf = Call("method_get_self", {Struct(MethodOver(Struct(instance), Real(script)))});
  ASSERT_EQ(instanceSelf.kind(), KIND_REF);
  EXPECT_STREQ(BkValue_TextInFrameArena(instanceSelf.v), ("ref instance " + std::to_string(instance->instanceId)).c_str());
  EXPECT_EQ(Call("method_get_self", {Struct(MethodOver(Undefined(), Real(script)))}).kind(), KIND_UNDEFINED);
  EXPECT_EQ(Call("method_get_self", {Struct(self)}).kind(), KIND_UNDEFINED);
}

TEST_F(MethodBuiltins, FunctionIndexOfMethodsAndOtherValues) {
  BkValue compiled = Struct(Method(RecordingScript));
  EXPECT_EQ(Method_GetFunctionIndex(compiled), script) << "a compiled function is found by its script slot";
  EXPECT_EQ(Method_GetFunctionIndex(Struct(MethodOver(Undefined(), Real(IndexOf("sqrt"))))), IndexOf("sqrt"));
  EXPECT_EQ(Method_GetFunctionIndex(Real(script)), -1);
  EXPECT_EQ(Method_GetFunctionIndex(Struct(NewStruct())), -1);
}

TEST_F(MethodBuiltins, ThePrototypeNamesTheFunctionInItsToString) {
  // Regression: the prototype is first made while the collector's roots are set up,
  // before the root container exists; it must still end up a root, or a pass with no
  // method value alive would free it under the process-wide pointer.
  BkObjectBase* prototype = MethodPrototype_Get();
  EXPECT_EQ(prototype, MethodPrototype_Get());
  EXPECT_STREQ(prototype->className, "[[Method]]");
  EXPECT_EQ(prototype->objectKind, OBJECT_KIND_NATIVE_PROTOTYPE);
  EXPECT_TRUE(GC_IsRoot(prototype));
  const BkValue* toString = Member(prototype, "toString");
  ASSERT_NE(toString, nullptr);
  ASSERT_TRUE(Object_IsMethod(toString->obj));
  BkObjectBase* named = MethodOver(Undefined(), Real(script));
  Owned text;
  Method_CallValue(named, &text.v, *toString, 0, nullptr);
  EXPECT_EQ(text.text(), "function zvk_Script_record");
}

}  // namespace
