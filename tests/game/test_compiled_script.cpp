// A small game script written on the compiled-code interface, as the game's scripts are,
// with its results checked. It is the model that compiled game code follows:
//
//   function Upgrade(_key, _base) constructor {
//     static upgradeCount = 0;
//     key = _key; base = _base; tier = 0; tierValues = [_base, _base * 2, _base * 4];
//     static describe = function() { return key + " tier " + string(tier); }
//     upgradeCount += 1;
//   }
//   function advanceUpgradeTier(_upgrade) {    // up to the last tier
//     _upgrade.tier = min(_upgrade.tier + 1, array_length(_upgrade.tierValues) - 1);
//     _upgrade.value = _upgrade.tierValues[_upgrade.tier];
//     return _upgrade.value;
//   }
//   function nameOf(_struct, _field) { return _struct[$ _field]; }
//   function everyOtherTier(_upgrade) {
//     var found = [];
//     var values = _upgrade.tierValues;
//     for (var i = 0; i < array_length(values); i++) {
//       if (i % 2 == 0) array_push(found, values[i]);
//     }
//     return found;
//   }
//   function tierReport(_upgrade) {            // a literal of known names
//     return { key: _upgrade.key, tier: _upgrade.tier, value: _upgrade.value };
//   }
//   function failInner() {                      // "abc" * 2 raises a runtime error
//     var _text = "abc"; _text *= 2;
//     return variable_struct_get(_text, "key");
//   }
//   function failOuter() { return failInner(); }
//
// Each function registers under its compiled name (ZVK_SCRIPT, or ZVK_NESTED_SCRIPT for
// the method declared in the constructor) and its trace frame takes that name
// (FrameOf); statics run once (InitStatics); builtins are called through their typed
// wrappers (compiled_builtins.h); numbers are read in place (`.Real()`); a struct
// literal's names are declared once as its shape (LiteralShape).
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "runner/script/compiled.h"
#include "runner/script/compiled_builtins.h"
#include "runner/app/core_startup.h"
#include "runner/script/error_handler.h"
#include "runner/value/gc.h"

using namespace zvk;

namespace {

VarLink v_key{"key"};
VarLink v_base{"base"};
VarLink v_tier{"tier"};
VarLink v_tierValues{"tierValues"};
VarLink v_value{"value"};
VarLink v_describe{"describe"};
VarLink v_upgradeCount{"upgradeCount"};
VarLink v_label{"label"};
VarLink v_count{"count"};

// static describe = function() { return key + " tier " + string(tier); }
Value Upgrade_describe(Self self, Other, Args) {
  FrameOf<Upgrade_describe> frame(4);
  return self[v_key] + " tier "_s + string(self[v_tier]);
}
ZVK_NESTED_SCRIPT(Upgrade_describe, describe, Upgrade, Upgrades);

Value Upgrade(Self self, Other, Args args) {
  FrameOf<Upgrade> frame(1);
  ConstructorBegin<Upgrade>(self);
  Self statics = InitStatics<Upgrade>([&](Self statics) {
    statics[v_upgradeCount] = 0;
    statics[v_describe] = MakeMethod<Upgrade_describe>(nullptr);
  });
  frame.line = 2;
  self[v_key] = args[0];
  self[v_base] = args[1];
  self[v_tier] = 0;
  self[v_tierValues] = NewArray({args[1], args[1] * 2.0, args[1] * 4.0});
  frame.line = 5;
  statics[v_upgradeCount] += 1.0;
  return undefined;
}
ZVK_SCRIPT(Upgrade);

Value advanceUpgradeTier(Self, Other, Args args) {
  FrameOf<advanceUpgradeTier> frame(8);
  Value upgrade = args[0];
  upgrade[v_tier] = min(upgrade[v_tier] + 1.0, array_length(upgrade[v_tierValues]) - 1.0);
  frame.line = 9;
  upgrade[v_value] = upgrade[v_tierValues][upgrade[v_tier]];
  return upgrade[v_value];
}
ZVK_SCRIPT(advanceUpgradeTier);

Value nameOf(Self, Other, Args args) {
  FrameOf<nameOf> frame(12);
  Value target = args[0];
  return target[args[1]];
}
ZVK_SCRIPT(nameOf);

Value everyOtherTier(Self, Other, Args args) {
  FrameOf<everyOtherTier> frame(13);
  Value found = NewArray();
  Value values = args[0][v_tierValues];
  for (Value i = 0; i < array_length(values); ++i) {
    if (i % 2 == 0) array_push(found, values[i]);
  }
  return found;
}
ZVK_SCRIPT(everyOtherTier);

const LiteralShape k_tierReport{v_key, v_tier, v_value};

Value tierReport(Self, Other, Args args) {
  FrameOf<tierReport> frame(14);
  Value upgrade = args[0];
  return NewStruct(k_tierReport, upgrade[v_key], upgrade[v_tier], upgrade[v_value]);
}
ZVK_SCRIPT(tierReport);

Value failInner(Self, Other, Args) {
  FrameOf<failInner> frame(15);
  // A string times a number: the runtime error is raised before the builtin call.
  Value text = "abc"_s;
  text *= Value(2.0);
  return variable_struct_get(text, "key"_s);
}
ZVK_SCRIPT(failInner);

Value failOuter(Self self, Other other, Args) {
  FrameOf<failOuter> frame(20);
  return CallScript(failInner, self, other);
}
ZVK_SCRIPT(failOuter);

class CompiledScript : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CoreRuntime_Start()); }
  void TearDown() override { CoreRuntime_Stop(); }
};

