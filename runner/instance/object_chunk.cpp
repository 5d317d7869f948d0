// Reading the objects chunk. Every offset comes from the file and is checked through the
// view: a corrupt entry fails the load with a message naming the object, never reads
// outside the file.
#include "runner/instance/object_chunk.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "runner/instance/loaded_game.h"
#include "runner/app/game_data_error.h"
#include "runner/instance/object_table.h"
#include "runner/value/memory.h"

namespace {

// Physics defaults of entries written before friction, awake and kinematic existed.
constexpr float kDefaultFriction = 0.2f;

class EntryReader {
 public:
  EntryReader(const GameDataView& file, int32_t objectIndex) : file_(file), index_(objectIndex) {}

  bool I32(uint64_t offset, int32_t* out, const char* what) {
    if (file_.ReadI32(offset, out)) return true;
    return Fail("%s at offset %llu lies outside the file", what, static_cast<unsigned long long>(offset));
  }
  bool U32(uint64_t offset, uint32_t* out, const char* what) {
    return I32(offset, reinterpret_cast<int32_t*>(out), what);
  }
  bool F32(uint64_t offset, float* out, const char* what) {
    if (file_.ReadF32(offset, out)) return true;
    return Fail("%s at offset %llu lies outside the file", what, static_cast<unsigned long long>(offset));
  }
  bool Flag(uint64_t offset, bool* out, const char* what) {
    int32_t value = 0;
    if (!I32(offset, &value, what)) return false;
    *out = value != 0;
    return true;
  }
  // A count followed by that many 4-byte fields, all inside the file.
  bool Count(uint64_t offset, int32_t* out, const char* what) {
    if (!I32(offset, out, what)) return false;
    if (*out < 0 || !file_.Contains(offset + 4, uint64_t(*out) * 4))
      return Fail("%s %d at offset %llu does not fit in the file", what, *out, static_cast<unsigned long long>(offset));
    return true;
  }

