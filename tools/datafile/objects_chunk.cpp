// The "OBJT" chunk: object entries, their physics blocks and event tables.
#include "tools/datafile/objects_chunk.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace datafile {

namespace {

constexpr int32_t kEventTypeCount = 15;
constexpr int32_t kCollisionType = 4;
constexpr int32_t kOtherType = 7;
constexpr int32_t kUserEventBase = 10;
// Formats from which an entry carries a physics block, and friction, awake and kinematic.
constexpr uint8_t kFormatPhysics = 6;
constexpr uint8_t kFormatPhysicsFriction = 9;
// An action record: only the code index at byte 32 is read back.
constexpr int kActionWordsBeforeCode = 8;

const char* const kTypeNames[kEventTypeCount] = {"Create",   "Destroy", "Alarm", "Step",       "Collision",
                                                 "Keyboard", "Mouse",   "Other", "Draw",       "KeyPress",
                                                 "KeyRelease", "Trigger", "CleanUp", "Gesture", "PreCreate"};

int32_t ParentIndexOf(const ObjectDescription& object, const std::vector<ObjectDescription>& objects) {
  if (object.parentIndex >= 0 || object.parentName.empty()) return object.parentIndex;
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i].name == object.parentName) return static_cast<int32_t>(i);
  return -1;
}

void WritePhysics(Writer& w, const ObjectDescription& o, uint8_t format) {
  w.U32(o.usesPhysics ? 1 : 0);
  w.U32(o.sensor ? 1 : 0);
  w.I32(o.physicsShape);
  w.F32(o.density);
  w.F32(o.restitution);
  w.I32(o.collisionGroup);
  w.F32(o.linearDamping);
  w.F32(o.angularDamping);
  w.I32(static_cast<int32_t>(o.vertices.size()));
  if (format >= kFormatPhysicsFriction) {
    w.F32(o.friction);
    w.U32(o.awake ? 1 : 0);
    w.U32(o.kinematic ? 1 : 0);
  }
  for (const auto& [x, y] : o.vertices) {
    w.F32(x);
    w.F32(y);
  }
}

// The event table: one list per type up to the highest type used, each entry with one action.
void WriteEvents(Writer& w, CodeTable& codes, const ObjectDescription& o) {
  int32_t typeCount = 0;
  for (const EventDescription& e : o.events) typeCount = std::max(typeCount, e.type + 1);
  w.I32(typeCount);
  std::vector<uint32_t> typeSlots;
  for (int32_t t = 0; t < typeCount; ++t) typeSlots.push_back(w.Reserve32());
  for (int32_t t = 0; t < typeCount; ++t) {
    w.PatchHere(typeSlots[size_t(t)]);
    std::vector<const EventDescription*> ofType;
    for (const EventDescription& e : o.events)
      if (e.type == t) ofType.push_back(&e);
    w.I32(static_cast<int32_t>(ofType.size()));
    std::vector<uint32_t> entrySlots;
    for (size_t i = 0; i < ofType.size(); ++i) entrySlots.push_back(w.Reserve32());
    for (size_t i = 0; i < ofType.size(); ++i) {
      w.PatchHere(entrySlots[i]);
      w.I32(ofType[i]->number);
      w.I32(1);  // action count
      const uint32_t actionSlot = w.Reserve32();
      w.PatchHere(actionSlot);
      for (int k = 0; k < kActionWordsBeforeCode; ++k) w.U32(0);
      w.I32(codes.IndexOf(ofType[i]->code));
    }
  }
}

}  // namespace

std::string DefaultEventCodeName(const std::string& objectName, int32_t type, int32_t number) {
  const char* typeName = type >= 0 && type < kEventTypeCount ? kTypeNames[type] : "Unknown";
  return "zvk_Object_" + objectName + "_" + typeName + "_" + std::to_string(number);
}

void WriteObjectsChunk(Writer& w, CodeTable& codes, const std::vector<ObjectDescription>& objects, uint8_t format) {
  w.BeginChunk("OBJT");
  w.I32(static_cast<int32_t>(objects.size()));
  std::vector<uint32_t> slots;
  for (size_t i = 0; i < objects.size(); ++i) slots.push_back(w.Reserve32());
  for (size_t i = 0; i < objects.size(); ++i) {
    const ObjectDescription& o = objects[i];
    w.PatchHere(slots[i]);
    if (o.name.empty())
      w.NoString();
    else
      w.String(o.name);
    w.I32(o.sprite);
    w.U32(o.visible ? 1 : 0);
    w.U32(o.managed ? 1 : 0);
    w.U32(o.solid ? 1 : 0);
    w.I32(o.depth);
    w.U32(o.persistent ? 1 : 0);
    w.I32(ParentIndexOf(o, objects));
    w.I32(o.mask);
    if (format >= kFormatPhysics) WritePhysics(w, o, format);
    WriteEvents(w, codes, o);
  }
  w.EndChunk();
}

