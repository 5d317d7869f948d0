// The struct and constructor runtime: struct and array literals, `new`, typeof,
// instanceof, delete, throwing, the unhandled-exception handler, method calls on values,
// accessors, the arguments object and the object protocol underneath.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runner/value/internal_builtins.h"
#include "struct_world.h"

using namespace tv;

namespace {

// ---- Compiled functions the tests construct and call ----------------------------------------

struct CallLog {
  BkObjectBase* self = nullptr;
  BkObjectBase* other = nullptr;
  int argc = -1;
  std::vector<double> numbers;
  int32_t pendingConstructors = -99;
  int calls = 0;
};
CallLog g_CallLog;

void LogCall(BkObjectBase* self, BkObjectBase* other, int argc, BkValue** args) {
  ++g_CallLog.calls;
  g_CallLog.self = self;
  g_CallLog.other = other;
  g_CallLog.argc = argc;
  g_CallLog.pendingConstructors = g_PendingConstructorCount;
  g_CallLog.numbers.clear();
  for (int i = 0; i < argc; ++i)
    g_CallLog.numbers.push_back(BkValue_Kind(*args[i]) == KIND_REAL ? args[i]->real : std::nan(""));
}

// A constructor: self.value = first argument; returns 42, which `new` must drop.
BkValue* PointConstructor(BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc, BkValue** args) {
  LogCall(self, other, argc, args);
  if (argc > 0) self->SetMemberValue("value", *args[0], 7);
  BkValue_AssignReal(*result, 42);
  return result;
}

BkValue* RecordCall(BkObjectBase* self, BkObjectBase* other, BkValue* result, int argc, BkValue** args) {
  LogCall(self, other, argc, args);
  return result;
}

void RecordCallBuiltin(BkValue& result, BkObjectBase* self, BkObjectBase* other, int argc, BkValue*) {
  ++g_CallLog.calls;
  g_CallLog.self = self;
  g_CallLog.other = other;
  g_CallLog.argc = argc;
  BkValue_AssignReal(result, 7);
}

class StructRuntime : public StructWorld {
 protected:
  void SetUp() override {
    StructWorld::SetUp();
    g_CallLog = CallLog{};
  }
  // A method that `new` accepts as a constructor (a native function: flags bit 2 set).
  BkObjectBase* Constructor(CompiledFunction function) {
    BkObjectBase* method = Method(function);
    EXPECT_TRUE(method->flags & OBJECT_FLAG_NOT_SCRIPT);
    return method;
  }
};

// ---- Registration ----------------------------------------------------------------------------

TEST_F(StructRuntime, InternalBuiltinsTakeTheFirstIndicesInTheirFixedOrder) {
  const struct {
    const char* name;
    int32_t argumentCount;
  } rows[] = {
      {"@@NewZVKObject@@", 0}, {"@@NewZVKArray@@", 0}, {"@@This@@", 0},       {"@@Global@@", 0},
      {"@@try_hook@@", 2},     {"@@try_unhook@@", 0},  {"@@throw@@", 1},      {"@@finish_catch@@", 0},
      {"@@finish_finally@@", 0}, {"$PRINT", 1},        {"$FAIL", 1},          {"$ERROR", 1},
      {"ERROR", 1},            {"testFailed", 1},      {"@@typeof@@", 1},     {"@@new@@", 1},
      {"@@delete@@", 1},       {"exception_unhandled_handler", 1},            {"@@instanceof@@", 2},
      {"@@Null@@", 0},         {"@@NullObject@@", 0},  {"@@Other@@", 0},      {"@@GetInstance@@", 1},
      {"@@GlobalScope@@", 0},  {"@@NewObject@@", 0},   {"@@NewProperty@@", 0}, {"@@CopyStatic@@", 1},
      {"@@SetStatic@@", 1},
  };
  const int32_t count = static_cast<int32_t>(std::size(rows));
  ASSERT_EQ(InternalBuiltins_Builtins().size(), std::size(rows));
  ASSERT_GE(g_BuiltinCount, count);
  for (int32_t i = 0; i < count; ++i) {
    EXPECT_STREQ(g_BuiltinEntries[i].name, rows[i].name) << i;
    EXPECT_EQ(g_BuiltinEntries[i].argumentCount, rows[i].argumentCount) << rows[i].name;
  }
  // The four test-report names share one native function.
  EXPECT_EQ(g_BuiltinEntries[10].function, g_BuiltinEntries[13].function);
}

// ---- Struct literals and `new` -------------------------------------------------------------

TEST_F(StructRuntime, StructLiteralIsAnEmptyStandardStructOverTheBasePrototype) {
  Owned a = Call("@@NewZVKObject@@", {});
  Owned b = Call("@@NewZVKObject@@", {});
  ASSERT_NE(a.object(), nullptr);
  EXPECT_NE(a.object(), b.object());
  EXPECT_EQ(a.object()->prototype, StructPrototype_GetBase());
  EXPECT_EQ(b.object()->prototype, StructPrototype_GetBase());
  EXPECT_STREQ(a.object()->className, "struct");
  EXPECT_EQ(a.object()->MemberCount(), 0);
  EXPECT_EQ(a.object()->putMember, Struct_DefineOwnMember);
  EXPECT_TRUE(errors.empty());
}

TEST_F(StructRuntime, BasePrototypeCarriesTheDefaultToStringAsAHiddenFunctionObject) {
  BkObjectBase* base = StructPrototype_GetBase();
  EXPECT_EQ(base->objectKind, OBJECT_KIND_NATIVE_PROTOTYPE);
  EXPECT_EQ(base->prototype, nullptr);
  const BkValue* toString = base->FindSlot(StructPrototype_ToStringId());
  ASSERT_NE(toString, nullptr);
  EXPECT_EQ(toString->flags, 6u);
  ASSERT_TRUE(Object_IsMethod(toString->obj));
  auto* function = static_cast<CScriptRef*>(toString->obj);
  EXPECT_EQ(function->builtin, Struct_ToString);
  EXPECT_STREQ(function->className, "Function");
  const BkValue* length = function->FindSlot(StructPrototype_LengthId());
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length->real, 0.0);
  EXPECT_EQ(length->flags, 0u);
}

