// With-blocks in compiled code: the script below, written on the compiled-code
// interface, run over self, other, all, an object (with its children) and an instance
// id, nested, over a struct, and with instances created and destroyed inside the block.
//
//   // Objects: oActor; oEnemy (parent oActor); oPlayer.
//   function hurtAll(_amount) {        // an object and the objects derived from it
//     with (oActor) { hp -= _amount; lastHitBy = other; }
//   }
//   function countLiving() {           // every instance of the room
//     var _n = 0;
//     with (all) _n += 1;
//     return _n;
//   }
//   function tagSelf() {               // self: other is self as well
//     with (self) { tagged = true; taggedBy = other; }
//   }
//   function touchOther() {            // other: self and other change places
//     with (other) touchedBy = other;
//   }
//   function pick(_id) {               // an instance id
//     with (_id) picked = true;
//   }
//   function aimAtPlayers() {          // nested: the inner other is the outer target
//     with (oEnemy) { with (oPlayer) target = other; aimed = true; }
//   }
//   function visitOrder(_target) {     // who the block visits, in order
//     var _order = [];
//     with (_target) _order[array_length(_order)] = self;
//     return _order;
//   }
//   function spawnWhileVisiting() {    // new instances are not visited by the same block
//     with (oEnemy) { instance_create(oEnemy); visits += 1; }
//   }
//   function destroyWhileVisiting() {  // destroyed ones still are: the list was taken first
//     with (oEnemy) { instance_destroy(); visits += 1; }
//   }
//   function adopt(_struct) {          // a struct
//     with (_struct) owner = other;
//   }
//   function abandonHalfway() {        // leaving by an exception
//     with (oEnemy) { visits += 1; throw 1; }
//   }
#include <gtest/gtest.h>

#include <vector>

#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/script/compiled.h"
#include "runner/app/core_startup.h"
#include "runner/script/error_handler.h"
#include "support/error_capture.h"

using namespace zvk;