// ---- Manifest ---------------------------------------------------------------------------

namespace {

bool IntField(json_object* entry, const char* key, int32_t* out) {
  json_object* value = nullptr;
  if (!json_object_object_get_ex(entry, key, &value)) return false;
  *out = json_object_get_int(value);
  return true;
}
void BoolField(json_object* entry, const char* key, bool* out) {
  json_object* value = nullptr;
  if (json_object_object_get_ex(entry, key, &value)) *out = json_object_get_boolean(value);
}
void FloatField(json_object* entry, const char* key, float* out) {
  json_object* value = nullptr;
  if (json_object_object_get_ex(entry, key, &value)) *out = static_cast<float>(json_object_get_double(value));
}
const char* TextField(json_object* entry, const char* key) {
  json_object* value = nullptr;
  if (!json_object_object_get_ex(entry, key, &value) || !json_object_is_type(value, json_type_string)) return nullptr;
  return json_object_get_string(value);
}

// A name with a numeric suffix in [0, limit): "Alarm3" with prefix "Alarm".
bool SuffixNumber(const std::string& name, const char* prefix, int32_t limit, int32_t* out) {
  const size_t length = std::strlen(prefix);
  if (name.size() <= length || name.compare(0, length, prefix) != 0) return false;
  int32_t number = 0;
  for (size_t i = length; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || number > limit) return false;
    number = number * 10 + (name[i] - '0');
  }
  if (number >= limit) return false;
  *out = number;
  return true;
}

// Event names that fix both type and subtype.
bool FixedEventName(const std::string& name, int32_t* type, int32_t* number) {
  static const std::map<std::string, std::pair<int32_t, int32_t>> kFixed = {
      {"Create", {0, 0}},    {"Destroy", {1, 0}},  {"Step", {3, 0}},     {"BeginStep", {3, 1}},
      {"EndStep", {3, 2}},   {"Draw", {8, 0}},     {"DrawGUI", {8, 64}}, {"DrawBegin", {8, 72}},
      {"DrawEnd", {8, 73}},  {"CleanUp", {12, 0}}, {"PreCreate", {14, 0}}};
  if (auto it = kFixed.find(name); it != kFixed.end()) {
    *type = it->second.first;
    *number = it->second.second;
    return true;
  }
  if (SuffixNumber(name, "Alarm", 12, number)) {
    *type = 2;
    return true;
  }
  if (SuffixNumber(name, "User", 16, number)) {
    *type = kOtherType;
    *number += kUserEventBase;
    return true;
  }
  return false;
}

// Type names that take their subtype from "number".
int32_t NumberedEventType(const std::string& name) {
  for (int32_t t = 0; t < kEventTypeCount; ++t)
    if (name == kTypeNames[t]) return t;
  return -1;
}

int32_t ObjectIndexByName(json_object* array, const char* name) {
  const size_t count = json_object_array_length(array);
  for (size_t i = 0; i < count; ++i) {
    const char* other = TextField(json_object_array_get_idx(array, i), "name");
    if (other && std::strcmp(other, name) == 0) return static_cast<int32_t>(i);
  }
  return -1;
}

bool ParseEvent(json_object* array, json_object* entry, const std::string& objectName, EventDescription& out,
                std::string& error) {
  const std::string where = "object " + objectName + ": ";
  if (const char* name = TextField(entry, "event")) {
    if (!FixedEventName(name, &out.type, &out.number)) {
      out.type = NumberedEventType(name);
      if (out.type < 0) {
        error = where + "unknown event name \"" + std::string(name) + "\"";
        return false;
      }
      const char* otherName = TextField(entry, "number");
      if (out.type == kCollisionType && otherName) {
        out.number = ObjectIndexByName(array, otherName);
        if (out.number < 0) {
          error = where + "collision with unknown object \"" + std::string(otherName) + "\"";
          return false;
        }
      } else if (!IntField(entry, "number", &out.number)) {
        error = where + "event \"" + std::string(name) + "\" needs a \"number\"";
        return false;
      }
    }
  } else if (!IntField(entry, "type", &out.type) || !IntField(entry, "number", &out.number)) {
    error = where + "an event needs \"event\" or \"type\" and \"number\"";
    return false;
  }
  if (out.type < 0 || out.type >= kEventTypeCount) {
    error = where + "event type " + std::to_string(out.type) + " is not 0-14";
    return false;
  }
  const char* code = TextField(entry, "code");
  out.code = code ? code : DefaultEventCodeName(objectName, out.type, out.number);
  return true;
}