TEST_F(StructRuntime, NewRunsTheConstructorOnTheNewStructAndDropsItsResult) {
  BkObjectBase* constructor = Constructor(PointConstructor);
  BkObjectBase* caller = NewStruct();
  g_PendingConstructorCount = 5;
  Owned made = Call("@@NewZVKObject@@", {Struct(constructor), Real(3), Real(4)}, caller);

  ASSERT_NE(made.object(), nullptr) << "the constructor's 42 must not replace the new struct";
  EXPECT_EQ(g_CallLog.self, made.object());
  EXPECT_EQ(g_CallLog.other, caller) << "an unbound constructor runs with the caller's self as other";
  EXPECT_EQ(g_CallLog.numbers, (std::vector<double>{3, 4}));
  EXPECT_EQ(g_CallLog.pendingConstructors, 1);
  EXPECT_EQ(g_PendingConstructorCount, 5) << "restored after the call";
  EXPECT_EQ(RealMember(made.object(), "value"), 3);
  EXPECT_EQ(made.object()->prototype, static_cast<CScriptRef*>(constructor)->staticObject);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(StructRuntime, NewOfAMethodWithoutTheConstructorFlagReportsAndStillConstructs) {
  // A method as `method` makes it over a script: the constructor flag (bit 2) is clear.
  BkValue v = Undefined();
  BkValue_ConstructNewMethod(v);
  auto* method = static_cast<CScriptRef*>(v.obj);
  method->compiled = PointConstructor;
  method->staticObject = MethodObject_Create();
  ASSERT_FALSE(method->flags & OBJECT_FLAG_NOT_SCRIPT);
  Owned made = Call("@@NewZVKObject@@", {Struct(method), Real(9)});
  EXPECT_EQ(errors.only(), "target function for 'new' must be a constructor");
  ASSERT_NE(made.object(), nullptr);
  EXPECT_EQ(RealMember(made.object(), "value"), 9);
  EXPECT_EQ(made.object()->prototype, method->staticObject);
}

TEST_F(StructRuntime, NewThroughAScriptIndexStoresTheConstructorAsAGlobalOnce) {
  const int32_t script = SCRIPT_INDEX_BASE + Script_Add("zvk_Script_Point", PointConstructor, -1);
  EXPECT_EQ(g_GlobalObject->FindMemberByName("Point"), nullptr);
  Owned first = Call("@@NewZVKObject@@", {Real(script), Real(1)});
  const BkValue* global = g_GlobalObject->FindMemberByName("Point");
  ASSERT_NE(global, nullptr);
  ASSERT_TRUE(Object_IsMethod(global->obj));
  BkObjectBase* stored = global->obj;

  Owned second = Call("@@NewZVKObject@@", {Real(script), Real(2)});
  EXPECT_EQ(g_GlobalObject->FindMemberByName("Point")->obj, stored) << "the second `new` finds the variable";
  EXPECT_EQ(RealMember(first.object(), "value"), 1);
  EXPECT_EQ(RealMember(second.object(), "value"), 2);
  EXPECT_EQ(g_CallLog.calls, 2);
}

TEST_F(StructRuntime, NewOfABoundConstructorRunsWithTheBoundObjectAsOther) {
  BkObjectBase* owner = NewStruct();
  Owned made = Call("@@NewZVKObject@@", {Struct(Method(RecordCall, owner))}, NewStruct());
  EXPECT_EQ(g_CallLog.self, made.object());
  EXPECT_EQ(g_CallLog.other, owner);
}

TEST_F(StructRuntime, NewOfSomethingThatIsNotAFunctionReportsAndKeepsTheNewStruct) {
  const BkValue notFunctions[] = {Real(5), Struct(NewStruct()), Struct(nullptr), Str("Point")};
  for (const BkValue& v : notFunctions) {
    errors.clear();
    Owned made = Call("@@NewZVKObject@@", {v});
    EXPECT_NE(made.object(), nullptr);
    EXPECT_EQ(errors.messages().back(), "Trying to construct something that isn't a function");
  }
  EXPECT_EQ(g_CallLog.calls, 0);
}

TEST_F(StructRuntime, NewOfAnUnsetConstructorThrowsAReferenceError) {
  try {
    Call("@@NewZVKObject@@", {Unset()});
    FAIL() << "no exception";
  } catch (const BkZVKException& e) {
    ASSERT_EQ(BkValue_Kind(e.value), KIND_STRUCT);
    BkObjectBase* error = e.value.obj;
    EXPECT_STREQ(error->className, "Error");
    EXPECT_EQ(error->prototype, nullptr) << "a reference error has no prototype";
    EXPECT_STREQ(BkValue_StringText(*Member(error, "message")), "Trying to find a constructor which does not exist");
    EXPECT_STREQ(BkValue_StringText(*Member(error, "name")), "ReferenceError");
    EXPECT_STREQ(BkValue_StringText(*Member(error, "callstack")), "");
    const BkValue* own0 = error->FindSlot(0);
    ASSERT_NE(own0, nullptr);
    const BkValue* back = own0->obj->FindMemberByName("constructor");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->obj, error);
  }
  EXPECT_TRUE(g_ExceptionPending);
  EXPECT_EQ(g_GCContextStack.count, 0);
}

