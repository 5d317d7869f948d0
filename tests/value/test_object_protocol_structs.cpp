// The standard objects of the object protocol (base struct prototype, standard structs,
// function objects, the reference error) and the text and JSON forms of a struct.
#include <set>
#include <string>

#ifdef ZV_HAVE_JSONC
#include <json-c/json.h>
#endif

#include "object_protocol_world.h"
#include "runner/script/error_handler.h"
#include "runner/value/convert.h"
#include "runner/value/struct_runtime.h"

namespace {

void Nothing(BkValue&, BkObjectBase*, BkObjectBase*, int, BkValue*) {}

class ProtocolStructs : public ProtocolWorld {
 protected:
  static std::string TextOf(BkObjectBase* object) {
    ValueHolder out;
    BkValue_ConstructUndefined(out.v);
    Struct_ToString(out.v, object, nullptr, 0, nullptr);
    return BkValue_StringText(out.v);
  }
  // The entries between "{ " and " }", in any order.
  static std::set<std::string> Entries(const std::string& text) {
    std::set<std::string> entries;
    EXPECT_EQ(text.substr(0, 2), "{ ") << text;
    EXPECT_EQ(text.substr(text.size() - 2), " }") << text;
    const std::string inner = text.substr(2, text.size() - 4);
    for (size_t start = 0; start < inner.size();) {
      size_t comma = inner.find(", ", start);
      if (comma == std::string::npos) comma = inner.size();
      entries.insert(inner.substr(start, comma - start));
      start = comma + 2;
    }
    return entries;
  }
};

TEST_F(ProtocolStructs, StandardStructsShareTheBasePrototype) {
  BkObjectBase* a = NewStruct();
  BkObjectBase* b = NewStruct();
  BkObjectBase* base = StructPrototype_GetBase();
  EXPECT_EQ(a->prototype, base);
  EXPECT_EQ(b->prototype, base);
  EXPECT_STREQ(a->className, "struct");
  EXPECT_EQ(a->getOwnMember, Struct_GetOwnMember);
  EXPECT_EQ(a->deleteMember, Struct_DeleteMember);
  EXPECT_EQ(a->putMember, Struct_DefineOwnMember);

  EXPECT_STREQ(base->className, "struct");
  EXPECT_EQ(base->objectKind, OBJECT_KIND_NATIVE_PROTOTYPE);
  EXPECT_EQ(base->prototype, nullptr);
  const BkValue* toString = base->FindSlot(StructPrototype_ToStringId());
  ASSERT_NE(toString, nullptr);
  EXPECT_EQ(toString->flags, 6u) << "configurable and writable, not enumerable";
  ASSERT_TRUE(JS_IsCallable(*toString));
  EXPECT_EQ(static_cast<CScriptRef*>(toString->obj)->builtin, Struct_ToString);
}

TEST_F(ProtocolStructs, FunctionObjectsCarryLengthAndTheirHooks) {
  auto* function = static_cast<CScriptRef*>(FunctionObject_Create(Nothing, 3, true));
  EXPECT_STREQ(function->className, "Function");
  EXPECT_EQ(function->objectKind, OBJECT_KIND_METHOD);
  EXPECT_EQ(function->builtin, Nothing);
  EXPECT_NE(function->constructorHook, nullptr);
  EXPECT_EQ(function->hasInstance, FunctionObject_HasInstance);
  const BkValue* length = function->FindSlot(StructPrototype_LengthId());
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length->real, 3.0);
  EXPECT_EQ(length->flags, 0u);
  EXPECT_EQ(static_cast<CScriptRef*>(FunctionObject_Create(Nothing, 0, false))->constructorHook, nullptr);
}

TEST_F(ProtocolStructs, SameValueComparesPayloadsOfNumbersAndIdentityOfStructs) {
  BkObjectBase* s = NewStruct();
  BkValue int32 = Of(KIND_INT32);
  int32.i32 = 1;
  BkValue boolean = Of(KIND_BOOL);
  boolean.real = 1.0;
  EXPECT_TRUE(Value_SameValue(Real(2), Real(2)));
  EXPECT_FALSE(Value_SameValue(Real(2), int32)) << "different kinds";
  EXPECT_TRUE(Value_SameValue(Str("ore"), Str("ore")));
  EXPECT_FALSE(Value_SameValue(Str("ore"), Str("Ore")));
  EXPECT_TRUE(Value_SameValue(Of(KIND_NULL), Of(KIND_NULL)));
  EXPECT_TRUE(Value_SameValue(Struct(s), Struct(s)));
  EXPECT_FALSE(Value_SameValue(Struct(s), Struct(NewStruct())));
  EXPECT_FALSE(Value_SameValue(boolean, boolean)) << "bools are not among the kinds compared";
}