namespace {

// Object indices, as the game data gives them to compiled code.
int oActor = -1, oEnemy = -1, oPlayer = -1;

VarLink v_hp{"hp"};
VarLink v_lastHitBy{"lastHitBy"};
VarLink v_tagged{"tagged"};
VarLink v_taggedBy{"taggedBy"};
VarLink v_touchedBy{"touchedBy"};
VarLink v_picked{"picked"};
VarLink v_target{"target"};
VarLink v_aimed{"aimed"};
VarLink v_visits{"visits"};
VarLink v_owner{"owner"};

// The stand-ins of instance_create and instance_destroy, whose builtins live elsewhere:
// creation enters the room at once, destruction marks the instance and leaves it to the
// end of the step.
void instance_create(int object) { Instance_Create(object); }
void instance_destroy(Self self) { static_cast<CObjInstance*>(self.Object())->instanceFlags |= INSTANCE_FLAG_DESTROYED; }

Value hurtAll(Self self, Other other, Args args) {
  Frame frame("zvk_Script_hurtAll@WithBlocks", 2);
  Value amount = args[0];
  for (auto [self, other] : With(self, other, oActor)) {
    self[v_hp] -= amount;
    self[v_lastHitBy] = other;
  }
  return undefined;
}
ZVK_SCRIPT(hurtAll);

Value countLiving(Self self, Other other, Args) {
  Frame frame("zvk_Script_countLiving@WithBlocks", 5);
  Value n = 0;
  for ([[maybe_unused]] auto [self, other] : With(self, other, all)) n += 1;
  return n;
}
ZVK_SCRIPT(countLiving);

Value tagSelf(Self self, Other other, Args) {
  Frame frame("zvk_Script_tagSelf@WithBlocks", 10);
  for (auto [self, other] : With(self, other, -1)) {
    self[v_tagged] = true;
    self[v_taggedBy] = other;
  }
  return undefined;
}
ZVK_SCRIPT(tagSelf);

Value touchOther(Self self, Other other, Args) {
  Frame frame("zvk_Script_touchOther@WithBlocks", 13);
  for (auto [self, other] : With(self, other, -2)) self[v_touchedBy] = other;
  return undefined;
}
ZVK_SCRIPT(touchOther);

Value pick(Self self, Other other, Args args) {
  Frame frame("zvk_Script_pick@WithBlocks", 16);
  for (auto [self, other] : With(self, other, args[0])) self[v_picked] = true;
  return undefined;
}
ZVK_SCRIPT(pick);

Value aimAtPlayers(Self self, Other other, Args) {
  Frame frame("zvk_Script_aimAtPlayers@WithBlocks", 19);
  for (auto [self, other] : With(self, other, oEnemy)) {
    for (auto [self, other] : With(self, other, oPlayer)) self[v_target] = other;
    self[v_aimed] = true;
  }
  return undefined;
}
ZVK_SCRIPT(aimAtPlayers);

Value visitOrder(Self self, Other other, Args args) {
  Frame frame("zvk_Script_visitOrder@WithBlocks", 22);
  Value order = NewArray();
  for (auto [self, other] : With(self, other, args[0])) order[order.arr->length] = self;
  return order;
}
ZVK_SCRIPT(visitOrder);

Value spawnWhileVisiting(Self self, Other other, Args) {
  Frame frame("zvk_Script_spawnWhileVisiting@WithBlocks", 27);
  for (auto [self, other] : With(self, other, oEnemy)) {
    instance_create(oEnemy);
    self[v_visits] += 1.0;
  }
  return undefined;
}
ZVK_SCRIPT(spawnWhileVisiting);

Value destroyWhileVisiting(Self self, Other other, Args) {
  Frame frame("zvk_Script_destroyWhileVisiting@WithBlocks", 30);
  for (auto [self, other] : With(self, other, oEnemy)) {
    instance_destroy(self);
    self[v_visits] += 1.0;
  }
  return undefined;
}
ZVK_SCRIPT(destroyWhileVisiting);

Value adopt(Self self, Other other, Args args) {
  Frame frame("zvk_Script_adopt@WithBlocks", 33);
  for (auto [self, other] : With(self, other, args[0])) self[v_owner] = other;
  return undefined;
}
ZVK_SCRIPT(adopt);

Value abandonHalfway(Self self, Other other, Args) {
  Frame frame("zvk_Script_abandonHalfway@WithBlocks", 36);
  for (auto [self, other] : With(self, other, oEnemy)) {
    self[v_visits] += 1.0;
    Throw(Value(1.0));
  }
  return undefined;
}
ZVK_SCRIPT(abandonHalfway);

class WithBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CoreRuntime_Start());
    oActor = Object_Add("oActor", OBJECT_NO_PARENT)->index;
    oEnemy = Object_Add("oEnemy", oActor)->index;
    oPlayer = Object_Add("oPlayer", OBJECT_NO_PARENT)->index;
    Room_BeginCurrent();
  }
  void TearDown() override {
    Instance_DestroyAll();
    Instance_Collections() = InstanceCollections{};
    Room_EndCurrent();
    Objects_Clear();
    CoreRuntime_Stop();
  }

  static CObjInstance* Spawn(int object) { return Instance_Create(object); }
  static Value Get(BkObjectBase* object, const VarLink& variable) { return Value(object)[variable]; }
  // Whether the block gave the instance the variable at all (reading an unset one is an error).
  static bool Has(BkObjectBase* object, const VarLink& variable) {
    const BkValue* slot = object->FindSlot(variable.id);
    return slot && BkValue_Kind(*slot) != KIND_UNSET;
  }
  static std::vector<BkObjectBase*> Objects(const Value& array) {
    std::vector<BkObjectBase*> objects;
    for (int32_t i = 0; i < array.arr->length; ++i) objects.push_back(Value(array[i]).Object());
    return objects;
  }
  using List = std::vector<BkObjectBase*>;
};