// A constructor that throws leaves the pending-constructor count and the context stack
// as they were.
BkValue* ThrowingConstructor(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue**) {
  BkValue v = Real(13);
  throw BkZVKException(v);
  return result;
}

TEST_F(StructRuntime, AThrowingConstructorRestoresTheRuntimeState) {
  g_PendingConstructorCount = 3;
  EXPECT_THROW(Call("@@NewZVKObject@@", {Struct(Constructor(ThrowingConstructor))}), BkZVKException);
  EXPECT_EQ(g_PendingConstructorCount, 3);
  EXPECT_EQ(g_GCContextStack.count, 0);
}

TEST_F(StructRuntime, NewOfABuiltinMethodPassesCountedCopiesOfTheArguments) {
  BkObjectBase* function = FunctionObject_Create(RecordCallBuiltin, 0, false);
  function->flags |= OBJECT_FLAG_NOT_SCRIPT;
  BkValue text = Str("kept");
  const int32_t before = text.str->refCount;
  Owned made = Call("@@NewZVKObject@@", {Struct(function), text});
  EXPECT_EQ(g_CallLog.self, made.object());
  EXPECT_EQ(g_CallLog.argc, 1);
  EXPECT_EQ(text.str->refCount, before) << "the copies are released after the call";
}

// ---- "@@new@@" through constructor hooks ------------------------------------------------

TEST_F(StructRuntime, NewThroughAConstructorHookMakesAStandardStruct) {
  Owned made = Call("@@new@@", {Struct(FunctionObject_Create(RecordCallBuiltin, 0, true))});
  ASSERT_NE(made.object(), nullptr);
  EXPECT_EQ(made.object()->prototype, StructPrototype_GetBase());
  EXPECT_TRUE(errors.empty());
}

TEST_F(StructRuntime, NewThroughAHookReportsWhatCannotBeConstructed) {
  const struct {
    BkValue callee;
    const char* message;
  } rows[] = {
      {Struct(FunctionObject_Create(RecordCallBuiltin, 0, false)), "Trying to construct something that does not have a constructor"},
      {Struct(NewStruct()), "Trying to construct something that isn't a function"},
      {Real(1), "Trying to construct something which isn't an object"},
      {Undefined(), "Trying to construct something which isn't an object"},
  };
  for (const auto& row : rows) {
    errors.clear();
    Owned result = Call("@@new@@", {row.callee});
    EXPECT_EQ(errors.only(), row.message);
    EXPECT_EQ(result.kind(), KIND_UNDEFINED);
  }
  EXPECT_THROW(Call("@@new@@", {Unset()}), BkZVKException);
}

// ---- "@@NewObject@@" and "@@NewProperty@@" --------------------------------------------------

TEST_F(StructRuntime, NewObjectMakesMembersFromNameValuePairs) {
  Owned made = Call("@@NewObject@@", {Str("a"), Real(1), Str("b"), Str("two"), Str("c")});
  ASSERT_NE(made.object(), nullptr);
  EXPECT_EQ(RealMember(made.object(), "a"), 1);
  EXPECT_STREQ(BkValue_StringText(*Member(made.object(), "b")), "two");
  EXPECT_EQ(Member(made.object(), "a")->flags, 7u);
  EXPECT_EQ(BkValue_Kind(*Member(made.object(), "c")), KIND_UNDEFINED) << "a name without a value";
}

