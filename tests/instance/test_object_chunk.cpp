// Reading the objects chunk: the fields of each entry, the physics block by format, the
// internal object, table order, and corrupt files failing with a message, never a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instance/object_file_fixture.h"

namespace {

OF_RECORDING_EVENT(tFields, Create, 0);

using of::Event;
using of::Object;

TEST_F(ObjectFile, EntryFieldsBecomeTheRecord) {
  datafile::ObjectDescription wall = Object("tWall");
  wall.solid = true;
  wall.visible = false;
  wall.persistent = true;
  wall.depth = -40;
  wall.mask = 3;
  wall.sprite = 7;
  datafile::ObjectDescription managed = Object("tManaged", 0);
  managed.managed = true;
  managed.events = {Event(EVENT_CREATE, 0, "zvk_Object_tFields_Create_0")};
  ASSERT_TRUE(Load({wall, managed})) << GameData_FirstError();

  const ObjectRecord* w = Object_GetRecord(0);
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(w->name, "tWall");
  EXPECT_EQ(w->flags & ~OBJECT_RECORD_COLLISIONS_EXPANDED, OBJECT_RECORD_SOLID | OBJECT_RECORD_PERSISTENT);
  EXPECT_EQ(w->depth, -40);
  EXPECT_EQ(w->maskIndex, 3);
  EXPECT_EQ(w->spriteIndex, 7);
  EXPECT_EQ(w->parentIndex, -1);
  EXPECT_EQ(w->index, 0);
  const ObjectRecord* m = Object_GetRecord(1);
  EXPECT_TRUE(m->managed);
  EXPECT_TRUE(m->flags & OBJECT_RECORD_MANAGED);
  EXPECT_TRUE(g_ObjectsAnyManaged);
  EXPECT_EQ(m->parent, w);
  const CEvent* create = m->FindEvent(EVENT_CREATE, 0);
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create->owner, 1);
  EXPECT_EQ(create->code, CompiledCode_FindByName("zvk_Object_tFields_Create_0")->event);
}

TEST_F(ObjectFile, SpriteIndexDropsATagBitOnlyWhenBits28To30AreClear) {
  const struct {
    uint32_t stored;
    int32_t expected;
  } cases[] = {{5, 5}, {0x80000005u, 5}, {0xFFFFFFFFu, -1}, {0x90000002u, int32_t(0x90000002u)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Write({Object("tSprite")});
    PutU32(EntryOf(0) + 4, c.stored);
    ASSERT_TRUE(LoadWritten());
    EXPECT_EQ(Object_GetRecord(0)->spriteIndex, c.expected);
  }
}

TEST_F(ObjectFile, ThePhysicsBlockDependsOnTheFormat) {
  datafile::ObjectDescription body = Object("tBody", -1, {Event(EVENT_CREATE, 0, "zvk_Object_tFields_Create_0")});
  body.usesPhysics = true;
  body.sensor = true;
  body.physicsShape = 1;
  body.density = 2.5f;
  body.collisionGroup = -3;
  body.friction = 0.7f;
  body.awake = false;
  body.kinematic = true;
  body.vertices = {{0, 0}, {4, 0}, {4, 8}};
  const struct {
    uint8_t format;
    bool physics;
    float friction;
    bool awake, kinematic;
  } cases[] = {{5, false, 0.0f, false, false}, {6, true, 0.2f, true, false}, {8, true, 0.2f, true, false},
               {9, true, 0.7f, false, true}, {17, true, 0.7f, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.format));
    format = c.format;
    ASSERT_TRUE(Load({body})) << GameData_FirstError();
    const ObjectRecord* r = Object_GetRecord(0);
    EXPECT_EQ(r->usesPhysics, c.physics);
    EXPECT_EQ(r->friction, c.friction);
    EXPECT_EQ(r->awake, c.awake);
    EXPECT_EQ(r->kinematic, c.kinematic);
    EXPECT_EQ(r->physicsVertices.size(), c.physics ? 3u : 0u);
    if (c.physics) {
      EXPECT_TRUE(r->sensor);
      EXPECT_EQ(r->physicsShape, 1);
      EXPECT_EQ(r->density, 2.5f);
      EXPECT_EQ(r->collisionGroup, -3);
      EXPECT_EQ(r->physicsVertices[2].y, 8.0f);
    }
    // The event table follows the block wherever it ends.
    EXPECT_NE(r->FindEvent(EVENT_CREATE, 0), nullptr);
  }
}

