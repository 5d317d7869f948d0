// Room records: their settings, views and cameras, copies, instance definitions, and
// the room description that room_get_info builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "asset_world.h"
#include "runner/instance/instance.h"
#include "runner/room/tile_rle.h"

namespace {

BkValue* LayerScript(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue**) { return result; }

class ObjectRoomInfo : public AssetWorld {
 protected:
  void SetUp() override {
    AssetWorld::SetUp();
    CRoom* room = Room_AddNamed("rm_level");
    room->width = 640;
    room->height = 360;
    room->creationCode = 7;
    level = Room_FindByName("rm_level");
  }
  // The names of an object's members, sorted (the property table keeps no order of its own).
  static std::vector<std::string> MemberNames(BkObjectBase* object) {
    tv::Owned names;
    BkValue value = tv::Struct(object);
    int32_t index = -1;
    EXPECT_TRUE(Function_IndexFromName("struct_get_names", &index));
    BkValue* arguments[] = {&value};
    CallBuiltinByIndex(nullptr, nullptr, &names.v, 1, index, arguments);
    std::vector<std::string> sorted = Strings(names);
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }
  static std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }
  tv::Owned Info(std::initializer_list<BkValue> arguments) { return Call("room_get_info", arguments); }
  int32_t level = -1;
};

TEST_F(ObjectRoomInfo, RoomsMadeAtRunTimeAndTheirSettings) {
  tv::Owned added = Call("room_add", {});
  EXPECT_EQ(RefTypeOf(added), REFTYPE_ROOM);
  EXPECT_EQ(Call("room_get_name", {added.v}).text(), "__newroom1");
  EXPECT_EQ(Number(Call("room_exists", {added.v})), 1);
  EXPECT_EQ(Number(Call("room_exists", {tv::Real(9)})), 0);
  Call("room_set_width", {added.v, tv::Real(100)});
  Call("room_set_height", {added.v, tv::Real(50.9)});
  Call("room_set_persistent", {added.v, tv::Real(1)});
  Call("room_set_view_enabled", {added.v, tv::Real(1)});
  const CRoom* room = Room_GetByIndex(RefIndex(added));
  EXPECT_EQ(room->width, 100);
  EXPECT_EQ(room->height, 50);
  EXPECT_TRUE(room->persistent);
  EXPECT_TRUE(room->viewsEnabled);
  // The background colour setters are kept for old scripts and do nothing.
  EXPECT_EQ(Number(Call("room_set_background_color", {added.v, tv::Real(255), tv::Real(1)})), 0);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ObjectRoomInfo, ViewportsAndCamerasOfViewsZeroToSeven) {
  Call("room_set_viewport",
       {Room(level), tv::Real(2), tv::Real(1), tv::Real(10), tv::Real(20), tv::Real(300), tv::Real(200)});
  tv::Owned port = Call("room_get_viewport", {Room(level), tv::Real(2)});
  ASSERT_EQ(Length(port), 5);
  const double expected[] = {1, 10, 20, 300, 200};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(Element(port, i).real, expected[i]);
  for (double view : {8.0, -1.0}) {
    tv::Owned none = Call("room_get_viewport", {Room(level), tv::Real(view)});
    ASSERT_EQ(Length(none), 5);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(Element(none, i).real, 0);
    EXPECT_EQ(Number(Call("room_get_camera", {Room(level), tv::Real(view)})), -1);
    Call("room_set_camera", {Room(level), tv::Real(view), tv::Real(5)});  // ignored
  }
  Call("room_set_camera", {Room(level), tv::Real(7), tv::Real(5)});
  EXPECT_EQ(Number(Call("room_get_camera", {Room(level), tv::Real(7)})), 5);
  EXPECT_EQ(Number(Call("room_get_camera", {Room(level), tv::Real(0)})), -1);
}

