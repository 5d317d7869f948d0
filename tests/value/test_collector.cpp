// The collector reclaims garbage whatever its shape, weak references go dead with their
// targets, and live data survives: reachable from globals, from instances and from the
// GC context stack, through many collections of every kind.
#include <gtest/gtest.h>

#include <string>

#include "collector_world.h"

using namespace zvk;
using namespace cw;

namespace {

VarLink v_collectorNext{"collectorNext"};
VarLink v_collectorList{"collectorList"};
VarLink v_collectorFn{"collectorFn"};
VarLink v_collectorName{"collectorName"};
VarLink v_collectorN{"collectorN"};
VarLink v_collectorKeep{"collectorKeep"};
VarLink v_collectorTag{"collectorTag"};
VarLink v_ref{"ref"};

// function() { return collectorName; } as a method of the struct it is stored in.
Value ReadName(Self self, Other, Args) {
  Frame frame("zvk_Script_collectorReadName", 1);
  return self[v_collectorName];
}
ZVK_SCRIPT(ReadName);

// ---- Garbage of every shape is reclaimed ----------------------------------------------

// Each builder makes garbage that only C++ locals reach while it runs and answers one of
// its structs to watch.
struct GarbageShape {
  const char* name;
  BkObjectBase* (*build)();
};

BkObjectBase* TwoStructsPointingAtEachOther() {
  Value a = NewStruct();
  Value b = NewStruct();
  a[v_collectorNext] = b;
  b[v_collectorNext] = a;
  return a.Object();
}

BkObjectBase* StructHoldingAnArrayThatHoldsIt() {
  Value s = NewStruct();
  s[v_collectorList] = NewArray({Value(1.0), s, "text"_s});
  return s.Object();
}

BkObjectBase* MethodBoundToTheStructHoldingIt() {
  Value s = NewStruct({{&v_collectorName, "bound"_s}});
  s[v_collectorFn] = MakeMethod<ReadName>(s.Object());
  return s.Object();
}

BkObjectBase* ArraysNestedInACycle() {
  Value s = NewStruct();
  Value inner = NewArray({s, NewArray({s})});
  s[v_collectorList] = NewArray({inner, inner});
  return s.Object();
}

// Each holds the other: the target lists the weak reference, which points back weakly.
BkObjectBase* StructWithAWeakReferenceToIt() {
  Value s = NewStruct();
  auto* weak = new CWeakRef();
  weak->SetTarget(s.Object());
  s.Object()->AddWeakReference(weak);
  s[v_collectorNext] = Value(static_cast<BkObjectBase*>(weak));
  return s.Object();
}

// Long enough that the mark list grows many times over.
BkObjectBase* RingOfAThousandStructs() {
  Value first = NewStruct({{&v_collectorN, Value(0.0)}});
  Value previous = first;
  for (int i = 1; i < 1000; ++i) {
    Value next = NewStruct({{&v_collectorN, Value(static_cast<double>(i))}});
    previous[v_collectorNext] = next;
    previous = next;
  }
  previous[v_collectorNext] = first;
  return first.Object();
}

const GarbageShape kGarbageShapes[] = {
    {"two structs pointing at each other", TwoStructsPointingAtEachOther},
    {"a struct holding an array that holds it", StructHoldingAnArrayThatHoldsIt},
    {"a method value bound to the struct holding it", MethodBoundToTheStructHoldingIt},
    {"arrays nested in a cycle", ArraysNestedInACycle},
    {"a struct and a weak reference to it", StructWithAWeakReferenceToIt},
    {"a ring of a thousand structs", RingOfAThousandStructs},
};

using Collection = CollectorWorld;

TEST_F(Collection, CyclicGarbageOfEveryShapeIsReclaimedByEveryKindOfCollection) {
  for (const CollectionMode& mode : kCollectionModes) {
    for (const GarbageShape& shape : kGarbageShapes) {
      SCOPED_TRACE(std::string(shape.name) + ", " + mode.name);
      GC_CollectAll();
      const int32_t before = Live();
      BkObjectBase* watched = shape.build();
      const int32_t beforeWatch = Live();
      CWeakRef* watch = Watch(watched);
      const int32_t watchCost = Live() - beforeWatch;
      ASSERT_GT(beforeWatch, before);

      mode.collect();
      EXPECT_FALSE(Alive(watch));
      EXPECT_EQ(Live(), before + watchCost) << "every object of the garbage was freed";
      GC_RemoveRootObject(watch);
    }
  }
}

// ---- Weak references --------------------------------------------------------------------

TEST_F(Collection, AWeakReferenceGoesDeadWithItsTargetAndReadsUndefined) {
  for (const CollectionMode& mode : kCollectionModes) {
    SCOPED_TRACE(mode.name);
    Value kept = NewStruct({{&v_collectorTag, "kept"_s}});
    global[v_collectorKeep] = kept;
    CWeakRef* toKept = Watch(kept.Object());
    CWeakRef* toGarbage = Watch(NewStruct({{&v_collectorTag, "garbage"_s}}).Object());
    const Value keptRef = toKept;
    const Value garbageRef = toGarbage;
    ASSERT_TRUE(Value(garbageRef[v_ref]).IsStruct());

    mode.collect();
    EXPECT_TRUE(Alive(toKept));
    EXPECT_EQ(Value(keptRef[v_ref]).Object(), kept.Object());
    EXPECT_FALSE(Alive(toGarbage));
    EXPECT_TRUE(Value(garbageRef[v_ref]).IsUndefined()) << "\"ref\" reads undefined once the target died";
    global[v_collectorKeep] = Value();
  }
}

TEST_F(Collection, AWeakReferenceNothingElseHoldsLivesAsLongAsItsTarget) {
  Value target = NewStruct();
  global[v_collectorKeep] = target;
  auto* weak = new CWeakRef();  // reachable only through the target's list
  weak->SetTarget(target.Object());
  target.Object()->AddWeakReference(weak);
  for (const CollectionMode& mode : kCollectionModes) {
    SCOPED_TRACE(mode.name);
    mode.collect();
    ASSERT_EQ(target.Object()->weakRefCount, 1u);
    EXPECT_EQ(target.Object()->weakRefs[0], weak);
    EXPECT_EQ(weak->target, target.Object());
  }
  global[v_collectorKeep] = Value();
}

// ---- Live data survives -------------------------------------------------------------------

// What the test keeps alive, and how it checks that it is intact.
struct KeptWorld {
  Value fromGlobal;          // global.collectorKeep
  CObjInstance* instance;    // instance.collectorTag = {collectorN: 7}
  Value onContextStack;      // reachable only from the GC context stack
  CWeakRef* watches[3];
};

void Churn() {
  for (const GarbageShape& shape : kGarbageShapes) shape.build();
  NewStruct({{&v_collectorName, "plain garbage"_s}});
}

void ExpectIntact(const KeptWorld& kept) {
  for (CWeakRef* watch : kept.watches) ASSERT_TRUE(Alive(watch));
  const Value root = global[v_collectorKeep];
  ASSERT_EQ(root.Object(), kept.fromGlobal.Object());
  EXPECT_STREQ(Value(root[v_collectorName]).Text(), "keeper");
  const Value list = root[v_collectorList];
  ASSERT_TRUE(list.IsArray());
  for (int i = 0; i < 50; ++i) ASSERT_EQ(Value(list[i][v_collectorN]).Real(), i) << i;
  const Value method = root[v_collectorFn];
  EXPECT_STREQ(CallValue(method, nullptr, nullptr).Text(), "keeper") << "the bound method still reads its struct";
  const Value tag = Self(kept.instance)[v_collectorTag];
  EXPECT_EQ(Value(tag[v_collectorN]).Real(), 7);
  EXPECT_EQ(Value(kept.onContextStack[v_collectorN]).Real(), 99);
}

TEST_F(Collection, DataReachableFromGlobalsInstancesAndTheContextStackSurvivesManyCollections) {
  KeptWorld kept{};
  kept.fromGlobal = NewStruct({{&v_collectorName, "keeper"_s}});
  Value list = NewArray();
  for (int i = 0; i < 50; ++i) list[i] = NewStruct({{&v_collectorN, Value(static_cast<double>(i))}});
  kept.fromGlobal[v_collectorList] = list;
  kept.fromGlobal[v_collectorFn] = MakeMethod<ReadName>(kept.fromGlobal.Object());
  global[v_collectorKeep] = kept.fromGlobal;
  kept.instance = Instance_Create(thingObject);
  Self instanceSelf(kept.instance);
  instanceSelf[v_collectorTag] = NewStruct({{&v_collectorN, Value(7.0)}});
  kept.onContextStack = NewStruct({{&v_collectorN, Value(99.0)}});
  kept.watches[0] = Watch(Value(list[49]).Object());
  kept.watches[1] = Watch(Value(instanceSelf[v_collectorTag]).Object());
  kept.watches[2] = Watch(kept.onContextStack.Object());
  list = Value();

  GCContextScope onStack(kept.onContextStack.Object());
  int32_t liveAfterFirstRound = -1;
  for (int round = 0; round < 8; ++round) {
    for (const CollectionMode& mode : kCollectionModes) {
      SCOPED_TRACE(std::string(mode.name) + ", round " + std::to_string(round));
      Churn();
      mode.collect();
      ExpectIntact(kept);
    }
    for (int32_t g = 1; g < GC_GENERATIONS; ++g) {
      Churn();
      GC_Step(g);
      ExpectIntact(kept);
    }
    if (round == 0) liveAfterFirstRound = Live();
  }
  EXPECT_EQ(Live(), liveAfterFirstRound) << "the churned garbage does not pile up";
}

TEST_F(Collection, AnObjectLeavesTheContextStackAndThenDies) {
  CWeakRef* watch = nullptr;
  {
    Value local = NewStruct();
    watch = Watch(local.Object());
    GCContextScope scope(local.Object());
    GC_CollectAll();
    EXPECT_TRUE(Alive(watch)) << "a container being written into is a root";
  }
  GC_CollectAll();
  EXPECT_FALSE(Alive(watch));
}

TEST_F(Collection, AnInstanceLivesWhileItIsARootAndDiesWhenRemoved) {
  CObjInstance* instance = Instance_Create(thingObject);
  CWeakRef* watch = Watch(instance);
  Self self(instance);
  self[v_collectorTag] = NewStruct();
  CWeakRef* memberWatch = Watch(Value(self[v_collectorTag]).Object());
  GC_CollectAll();
  EXPECT_TRUE(Alive(watch));
  EXPECT_TRUE(Alive(memberWatch));

  GC_RemoveRootObject(instance);
  GC_CollectAll();
  EXPECT_FALSE(Alive(watch));
  EXPECT_FALSE(Alive(memberWatch));
  EXPECT_EQ(Instance_FindById(LastInstanceId), nullptr) << "its teardown took it out of the id map";
}

CObjInstance* g_AuxiliaryInstance = nullptr;
BkObjectBase* AuxiliaryInstance() { return g_AuxiliaryInstance; }

TEST_F(Collection, TheRunnersAuxiliaryInstancesAreRootsWhileARoomIsCurrent) {
  GC_AddAuxiliaryInstanceSource(AuxiliaryInstance);
  struct Case {
    const char* name;
    bool roomCurrent;
  };
  for (const Case& c : {Case{"room current", true}, Case{"no room", false}}) {
    SCOPED_TRACE(c.name);
    if (c.roomCurrent)
      Room_BeginCurrent();
    else
      Room_EndCurrent();
    g_AuxiliaryInstance = Instance_Create(thingObject);
    GC_RemoveRootObject(g_AuxiliaryInstance);  // owned by its subsystem, not by the roots
    CWeakRef* watch = Watch(g_AuxiliaryInstance);
    for (const CollectionMode& mode : kCollectionModes) mode.collect();
    EXPECT_EQ(Alive(watch), c.roomCurrent);
    g_AuxiliaryInstance = nullptr;
    GC_CollectAll();
    EXPECT_FALSE(Alive(watch));
  }
  GC_RemoveAuxiliaryInstanceSource(AuxiliaryInstance);
  Room_BeginCurrent();
}

}  // namespace