TEST_F(CompiledScript, ConstructorSharesStaticStructAndMethod) {
  Value self(g_GlobalObject);
  Value a = New<Upgrade>(g_GlobalObject, "gold"_s, 10.0);
  Value b = New<Upgrade>(g_GlobalObject, "mithril"_s, 3.0);

  // Both structs hang off the constructor's static struct, which counts them.
  EXPECT_EQ(a.obj->prototype, StaticOf<Upgrade>());
  EXPECT_EQ(b.obj->prototype, StaticOf<Upgrade>());
  Self statics = StaticOf<Upgrade>();
  EXPECT_EQ(statics[v_upgradeCount].Real(), 2.0);

  // The static method is found through the prototype and runs with self = the struct.
  Value describe = a[v_describe];
  Value text = CallValue(describe, a.obj, a.obj);
  EXPECT_STREQ(text.Text(), "gold tier 0");
}

TEST_F(CompiledScript, MemberAccessBySlotOnSelfAndOnAnotherStruct) {
  Value up = New<Upgrade>(g_GlobalObject, "gold"_s, 10.0);
  EXPECT_EQ(CallScript(advanceUpgradeTier, g_GlobalObject, g_GlobalObject, up).Real(), 20.0);
  EXPECT_EQ(CallScript(advanceUpgradeTier, g_GlobalObject, g_GlobalObject, up).Real(), 40.0);
  EXPECT_EQ(CallScript(advanceUpgradeTier, g_GlobalObject, g_GlobalObject, up).Real(), 40.0) << "the last tier";
  EXPECT_EQ(up[v_tier].Real(), 2.0);

  // Self access writes own members through the slot operations.
  Self global_self(g_GlobalObject);
  global_self[v_count] = 5;
  global_self[v_count] += 2.5;
  EXPECT_EQ(global[v_count].Real(), 7.5);
}

TEST_F(CompiledScript, StructLiteralAndRunTimeKeys) {
  Value s = NewStruct({{&v_label, "ore"_s}, {&v_count, Value(3)}});
  EXPECT_STREQ(CallScript(nameOf, g_GlobalObject, g_GlobalObject, s, "label"_s).Text(), "ore");
  EXPECT_TRUE(CallScript(nameOf, g_GlobalObject, g_GlobalObject, s, "missing"_s).IsUndefined());

  // Builtins through their typed wrappers, with arguments from compiled code.
  EXPECT_TRUE(static_cast<bool>(variable_struct_exists(s, "count"_s)));
  EXPECT_FALSE(static_cast<bool>(variable_struct_exists(s, "weight"_s)));
  EXPECT_EQ(struct_names_count(s).Real(), 2.0);
}

TEST_F(CompiledScript, CountedLoopOverAnArrayWithRemainderAndPush) {
  Value up = New<Upgrade>(g_GlobalObject, "gold"_s, 10.0);
  Value found = CallScript(everyOtherTier, g_GlobalObject, g_GlobalObject, up);
  ASSERT_TRUE(found.IsArray());
  ASSERT_EQ(array_length(found).Real(), 2.0);
  EXPECT_EQ(Value(found[0]).Real(), 10.0);
  EXPECT_EQ(Value(found[1]).Real(), 40.0);
}

