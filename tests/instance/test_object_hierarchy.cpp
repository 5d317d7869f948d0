// Linking loaded objects: parents and children, handlers copied down from the nearest
// ancestor, and Collision handlers answering for the descendants of the object they name.
#include <gtest/gtest.h>

#include <vector>

#include "instance/object_file_fixture.h"

namespace {

OF_RECORDING_EVENT(hGrand, Step, 0);
OF_RECORDING_EVENT(hGrand, Create, 0);
OF_RECORDING_EVENT(hParent, Step, 0);
OF_RECORDING_EVENT(hA, Collision, 0);
OF_RECORDING_EVENT(hA, Collision, 2);

using of::Event;
using of::Object;

const char* CodeOf(const CEvent* handler) {
  if (!handler || handler->codeIndex < 0) return nullptr;
  return CompiledCode_Get(handler->codeIndex)->name;
}

// 0 hGrand (Step, Create) <- 1 hParent (Step) <- 2 hChild (none); 3 hOrphan names a
// missing parent; 4 and 5 name parents outside the object range.
class Hierarchy : public ObjectFile {
 protected:
  void SetUp() override {
    ObjectFile::SetUp();
    ASSERT_TRUE(Load({
        Object("hGrand", -1, {Event(EVENT_STEP, 0, "zvk_Object_hGrand_Step_0"),
                              Event(EVENT_CREATE, 0, "zvk_Object_hGrand_Create_0")}),
        Object("hParent", 0, {Event(EVENT_STEP, 0, "zvk_Object_hParent_Step_0")}),
        Object("hChild", 1),
        Object("hOrphan", 50),
        Object("hNone", -100),
        Object("hFar", 100000),
    })) << GameData_FirstError();
  }
};

TEST_F(Hierarchy, ParentsAndChildrenAreLinked) {
  const ObjectRecord* grand = Object_GetRecord(0);
  const ObjectRecord* parent = Object_GetRecord(1);
  const ObjectRecord* child = Object_GetRecord(2);
  EXPECT_EQ(child->parent, parent);
  EXPECT_EQ(parent->parent, grand);
  EXPECT_EQ(grand->parent, nullptr);
  EXPECT_EQ(grand->children.Count(), 1);
  EXPECT_EQ(grand->children.Get<ObjectRecord>(1), parent);
  EXPECT_EQ(parent->children.Get<ObjectRecord>(2), child);
  for (int32_t unlinked : {3, 4, 5}) {
    SCOPED_TRACE(unlinked);
    EXPECT_EQ(Object_GetRecord(unlinked)->parent, nullptr);
    EXPECT_EQ(Object_GetRecord(unlinked)->events.Count(), 0) << "inherits nothing";
  }
}

TEST_F(Hierarchy, TheNearestAncestorsHandlerIsCopiedDown) {
  // hParent keeps its own Step; hChild, which has none, gets hParent's, not hGrand's.
  EXPECT_STREQ(CodeOf(Handler(1, EVENT_STEP, 0)), "zvk_Object_hParent_Step_0");
  EXPECT_STREQ(CodeOf(Handler(2, EVENT_STEP, 0)), "zvk_Object_hParent_Step_0");
  EXPECT_STREQ(CodeOf(Handler(2, EVENT_CREATE, 0)), "zvk_Object_hGrand_Create_0");
  // Inherited entries are the ancestor's very record: the owner names the ancestor.
  EXPECT_EQ(Handler(2, EVENT_STEP, 0), Handler(1, EVENT_STEP, 0));
  EXPECT_EQ(Handler(2, EVENT_STEP, 0)->owner, 1);
  EXPECT_EQ(Handler(2, EVENT_CREATE, 0)->owner, 0);
  EXPECT_TRUE(Object_HasEvent(Object_GetRecord(2), EVENT_CREATE, 0));
  EXPECT_FALSE(Object_HasEvent(Object_GetRecord(2), EVENT_DESTROY, 0));
}

TEST_F(Hierarchy, HasAncestorLooksAboveTheRecordOnly) {
  const ObjectRecord* child = Object_GetRecord(2);
  EXPECT_TRUE(Object_HasAncestor(child, 1));
  EXPECT_TRUE(Object_HasAncestor(child, 0));
  EXPECT_FALSE(Object_HasAncestor(child, 2)) << "its own index is not an ancestor";
  EXPECT_FALSE(Object_HasAncestor(Object_GetRecord(0), 0));
  EXPECT_TRUE(Object_IsOrDescendsFrom(2, 2));
  EXPECT_TRUE(Object_IsOrDescendsFrom(2, 0));
  EXPECT_FALSE(Object_IsOrDescendsFrom(0, 2));
}

// 0 hP with children 1 hC1 and 2 hC2; 3 hD is a child of hC2. Object 4 hA has a Collision
// handler for hP and one of its own for hC2; 5 hAKid (child of hA) defines none.
class CollisionExpansion : public ObjectFile {
 protected:
  void SetUp() override {
    ObjectFile::SetUp();
    ASSERT_TRUE(Load({
        Object("hP"),
        Object("hC1", 0),
        Object("hC2", 0),
        Object("hD", 2),
        Object("hA", -1, {Event(EVENT_COLLISION, 0, "zvk_Object_hA_Collision_0"),
                          Event(EVENT_COLLISION, 2, "zvk_Object_hA_Collision_2")}),
        Object("hAKid", 4),
    })) << GameData_FirstError();
  }
};

TEST_F(CollisionExpansion, AHandlerForAnObjectAnswersForItsDescendants) {
  const struct {
    int32_t object, other;
    const char* code;
  } cases[] = {
      {4, 0, "zvk_Object_hA_Collision_0"},
      {4, 1, "zvk_Object_hA_Collision_0"},
      {4, 2, "zvk_Object_hA_Collision_2"},  // its own handler for hC2 stays
      {4, 3, "zvk_Object_hA_Collision_2"},  // hD: the nearest named ancestor's handler
      {5, 1, "zvk_Object_hA_Collision_0"},  // the child of hA gets the expanded keys too
      {5, 3, "zvk_Object_hA_Collision_2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.object << " vs " << c.other);
    EXPECT_STREQ(CodeOf(Handler(c.object, EVENT_COLLISION, c.other)), c.code);
  }
  EXPECT_EQ(Handler(4, EVENT_COLLISION, 1), Handler(4, EVENT_COLLISION, 0)) << "the same record";
  EXPECT_EQ(Handler(4, EVENT_COLLISION, 1)->owner, 4);
  EXPECT_EQ(Handler(0, EVENT_COLLISION, 4), nullptr) << "nothing added to the named objects";
  for (int32_t i = 0; i < 6; ++i) EXPECT_TRUE(Object_GetRecord(i)->flags & OBJECT_RECORD_COLLISIONS_EXPANDED) << i;
}

void NoCollisionCode(BkObjectBase*, BkObjectBase*) {}
void NoStepCode(BkObjectBase*, BkObjectBase*) {}

// Regression: a Collision handler set by code answered only for the object it names,
// not for its descendants, and one that replaced a loaded handler left the descendants
// answered by the replaced record.
TEST_F(CollisionExpansion, HandlersSetByCodeAreExpandedWhenSet) {
  ObjectEvents_SetHandler(5, EVENT_STEP, 0, NoStepCode);
  EXPECT_STREQ(CodeOf(Handler(4, EVENT_COLLISION, 1)), "zvk_Object_hA_Collision_0") << "expanded at load, kept";
  EXPECT_STREQ(CodeOf(Handler(5, EVENT_COLLISION, 3)), "zvk_Object_hA_Collision_2");

  ObjectEvents_SetHandler(3, EVENT_COLLISION, 0, NoCollisionCode);  // hD meets hP
  const CEvent* set = Handler(3, EVENT_COLLISION, 0);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->code, &NoCollisionCode);
  for (int32_t descendant : {1, 2, 3}) EXPECT_EQ(Handler(3, EVENT_COLLISION, descendant), set) << descendant;
  EXPECT_STREQ(CodeOf(Handler(4, EVENT_COLLISION, 3)), "zvk_Object_hA_Collision_2") << "other maps as loaded";

  ObjectEvents_SetHandler(4, EVENT_COLLISION, 0, NoCollisionCode);  // hA's handler for hP replaced
  const CEvent* replaced = Handler(4, EVENT_COLLISION, 0);
  EXPECT_EQ(replaced->code, &NoCollisionCode);
  EXPECT_EQ(Handler(4, EVENT_COLLISION, 1), replaced) << "hC1 answered by the new handler";
  EXPECT_EQ(Handler(5, EVENT_COLLISION, 1), replaced) << "and so for hA's child";
  EXPECT_STREQ(CodeOf(Handler(4, EVENT_COLLISION, 2)), "zvk_Object_hA_Collision_2") << "its own for hC2 stays";
}

TEST_F(CollisionExpansion, MarkKeptInTreesDescendsButStopsAtMarkedRecords) {
  Object_GetRecord(2)->flags |= OBJECT_RECORD_HAS_COLLISION_EVENTS;
  Object_GetRecord(0)->MarkKeptInTrees();
  EXPECT_TRUE(Object_GetRecord(0)->flags & OBJECT_RECORD_KEPT_IN_TREES);
  EXPECT_TRUE(Object_GetRecord(1)->flags & OBJECT_RECORD_KEPT_IN_TREES);
  EXPECT_FALSE(Object_GetRecord(2)->flags & OBJECT_RECORD_KEPT_IN_TREES);
  EXPECT_FALSE(Object_GetRecord(3)->flags & OBJECT_RECORD_KEPT_IN_TREES) << "not below a record it stopped at";
}

TEST_F(ObjectFile, LinkingLogsTheTimeSpentOnInheritanceAndExpansion) {
  Write({Object("hOnly")});
  ReleaseConsoleRecorder console;
  of::UseSteppingClock();
  const bool loaded = LoadWritten();
  Timing_SetClock(nullptr);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(console.text, "Collision Event time(microsecs)=250\n") << "one read before, one after";
}

}  // namespace