TEST_F(ObjectRoomInfo, ADuplicateKeepsItsCamerasAndAssignCopiesARoom) {
  ViewCamera* temporaryCamera = Cameras().CreateCamera();
  temporaryCamera->roomInstance = true;
  const int32_t temporary = temporaryCamera->id;
  Room_GetByIndex(level)->views[3].cameraId = temporary;
  tv::Owned copy = Call("room_duplicate", {Room(level)});
  EXPECT_EQ(RefTypeOf(copy), REFTYPE_ROOM);
  EXPECT_EQ(Room_GetByIndex(RefIndex(copy))->width, 640);
  // Regression: the duplicate used to share the source's camera id, so two rooms drove
  // one camera; the copy now has a camera of its own, and that one stays with it.
  const int32_t copied = Room_GetByIndex(RefIndex(copy))->views[3].cameraId;
  EXPECT_NE(copied, temporary);
  ASSERT_NE(Cameras().GetCamera(copied), nullptr);
  EXPECT_FALSE(Cameras().GetCamera(copied)->roomInstance) << "the camera stays with the new room";
  EXPECT_TRUE(Cameras().GetCamera(temporary)->roomInstance) << "the source's camera is left as it was";
  EXPECT_EQ(static_cast<uint32_t>(Call("room_duplicate", {tv::Real(40)}).v.bits), 0xFFFFFFFFu);

  const int32_t empty = Room_Add();
  errors.clear();
  Call("room_assign", {Room(empty), Room(level)});
  EXPECT_TRUE(errors.empty()) << errors.only();
  EXPECT_EQ(Room_GetByIndex(empty)->height, 360);
  Call("room_assign", {Room(empty), tv::Real(1000)});
  EXPECT_EQ(errors.messages().back(), "Error assigning a room.");
  // A room assigned to itself is replaced by a fresh copy: its views get cameras of
  // their own, and the name and size stay.
  errors.clear();
  Call("room_assign", {Room(level), Room(level)});
  EXPECT_TRUE(errors.empty()) << errors.only();
  EXPECT_NE(Room_GetByIndex(level)->views[3].cameraId, temporary);
  EXPECT_EQ(Room_GetByIndex(level)->height, 360);
  EXPECT_EQ(Room_FindByName(Room_GetName(level)), level);
}

TEST_F(ObjectRoomInfo, InstanceDefinitionsTakeNewInstanceIds) {
  tv::Owned id = Call("room_instance_add", {Room(level), tv::Real(12.7), tv::Real(-3.9), tv::Real(childObject)});
  EXPECT_EQ(RefTypeOf(id), REFTYPE_INSTANCE);
  EXPECT_EQ(RefIndex(id), LastInstanceId);
  const InstanceDefinition& definition = Room_GetByIndex(level)->instanceDefinitions.at(0);
  EXPECT_EQ(definition.x, 12);
  EXPECT_EQ(definition.y, -3) << "truncated toward zero";
  EXPECT_EQ(definition.objectIndex, childObject);
  EXPECT_EQ(
      static_cast<uint32_t>(Call("room_instance_add", {tv::Real(30), tv::Real(0), tv::Real(0), tv::Real(0)}).v.bits),
      0xFFFFFFFFu);
  Call("room_instance_clear", {Room(level)});
  EXPECT_TRUE(Room_GetByIndex(level)->instanceDefinitions.empty());
}

TEST_F(ObjectRoomInfo, WithoutViewsInstancesAndLayersOnlyTheTopLevelMembersAreThere) {
  tv::Owned info = Info({Room(level), tv::Real(0), tv::Real(0), tv::Real(0)});
  ASSERT_EQ(info.kind(), KIND_STRUCT);
  EXPECT_EQ(MemberNames(info.object()),
            Sorted({"width", "height", "persistent", "creationCode", "physicsWorld", "physicsGravityX",
                    "physicsGravityY", "physicsPixToMeters", "enableViews", "clearViewportBackground"}));
  EXPECT_EQ(RealMember(info.object(), "width"), 640);
  EXPECT_EQ(RealMember(info.object(), "creationCode"), 100007);
  EXPECT_EQ(BkValue_Kind(*Member(info.object(), "persistent")), KIND_BOOL);
  EXPECT_EQ(Info({tv::Real(40)}).kind(), KIND_UNDEFINED) << "no room, no struct";
}