  [[gnu::format(printf, 2, 3)]] bool Fail(const char* format, ...) {
    char detail[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(detail, sizeof detail, format, args);
    va_end(args);
    GameData_Fail("OBJT: object %d: %s", index_, detail);
    return false;
  }

 private:
  const GameDataView& file_;
  int32_t index_;
};

// Sprite indices may carry a reference tag in bit 31; bits 28-30 set mean "stored as is".
int32_t DecodeSpriteIndex(uint32_t stored) {
  if ((stored & 0x70000000u) == 0) return int32_t(stored & 0x7FFFFFFFu);
  return int32_t(stored);
}

bool LoadPhysics(EntryReader& in, ObjectRecord& record, uint32_t at, uint8_t format, uint32_t* next) {
  int32_t vertexCount = 0;
  if (!in.Flag(at + 0, &record.usesPhysics, "uses physics") || !in.Flag(at + 4, &record.sensor, "sensor") ||
      !in.I32(at + 8, &record.physicsShape, "physics shape") || !in.F32(at + 12, &record.density, "density") ||
      !in.F32(at + 16, &record.restitution, "restitution") ||
      !in.I32(at + 20, &record.collisionGroup, "collision group") ||
      !in.F32(at + 24, &record.linearDamping, "linear damping") ||
      !in.F32(at + 28, &record.angularDamping, "angular damping") ||
      !in.I32(at + 32, &vertexCount, "vertex count"))
    return false;
  uint32_t vertices = at + 36;
  if (format >= OBJECT_FORMAT_PHYSICS_FRICTION) {
    if (!in.F32(at + 36, &record.friction, "friction") || !in.Flag(at + 40, &record.awake, "awake") ||
        !in.Flag(at + 44, &record.kinematic, "kinematic"))
      return false;
    vertices = at + 48;
  } else {
    record.friction = kDefaultFriction;
    record.awake = true;
    record.kinematic = false;
  }
  if (vertexCount < 0 || vertexCount > 0xFFFFFF) return in.Fail("vertex count %d is not a count", vertexCount);
  record.physicsVertices.resize(size_t(vertexCount));
  for (int32_t v = 0; v < vertexCount; ++v) {
    const uint64_t offset = uint64_t(vertices) + uint64_t(v) * 8;
    if (!in.F32(offset, &record.physicsVertices[size_t(v)].x, "physics vertex") ||
        !in.F32(offset + 4, &record.physicsVertices[size_t(v)].y, "physics vertex"))
      return false;
  }
  *next = vertices + uint32_t(vertexCount) * 8;
  return true;
}

bool LoadEventEntry(EntryReader& in, ObjectRecord& record, int32_t type, uint32_t at) {
  int32_t subtype = 0, actionCount = 0;
  if (!in.I32(at, &subtype, "event subtype") || !in.I32(at + 4, &actionCount, "action count")) return false;
  int32_t codeIndex = -1;
  if (actionCount > 0) {
    uint32_t action = 0;
    if (!in.U32(at + 8, &action, "action offset")) return false;
    if (action != 0 && !in.I32(uint64_t(action) + 32, &codeIndex, "action code index")) return false;
  }
  CEvent* handler = record.AddEvent(type, subtype);
  if (!handler->LoadCode(codeIndex))
    return in.Fail("event %d,%d names code index %d, which is bound to no compiled object event", type, subtype,
                   codeIndex);
  return true;
}

bool LoadEvents(EntryReader& in, ObjectRecord& record, uint32_t at) {
  int32_t typeCount = 0;
  if (!in.Count(at, &typeCount, "event type count")) return false;
  for (int32_t type = 0; type < typeCount; ++type) {
    uint32_t list = 0;
    int32_t entryCount = 0;
    if (!in.U32(uint64_t(at) + 4 + uint64_t(type) * 4, &list, "event type list offset")) return false;
    if (!in.Count(list, &entryCount, "event count")) return false;
    for (int32_t e = 0; e < entryCount; ++e) {
      uint32_t entry = 0;
      if (!in.U32(uint64_t(list) + 4 + uint64_t(e) * 4, &entry, "event entry offset")) return false;
      if (!LoadEventEntry(in, record, type, entry)) return false;
    }
  }
  return true;
}

// ObjectRecord::Load: the fields of one entry, its physics block and its handlers.
bool LoadRecord(const GameDataView& file, ObjectRecord& record, uint32_t at, uint8_t format) {
  EntryReader in(file, record.index);
  uint32_t nameOffset = 0, sprite = 0;
  bool visible = false, managed = false, solid = false, persistent = false;
  if (!in.U32(at + 0, &nameOffset, "name offset") || !in.U32(at + 4, &sprite, "sprite index") ||
      !in.Flag(at + 8, &visible, "visible") || !in.Flag(at + 12, &managed, "managed") ||
      !in.Flag(at + 16, &solid, "solid") || !in.I32(at + 20, &record.depth, "depth") ||
      !in.Flag(at + 24, &persistent, "persistent") || !in.I32(at + 28, &record.parentIndex, "parent index") ||
      !in.I32(at + 32, &record.maskIndex, "mask index"))
    return false;
  if (nameOffset != 0) {
    const char* name = file.StringAt(nameOffset);
    if (!name) return in.Fail("name offset %u names no text in the file", nameOffset);
    record.name = MemoryManager_StrDup(name);
  }
  record.spriteIndex = DecodeSpriteIndex(sprite);
  record.flags = (solid ? OBJECT_RECORD_SOLID : 0) | (visible ? OBJECT_RECORD_VISIBLE : 0) |
                 (persistent ? OBJECT_RECORD_PERSISTENT : 0) | (managed ? OBJECT_RECORD_MANAGED : 0);
  record.managed = managed;
  if (managed) g_ObjectsAnyManaged = true;
  uint32_t events = at + 36;
  if (format >= OBJECT_FORMAT_PHYSICS && !LoadPhysics(in, record, at + 36, format, &events)) return false;
  return LoadEvents(in, record, events);
}

// The runner's own placeholder object, after the file's objects.
void AddInternalObject(int32_t index) {
  ObjectRecord* record = Object_Insert(index);
  const std::string name = OBJECT_INTERNAL_NAME_PREFIX + std::to_string(index);
  record->name = MemoryManager_StrDup(name.c_str());
  Object_SetInternalIndex(index);
}

}  // namespace

bool Object_LoadChunkWithFormat(const GameDataView& file, uint32_t chunkOffset, uint32_t chunkLength,
                                uint8_t format) {
  int32_t count = 0;
  if (!file.Contains(chunkOffset, chunkLength) || !file.ReadI32(chunkOffset, &count)) {
    GameData_Fail("OBJT: the chunk lies outside the file");
    return false;
  }
  if (count < 0 || count >= OBJECT_INDEX_LIMIT || uint64_t(count) * 4 + 4 > chunkLength) {
    GameData_Fail("OBJT: object count %d does not fit in the chunk (%u bytes)", count, chunkLength);
    return false;
  }
  Object_SetCount(count);
  for (int32_t i = 0; i < count; ++i) {
    uint32_t entry = 0;
    file.ReadU32(uint64_t(chunkOffset) + 4 + uint64_t(i) * 4, &entry);  // inside: checked above
    if (entry == 0) continue;
    ObjectRecord* record = Object_Insert(i);
    record->Reset();
    if (!LoadRecord(file, *record, entry, format)) return false;
  }
  Object_LinkHierarchy();
  AddInternalObject(count);
  return true;
}

bool Object_LoadChunk(const GameDataView& file, uint32_t chunkOffset, uint32_t chunkLength) {
  return Object_LoadChunkWithFormat(file, chunkOffset, chunkLength, LoadedGame_Format());
}
