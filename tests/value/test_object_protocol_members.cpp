// Member lookup, accessors, writes, definition and deletion in the object protocol.
#include <cmath>

#include "object_protocol_world.h"
#include "runner/value/struct_runtime.h"

namespace {

BkObjectBase* g_AccessorSelf = nullptr;
double g_SetterValue = 0;

void GetNinetyNine(BkValue& result, BkObjectBase* self, BkObjectBase*, int, BkValue*) {
  g_AccessorSelf = self;
  BkValue_AssignReal(result, 99.0);
}

void SetRecorded(BkValue&, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  g_AccessorSelf = self;
  g_SetterValue = argc > 0 ? args[0].real : NAN;
}

class ObjectMembers : public ProtocolWorld {
 protected:
  void SetUp() override {
    ProtocolWorld::SetUp();
    g_AccessorSelf = nullptr;
    g_SetterValue = 0;
  }

  // A standard struct whose prototype is `parent` (its chain then goes on to the base).
  static BkObjectBase* ChildOf(BkObjectBase* parent, std::initializer_list<std::pair<const char*, BkValue>> members = {}) {
    BkObjectBase* child = NewStruct(members);
    child->prototype = parent;
    return child;
  }

  static std::string Lookup(BkObjectBase* object, const char* name) {
    ValueHolder out;
    BkObjectBase_LookupNativeProperty(object, &out.v, name);
    return Describe(out.v);
  }
  static std::string OwnViaHook(BkObjectBase* object, const char* name) {
    ValueHolder out;
    Struct_GetOwnViaHook(object, &out.v, name);
    return Describe(out.v);
  }
  static std::string Property(BkObjectBase* object, const char* name) {
    ValueHolder out;
    Struct_GetProperty(object, &out.v, name);
    return Describe(out.v);
  }
};

TEST_F(ObjectMembers, LookupWalksTheChainAndOwnViaHookDoesNot) {
  BkObjectBase* parent = NewStruct({{"gem", Real(7)}});
  BkObjectBase* child = ChildOf(parent, {{"ore", Real(5)}});
  EXPECT_EQ(Lookup(child, "ore"), "number 5");
  EXPECT_EQ(Lookup(child, "gem"), "number 7");
  EXPECT_EQ(Lookup(child, "toString"), "struct") << "the base struct prototype's";
  EXPECT_EQ(Lookup(child, "missing"), "unset");
  EXPECT_EQ(OwnViaHook(child, "ore"), "number 5");
  EXPECT_EQ(OwnViaHook(child, "gem"), "unset");
}

TEST_F(ObjectMembers, AHookOnThePrototypeAnswersForTheObjectItself) {
  // The shape of native classes: the hooks sit on the class prototype only.
  BkObjectBase* prototype = StructObject_Alloc(1, KIND_UNSET, OBJECT_KIND_NATIVE_PROTOTYPE);
  prototype->getOwnMember = Struct_GetOwnMember;
  prototype->SetMemberValue("shared", Real(2), 7);
  BkObjectBase* object = StructObject_Alloc(1, KIND_UNSET, OBJECT_KIND_STRUCT);
  object->SetMemberValue("own", Real(1), 7);
  object->prototype = prototype;
  EXPECT_EQ(Lookup(object, "own"), "number 1");
  EXPECT_EQ(OwnViaHook(object, "own"), "number 1");
  EXPECT_EQ(Lookup(object, "shared"), "number 2");

  // Without a hook anywhere on the chain nothing answers, members or not.
  prototype->getOwnMember = nullptr;
  EXPECT_EQ(Lookup(object, "own"), "unset");
}

TEST_F(ObjectMembers, GetPropertyReadsAccessorsThroughTheirGetter) {
  BkObjectBase* holder = NewStruct({{"depth", Accessor(GetNinetyNine, nullptr)}, {"broken", Accessor(nullptr, nullptr)}});
  EXPECT_EQ(Lookup(holder, "depth"), "struct") << "the lookup gives the accessor itself";
  EXPECT_EQ(Property(holder, "depth"), "number 99");
  EXPECT_EQ(g_AccessorSelf, holder);
  EXPECT_EQ(Property(holder, "broken"), "undefined") << "no getter";

  // An inherited accessor runs for the object that reads.
  BkObjectBase* child = ChildOf(holder);
  EXPECT_EQ(Property(child, "depth"), "number 99");
  EXPECT_EQ(g_AccessorSelf, child);
}

TEST_F(ObjectMembers, HasPropertyLooksAtOwnThenInheritedMembers) {
  BkObjectBase* parent = NewStruct({{"gem", Real(7)}});
  BkObjectBase* child = ChildOf(parent, {{"ore", Real(5)}});
  EXPECT_TRUE(Struct_HasProperty(child, "ore"));
  EXPECT_TRUE(Struct_HasProperty(child, "gem"));
  EXPECT_FALSE(Struct_HasProperty(child, "coal"));
  ValueHolder deleted;
  Struct_DeleteMember(child, &deleted.v, "ore", false);
  EXPECT_FALSE(Struct_HasProperty(child, "ore")) << "a deleted member is unset";
}

TEST_F(ObjectMembers, CanPutFollowsWritableBitsSettersAndTheObjectFlag) {
  BkObjectBase* parent = NewStruct();
  parent->SetMemberValue("fixed", Real(1), 3);  // enumerable, configurable, not writable
  parent->SetMemberValue("inheritedGetter", Accessor(GetNinetyNine, nullptr), 7);
  BkObjectBase* object = ChildOf(parent);
  object->SetMemberValue("plain", Real(1), 7);
  object->SetMemberValue("readOnly", Real(1), 3);
  object->SetMemberValue("withSetter", Accessor(GetNinetyNine, SetRecorded), 7);
  object->SetMemberValue("getterOnly", Accessor(GetNinetyNine, nullptr), 7);

  const struct {
    const char* name;
    bool canPut;
  } cases[] = {
      {"plain", true},
      {"readOnly", false},
      {"withSetter", true},
      {"getterOnly", false},
      {"fixed", false},           // an inherited data member's writable bit decides
      {"inheritedGetter", true},  // an inherited accessor leaves it to the object
      {"brandNew", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Struct_CanPut(object, c.name), c.canPut) << c.name;

  object->flags &= ~OBJECT_FLAG_WRITABLE;
  EXPECT_FALSE(Struct_CanPut(object, "brandNew")) << "no new members on a closed object";
  EXPECT_FALSE(Struct_CanPut(object, "inheritedGetter"));
  EXPECT_TRUE(Struct_CanPut(object, "plain")) << "own members still decide for themselves";
}

TEST_F(ObjectMembers, PutDefinesUpdatesOrRunsTheSetter) {
  BkObjectBase* parent = NewStruct({{"level", Accessor(GetNinetyNine, SetRecorded)}});
  BkObjectBase* object = ChildOf(parent);
  object->SetMemberValue("hidden", Real(1), 6);

  Struct_Put(object, Real(3), "fresh", false);
  ASSERT_NE(Own(object, "fresh"), nullptr);
  EXPECT_EQ(Own(object, "fresh")->real, 3.0);
  EXPECT_EQ(Own(object, "fresh")->flags, 7u) << "a new member is a plain one";

  Struct_Put(object, Real(4), "hidden", false);
  EXPECT_EQ(Own(object, "hidden")->real, 4.0);
  EXPECT_EQ(Own(object, "hidden")->flags, 6u) << "an existing member keeps its flags";

  Struct_Put(object, Real(8), "level", false);
  EXPECT_EQ(g_SetterValue, 8.0);
  EXPECT_EQ(g_AccessorSelf, object);
  EXPECT_EQ(Own(object, "level"), nullptr) << "the inherited setter took the write";
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ObjectMembers, RefusedPutReportsOnlyInStrictMode) {
  BkObjectBase* object = NewStruct();
  object->SetMemberValue("readOnly", Real(1), 3);
  Struct_Put(object, Real(2), "readOnly", false);
  EXPECT_TRUE(errors.empty());
  Struct_Put(object, Real(2), "readOnly", true);
  EXPECT_EQ(errors.only(), "NoMessage");
  EXPECT_EQ(Own(object, "readOnly")->real, 1.0);
}

TEST_F(ObjectMembers, DefineOwnMemberRefusesWhatTheFlagsForbid) {
  constexpr int kRefused = 0, kDone = 1;
  const struct {
    const char* what;
    uint32_t currentFlags;  // the member exists with the value 1
    double value;
    uint32_t flags;
    int result;
    double after;
    uint32_t flagsAfter;
  } cases[] = {
      {"same value and flags", 0, 1, 0, kDone, 1, 0},
      {"configurable member takes anything", 2, 5, 7, kDone, 5, 7},
      {"writable member takes a new value", 4, 5, 4, kDone, 5, 4},
      {"non-configurable cannot become configurable", 4, 1, 6, kRefused, 1, 4},
      {"non-configurable cannot change enumerability", 4, 1, 5, kRefused, 1, 4},
      {"frozen member keeps its value", 0, 2, 0, kRefused, 1, 0},
      {"frozen member cannot become writable", 0, 1, 4, kRefused, 1, 0},
  };
  for (const auto& c : cases) {
    BkObjectBase* object = NewStruct();
    object->SetMemberValue("m", Real(1), c.currentFlags);
    BkValue value = Real(c.value, c.flags);
    EXPECT_EQ(Struct_DefineOwnMember(object, "m", &value, false), c.result) << c.what;
    EXPECT_EQ(Own(object, "m")->real, c.after) << c.what;
    EXPECT_EQ(Own(object, "m")->flags, c.flagsAfter) << c.what;
    if (c.result == kRefused) {
      EXPECT_EQ(Struct_DefineOwnMember(object, "m", &value, true), 2) << c.what;
    }
  }
}

TEST_F(ObjectMembers, DefineOnAClosedObjectRefusesNewMembers) {
  BkObjectBase* object = NewStruct();
  object->flags &= ~OBJECT_FLAG_WRITABLE;
  BkValue value = Real(1, 7);
  EXPECT_EQ(Struct_DefineOwnMember(object, "m", &value, false), 0);
  EXPECT_EQ(Struct_DefineOwnMember(object, "m", &value, true), 2);
  EXPECT_EQ(Own(object, "m"), nullptr);
}

TEST_F(ObjectMembers, DefineBetweenDataAndAccessorKeepsOnlyTheCurrentAttributeBits) {
  BkObjectBase* object = NewStruct();
  object->SetMemberValue("m", Real(1), 2 | 4);  // configurable, writable, not enumerable
  BkValue accessor = Accessor(GetNinetyNine, nullptr);
  accessor.flags = 7;
  EXPECT_EQ(Struct_DefineOwnMember(object, "m", &accessor, false), 1);
  EXPECT_EQ(Own(object, "m")->obj, accessor.obj);
  EXPECT_EQ(Own(object, "m")->flags, 6u) << "enumerable is dropped: the current member lacked it";

  // Two accessors: reported, and the new one is written all the same.
  BkValue other = Accessor(nullptr, SetRecorded);
  other.flags = 6;
  EXPECT_EQ(Struct_DefineOwnMember(object, "m", &other, false), 1);
  EXPECT_EQ(errors.only(), "these are both accessors i guess??");
  EXPECT_EQ(Own(object, "m")->obj, other.obj);
}

TEST_F(ObjectMembers, DeleteOnlyConfigurableMembers) {
  BkObjectBase* object = NewStruct();
  object->SetMemberValue("loose", Str("gone soon"), 7);
  object->SetMemberValue("pinned", Real(1), 4);
  ValueHolder answer;
  Struct_DeleteMember(object, &answer.v, "loose", true);
  EXPECT_EQ(Describe(answer.v), "bool true");
  EXPECT_EQ(BkValue_Kind(*Own(object, "loose")), KIND_UNSET);

  Struct_DeleteMember(object, &answer.v, "pinned", false);
  EXPECT_EQ(Describe(answer.v), "bool false");
  EXPECT_TRUE(errors.empty());
  Struct_DeleteMember(object, &answer.v, "pinned", true);
  EXPECT_EQ(errors.only(), "Trying to delete a non-configurable variable in a strict mode script.");
  EXPECT_EQ(Own(object, "pinned")->real, 1.0);

  Struct_DeleteMember(object, &answer.v, "neverThere", true);
  EXPECT_EQ(Describe(answer.v), "bool true");
}

// ---- Array-like objects ---------------------------------------------------------------------

class ArrayLikeObjects : public ObjectMembers {
 protected:
  // A struct of class "Array" whose element container (own slot 1) holds the elements.
  static BkObjectBase* ArrayObject(std::initializer_list<BkValue> elements) {
    BkObjectBase* object = NewStruct();
    object->className = "Array";
    BkObjectBase* container = StructObject_Alloc(static_cast<int32_t>(elements.size()), KIND_UNSET, OBJECT_KIND_STRUCT);
    int32_t i = 0;
    for (const BkValue& e : elements) container->SetSlotValue(i++, e, 7);
    object->SetSlotObject(1, container, 0);
    return object;
  }
  static const BkValue* ElementOf(BkObjectBase* array, int32_t index) { return array->FindSlot(1)->obj->FindSlot(index); }
  static std::string ByKey(const BkValue& object, const BkValue& key, bool* answered) {
    ValueHolder out;
    *answered = ArrayLike_GetByKey(object, key, &out.v);
    return Describe(out.v);
  }
};

TEST_F(ArrayLikeObjects, GetByKeyReadsElementsOfArraysAndMembersOfOtherStructs) {
  BkValue array = Struct(ArrayObject({Real(10), Real(11), Real(12)}));
  BkValue plain = Struct(NewStruct({{"ore", Real(5)}, {"7", Real(70)}}));
  const struct {
    BkValue object;
    BkValue key;
    bool answered;
    const char* out;
  } cases[] = {
      {array, Real(1), true, "number 11"},
      {array, Real(1.9), true, "number 11"},  // a real key is truncated
      {array, Real(3), true, "undefined"},    // past the elements
      {array, Real(-1), true, "undefined"},
      {array, Of(KIND_UNDEFINED), true, "undefined"},
      {plain, Str("ore"), true, "number 5"},
      {plain, Real(7), true, "number 70"},  // a number names the member of its text
      {plain, Str("coal"), false, "unset"},
      {Real(3), Real(0), false, "unset"},
  };
  for (const auto& c : cases) {
    bool answered = false;
    EXPECT_EQ(ByKey(c.object, c.key, &answered), c.out) << Describe(c.key);
    EXPECT_EQ(answered, c.answered) << Describe(c.key);
  }
}

TEST_F(ArrayLikeObjects, DeleteEmptiesElementsInRangeOnly) {
  BkObjectBase* array = ArrayObject({Real(10), Real(11)});
  ValueHolder answer;
  Struct_DeleteMember(array, &answer.v, "1", false);
  EXPECT_EQ(Describe(answer.v), "bool true");
  EXPECT_EQ(BkValue_Kind(*ElementOf(array, 1)), KIND_UNDEFINED);
  Struct_DeleteMember(array, &answer.v, "2", false);
  EXPECT_EQ(Describe(answer.v), "bool false");
}

TEST_F(ArrayLikeObjects, PutsOfDigitNamesDifferBetweenArraysAndArguments) {
  BkObjectBase* array = ArrayObject({Real(10)});
  ArrayObject_Put(array, Real(99), "0");
  EXPECT_EQ(ElementOf(array, 0)->real, 10.0) << "an Array stores nothing through a digit name";
  ArrayObject_Put(array, Real(3), "label");
  EXPECT_EQ(Own(array, "label")->real, 3.0);

  ValueHolder arguments;
  BkValue args[2] = {Real(1), Real(2)};
  ArgumentsObject_Create(arguments.v, nullptr, 2, args, true);
  BkObjectBase* object = arguments.v.obj;
  ArgumentsObject_Put(object, Str("second"), "1");
  ValueHolder read;
  ArgumentsObject_GetOwnMember(object, &read.v, "1");
  EXPECT_EQ(Describe(read.v), "string second");
  ArgumentsObject_Put(object, Real(4), "extra");
  EXPECT_EQ(Own(object, "extra")->real, 4.0);

  // A script write through the protocol reaches the same element.
  Struct_Put(object, Real(5), "0", false);
  BkValue_Free(read.v);
  ArgumentsObject_GetOwnMember(object, &read.v, "0");
  EXPECT_EQ(Describe(read.v), "number 5");
}

}  // namespace
