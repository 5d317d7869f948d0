// Rooms described in the game manifest, written and loaded back.
#include <gtest/gtest.h>

#include "room/room_file.h"

namespace {

json_object* ParseJson(const char* text) { return json_tokener_parse(text); }

TEST_F(RoomFile, ManifestRoomsResolveObjectNamesAndKeepTheirLayers) {
  json_object* rooms = ParseJson(R"([
    {"name": "rStart", "width": 320, "height": 200, "speed": 30, "persistent": true,
     "creationCode": "zvk_Room_rStart",
     "instances": [{"x": 8, "y": 9, "object": "oSys", "creationCode": "zvk_Inst_sys"},
                   {"x": 1, "y": 2, "object": "oMissing"}],
     "layers": [{"name": "Instances", "depth": 10, "instances": [0, 1]},
                {"name": "Back", "type": 1, "depth": 200, "sprite": 4, "colour": 4278190335}]}
  ])");
  ASSERT_NE(rooms, nullptr);
  std::vector<datafile::RoomDescription> descriptions;
  std::string error;
  ASSERT_TRUE(datafile::ParseRoomDescriptions(rooms, descriptions, error)) << error;
  json_object_put(rooms);
  Build(descriptions, {{"oSys", 2}});
  ASSERT_TRUE(Load()) << GameData_FirstError();

  const CRoom* room = Room_GetByIndex(0);
  EXPECT_EQ(room->name, "rStart");
  EXPECT_EQ(room->width, 320);
  EXPECT_TRUE(room->persistent);
  EXPECT_EQ(room->creationCode, codes.IndexOf("zvk_Room_rStart"));
  ASSERT_EQ(room->instanceDefinitions.size(), 2u);
  EXPECT_EQ(room->instanceDefinitions[0].objectIndex, 2);
  EXPECT_EQ(room->instanceDefinitions[1].objectIndex, -1);  // an unknown name places nothing
  EXPECT_EQ(room->instanceDefinitions[0].creationCode, codes.IndexOf("zvk_Inst_sys"));
  ASSERT_EQ(room->layers.size(), 2u);
  EXPECT_EQ(room->layers[0].name, "Instances");
  EXPECT_EQ(room->layers[0].elements.size(), 2u);
  EXPECT_EQ(room->layers[1].elements[0].spriteIndex, 4);
  EXPECT_EQ(room->layers[1].elements[0].blend, 0xFF);
}

TEST(RoomManifest, MalformedEntriesNameWhereTheyAre) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"name": "r"})", "not an array"},
      {R"([3])", "[0]: not an object"},
      {R"([{"width": 3}])", "[0]: a room needs a name"},
      {R"([{"name": "r", "width": "wide"}])", "[0].width: wrong type"},
      {R"([{"name": "r", "layers": [{"depth": 1}, {"instances": [1, "x"]}]}])", "[0].layers[1].instances: wrong type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    json_object* root = json_tokener_parse(c.json);
    std::vector<datafile::RoomDescription> descriptions;
    std::string error;
    EXPECT_FALSE(datafile::ParseRoomDescriptions(root, descriptions, error));
    EXPECT_EQ(error, c.error);
    json_object_put(root);
  }
}

}  // namespace
