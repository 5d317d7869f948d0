// Reading the objects chunk. Every offset comes from the file and is checked by the
// record reader: a corrupt entry fails the load with a message naming the object, never
// reads outside the file.
#include "runner/instance/object_chunk.h"

#include <string>

#include "runner/data/game_data_reader.h"
#include "runner/instance/event_entry.h"
#include "runner/instance/loaded_game.h"
#include "runner/data/game_data_error.h"
#include "runner/instance/object_table.h"
#include "runner/value/memory.h"

namespace {

// Physics defaults of entries written before friction, awake and kinematic existed.
constexpr float kDefaultFriction = 0.2f;

// Sprite indices may carry a reference tag in bit 31; bits 28-30 set mean "stored as is".
int32_t DecodeSpriteIndex(uint32_t stored) {
  if ((stored & 0x70000000u) == 0) return int32_t(stored & 0x7FFFFFFFu);
  return int32_t(stored);
}

constexpr uint32_t kEntryFieldBytes = 36;     // name to mask index
constexpr uint32_t kPhysicsFieldBytes = 36;   // uses physics to the vertex count
constexpr uint32_t kPhysicsFrictionBytes = 12;  // friction, awake, kinematic (format 9 on)
constexpr uint32_t kVertexBytes = 8;
// More vertices than a physics shape could use: a count beyond this is corrupt.
constexpr uint32_t kMaxPhysicsVertices = 0xFFFFFF;

// The physics block at `at`; the offset of the event table after it.
uint64_t LoadPhysics(GameDataReader& in, ObjectRecord& record, uint64_t at, uint8_t format) {
  const GameDataRecord physics = in.Record(at, kPhysicsFieldBytes, "physics block");
  record.usesPhysics = physics.Bool(0);
  record.sensor = physics.Bool(4);
  record.physicsShape = physics.I32(8);
  record.density = physics.F32(12);
  record.restitution = physics.F32(16);
  record.collisionGroup = physics.I32(20);
  record.linearDamping = physics.F32(24);
  record.angularDamping = physics.F32(28);
  const uint32_t vertexCount = physics.U32(32);
  uint64_t vertices = at + kPhysicsFieldBytes;
  if (format >= OBJECT_FORMAT_PHYSICS_FRICTION) {
    const GameDataRecord friction = in.Record(vertices, kPhysicsFrictionBytes, "physics friction");
    record.friction = friction.F32(0);
    record.awake = friction.Bool(4);
    record.kinematic = friction.Bool(8);
    vertices += kPhysicsFrictionBytes;
  } else {
    record.friction = kDefaultFriction;
    record.awake = true;
    record.kinematic = false;
  }
  if (in.Ok() && vertexCount > kMaxPhysicsVertices) in.Fail("vertex count %u is not a count", vertexCount);
  const GameDataList list = in.Items(vertices, in.Ok() ? vertexCount : 0, kVertexBytes, "physics vertex");
  record.physicsVertices.resize(list.Count());
  for (uint32_t v = 0; v < list.Count(); ++v) {
    const GameDataRecord vertex = list.Item(v);
    record.physicsVertices[v].x = vertex.F32(0);
    record.physicsVertices[v].y = vertex.F32(4);
  }
  return list.End();
}

bool LoadEventEntry(GameDataReader& in, ObjectRecord& record, int32_t type, uint32_t at) {
  const EventEntryFields fields = EventEntry_Read(in, at);
  if (!in.Ok()) return false;
  CEvent* handler = record.AddEvent(type, fields.subtype);
  if (!handler->LoadCode(fields.codeIndex))
    return in.Fail("event %d,%d names code index %d, which is bound to no compiled object event", type,
                   fields.subtype, fields.codeIndex);
  return true;
}

bool LoadEvents(GameDataReader& in, ObjectRecord& record, uint64_t at) {
  const GameDataList types = in.List(at, 4, "event type");
  for (uint32_t type = 0; type < types.Count() && in.Ok(); ++type) {
    const GameDataList entries = in.List(types.Word(type), 4, "event");
    for (uint32_t e = 0; e < entries.Count() && in.Ok(); ++e)
      if (!LoadEventEntry(in, record, static_cast<int32_t>(type), entries.Word(e))) return false;
  }
  return in.Ok();
}

// ObjectRecord::Load: the fields of one entry, its physics block and its handlers.
bool LoadRecord(GameDataReader& in, ObjectRecord& record, uint32_t at, uint8_t format) {
  const GameDataRecord entry = in.Record(at, kEntryFieldBytes, "object entry");
  const char* name = entry.Text(0, nullptr);
  const uint32_t sprite = entry.U32(4);
  const bool visible = entry.Bool(8), managed = entry.Bool(12), solid = entry.Bool(16), persistent = entry.Bool(24);
  record.depth = entry.I32(20);
  record.parentIndex = entry.I32(28);
  record.maskIndex = entry.I32(32);
  if (!in.Ok()) return false;
  if (name) record.name = MemoryManager_StrDup(name);
  record.spriteIndex = DecodeSpriteIndex(sprite);
  record.flags = (solid ? OBJECT_RECORD_SOLID : 0) | (visible ? OBJECT_RECORD_VISIBLE : 0) |
                 (persistent ? OBJECT_RECORD_PERSISTENT : 0) | (managed ? OBJECT_RECORD_MANAGED : 0);
  record.managed = managed;
  if (managed) g_ObjectsAnyManaged = true;
  uint64_t events = uint64_t{at} + kEntryFieldBytes;
  if (format >= OBJECT_FORMAT_PHYSICS) events = LoadPhysics(in, record, events, format);
  return in.Ok() && LoadEvents(in, record, events);
}

// The runner's own placeholder object, after the file's objects.
void AddInternalObject(int32_t index) {
  ObjectRecord* record = Object_Insert(index);
  const std::string name = OBJECT_INTERNAL_NAME_PREFIX + std::to_string(index);
  record->name = MemoryManager_StrDup(name.c_str());
  Object_SetInternalIndex(index);
}

}  // namespace

bool Object_LoadChunk(const GameDataChunk& chunk) {
  GameDataReader in(chunk, "OBJT");
  const GameDataList entries = in.ChunkList("object");
  if (in.Ok() && entries.Count() >= static_cast<uint32_t>(OBJECT_INDEX_LIMIT))
    in.Fail("%u objects are more than the %d an object index can name", entries.Count(), OBJECT_INDEX_LIMIT);
  if (!in.Ok()) return false;
  const int32_t count = static_cast<int32_t>(entries.Count());
  Object_SetCount(count);
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t at = entries.Word(static_cast<uint32_t>(i));
    if (at == 0) continue;
    in.SetRecord("object", static_cast<uint32_t>(i));
    ObjectRecord* record = Object_Insert(i);
    record->Reset();
    if (!LoadRecord(in, *record, at, chunk.format)) return false;
  }
  Object_LinkHierarchy();
  AddInternalObject(count);
  return true;
}