TEST_F(WithBlocks, ObjectVisitsItsInstancesAndThoseOfDerivedObjectsWithOtherTheCaller) {
  CObjInstance* actor = Spawn(oActor);
  CObjInstance* enemy = Spawn(oEnemy);
  CObjInstance* player = Spawn(oPlayer);
  for (CObjInstance* i : {actor, enemy, player}) Self{i}[v_hp] = 10;

  CallScript(hurtAll, player, player, 3.0);
  EXPECT_EQ(Get(actor, v_hp).Real(), 7.0);
  EXPECT_EQ(Get(enemy, v_hp).Real(), 7.0);
  EXPECT_EQ(Get(player, v_hp).Real(), 10.0) << "not an actor";
  EXPECT_EQ(Get(enemy, v_lastHitBy).Object(), player) << "other is the caller's self";
}

TEST_F(WithBlocks, AllVisitsEveryLiveInstanceOfTheRoom) {
  Spawn(oActor);
  Spawn(oPlayer);
  CObjInstance* asleep = Spawn(oEnemy);
  asleep->instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
  EXPECT_EQ(CallScript(countLiving, g_GlobalObject, g_GlobalObject).Real(), 2.0);
}

TEST_F(WithBlocks, SelfRunsOnceWithOtherEqualToSelf) {
  CObjInstance* player = Spawn(oPlayer);
  CObjInstance* caller = Spawn(oActor);
  CallScript(tagSelf, player, caller);
  EXPECT_TRUE(static_cast<bool>(Get(player, v_tagged)));
  EXPECT_EQ(Get(player, v_taggedBy).Object(), player);
  EXPECT_FALSE(Has(caller, v_tagged));
}

TEST_F(WithBlocks, OtherRunsOnceWithSelfAndOtherExchanged) {
  CObjInstance* player = Spawn(oPlayer);
  CObjInstance* caller = Spawn(oActor);
  CallScript(touchOther, player, caller);
  EXPECT_EQ(Get(caller, v_touchedBy).Object(), player);
  EXPECT_FALSE(Has(player, v_touchedBy));
}

TEST_F(WithBlocks, InstanceIdVisitsThatInstanceWhileItIsLive) {
  CObjInstance* a = Spawn(oEnemy);
  CObjInstance* b = Spawn(oEnemy);
  CObjInstance* asleep = Spawn(oEnemy);
  asleep->instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
  CallScript(pick, g_GlobalObject, g_GlobalObject, Value(b->instanceId));
  CallScript(pick, g_GlobalObject, g_GlobalObject, Value(asleep->instanceId));
  CallScript(pick, g_GlobalObject, g_GlobalObject, Value(LastInstanceId + 1));  // names nobody
  EXPECT_FALSE(Has(a, v_picked));
  EXPECT_TRUE(static_cast<bool>(Get(b, v_picked)));
  EXPECT_FALSE(Has(asleep, v_picked));
}

TEST_F(WithBlocks, NestedBlocksSeeTheOuterTargetAsOther) {
  CObjInstance* e1 = Spawn(oEnemy);
  CObjInstance* e2 = Spawn(oEnemy);
  CObjInstance* p = Spawn(oPlayer);
  CallScript(aimAtPlayers, g_GlobalObject, g_GlobalObject);
  // Enemies are visited last to first, so the last write comes from the first enemy.
  EXPECT_EQ(Get(p, v_target).Object(), e1);
  EXPECT_TRUE(static_cast<bool>(Get(e1, v_aimed)));
  EXPECT_TRUE(static_cast<bool>(Get(e2, v_aimed))) << "the inner block left the outer one's self in place";
  EXPECT_FALSE(Has(p, v_aimed));
}