TEST_F(ObjectRoomInfo, ViewsAreEightStructsWithTheFollowedObjectPacked) {
  CRoom* room = Room_GetByIndex(level);
  room->views[0].followObject = childObject;
  room->views[1].followObject = 100005;
  room->views[0].viewW = 320.5f;
  tv::Owned info = Info({Room(level)});
  const BkValue* views = Member(info.object(), "views");
  ASSERT_EQ(BkValue_Kind(*views), KIND_ARRAY);
  ASSERT_EQ(views->arr->length, 8);
  BkObjectBase* first = views->arr->elements[0].obj;
  EXPECT_EQ(RealMember(first, "wview"), 320.5);
  const BkValue* object = Member(first, "object");
  EXPECT_EQ(BkValue_Kind(*object), KIND_INT64);
  EXPECT_EQ(object->i64, 0x0100000000000000 + childObject);
  EXPECT_EQ(Member(views->arr->elements[1].obj, "object")->i64, 0x0400000100000000 + 100005);
  EXPECT_EQ(Member(views->arr->elements[2].obj, "object")->i64, 0x0400000100000000 + 0xFFFFFFFF) << "-1 taken unsigned";
  EXPECT_EQ(RealMember(first, "cameraID"), -1);
}

TEST_F(ObjectRoomInfo, LayersDescribeTheirScriptsEffectsAndElements) {
  const int32_t script = Script_Add("zvk_Script_layer_begin", LayerScript, -1);
  CRoom* room = Room_GetByIndex(level);
  RoomLayer layer;
  layer.id = 11;
  layer.name = "Instances";
  layer.depth = 100;
  layer.shaderIndex = 2;
  BkValue_SetMethod(layer.beginScript, LayerScript, nullptr);
  layer.effectInfo = std::make_unique<LayerEffectInfo>();
  layer.effectInfo->name = "_filter_tintfilter";
  layer.effectInfo->parameters = {{"g_TintCol", 1, {0.5, 1.0}, {}},
                                  {"g_Count", 2, {3}, {}},
                                  {"g_On", 3, {1}, {}},
                                  {"g_Name", 4, {}, {"a", "b"}},
                                  {"g_Odd", 9, {}, {}}};
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  sprite.id = 5;
  sprite.hasName = true;
  sprite.name = "graphic_1";
  sprite.spriteIndex = 3;
  sprite.x = 8;
  LayerElement text;
  text.type = LAYER_ELEMENT_TEXT;
  text.id = 6;
  text.text = "Hello";
  text.alignment = 0x0201;
  LayerElement tile;
  tile.type = LAYER_ELEMENT_TILE;
  tile.alpha = 0.9f;
  layer.elements = {sprite, text, tile};
  room->layers.push_back(layer);

  tv::Owned info = Info({Room(level), tv::Real(0), tv::Real(0)});
  const BkValue* layers = Member(info.object(), "layers");
  ASSERT_EQ(layers->arr->length, 1);
  BkObjectBase* l = layers->arr->elements[0].obj;
  EXPECT_EQ(MemberNames(l), Sorted({"id", "name", "depth", "xoffset", "yoffset", "hspeed", "vspeed", "visible",
                                    "beginScript", "endScript", "effect", "effectEnabled", "effectToBeEnabled",
                                    "shaderID", "effectInfo", "elements"}));
  EXPECT_EQ(RealMember(l, "beginScript"), 100000 + script);
  EXPECT_EQ(RealMember(l, "endScript"), -1);
  EXPECT_EQ(Member(l, "shaderID")->bits, (uint64_t{0x1000008} << 32) | 2);

  BkObjectBase* effect = Member(l, "effectInfo")->obj;
  const BkValue* params = Member(effect, "effectParams");
  ASSERT_EQ(params->arr->length, 5);
  const BkValue* reals = Member(params->arr->elements[0].obj, "values");
  EXPECT_EQ(reals->arr->elements[0].real, 0.5);
  EXPECT_EQ(BkValue_Kind(Member(params->arr->elements[1].obj, "values")->arr->elements[0]), KIND_INT32);
  EXPECT_EQ(BkValue_Kind(Member(params->arr->elements[2].obj, "values")->arr->elements[0]), KIND_BOOL);
  EXPECT_STREQ(BkValue_StringText(Member(params->arr->elements[3].obj, "values")->arr->elements[1]), "b");
  EXPECT_EQ(RealMember(params->arr->elements[4].obj, "values"), 0) << "an unknown type gives the number 0";

  const BkValue* elements = Member(l, "elements");
  ASSERT_EQ(elements->arr->length, 3);
  BkObjectBase* s = elements->arr->elements[0].obj;
  EXPECT_EQ(MemberNames(s),
            Sorted({"name", "id", "type", "sprite_index", "image_index", "image_speed", "speed_type", "image_xscale",
                    "image_yscale", "image_angle", "image_blend", "image_alpha", "x", "y"}));
  EXPECT_EQ(Member(s, "sprite_index")->bits, (uint64_t{0x1000001} << 32) | 3);
  BkObjectBase* t = elements->arr->elements[1].obj;
  EXPECT_EQ(Member(t, "name"), nullptr) << "no name, no member";
  EXPECT_EQ(RealMember(t, "h_align"), 1);
  EXPECT_EQ(RealMember(t, "v_align"), 2);
  EXPECT_EQ(RealMember(elements->arr->elements[2].obj, "image_alpha"), 0) << "the alpha truncated toward zero";
}