TEST_F(ObjectFile, EmptyPositionsHaveNoObjectAndTheInternalObjectComesLast) {
  Write({Object("tA"), Object("tB"), Object("tC")});
  PutU32(chunkOffset + 4 + 4, 0);  // no object 1
  ASSERT_TRUE(LoadWritten());
  EXPECT_FALSE(Object_Exists(1));
  EXPECT_STREQ(Object_GetName(1), "<undefined>");
  EXPECT_EQ(Object_FindByName("tB"), -1);
  EXPECT_EQ(Object_InternalIndex(), 3);
  EXPECT_STREQ(Object_GetName(3), "__BkInternalObject__3");
  EXPECT_EQ(Object_TableSize(), 4);
  std::vector<int32_t> indices;
  Object_GetAllIndices(indices);
  EXPECT_EQ(indices, (std::vector<int32_t>{0, 2})) << "neither the gap nor the internal object";
}

TEST_F(ObjectFile, AChunkOfOnlyEmptyPositionsStillGetsTheInternalObject) {
  Write({Object("tA"), Object("tB")});
  PutU32(chunkOffset + 4, 0);
  PutU32(chunkOffset + 8, 0);
  ASSERT_TRUE(LoadWritten());
  EXPECT_EQ(Object_InternalIndex(), 2);
  EXPECT_TRUE(Object_Exists(2));
  EXPECT_FALSE(Object_Exists(0));
  std::vector<int32_t> indices;
  Object_GetAllIndices(indices);
  EXPECT_TRUE(indices.empty());
}

TEST_F(ObjectFile, NamelessObjectsAreNotListed) {
  ASSERT_TRUE(Load({Object(""), Object("tNamed")}));
  EXPECT_EQ(Object_GetRecord(0)->name, nullptr);
  std::vector<int32_t> indices;
  Object_GetAllIndices(indices);
  EXPECT_EQ(indices, std::vector<int32_t>{1});
}

// Table order is index modulo 512 first: object 512 comes before object 1.
TEST_F(ObjectFile, FindByNameAnswersTheFirstInTableOrder) {
  std::vector<datafile::ObjectDescription> objects;
  for (int i = 0; i <= 512; ++i) objects.push_back(Object("t" + std::to_string(i)));
  objects[1].name = "tTwin";
  objects[512].name = "tTwin";
  objects[3].name = "tCase";
  ASSERT_TRUE(Load(objects));
  EXPECT_EQ(Object_FindByName("tTwin"), 512);
  EXPECT_EQ(Object_FindByName("tcase"), -1) << "names are compared case-sensitively";
  std::vector<int32_t> indices;
  Object_GetAllIndices(indices);
  ASSERT_EQ(indices.size(), 513u);
  EXPECT_EQ(indices[0], 0);
  EXPECT_EQ(indices[1], 512);
  EXPECT_EQ(indices[2], 1);
}

// ---- Corrupt files ------------------------------------------------------------------------