// A literal is made without a builtin call, as the same standard struct that
// "@@NewZVKObject@@" makes; a key written twice holds the later value.
TEST_F(CompiledScript, AStructLiteralIsTheStandardStructOfTheLiteralBuiltin) {
  Value literal = NewStruct({{&v_label, "ore"_s}, {&v_count, Value(3)}, {&v_label, "gold"_s}});
  Value viaBuiltin = Call(fn_NewZVKObject, g_GlobalObject, g_GlobalObject);
  BkObjectBase* made = literal.Object();
  BkObjectBase* expected = viaBuiltin.Object();
  ASSERT_NE(made, nullptr);
  ASSERT_NE(expected, nullptr);
  EXPECT_STREQ(made->className, expected->className);
  EXPECT_EQ(made->prototype, expected->prototype);
  EXPECT_EQ(made->getOwnMember, expected->getOwnMember);
  EXPECT_EQ(made->deleteMember, expected->deleteMember);
  EXPECT_EQ(made->putMember, expected->putMember);
  EXPECT_EQ(made->flags, expected->flags);
  EXPECT_EQ(made->objectKind, expected->objectKind);

  EXPECT_EQ(made->MemberCount(), 2);
  EXPECT_STREQ(Value(literal[v_label]).Text(), "gold");
  EXPECT_EQ(Value(literal[v_count]).Real(), 3.0);
}

// A literal of a declared shape is the same struct as the literal with the names
// written at it: the same members, found by name and by slot, in the struct's own room.
TEST_F(CompiledScript, AStructLiteralOfADeclaredShapeHoldsItsMembersByNameAndBySlot) {
  Value up = New<Upgrade>(g_GlobalObject, "gold"_s, 10.0);
  CallScript(advanceUpgradeTier, g_GlobalObject, g_GlobalObject, up);
  Value report = CallScript(tierReport, g_GlobalObject, g_GlobalObject, up);
  Value named = NewStruct({{&v_key, up[v_key]}, {&v_tier, up[v_tier]}, {&v_value, up[v_value]}});

  ASSERT_TRUE(report.IsStruct());
  EXPECT_EQ(report.obj->prototype, named.obj->prototype);
  EXPECT_STREQ(report.obj->className, named.obj->className);
  EXPECT_EQ(struct_names_count(report).Real(), 3.0);
  EXPECT_STREQ(Value(report[v_key]).Text(), "gold");
  EXPECT_EQ(Value(report[v_tier]).Real(), 1.0);
  EXPECT_EQ(Value(report[v_value]).Real(), 20.0);
  EXPECT_EQ(CallScript(nameOf, g_GlobalObject, g_GlobalObject, report, "value"_s).Real(), 20.0);
  for (const VarLink* name : {&v_key, &v_tier, &v_value}) EXPECT_TRUE(report.obj->IsInlineSlot(report.obj->FindSlot(name->id)));

  // Members added later go on as in any struct.
  report[v_base] = 4.0;
  EXPECT_EQ(Value(report[v_base]).Real(), 4.0);
  EXPECT_EQ(Value(report[v_value]).Real(), 20.0);
}

// The shapes the laid-down path leaves to the member-by-member one: a name given twice
// (the later value holds, the earlier one is released) and more names than the room holds.
TEST_F(CompiledScript, AStructLiteralShapeWithARepeatedNameOrPastTheRoomKeepsEveryMember) {
  const LiteralShape twice{v_label, v_count, v_label};
  Value ore = "ore"_s + "1"_s;  // text of its own, so its count is the test's to watch
  Value literal = NewStruct(twice, ore, 3, "gold"_s);
  EXPECT_EQ(literal.obj->MemberCount(), 2);
  EXPECT_STREQ(Value(literal[v_label]).Text(), "gold");
  EXPECT_EQ(Value(literal[v_count]).Real(), 3.0);
  EXPECT_EQ(ore.str->refCount, 1) << "the overwritten value is released";

  const LiteralShape nine{v_key, v_base, v_tier, v_tierValues, v_value, v_describe, v_upgradeCount, v_label, v_count};
  Value wide = NewStruct(nine, 1, 2, 3, 4, 5, 6, 7, ore, 9);
  EXPECT_EQ(wide.obj->MemberCount(), 9);
  EXPECT_EQ(Value(wide[v_key]).Real(), 1.0);
  EXPECT_EQ(Value(wide[v_upgradeCount]).Real(), 7.0);
  EXPECT_STREQ(Value(wide[v_label]).Text(), "ore1");
  EXPECT_EQ(Value(wide[v_count]).Real(), 9.0);
  EXPECT_FALSE(wide.obj->IsInlineSlot(wide.obj->FindSlot(v_count.id)));
  wide = Value();
  literal = Value();
  GC_CollectAll();
  EXPECT_EQ(ore.str->refCount, 1) << "the collected literals released their text";
}