TEST_F(ProtocolStructs, ToStringPrintsOwnSetMembersAsValuesInAStruct) {
  BkObjectBase* inner = NewStruct({{"depth", Real(2)}});
  BkObjectBase* s = NewStruct({{"ore", Real(5)}, {"name", Str("gold")}, {"nothing", Of(KIND_UNDEFINED)},
                               {"inner", Struct(inner)}, {"@@hidden", Real(1)}, {"unsetOne", Real(1)}});
  BkValue_ConstructUnset(*s->GetSlotByName("unsetOne"));
  EXPECT_EQ(Entries(TextOf(s)),
            (std::set<std::string>{"ore : 5", "name : \"gold\"", "nothing : undefined", "inner : { depth : 2 }"}));
  EXPECT_EQ(TextOf(NewStruct()), "{  }");
}

TEST_F(ProtocolStructs, ToStringOfAStructThatContainsItself) {
  BkObjectBase* s = NewStruct({{"ore", Real(5)}});
  s->SetMemberValue("self", Struct(s), 7);
  // Printed through the value text form, which marks the struct as being written.
  EXPECT_EQ(Entries(BkValue_TextInFrameArena(Struct(s))),
            (std::set<std::string>{"ore : 5", "self : \"Warning: recursive struct found\""}));
}

TEST_F(ProtocolStructs, ReferenceErrorIsThrownWithoutPrototype) {
  try {
    ThrowScriptReferenceError("nope is not set");
    FAIL() << "nothing was thrown";
  } catch (BkZVKException& e) {
    ASSERT_EQ(BkValue_Kind(e.value), KIND_STRUCT);
    BkObjectBase* error = e.value.obj;
    EXPECT_STREQ(error->className, "Error");
    EXPECT_EQ(error->prototype, nullptr);
    EXPECT_STREQ(BkValue_StringText(*Own(error, "message")), "nope is not set");
    EXPECT_STREQ(BkValue_StringText(*Own(error, "name")), "ReferenceError");
    EXPECT_STREQ(BkValue_StringText(*Own(error, "callstack")), "");
    // Own slot 0: an object whose "constructor" leads back to the error.
    const BkValue* slot0 = error->FindSlot(0);
    ASSERT_NE(slot0, nullptr);
    EXPECT_EQ(slot0->flags, 6u);
    EXPECT_EQ(Own(slot0->obj, "constructor")->obj, error);
    EXPECT_EQ(slot0->obj->prototype, StructPrototype_GetBase());
    // No prototype, so no inherited toString.
    ValueHolder toString;
    BkObjectBase_LookupNativeProperty(error, &toString.v, "toString");
    EXPECT_EQ(BkValue_Kind(toString.v), KIND_UNSET);
    EXPECT_TRUE(g_ExceptionPending);
  }
}

#ifdef ZV_HAVE_JSONC
TEST_F(ProtocolStructs, JsonObjectHasOwnMembersOverInheritedOnesAndNoMethods) {
  BkObjectBase* parent = NewStruct({{"tier", Real(9)}, {"base", Real(1)}, {"describe", Function(Nothing)}});
  BkObjectBase* child = NewStruct({{"tier", Real(2)}, {"name", Str("gold")}, {"ratio", Real(0.5)}});
  child->prototype = parent;
  child->SetMemberValue("inner", Struct(NewStruct({{"ok", Of(KIND_BOOL, 0)}})), 7);

  json_object* json = Struct_ToJsonObject(child);
  ASSERT_NE(json, nullptr);
  auto member = [&](const char* name) -> std::string {
    json_object* value = nullptr;
    if (!json_object_object_get_ex(json, name, &value)) return "<absent>";
    return json_object_to_json_string_ext(value, JSON_C_TO_STRING_PLAIN);
  };
  EXPECT_EQ(member("tier"), "2") << "the own member shadows the inherited one";
  EXPECT_EQ(member("base"), "1");
  EXPECT_EQ(member("name"), "\"gold\"");
  EXPECT_EQ(member("ratio"), "0.5");
  EXPECT_EQ(member("inner"), "{\"ok\":false}");
  EXPECT_EQ(member("describe"), "<absent>") << "methods are left out";
  EXPECT_EQ(member("toString"), "<absent>");
  json_object_put(json);
}
#endif

}  // namespace