TEST_F(StructRuntime, NewPropertyTakesTheSetterFirstAndTheGetterSecond) {
  BkObjectBase* setter = FunctionObject_Create(RecordCallBuiltin, 1, false);
  BkObjectBase* getter = FunctionObject_Create(RecordCallBuiltin, 0, false);
  Owned property = Call("@@NewProperty@@", {Struct(setter), Struct(getter)});
  BkObjectBase* accessor = property.object();
  ASSERT_NE(accessor, nullptr);
  EXPECT_EQ(accessor->objectKind, OBJECT_KIND_INTERNAL_ACCESSOR);
  EXPECT_EQ(BkValue_Kind(*accessor->FindSlot(0)), KIND_ACCESSOR);
  EXPECT_EQ(accessor->FindSlot(0)->obj, getter);
  EXPECT_EQ(accessor->FindSlot(1)->obj, setter);

  BkObjectBase* self = NewStruct();
  Owned read;
  Accessor_CallGetter(self, &read.v, property.v);
  EXPECT_EQ(read.v.real, 7);
  EXPECT_EQ(g_CallLog.self, self);
  EXPECT_EQ(g_CallLog.other, self);
  EXPECT_EQ(g_CallLog.argc, 0);
  Accessor_CallSetter(self, Real(5), property.v);
  EXPECT_EQ(g_CallLog.argc, 1);
  EXPECT_EQ(g_CallLog.calls, 2);
}

TEST_F(StructRuntime, AnAccessorWithoutGetterReadsUndefinedAndWithoutSetterIgnoresWrites) {
  Owned property = Call("@@NewProperty@@", {Undefined(), Undefined()});
  Owned read(Real(1));
  Accessor_CallGetter(NewStruct(), &read.v, property.v);
  EXPECT_EQ(read.kind(), KIND_UNDEFINED);
  Accessor_CallSetter(NewStruct(), Real(5), property.v);
  EXPECT_EQ(g_CallLog.calls, 0);
}

// ---- Array literals --------------------------------------------------------------------------

TEST_F(StructRuntime, ArrayLiteralHoldsTheArgumentsInOrder) {
  BkValue text = Str("c");
  const int32_t before = text.str->refCount;
  Owned array = Call("@@NewZVKArray@@", {Real(1), Real(2), text});
  ASSERT_EQ(array.kind(), KIND_ARRAY);
  ASSERT_EQ(array.v.arr->length, 3);
  EXPECT_EQ(array.v.arr->elements[0].real, 1);
  EXPECT_EQ(array.v.arr->elements[1].real, 2);
  EXPECT_STREQ(BkValue_StringText(array.v.arr->elements[2]), "c");
  EXPECT_EQ(text.str->refCount, before + 1) << "the element is a counted copy";
  EXPECT_EQ(g_CurrentArrayOwner, 0);
  Owned empty = Call("@@NewZVKArray@@", {});
  ASSERT_EQ(empty.kind(), KIND_ARRAY);
  EXPECT_EQ(empty.v.arr->length, 0);
}

TEST_F(StructRuntime, ArrayLiteralRestoresTheCopyOnWriteOwner) {
  g_CurrentArrayOwner = 77;
  Owned array = Call("@@NewZVKArray@@", {Real(1)});
  EXPECT_EQ(g_CurrentArrayOwner, 77);
}

// ---- typeof, scope values, delete, print and fail ----------------------------------------------

TEST_F(StructRuntime, TypeofNamesEveryKind) {
  BkObjectBase* method = FunctionObject_Create(RecordCallBuiltin, 0, false);
  const struct {
    BkValue value;
    const char* name;
  } rows[] = {
      {Real(1), "number"},
      {Make(KIND_INT32, 1), "number"},
      {Make(KIND_INT64, 1), "number"},
      {Make(KIND_REF, 1), "number"},
      {Str("s"), "string"},
      {Undefined(), "undefined"},
      {Unset(), "undefined"},
      {Struct(method), "function"},
      {Struct(NewStruct()), "object"},
      {Struct(nullptr), "object"},
      {Make(KIND_NULL, 0), "object"},
      {Make(KIND_BOOL, 0), "boolean"},
      {Array({}), "[[unknown]]"},
      {Make(KIND_PTR, 0), "[[unknown]]"},
      {Make(KIND_VEC3, 0), "[[unknown]]"},
      {Make(KIND_ACCESSOR, 0), "[[unknown]]"},
      {Make(KIND_ITERATOR, 0), "[[unknown]]"},
  };
  for (const auto& row : rows) EXPECT_EQ(Call("@@typeof@@", {row.value}).text(), row.name) << row.name;
  EXPECT_TRUE(errors.empty());
}

TEST_F(StructRuntime, ScopeBuiltinsGiveSelfOtherGlobalAndNull) {
  BkObjectBase* self = NewStruct();
  BkObjectBase* other = NewStruct();
  EXPECT_EQ(Call("@@This@@", {}, self, other).object(), self);
  EXPECT_EQ(Call("@@Other@@", {}, self, other).object(), other);
  EXPECT_EQ(Call("@@Global@@", {}).object(), g_GlobalObject);
  EXPECT_EQ(Call("@@GlobalScope@@", {}).object(), g_GlobalObject);
  EXPECT_EQ(Call("@@Null@@", {}).kind(), KIND_NULL);
  Owned nothing = Call("@@NullObject@@", {});
  EXPECT_EQ(nothing.kind(), KIND_STRUCT);
  EXPECT_EQ(nothing.v.obj, nullptr);
}

TEST_F(StructRuntime, GetInstanceGivesTheFirstInstanceOfATargetOrNoObject) {
  CObjInstance* first = Instance_Create(childObject);
  Instance_Create(childObject);
  EXPECT_EQ(Call("@@GetInstance@@", {Real(parentObject)}).object(), first) << "through the parent object";
  EXPECT_EQ(Call("@@GetInstance@@", {Real(first->instanceId)}).object(), first);
  Owned none = Call("@@GetInstance@@", {Real(-4)});
  EXPECT_EQ(none.kind(), KIND_STRUCT);
  EXPECT_EQ(none.v.obj, nullptr);
}