bool ParsePhysics(json_object* physics, ObjectDescription& o, std::string& error) {
  o.usesPhysics = true;
  IntField(physics, "shape", &o.physicsShape);
  IntField(physics, "group", &o.collisionGroup);
  FloatField(physics, "density", &o.density);
  FloatField(physics, "restitution", &o.restitution);
  FloatField(physics, "linearDamping", &o.linearDamping);
  FloatField(physics, "angularDamping", &o.angularDamping);
  FloatField(physics, "friction", &o.friction);
  BoolField(physics, "sensor", &o.sensor);
  BoolField(physics, "awake", &o.awake);
  BoolField(physics, "kinematic", &o.kinematic);
  json_object* vertices = nullptr;
  if (!json_object_object_get_ex(physics, "vertices", &vertices)) return true;
  if (!json_object_is_type(vertices, json_type_array)) {
    error = "object " + o.name + ": physics vertices must be an array of [x, y]";
    return false;
  }
  for (size_t i = 0; i < json_object_array_length(vertices); ++i) {
    json_object* pair = json_object_array_get_idx(vertices, i);
    if (!json_object_is_type(pair, json_type_array) || json_object_array_length(pair) != 2) {
      error = "object " + o.name + ": physics vertices must be an array of [x, y]";
      return false;
    }
    o.vertices.emplace_back(static_cast<float>(json_object_get_double(json_object_array_get_idx(pair, 0))),
                            static_cast<float>(json_object_get_double(json_object_array_get_idx(pair, 1))));
  }
  return true;
}

bool ParseObject(json_object* array, json_object* entry, ObjectDescription& o, std::string& error) {
  const char* name = TextField(entry, "name");
  if (!name || !*name) {
    error = "an object needs a \"name\"";
    return false;
  }
  o.name = name;
  json_object* parent = nullptr;
  if (json_object_object_get_ex(entry, "parent", &parent)) {
    if (json_object_is_type(parent, json_type_string)) {
      o.parentName = json_object_get_string(parent);
      o.parentIndex = ObjectIndexByName(array, o.parentName.c_str());
      if (o.parentIndex < 0) {
        error = "object " + o.name + ": unknown parent \"" + o.parentName + "\"";
        return false;
      }
    } else {
      o.parentIndex = json_object_get_int(parent);
    }
  }
  IntField(entry, "sprite", &o.sprite);
  IntField(entry, "mask", &o.mask);
  IntField(entry, "depth", &o.depth);
  BoolField(entry, "solid", &o.solid);
  BoolField(entry, "visible", &o.visible);
  BoolField(entry, "persistent", &o.persistent);
  BoolField(entry, "managed", &o.managed);
  json_object* physics = nullptr;
  if (json_object_object_get_ex(entry, "physics", &physics) && !ParsePhysics(physics, o, error)) return false;
  json_object* events = nullptr;
  if (!json_object_object_get_ex(entry, "events", &events)) return true;
  if (!json_object_is_type(events, json_type_array)) {
    error = "object " + o.name + ": \"events\" must be an array";
    return false;
  }
  for (size_t i = 0; i < json_object_array_length(events); ++i) {
    EventDescription event;
    if (!ParseEvent(array, json_object_array_get_idx(events, i), o.name, event, error)) return false;
    o.events.push_back(std::move(event));
  }
  return true;
}

}  // namespace

bool ParseObjectDescriptions(json_object* array, std::vector<ObjectDescription>& out, std::string& error) {
  if (!array || !json_object_is_type(array, json_type_array)) {
    error = "objects must be an array";
    return false;
  }
  std::vector<ObjectDescription> objects;
  for (size_t i = 0; i < json_object_array_length(array); ++i) {
    ObjectDescription object;
    json_object* entry = json_object_array_get_idx(array, i);
    if (!json_object_is_type(entry, json_type_object)) {
      error = "object " + std::to_string(i) + " is not a JSON object";
      return false;
    }
    if (!ParseObject(array, entry, object, error)) return false;
    for (const ObjectDescription& before : objects)
      if (before.name == object.name) {
        error = "object " + object.name + " is defined twice";
        return false;
      }
    objects.push_back(std::move(object));
  }
  out = std::move(objects);
  return true;
}

}  // namespace datafile
