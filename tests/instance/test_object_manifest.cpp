// Object descriptions in the game's JSON manifest: events by number or by name, parents
// by name or index, and the errors that name the faulty object.
#include <gtest/gtest.h>

#include <json-c/json.h>

#include <string>
#include <vector>

#include "instance/object_file_fixture.h"

namespace {

OF_RECORDING_EVENT(mKid, Alarm, 3);

struct Parsed {
  bool ok = false;
  std::vector<datafile::ObjectDescription> objects;
  std::string error;
};

Parsed Parse(const char* json) {
  Parsed parsed;
  json_object* root = json_tokener_parse(json);
  EXPECT_NE(root, nullptr) << json;
  parsed.ok = datafile::ParseObjectDescriptions(root, parsed.objects, parsed.error);
  json_object_put(root);
  return parsed;
}

TEST(ObjectManifest, EventsAreNamedByNumbersOrByName) {
  const struct {
    const char* event;
    int32_t type, number;
    const char* code;
  } cases[] = {
      {R"({"type": 3, "number": 2, "code": "custom"})", 3, 2, "custom"},
      {R"({"event": "Create"})", 0, 0, "zvk_Object_mA_Create_0"},
      {R"({"event": "Alarm11"})", 2, 11, "zvk_Object_mA_Alarm_11"},
      {R"({"event": "BeginStep"})", 3, 1, "zvk_Object_mA_Step_1"},
      {R"({"event": "User2"})", 7, 12, "zvk_Object_mA_Other_12"},
      {R"({"event": "DrawGUI"})", 8, 64, "zvk_Object_mA_Draw_64"},
      {R"({"event": "KeyPress", "number": 32})", 9, 32, "zvk_Object_mA_KeyPress_32"},
      {R"({"event": "Collision", "number": "mB"})", 4, 1, "zvk_Object_mA_Collision_1"},
      {R"({"event": "Collision", "number": 0})", 4, 0, "zvk_Object_mA_Collision_0"},
      {R"({"event": "CleanUp", "code": ""})", 12, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    const std::string json = std::string(R"([{"name": "mA", "events": [)") + c.event + R"(]}, {"name": "mB"}])";
    Parsed parsed = Parse(json.c_str());
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ASSERT_EQ(parsed.objects[0].events.size(), 1u);
    const datafile::EventDescription& e = parsed.objects[0].events[0];
    EXPECT_EQ(e.type, c.type);
    EXPECT_EQ(e.number, c.number);
    EXPECT_EQ(e.code, c.code);
  }
}

TEST(ObjectManifest, FieldsAndParentsAreRead) {
  Parsed parsed = Parse(R"([
    {"name": "mBase", "solid": true, "visible": false, "depth": -5, "sprite": 4, "mask": 2},
    {"name": "mKid", "parent": "mBase", "persistent": true, "managed": true,
     "physics": {"shape": 1, "friction": 0.5, "vertices": [[0, 0], [2, 3]]}},
    {"name": "mByIndex", "parent": 1}])");
  ASSERT_TRUE(parsed.ok) << parsed.error;
  const datafile::ObjectDescription& base = parsed.objects[0];
  EXPECT_TRUE(base.solid);
  EXPECT_FALSE(base.visible);
  EXPECT_EQ(base.depth, -5);
  EXPECT_EQ(base.sprite, 4);
  EXPECT_EQ(base.mask, 2);
  EXPECT_FALSE(base.usesPhysics);
  const datafile::ObjectDescription& kid = parsed.objects[1];
  EXPECT_EQ(kid.parentIndex, 0);
  EXPECT_TRUE(kid.persistent);
  EXPECT_TRUE(kid.managed);
  EXPECT_TRUE(kid.usesPhysics);
  EXPECT_EQ(kid.friction, 0.5f);
  EXPECT_EQ(kid.vertices.size(), 2u);
  EXPECT_EQ(parsed.objects[2].parentIndex, 1);
}

TEST(ObjectManifest, BadEntriesAreRefusedWithAMessageNamingTheObject) {
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"a": 1})", "objects must be an array"},
      {R"([{"depth": 1}])", "an object needs a \"name\""},
      {R"([{"name": "mA"}, {"name": "mA"}])", "object mA is defined twice"},
      {R"([{"name": "mA", "parent": "mNobody"}])", "object mA: unknown parent \"mNobody\""},
      {R"([{"name": "mA", "events": [{"event": "Teleport"}]}])", "object mA: unknown event name \"Teleport\""},
      {R"([{"name": "mA", "events": [{"event": "Alarm12"}]}])", "object mA: unknown event name \"Alarm12\""},
      {R"([{"name": "mA", "events": [{"event": "Keyboard"}]}])", "object mA: event \"Keyboard\" needs a \"number\""},
      {R"([{"name": "mA", "events": [{"event": "Collision", "number": "mX"}]}])",
       "object mA: collision with unknown object \"mX\""},
      {R"([{"name": "mA", "events": [{"type": 15, "number": 0}]}])", "object mA: event type 15 is not 0-14"},
      {R"([{"name": "mA", "events": [{"number": 0}]}])", "object mA: an event needs \"event\" or \"type\" and \"number\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Parsed parsed = Parse(c.json);
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.error, c.error);
  }
}

// The manifest, the writer and the loader agree: what the manifest says is what loads.
TEST_F(ObjectFile, AManifestWrittenAndLoadedKeepsItsObjectsAndHandlers) {
  Parsed parsed = Parse(R"([{"name": "mBase", "solid": true},
                            {"name": "mKid", "parent": "mBase", "events": [{"event": "Alarm3"}]}])");
  ASSERT_TRUE(parsed.ok) << parsed.error;
  ASSERT_TRUE(Load(parsed.objects)) << GameData_FirstError();
  EXPECT_EQ(Object_FindByName("mKid"), 1);
  EXPECT_EQ(Object_GetRecord(1)->parent, Object_GetRecord(0));
  EXPECT_TRUE(Object_GetRecord(0)->flags & OBJECT_RECORD_SOLID);
  const CEvent* alarm = Handler(1, EVENT_ALARM, 3);
  ASSERT_NE(alarm, nullptr);
  EXPECT_EQ(alarm->code, CompiledCode_FindByName("zvk_Object_mKid_Alarm_3")->event);
}

}  // namespace