TEST_F(WithBlocks, VisitsGoFromTheLastGatheredToTheFirst) {
  CObjInstance* a = Spawn(oEnemy);
  CObjInstance* actor = Spawn(oActor);
  CObjInstance* b = Spawn(oEnemy);
  CObjInstance* c = Spawn(oEnemy);
  Spawn(oPlayer);
  EXPECT_EQ(Objects(CallScript(visitOrder, g_GlobalObject, g_GlobalObject, oEnemy)), (List{c, b, a}));
  // Derived objects' instances join in creation order.
  EXPECT_EQ(Objects(CallScript(visitOrder, g_GlobalObject, g_GlobalObject, oActor)), (List{c, b, actor, a}));
  // The order is the object's list with descendants: an instance linked again (its
  // object's lists left and rejoined, as a deactivation and re-activation do) comes last,
  // whatever its id.
  Object_RemoveInstance(b->object, b);
  Object_AddInstance(b->object, b);
  EXPECT_EQ(Objects(CallScript(visitOrder, g_GlobalObject, g_GlobalObject, oActor)), (List{b, c, actor, a}));
  // An instance that the instance manager's set also holds is gathered last, so it runs first.
  InstanceCollections_AddToSet(a);
  EXPECT_EQ(Objects(CallScript(visitOrder, g_GlobalObject, g_GlobalObject, oEnemy)), (List{a, b, c}));
}

TEST_F(WithBlocks, InstancesCreatedByTheBlockAreNotVisitedByIt) {
  CObjInstance* a = Spawn(oEnemy);
  CObjInstance* b = Spawn(oEnemy);
  Self{a}[v_visits] = 0;
  Self{b}[v_visits] = 0;
  CallScript(spawnWhileVisiting, g_GlobalObject, g_GlobalObject);
  EXPECT_EQ(Get(a, v_visits).Real(), 1.0);
  EXPECT_EQ(Get(b, v_visits).Real(), 1.0);
  const std::vector<CObjInstance*> enemies = Object_GetRecord(oEnemy)->instances.ToVector();
  ASSERT_EQ(enemies.size(), 4u);
  EXPECT_FALSE(Has(enemies[2], v_visits));
  EXPECT_FALSE(Has(enemies[3], v_visits));
}

TEST_F(WithBlocks, InstancesDestroyedByTheBlockDoNotChangeItsVisits) {
  CObjInstance* a = Spawn(oEnemy);
  CObjInstance* b = Spawn(oEnemy);
  CObjInstance* c = Spawn(oEnemy);
  for (CObjInstance* i : {a, b, c}) Self{i}[v_visits] = 0;
  CallScript(destroyWhileVisiting, g_GlobalObject, g_GlobalObject);
  for (CObjInstance* i : {a, b, c}) EXPECT_EQ(Get(i, v_visits).Real(), 1.0);
  // A later block no longer finds them.
  EXPECT_TRUE(CallScript(visitOrder, g_GlobalObject, g_GlobalObject, oEnemy).arr->length == 0);
}

TEST_F(WithBlocks, StructIsVisitedOnceAsSelf) {
  CObjInstance* caller = Spawn(oPlayer);
  Value box = NewStruct();
  CallScript(adopt, caller, caller, box);
  EXPECT_EQ(Value(box[v_owner]).Object(), caller);
}

TEST_F(WithBlocks, LeavingTheBlockByAnExceptionFreesItsList) {
  for (int i = 0; i < 3; ++i) Self{Spawn(oEnemy)}[v_visits] = 0;
  try {
    CallScript(abandonHalfway, g_GlobalObject, g_GlobalObject);
    ADD_FAILURE() << "the exception did not leave the block";
  } catch (const BkZVKException&) {
  }
  EXPECT_EQ(WithIterator_OpenLists(), 0) << "the gathered list was not freed";
  EXPECT_EQ(g_CurrentTraceFrame, nullptr);
  int visits = 0;
  for (CObjInstance* i : Object_GetRecord(oEnemy)->instances) visits += static_cast<int>(Get(i, v_visits).Real());
  EXPECT_EQ(visits, 1) << "the block stopped after its first visit";
}

// ---- The iterator under the blocks -----------------------------------------------------