TEST_F(StructRuntime, DeleteReleasesTheArgumentItself) {
  BkValue text = tv::Make(KIND_STRING, 0);
  BkValue_ConstructCString(text, "gone");
  BkValue args[1] = {text};
  Owned result(Real(1));
  InternalBuiltin_Delete(result.v, nullptr, nullptr, 1, args);
  EXPECT_EQ(BkValue_Kind(args[0]), KIND_UNDEFINED);
  EXPECT_EQ(result.kind(), KIND_UNDEFINED);
}

TEST_F(StructRuntime, PrintWritesVerbatimAndFailReportsVerbatim) {
  DebugConsoleRecorder console;
  Call("$PRINT", {Str("50% done\n")});
  Call("$PRINT", {Real(1.5)});
  EXPECT_EQ(console.text, "50% done\n1.50");
  for (const char* name : {"$FAIL", "$ERROR", "ERROR", "testFailed"}) {
    errors.clear();
    Call(name, {Str("bad %d")});
    EXPECT_EQ(errors.only(), "bad %d") << name;
  }
}

// ---- instanceof ---------------------------------------------------------------------------------

TEST_F(StructRuntime, InstanceofFollowsThePrototypeChainToTheFunctionsOwnSlotZero) {
  BkObjectBase* function = FunctionObject_Create(RecordCallBuiltin, 0, true);
  BkObjectBase* classPrototype = NewStruct();
  function->SetSlotObject(0, classPrototype, 6);
  BkObjectBase* direct = NewStruct();
  direct->prototype = classPrototype;
  BkObjectBase* indirect = NewStruct();
  indirect->prototype = direct;

  EXPECT_EQ(Call("@@instanceof@@", {Struct(direct), Struct(function)}).v.real, 1.0);
  EXPECT_EQ(Call("@@instanceof@@", {Struct(indirect), Struct(function)}).v.real, 1.0);
  Owned no = Call("@@instanceof@@", {Struct(NewStruct()), Struct(function)});
  EXPECT_EQ(no.kind(), KIND_BOOL);
  EXPECT_EQ(no.v.real, 0.0);
  EXPECT_EQ(Call("@@instanceof@@", {Real(3), Struct(function)}).v.real, 0.0) << "a number is no instance";
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(StructRuntime, InstanceofReportsRightOperandsThatCannotAnswer) {
  BkObjectBase* plainFunction = FunctionObject_Create(RecordCallBuiltin, 0, false);  // no slot 0
  BkObjectBase* noInstanceTest = Method(RecordCall);
  const struct {
    BkValue right;
    const char* message;
  } rows[] = {
      {Real(1), "Trying to look for instances of something which isn't an object"},
      {Struct(NewStruct()), "Trying to find instances of something which isn't a function (2)"},
      {Struct(noInstanceTest), "Trying to find instances of something which isn't a function (1)"},
      {Struct(plainFunction), "Left-hand side of instanceof is not an object"},
  };
  for (const auto& row : rows) {
    errors.clear();
    Owned result = Call("@@instanceof@@", {Struct(NewStruct()), row.right});
    EXPECT_EQ(errors.only(), row.message);
    EXPECT_EQ(result.kind(), KIND_BOOL);
    EXPECT_EQ(result.v.real, 0.0);
  }
  errors.clear();
  EXPECT_EQ(Call("@@instanceof@@", {Struct(NewStruct()), Struct(nullptr)}).v.real, 0.0);
  EXPECT_TRUE(errors.empty()) << "an empty right operand is simply false";
  EXPECT_THROW(Call("@@instanceof@@", {Unset(), Struct(plainFunction)}), BkZVKException);
  EXPECT_THROW(Call("@@instanceof@@", {Real(1), Unset()}), BkZVKException);
}

// ---- Throwing and the exception state -------------------------------------------------------

TEST_F(StructRuntime, ThrowLeavesAsANativeExceptionCarryingACountedCopy) {
  BkValue text = Str("boom");
  const int32_t before = text.str->refCount;
  try {
    Call("@@throw@@", {text});
    FAIL() << "no exception";
  } catch (const BkZVKException& e) {
    EXPECT_STREQ(BkValue_StringText(e.value), "boom");
    EXPECT_EQ(text.str->refCount, before + 2) << "held by the thrown value and the exception";
  }
  EXPECT_TRUE(g_ExceptionPending);
  EXPECT_STREQ(BkValue_StringText(g_ThrownValue), "boom");
  Call("@@finish_catch@@", {});
  EXPECT_FALSE(g_ExceptionPending);
  Owned nothing = Call("@@finish_finally@@", {});
  EXPECT_EQ(nothing.kind(), KIND_UNDEFINED) << "no pending exception: nothing to re-deliver";
  ScriptException_Clear();
  EXPECT_EQ(text.str->refCount, before);
}

TEST_F(StructRuntime, FinishFinallyRedeliversAStillPendingException) {
  EXPECT_THROW(Call("@@throw@@", {Real(4)}), BkZVKException);
  try {
    Call("@@finish_finally@@", {});
    FAIL() << "no exception";
  } catch (const BkZVKException& e) {
    EXPECT_EQ(e.value.real, 4);
  }
}

TEST_F(StructRuntime, ThrowClearsTheNotFoundAndIndexErrorFlags) {
  g_VariableNotFound = true;
  g_PendingIndexError.pending = true;
  EXPECT_THROW(BkValue_Throw(Real(1)), BkZVKException);
  EXPECT_FALSE(g_VariableNotFound);
  EXPECT_FALSE(g_PendingIndexError.pending);
  EXPECT_TRUE(g_ExceptionPending);
}

TEST_F(StructRuntime, TryHooksWithoutAnInterpreterFrameDoNothing) {
  Owned a = Call("@@try_hook@@", {Real(10), Real(-1)});
  Owned b = Call("@@try_unhook@@", {});
  EXPECT_EQ(a.kind(), KIND_UNDEFINED);
  EXPECT_FALSE(g_ExceptionPending);
  EXPECT_TRUE(errors.empty());
}

// ---- The unhandled-exception handler -------------------------------------------------------

TEST_F(StructRuntime, UnhandledHandlerWithAnInvalidIndexReportsInstallsAndReturnsThePrevious) {
  Owned first = Call("exception_unhandled_handler", {Real(99999)});
  EXPECT_EQ(errors.only(), "attempting to call invalid function with script index 99999");
  EXPECT_EQ(first.kind(), KIND_UNDEFINED) << "no handler before";
  EXPECT_EQ(BkValue_Kind(g_UnhandledExceptionHandler), KIND_REAL);
  EXPECT_EQ(g_UnhandledExceptionHandler.real, 99999);

  Owned second = Call("exception_unhandled_handler", {Undefined()});
  EXPECT_EQ(second.v.real, 99999) << "the previous handler comes back";
  EXPECT_EQ(BkValue_Kind(g_UnhandledExceptionHandler), KIND_UNDEFINED);
  EXPECT_EQ(Call("exception_unhandled_handler", {Real(500000)}).kind(), KIND_UNDEFINED);
  EXPECT_EQ(errors.messages().back(), "attempting to call invalid function with script index 500000");
}

TEST_F(StructRuntime, UnhandledHandlerFromAnIndexIsAMethodAndACollectorRoot) {
  Owned previous = Call("exception_unhandled_handler", {Real(IndexOf("@@typeof@@"))});
  EXPECT_TRUE(errors.empty()) << errors.only();
  ASSERT_TRUE(JS_IsCallable(g_UnhandledExceptionHandler));
  BkObjectBase* handler = g_UnhandledExceptionHandler.obj;
  EXPECT_TRUE(GC_IsRoot(handler));

  BkObjectBase* method = Method(RecordCall);
  Owned replaced = Call("exception_unhandled_handler", {Struct(method)});
  EXPECT_EQ(replaced.object(), handler);
  EXPECT_FALSE(GC_IsRoot(handler)) << "the replaced handler leaves the roots";
  EXPECT_TRUE(GC_IsRoot(method));
}

TEST_F(StructRuntime, UnhandledHandlerThatIsNotCallableIsReportedAndInstalledAnyway) {
  BkValue text = Str("handler");
  Owned previous = Call("exception_unhandled_handler", {text});
  EXPECT_EQ(errors.only(), "argument needs to be callable");
  EXPECT_STREQ(BkValue_StringText(g_UnhandledExceptionHandler), "handler");
}

// ---- Method calls on values ----------------------------------------------------------------

TEST_F(StructRuntime, CallValueRunsABoundMethodOnItsObjectWithTheCallerAsOther) {
  BkObjectBase* owner = NewStruct();
  BkObjectBase* caller = NewStruct();
  BkValue args[2] = {Real(1), Real(2)};
  Owned result;
  EXPECT_EQ(Method_CallValue(caller, &result.v, Struct(Method(RecordCall, owner)), 2, args), 0);
  EXPECT_EQ(g_CallLog.self, owner);
  EXPECT_EQ(g_CallLog.other, caller);
  EXPECT_EQ(g_CallLog.numbers, (std::vector<double>{1, 2}));

  EXPECT_EQ(Method_CallValue(caller, &result.v, Struct(Method(RecordCall)), 0, nullptr), 0);
  EXPECT_EQ(g_CallLog.self, caller);
  EXPECT_EQ(g_CallLog.other, caller);
  EXPECT_EQ(Method_CallValue(caller, &result.v, Real(3), 0, nullptr), 1) << "not a method";
  EXPECT_EQ(Method_CallValue(caller, &result.v, Struct(NewStruct()), 0, nullptr), 1);
}

TEST_F(StructRuntime, CallValueWithOtherKeepsSelfAndOtherForUnboundMethods) {
  BkObjectBase* self = NewStruct();
  BkObjectBase* other = NewStruct();
  BkObjectBase* owner = NewStruct();
  Owned result;
  Method_CallValueWithOther(self, other, &result.v, Struct(Method(RecordCall)), 0, nullptr);
  EXPECT_EQ(g_CallLog.self, self);
  EXPECT_EQ(g_CallLog.other, other);
  Method_CallValueWithOther(self, other, &result.v, Struct(Method(RecordCall, owner)), 0, nullptr);
  EXPECT_EQ(g_CallLog.self, owner);
  EXPECT_EQ(g_CallLog.other, self);
  Method_CallValueWithOther(self, other, &result.v, Struct(FunctionObject_Create(RecordCallBuiltin, 0, false)), 0, nullptr);
  EXPECT_EQ(g_CallLog.self, self);
  EXPECT_EQ(result.v.real, 7);
}

TEST_F(StructRuntime, ScriptRecordMethodsRunTheirCompiledCode) {
  const int32_t slot = Script_Add("zvk_Script_run", RecordCall, -1);
  BkValue v = Undefined();
  BkValue_ConstructNewMethod(v);
  auto* method = static_cast<CScriptRef*>(v.obj);
  method->scriptRecord = Script_GetByIndex(slot);
  BkValue args[1] = {Real(8)};
  Owned result;
  EXPECT_EQ(Method_CallScriptOrBuiltin(nullptr, nullptr, &result.v, method, 1, args), 0);
  EXPECT_EQ(g_CallLog.numbers, (std::vector<double>{8}));
}

// ---- The arguments object ---------------------------------------------------------------------

TEST_F(StructRuntime, ArgumentsObjectHoldsLengthElementsAndCallee) {
  BkObjectBase* method = FunctionObject_Create(RecordCallBuiltin, 3, false);
  BkValue args[2] = {Real(10), Str("b")};
  BkValue arguments;
  arguments.flags = 0;
  ArgumentsObject_Create(arguments, method, 2, args, false);
  BkObjectBase* object = arguments.obj;
  EXPECT_STREQ(object->className, "Arguments");
  EXPECT_EQ(RealMember(object, "length"), 2);
  EXPECT_EQ(Member(object, "length")->flags, 6u);
  EXPECT_EQ(object->FindSlot(1)->obj->memberCountHint, 3) << "room for the declared count";

  Owned element;
  object->getOwnMember(object, &element.v, "1");
  EXPECT_STREQ(BkValue_StringText(element.v), "b");
  Owned beyond;
  object->getOwnMember(object, &beyond.v, "5");
  EXPECT_EQ(beyond.kind(), KIND_UNSET);
  EXPECT_EQ(Member(object, "callee")->obj, method);
  EXPECT_EQ(Member(object, "callee")->flags, 6u);

  BkValue noCallee;
  noCallee.flags = 0;
  ArgumentsObject_Create(noCallee, method, 0, nullptr, true);
  EXPECT_EQ(Member(noCallee.obj, "callee"), nullptr);
}

// ---- Object protocol ------------------------------------------------------------------------------

TEST_F(StructRuntime, DeletingAConfigurableMemberSucceedsAndANonConfigurableOneFails) {
  BkObjectBase* object = NewStruct();
  object->SetMemberReal("loose", 1, 7);
  object->SetMemberReal("fixed", 2, 4);
  Owned out;
  Struct_DeleteMember(object, &out.v, "loose", false);
  EXPECT_EQ(out.v.real, 1.0);
  EXPECT_EQ(BkValue_Kind(*Member(object, "loose")), KIND_UNSET);

  Struct_DeleteMember(object, &out.v, "fixed", false);
  EXPECT_EQ(out.v.real, 0.0);
  EXPECT_TRUE(errors.empty());
  Struct_DeleteMember(object, &out.v, "fixed", true);
  EXPECT_EQ(errors.only(), "Trying to delete a non-configurable variable in a strict mode script.");
  EXPECT_EQ(RealMember(object, "fixed"), 2);
  Struct_DeleteMember(object, &out.v, "never_named_anywhere", true);
  EXPECT_EQ(out.v.real, 1.0) << "an absent member deletes fine";
}

TEST_F(StructRuntime, DefineOwnMemberRefusesNewMembersOnANonWritableObject) {
  BkObjectBase* object = NewStruct();
  object->flags &= ~OBJECT_FLAG_WRITABLE;
  BkValue value = Real(1);
  value.flags = 7;
  EXPECT_EQ(Struct_DefineOwnMember(object, "added", &value, false), 0);
  EXPECT_EQ(Struct_DefineOwnMember(object, "added", &value, true), 2);
  EXPECT_EQ(object->MemberCount(), 0);
  object->flags |= OBJECT_FLAG_WRITABLE;
  EXPECT_EQ(Struct_DefineOwnMember(object, "added", &value, false), 1);
  EXPECT_EQ(RealMember(object, "added"), 1);
}

TEST_F(StructRuntime, DefineOwnMemberKeepsNonConfigurableReadOnlyMembers) {
  BkObjectBase* object = NewStruct();
  object->SetMemberReal("frozen", 1, 0);  // neither configurable nor writable
  BkValue same = Real(1);
  same.flags = 0;
  EXPECT_EQ(Struct_DefineOwnMember(object, "frozen", &same, false), 1) << "the same value and flags: nothing to do";
  BkValue other = Real(2);
  other.flags = 0;
  EXPECT_EQ(Struct_DefineOwnMember(object, "frozen", &other, false), 0);
  BkValue configurable = Real(1);
  configurable.flags = 2;
  EXPECT_EQ(Struct_DefineOwnMember(object, "frozen", &configurable, false), 0);
  EXPECT_EQ(RealMember(object, "frozen"), 1);

  object->SetMemberReal("open", 1, 7);
  EXPECT_EQ(Struct_DefineOwnMember(object, "open", &other, false), 1);
  EXPECT_EQ(RealMember(object, "open"), 2);
  EXPECT_EQ(Member(object, "open")->flags, 0u) << "the new flags are taken";
}

TEST_F(StructRuntime, IsCallableAcceptsOnlyMethodObjectsAndReportsOddKinds) {
  EXPECT_TRUE(JS_IsCallable(Struct(Method(RecordCall))));
  for (const BkValue& v : {Real(1), Undefined(), Unset(), Struct(nullptr), Struct(NewStruct()), Make(KIND_NULL, 0)})
    EXPECT_FALSE(JS_IsCallable(v));
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(JS_IsCallable(Array({})));
  EXPECT_EQ(errors.only(), "unhandled type for JS_IsCallable 2");
}

TEST_F(StructRuntime, SameValueComparesByKindThenContent) {
  BkObjectBase* object = NewStruct();
  EXPECT_TRUE(Value_SameValue(Real(1), Real(1)));
  EXPECT_FALSE(Value_SameValue(Real(std::nan("")), Real(std::nan(""))));
  EXPECT_FALSE(Value_SameValue(Real(1), Make(KIND_INT64, 1)));
  EXPECT_TRUE(Value_SameValue(Str("a"), Str("a")));
  EXPECT_TRUE(Value_SameValue(Undefined(), Undefined()));
  EXPECT_TRUE(Value_SameValue(Struct(object), Struct(object)));
  EXPECT_FALSE(Value_SameValue(Struct(object), Struct(NewStruct())));
  EXPECT_FALSE(Value_SameValue(Unset(), Unset()));
}

TEST_F(StructRuntime, ChainPrototypeLinksObjectMiddleAndNext) {
  BkObjectBase* object = NewStruct();
  BkObjectBase* middle = NewStruct();
  BkObjectBase* next = NewStruct();
  BkObjectBase_ChainPrototype(object, middle, next);
  EXPECT_EQ(object->prototype, middle);
  EXPECT_EQ(middle->prototype, next);
}

// ---- The text form of a struct ----------------------------------------------------------------

std::string TextOf(BkObjectBase* object) {
  Owned text;
  Struct_ToString(text.v, object, nullptr, 0, nullptr);
  return text.text();
}

TEST_F(StructRuntime, StructTextListsSetMembersWithStringsQuoted) {
  EXPECT_EQ(TextOf(NewStruct()), "{  }");
  EXPECT_EQ(TextOf(NewStruct({{"n", Real(1.5)}})), "{ n : 1.50 }");
  const std::string two = TextOf(NewStruct({{"a", Real(1)}, {"b", Str("x")}}));
  EXPECT_TRUE(two == "{ a : 1, b : \"x\" }" || two == "{ b : \"x\", a : 1 }") << two;

  BkObjectBase* hidden = NewStruct({{"@@internal", Real(1)}, {"u", Undefined()}});
  hidden->OwnSlot(Id("never_set"));  // an unset member
  hidden->SetSlotReal(VARIABLE_ID_STATIC_MARKER, 1, 0);
  EXPECT_EQ(TextOf(hidden), "{ u : undefined }");
}

TEST_F(StructRuntime, StructTextMarksAStructThatContainsItself) {
  BkObjectBase* loop = NewStruct();
  loop->SetMemberObject("me", loop, 7);
  TextOutput out;
  BkValue_WriteAsText(out, Struct(loop));
  const std::string text(out.data, static_cast<size_t>(out.position));
  TextOutput_Free(out);
  EXPECT_EQ(text, "{ me : \"Warning: recursive struct found\" }");
}

TEST_F(StructRuntime, StructTextNestsStructsAndArrays) {
  BkObjectBase* inner = NewStruct({{"s", Str("in")}});
  EXPECT_EQ(TextOf(NewStruct({{"inner", Struct(inner)}})), "{ inner : { s : \"in\" } }");
  EXPECT_EQ(TextOf(NewStruct({{"list", Array({Real(1), Str("t")})}})), "{ list : [ 1,\"t\" ] }");
}

void PropertyGetter(BkValue& result, BkObjectBase*, BkObjectBase*, int, BkValue*) { BkValue_AssignReal(result, 5); }

TEST_F(StructRuntime, StructTextReadsInheritedPropertyAccessorsThroughTheirGetters) {
  BkObjectBase* prototype = NewStruct();
  prototype->SetMemberObject("prop", PropertyObject_Create(nullptr, PropertyGetter, nullptr), 6);
  BkObjectBase* object = NewStruct();
  object->prototype = prototype;
  EXPECT_EQ(TextOf(object), "{ prop : 5 }");
}

}  // namespace
