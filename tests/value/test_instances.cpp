// The instance records that variable access relies on: creation, lookups by id and by
// object, iteration over targets, and teardown.
#include <gtest/gtest.h>

#include <vector>

#include "runner/instance/instance_iterator.h"
#include "runner/value/instance_id.h"
#include "tests/value/variable_world.h"

namespace {

class Instances : public VariableWorld {
 protected:
  std::vector<BkObjectBase*> Iterate(int32_t target, BkObjectBase* self = nullptr, BkObjectBase* other = nullptr) {
    InstanceIterator iterator;
    const int32_t count = iterator.Init(target, self, other);
    std::vector<BkObjectBase*> result;
    for (; iterator.Current(); iterator.Next()) result.push_back(iterator.Current());
    EXPECT_EQ(count, static_cast<int32_t>(result.size()));
    return result;
  }
};

TEST_F(Instances, CreationRegistersTheInstanceEverywhereItIsLookedUp) {
  const int32_t before = LastInstanceId;
  CObjInstance* a = Instance_Create(childObject);
  CObjInstance* b = Instance_Create(childObject);
  EXPECT_EQ(a->instanceId, before + 1);
  EXPECT_EQ(b->instanceId, before + 2);
  EXPECT_EQ(a->objectKind, OBJECT_KIND_INSTANCE);
  EXPECT_EQ(a->object, Object_GetRecord(childObject));
  EXPECT_EQ(Object_GetRecord(childObject)->instances, (std::vector<CObjInstance*>{a, b}));
  EXPECT_EQ(Instance_FindById(a->instanceId), a);
  EXPECT_EQ(Room_GetActiveInstances()->instances, (std::vector<CObjInstance*>{a, b}));
  EXPECT_TRUE(GC_IsRoot(a));
  ASSERT_NE(a->prototype, nullptr);
  EXPECT_STREQ(a->prototype->className, "[[Instance]]");
  EXPECT_EQ(a->prototype, b->prototype);
}

TEST_F(Instances, ObjectTableLookups) {
  EXPECT_STREQ(Object_GetName(childObject), "oChild");
  EXPECT_STREQ(Object_GetName(42), "<undefined>");
  EXPECT_STREQ(Object_GetName(-1), "<undefined>");
  EXPECT_EQ(Object_FindByName("oOther"), otherObject);
  EXPECT_EQ(Object_FindByName("oother"), -1);
  EXPECT_TRUE(Object_Exists(parentObject));
  EXPECT_FALSE(Object_Exists(3));
  EXPECT_TRUE(Object_IsOrDescendsFrom(childObject, parentObject));
  EXPECT_FALSE(Object_IsOrDescendsFrom(parentObject, childObject));
}

TEST_F(Instances, IteratorYieldsWhatEachTargetDesignates) {
  CObjInstance* parent = Instance_Create(parentObject);
  CObjInstance* child = Instance_Create(childObject);
  CObjInstance* other = Instance_Create(otherObject);
  other->instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
  BkObjectBase* plain = StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT);

  using List = std::vector<BkObjectBase*>;
  EXPECT_EQ(Iterate(TARGET_SELF, plain, child), List{plain});
  EXPECT_EQ(Iterate(TARGET_OTHER, plain, child), List{child});
  EXPECT_EQ(Iterate(TARGET_ALL), (List{parent, child}));
  EXPECT_EQ(Iterate(parentObject), (List{parent, child}));  // descendants too
  EXPECT_EQ(Iterate(childObject), List{child});
  EXPECT_EQ(Iterate(otherObject), List{other});  // by object: whatever the flags
  EXPECT_EQ(Iterate(other->instanceId), List{other});
  EXPECT_EQ(Iterate(TARGET_NOONE), List{});
  EXPECT_EQ(Iterate(TARGET_GLOBAL), List{g_GlobalObject});
}

TEST_F(Instances, FreeingAnInstanceTakesItOutOfEveryList) {
  CObjInstance* keep = Instance_Create(parentObject);
  CObjInstance* drop = Instance_Create(parentObject);
  InstanceCollections_AddToArray(drop);
  InstanceCollections_AddToSet(drop);
  const int32_t dropId = drop->instanceId;
  GC_RemoveRootObject(drop);
  drop->Free(false);

  EXPECT_EQ(Instance_FindById(dropId), nullptr);
  EXPECT_EQ(Object_GetRecord(parentObject)->instances, std::vector<CObjInstance*>{keep});
  EXPECT_EQ(Room_GetActiveInstances()->instances, std::vector<CObjInstance*>{keep});
  EXPECT_TRUE(Instance_Collections().array.empty());
  EXPECT_TRUE(Instance_Collections().set.empty());
}

TEST_F(Instances, AnInstanceConvertsToItsId) {
  CObjInstance* instance = Instance_Create(parentObject);
  EXPECT_EQ(Instance_GetId(instance), instance->instanceId);
}

}  // namespace