TEST_F(ObjectRoomInfo, TilesFromTheGameDataAndFromRunTimeReadTheSame) {
  // Six tiles: 7, 7, 7, 1, 2, 3.
  const uint32_t raw[] = {7, 7, 7, 1, 2, 3};
  // A run of three 7s (top bit, count - 1), then three literal words.
  uint8_t coded[] = {0x82, 7, 0, 0, 0, 0x03, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
  GameData_SetImage(coded, sizeof coded);
  for (const void* data : {static_cast<const void*>(coded), static_cast<const void*>(raw)}) {
    CRoom* room = Room_GetByIndex(level);
    room->layers.clear();
    room->layers.emplace_back();
    LayerElement tilemap;
    tilemap.type = LAYER_ELEMENT_TILEMAP;
    tilemap.width = 3;
    tilemap.height = 2;
    tilemap.tileData = data;
    tilemap.tileDataBytes = data == coded ? sizeof coded : sizeof raw;
    room->layers[0].elements = {tilemap};
    tv::Owned info = Info({Room(level)});
    BkObjectBase* element = Member(info.object(), "layers")->arr->elements[0].obj;
    element = Member(element, "elements")->arr->elements[0].obj;
    const BkValue* tiles = Member(element, "tiles");
    ASSERT_EQ(tiles->arr->length, 6);
    for (int32_t i = 0; i < 6; ++i) {
      EXPECT_EQ(BkValue_Kind(tiles->arr->elements[i]), KIND_INT64);
      EXPECT_EQ(tiles->arr->elements[i].i64, raw[i]) << (data == coded ? "coded " : "raw ") << i;
    }
    // Without the tilemap-data flag there is no "tiles" member.
    tv::Owned bare = Info({Room(level), tv::Real(1), tv::Real(1), tv::Real(1), tv::Real(1), tv::Real(0)});
    BkObjectBase* bareElement =
        Member(Member(bare.object(), "layers")->arr->elements[0].obj, "elements")->arr->elements[0].obj;
    EXPECT_EQ(Member(bareElement, "tiles"), nullptr);
  }
}

// Regression: a corrupt map size (16384 by 16384) made room_get_info build an array of a
// quarter of a billion tiles from a stream of a few bytes.
TEST_F(ObjectRoomInfo, ACorruptTilemapSizeListsOnlyTheTilesItsDataDescribes) {
  uint8_t coded[] = {0x82, 7, 0, 0, 0, 0x01, 1, 0, 0, 0};  // 7, 7, 7, 1
  GameData_SetImage(coded, sizeof coded);
  CRoom* room = Room_GetByIndex(level);
  room->layers.clear();
  room->layers.emplace_back();
  LayerElement tilemap;
  tilemap.type = LAYER_ELEMENT_TILEMAP;
  tilemap.width = 16384;
  tilemap.height = 16384;
  tilemap.tileData = coded;
  tilemap.tileDataBytes = sizeof coded;
  room->layers[0].elements = {tilemap};
  tv::Owned info = Info({Room(level)});
  BkObjectBase* element = Member(info.object(), "layers")->arr->elements[0].obj;
  element = Member(element, "elements")->arr->elements[0].obj;
  const BkValue* tiles = Member(element, "tiles");
  ASSERT_LE(tiles->arr->length, static_cast<int32_t>(TileData_MaxCells(sizeof coded)));
  ASSERT_GE(tiles->arr->length, 4);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(tiles->arr->elements[i].i64, (i < 3 ? 7 : 1)) << i;
  GameData_SetImage(nullptr, 0);
}

TEST_F(ObjectRoomInfo, InstanceDefinitionsAreListedWithTheirObjectsName) {
  Call("room_instance_add", {Room(level), tv::Real(4), tv::Real(5), tv::Real(childObject)});
  Room_GetByIndex(level)->instanceDefinitions[0].creationCode = 2;
  tv::Owned info = Info({Room(level), tv::Real(0)});
  const BkValue* instances = Member(info.object(), "instances");
  ASSERT_EQ(instances->arr->length, 1);
  BkObjectBase* i = instances->arr->elements[0].obj;
  EXPECT_STREQ(BkValue_StringText(*Member(i, "object_index")), "oChild");
  EXPECT_EQ(RealMember(i, "creation_code"), 100002);
  EXPECT_EQ(RealMember(i, "pre_creation_code"), -1);
  EXPECT_EQ(Member(i, "id")->bits, (uint64_t{0x4000001} << 32) | static_cast<uint32_t>(LastInstanceId));
  EXPECT_EQ(Member(info.object(), "views"), nullptr);
}

TEST_F(ObjectRoomInfo, LiveDescriptionsReadTheRunningRoomOrAKeptOne) {
  CRoom running;
  running.width = 1;
  Room_Current().index = level;
  Room_Current().record = &running;
  EXPECT_EQ(RealMember(Info({Room(level)}).object(), "width"), 640) << "not live: the record";
  EXPECT_EQ(RealMember(Info({Room(level), tv::Undefined(), tv::Undefined(), tv::Undefined(), tv::Undefined(),
                             tv::Undefined(), tv::Real(1)})
                           .object(),
                       "width"),
            1);
  const int32_t other = Room_Add();
  Room_Current().kept.resize(static_cast<size_t>(other) + 1);
  Room_Current().kept[static_cast<size_t>(other)] = std::make_unique<CRoom>();
  Room_Current().kept[static_cast<size_t>(other)]->width = 2;
  EXPECT_EQ(
      RealMember(
          Info({Room(other), tv::Real(1), tv::Real(1), tv::Real(1), tv::Real(1), tv::Real(1), tv::Real(1)}).object(),
          "width"),
      2);
  Room_Current().record = nullptr;
}

}  // namespace