// Each case damages one offset or count of a small valid file (format 5: the event table
// sits at byte 36 of the entry). The load must fail with a message and read nothing
// outside the buffer (the sanitizers watch).
TEST_F(ObjectFile, ACorruptOffsetFailsTheLoadWithAClearMessage) {
  format = 5;
  const std::vector<datafile::ObjectDescription> objects = {
      Object("tOk", -1, {Event(EVENT_CREATE, 0, "zvk_Object_tFields_Create_0")})};
  const uint32_t outside = 0x7FFFFFF0u;
  struct Case {
    const char* what;
    // The file offset to overwrite, from the entry offset.
    uint64_t (*where)(const ObjectFile&, uint32_t entry);
    uint32_t value;
    const char* message;
  } const cases[] = {
      {"entry offset", [](const ObjectFile& f, uint32_t) -> uint64_t { return f.chunkOffset + 4; }, outside,
       "object 0: object entry at 2147483632 lies outside the file"},
      {"entry at the last bytes", [](const ObjectFile& f, uint32_t) -> uint64_t { return f.chunkOffset + 4; },
       0xFFFFFFFFu, "outside the file"},
      {"object count", [](const ObjectFile& f, uint32_t) -> uint64_t { return f.chunkOffset; }, 1000,
       "object list of 1000 entries at"},
      {"negative object count", [](const ObjectFile& f, uint32_t) -> uint64_t { return f.chunkOffset; },
       0xFFFFFFFFu, "object list of 4294967295 entries at"},
      {"name offset", [](const ObjectFile&, uint32_t e) -> uint64_t { return e; }, outside, "object entry text at 2147483632 names no text"},
      {"event type count", [](const ObjectFile&, uint32_t e) -> uint64_t { return e + 36; }, 0x10000000u,
       "event type list of 268435456 entries at"},
      {"event type list", [](const ObjectFile&, uint32_t e) -> uint64_t { return e + 40; }, outside,
       "event at 2147483632 lies outside the file"},
      {"event entry", [](const ObjectFile& f, uint32_t e) -> uint64_t { return f.U32At(e + 40) + 4; }, outside,
       "event entry at 2147483632 lies outside the file"},
      {"action offset",
       [](const ObjectFile& f, uint32_t e) -> uint64_t { return f.U32At(f.U32At(e + 40) + 4) + 8; }, outside,
       "action at 2147483664 lies outside the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameData_ClearErrors();
    Write(objects);
    PutU32(c.where(*this, EntryOf(0)), c.value);
    EXPECT_FALSE(LoadWritten());
    EXPECT_NE(std::string(GameData_FirstError()).find(c.message), std::string::npos) << GameData_FirstError();
    EXPECT_EQ(std::string(GameData_FirstError()).rfind("Error on load\nOBJT: ", 0), 0u) << GameData_FirstError();
  }
}

TEST_F(ObjectFile, AChunkOutsideTheFileFails) {
  Write({Object("tOk")});
  Object_CreateTable();
  const uint32_t nearEnd = uint32_t(bytes.size() - 2);
  EXPECT_FALSE(Object_LoadChunk(GameDataChunk{GameDataView{bytes.data(), bytes.size()}, nearEnd, 16, format}));
  EXPECT_EQ(GameData_FirstError(),
            "Error on load\nOBJT: the chunk of 16 bytes at " + std::to_string(nearEnd) + " lies outside the file\n");
}

TEST_F(ObjectFile, AHandlerWhoseCodeHasNoCompiledEventFailsTheLoad) {
  EXPECT_FALSE(Load({Object("tLost", -1, {Event(EVENT_STEP, 0, "zvk_Object_tLost_Step_0")})}));
  EXPECT_STREQ(GameData_FirstError(),
               "Error on load\nOBJT: object 0: event 3,0 names code index 0, which is bound to no compiled object "
               "event\n");
}

TEST_F(ObjectFile, AHandlerWithoutCodeLoadsAndRunsNothing) {
  ASSERT_TRUE(Load({Object("tEmpty", -1, {Event(EVENT_ALARM, 3, "")})}));
  const CEvent* alarm = Handler(0, EVENT_ALARM, 3);
  ASSERT_NE(alarm, nullptr);
  EXPECT_EQ(alarm->code, nullptr);
  EXPECT_EQ(alarm->codeIndex, -1);
}

}  // namespace