TEST_F(CompiledScript, StringConcatenationMakesNewOwnedText) {
  Value greeting = "dig"_s;
  const SharedString* literal = greeting.str;
  Value joined = greeting + " deeper"_s;
  EXPECT_STREQ(joined.Text(), "dig deeper");
  joined += "!"_s;
  EXPECT_STREQ(joined.Text(), "dig deeper!");
  // The literal never changes and was never copied.
  EXPECT_STREQ(greeting.Text(), "dig");
  EXPECT_EQ(greeting.str, literal);
  EXPECT_LT(literal->length, 0) << "a literal does not own its text";
}

// Copy-on-write is steered by owner tags: the code running now (the interpreter sets
// it to its self) owns the arrays it makes and shares, and a write through another
// owner's shared array goes to a copy.
struct ArrayOwner {
  int64_t saved = g_CurrentArrayOwner;
  explicit ArrayOwner(int64_t tag) { g_CurrentArrayOwner = tag; }
  ~ArrayOwner() { g_CurrentArrayOwner = saved; }
};

TEST_F(CompiledScript, ArraysShareWithinOneOwnerAndCopyOnWriteAcrossOwners) {
  ArrayOwner first(0x1);
  Value a = NewArray({Value(1), Value(2), Value(3)});
  Value b = a;  // the same owner: both see one array
  b[0] = 10;
  EXPECT_EQ(a[0].Real(), 10.0);
  EXPECT_EQ(a.arr, b.arr);

  Value c;
  {
    ArrayOwner second(0x2);
    c = a;
    c[1] = 20;
  }
  EXPECT_EQ(a[1].Real(), 2.0);
  EXPECT_EQ(c[1].Real(), 20.0);
  EXPECT_NE(a.arr, c.arr);

  // Growing by writing past the end fills the gap with zeros.
  b[5] = 6;
  EXPECT_EQ(b.arr->length, 6);
  EXPECT_EQ(b[4].Real(), 0.0);
}

TEST_F(CompiledScript, RuntimeErrorCarriesTheScriptCallStack) {
  try {
    CallScript(failOuter, g_GlobalObject, g_GlobalObject);
    FAIL() << "the error was not thrown";
  } catch (const BkZVKException& e) {
    ASSERT_EQ(BkValue_Kind(e.value), KIND_STRUCT);
    Value exception(e.value);
    EXPECT_STREQ(exception.obj->className, "BkZVKException");
    EXPECT_STREQ(Value(exception["message"_s]).Text(),
                 "invalid type for *= lhs=abc (type=1), rhs=2 (type=0)");
    // Each frame is named from its function's registration.
    EXPECT_STREQ(Value(exception["script"_s]).Text(), "zvk_Script_failInner");
    Value stack = exception["stacktrace"_s];
    ASSERT_TRUE(stack.IsArray());
    ASSERT_EQ(stack.arr->length, 2);
    EXPECT_STREQ(Value(stack[0]).Text(), "zvk_Script_failInner (line 15)");
    EXPECT_STREQ(Value(stack[1]).Text(), "zvk_Script_failOuter (line 20)");
  }
  // Every frame was popped on the way out.
  EXPECT_EQ(g_CurrentTraceFrame, nullptr);
}

// Regression: a builtin link that never resolved kept the index -1, and the call read
// outside the builtin table.
TEST_F(CompiledScript, ACallThroughAnIndexOutsideTheBuiltinTableIsARuntimeError) {
  FunctionLink unresolved{"cs_no_such_builtin"};
  EXPECT_EQ(unresolved.index, -1);
  for (const int32_t index : {-1, g_BuiltinCount, INT32_MAX}) {
    SCOPED_TRACE(index);
    unresolved.index = index;
    try {
      Call(unresolved, g_GlobalObject, g_GlobalObject, 1.0);
      FAIL() << "the call was made";
    } catch (const BkZVKException& e) {
      Value exception(e.value);
      EXPECT_EQ(std::string(Value(exception["message"_s]).Text()),
                "attempting to call invalid builtin function with index " + std::to_string(index));
    }
  }
}

}  // namespace
