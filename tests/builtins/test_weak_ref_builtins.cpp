// Weak references: made to structs and instances, dead once the target is freed, and
// weak_ref_any_alive over ranges of an array.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/test_math_world.h"

using tv::Owned;
using tv::Real;
using tv::Struct;
using tv::Undefined;

namespace {

class WeakRefBuiltins : public MathWorld {
 protected:
  // A weak reference the fixture keeps (as an array element, so the collector sees it).
  BkValue WeakTo(BkValue target) {
    Owned made = Call("weak_ref_create", {target});
    EXPECT_EQ(made.kind(), KIND_STRUCT);
    return Array({made.v}).arr->elements[0];
  }
  bool Alive(BkValue weak) { return Bool(Call("weak_ref_alive", {weak})); }
  // Any-alive's answer: "true", "false" or "undefined".
  std::string AnyAlive(std::initializer_list<BkValue> arguments) {
    const Owned r = Call("weak_ref_any_alive", arguments);
    if (r.kind() == KIND_UNDEFINED) return "undefined";
    return r.kind() == KIND_BOOL ? (r.v.real != 0 ? "true" : "false") : "<other>";
  }
};

TEST_F(WeakRefBuiltins, AWeakReferenceDiesWithItsTarget) {
  BkObjectBase* target = NewStruct();
  const BkValue weak = WeakTo(Struct(target));
  EXPECT_TRUE(Alive(weak));
  EXPECT_STREQ(weak.obj->className, "WeakRef");
  const BkValue* ref = Member(weak.obj, "ref");
  ASSERT_NE(ref, nullptr) << "the target is read through the ref member";
  target->FreeImmediately(false);
  EXPECT_FALSE(Alive(weak));
  EXPECT_EQ(static_cast<CWeakRef*>(weak.obj)->target, nullptr);
}

TEST_F(WeakRefBuiltins, InstancesAreReachedByIdOrValue) {
  CObjInstance* instance = Instance_Create(childObject);
  const BkValue byId = WeakTo(Real(instance->instanceId));
  const BkValue byValue = WeakTo(Struct(instance));
  const BkValue byObject = WeakTo(Real(childObject));
  for (const BkValue& weak : {byId, byValue, byObject}) EXPECT_EQ(static_cast<CWeakRef*>(weak.obj)->target, instance);
  EXPECT_EQ(instance->weakRefCount, 3u);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(WeakRefBuiltins, AWeakReferenceFreedFirstLeavesItsTargetsList) {
  BkObjectBase* target = NewStruct();
  const BkValue weak = WeakTo(Struct(target));
  WeakTo(Struct(target));
  EXPECT_EQ(target->weakRefCount, 2u);
  weak.obj->FreeImmediately(false);
  EXPECT_EQ(target->weakRefCount, 1u) << "the target must not keep a pointer to a freed weak reference";
}

TEST_F(WeakRefBuiltins, CreateReportsWhatItCannotReference) {
  const Owned none = Call("weak_ref_create", {Real(12345)});
  EXPECT_EQ(errors.only(), "invalid argument passed to weak_ref_create");
  EXPECT_EQ(none.kind(), KIND_UNDEFINED);
  errors.clear();
  const Owned twoArguments = Call("weak_ref_create", {Struct(NewStruct()), Real(1)});
  EXPECT_EQ(errors.only(), "incorrect number of arguments to weak_ref_create");
  EXPECT_EQ(twoArguments.kind(), KIND_STRUCT) << "the report does not stop it";
  errors.clear();
  const Owned noObject = Call("weak_ref_create", {Struct(nullptr)});
  EXPECT_EQ(noObject.kind(), KIND_UNDEFINED);
  EXPECT_EQ(errors.messages().back(), "invalid argument passed to weak_ref_create");
}

TEST_F(WeakRefBuiltins, AliveIsUndefinedForWhatIsNoWeakReference) {
  for (BkValue v : {Real(1), Undefined(), Struct(NewStruct()), Struct(nullptr)})
    EXPECT_EQ(Call("weak_ref_alive", {v}).kind(), KIND_UNDEFINED);
  EXPECT_TRUE(errors.empty());
  Call("weak_ref_alive", {});
  EXPECT_EQ(errors.only(), "incorrect number of arguments to weak_ref_alive");
}

TEST_F(WeakRefBuiltins, AnyAliveOverRangesOfAnArray) {
  BkObjectBase* kept = NewStruct();
  BkObjectBase* freed = NewStruct();
  const BkValue dead1 = WeakTo(Struct(freed));
  const BkValue dead2 = WeakTo(Struct(freed));
  const BkValue alive = WeakTo(Struct(kept));
  freed->FreeImmediately(false);
  const BkValue oneAlive = Array({dead1, alive, dead2});
  const BkValue noneAlive = Array({dead1, dead2});
  const BkValue withNumber = Array({dead1, Real(4), alive});
  const struct {
    const char* name;
    std::initializer_list<BkValue> arguments;
    const char* expected;
  } cases[] = {
      {"one of three alive", {oneAlive}, "true"},
      {"none alive", {noneAlive}, "false"},
      {"a number in the range", {withNumber}, "undefined"},
      {"a range before the number", {withNumber, Real(0), Real(1)}, "false"},
      {"a range after the number", {withNumber, Real(2)}, "true"},
      {"the live one left out", {oneAlive, Real(2), Real(5)}, "false"},
      {"a negative start shortens the count", {oneAlive, Real(-1), Real(2)}, "false"},
      {"a negative start reaching the live one", {oneAlive, Real(-1), Real(3)}, "true"},
      {"a start at the end", {oneAlive, Real(3)}, "undefined"},
      {"a count of 0", {oneAlive, Real(0), Real(0)}, "undefined"},
  };
  for (const auto& c : cases) EXPECT_EQ(AnyAlive(c.arguments), c.expected) << c.name;
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(WeakRefBuiltins, AnyAliveReportsMisuse) {
  const struct {
    std::vector<BkValue> arguments;
    const char* message;
  } cases[] = {
      {{}, "incorrect number of arguments to weak_ref_any_alive"},
      {{Array({}), Real(0), Real(0), Real(0)}, "incorrect number of arguments to weak_ref_any_alive"},
      {{Real(3)}, "first argument to weak_ref_any_alive is not an array"},
      {{Array({})}, "array passed to weak_ref_any_alive is invalid"},
  };
  for (const auto& c : cases) {
    errors.clear();
    std::vector<BkValue> arguments = c.arguments;
    std::vector<BkValue*> pointers;
    for (BkValue& v : arguments) pointers.push_back(&v);
    Owned result;
    CallBuiltinByIndex(nullptr, nullptr, &result.v, static_cast<int>(arguments.size()), IndexOf("weak_ref_any_alive"), pointers.data());
    EXPECT_EQ(errors.only(), c.message);
    EXPECT_EQ(result.kind(), KIND_UNDEFINED);
  }
}

}  // namespace