class WithIteratorTargets : public WithBlocks {
 protected:
  // Runs a block over `target` with self and other given, checks that End puts both
  // back, and answers Begin's count and the selves visited.
  int32_t Visit(const BkValue& target, BkObjectBase* self, BkObjectBase* other, List* visited) {
    BkObjectBase* currentSelf = self;
    BkObjectBase* currentOther = other;
    WithIterator it;
    const int32_t count = WithIterator_Begin(&it, &currentSelf, &currentOther, target);
    if (count > 0) {
      do {
        visited->push_back(currentSelf);
        EXPECT_EQ(currentOther, self) << "other is the self around the block";
      } while (WithIterator_Next(&it, &currentSelf));
    }
    WithIterator_End(&it, &currentSelf, &currentOther);
    EXPECT_EQ(currentSelf, self);
    EXPECT_EQ(currentOther, other);
    EXPECT_EQ(WithIterator_OpenLists(), 0);
    return count;
  }
};

TEST_F(WithIteratorTargets, BeginAnswersWhatTheTargetDesignates) {
  CObjInstance* self = Spawn(oPlayer);
  CObjInstance* other = Spawn(oPlayer);
  CObjInstance* enemy = Spawn(oEnemy);
  CObjInstance* asleep = Spawn(oEnemy);
  asleep->instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
  BkObjectBase* box = NewStruct().Object();
  const int emptyObject = Object_Add("oEmpty", OBJECT_NO_PARENT)->index;

  struct Case {
    const char* what;
    Value target;
    int32_t count;
    List visited;
  } const cases[] = {
      {"self", Value(-1), 1, {self}},
      {"self (-6)", Value(-6), 1, {self}},
      {"other", Value(-2), 1, {other}},
      {"all", Value(-3), 3, {enemy, other, self}},
      {"noone", Value(-4), -1, {}},
      {"noone (-9)", Value(-9), -1, {}},
      {"global", Value(-5), -1, {}},
      {"local", Value(-7), -1, {}},
      {"-8", Value(-8), 0, {}},
      {"another negative number", Value(-100), 0, {}},
      {"an object", Value(oEnemy), 1, {enemy}},
      {"an object without instances", Value(emptyObject), 0, {}},
      {"an index naming no object", Value(999), 0, {}},
      {"an instance id", Value(enemy->instanceId), 1, {enemy}},
      {"a deactivated instance's id", Value(asleep->instanceId), 0, {}},
      {"an id naming nobody", Value(LastInstanceId + 1), 0, {}},
      {"a number as text", Value("-3"), 3, {enemy, other, self}},
      {"an int64", Value(static_cast<int64_t>(-1)), 1, {self}},
      {"a struct", Value(box), 1, {box}},
      {"undefined", Value(), -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    List visited;
    EXPECT_EQ(Visit(c.target, self, other, &visited), c.count);
    EXPECT_EQ(visited, c.visited);
  }
}

TEST_F(WithIteratorTargets, AllWithoutARoomVisitsNothing) {
  Room_EndCurrent();
  List visited;
  EXPECT_EQ(Visit(Value(-3), g_GlobalObject, g_GlobalObject, &visited), -1);
  EXPECT_TRUE(visited.empty());
  Room_BeginCurrent();
}

TEST_F(WithIteratorTargets, AValueThatDesignatesNoInstanceIsReported) {
  ErrorCapture errors;
  Value array = NewArray({Value(1)});
  Value null;
  BkValue_ConstructUnset(null);
  for (const Value& target : {array, null}) {
    errors.clear();
    List visited;
    EXPECT_EQ(Visit(target, g_GlobalObject, g_GlobalObject, &visited), -1);
    EXPECT_TRUE(visited.empty());
    EXPECT_EQ(errors.only(), "invalid with reference");
  }
}

TEST_F(WithIteratorTargets, DestroyFreesTheListOfAnUnfinishedBlock) {
  for (int i = 0; i < 3; ++i) Spawn(oEnemy);
  BkObjectBase* self = g_GlobalObject;
  BkObjectBase* other = g_GlobalObject;
  WithIterator it;
  ASSERT_EQ(WithIterator_Begin(&it, &self, &other, Value(oEnemy)), 3);
  EXPECT_EQ(WithIterator_OpenLists(), 1);
  WithIterator_Destroy(&it);
  EXPECT_EQ(WithIterator_OpenLists(), 0);
  EXPECT_FALSE(WithIterator_Next(&it, &self));
}

}  // namespace
