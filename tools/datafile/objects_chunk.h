// Writes the "OBJT" chunk of a game data file from object descriptions, and reads those
// descriptions from a JSON manifest.
//
// Manifest form (an array of objects):
//   { "name": "oPlayer",                 required, unique
//     "parent": "oActor" | 3,            optional: an object name or index; absent/-1 = none
//     "sprite": 0, "mask": -1,           optional sprite / mask indices, default -1
//     "depth": 0,                        optional
//     "solid": false, "visible": true, "persistent": false, "managed": false,   optional
//     "physics": { "shape": 1, "density": 0.5, "restitution": 0.1, "group": 0,
//                  "linearDamping": 0.1, "angularDamping": 0.1, "friction": 0.2,
//                  "sensor": false, "awake": true, "kinematic": false,
//                  "vertices": [[x, y], ...] },    optional: present = uses physics
//     "events": [ ... ] }                optional
// Each event names its type and subtype either by numbers or by a name:
//   { "type": 3, "number": 0 }            by numbers (type 0-14), or
//   { "event": "Alarm3" }                 by name: "Create", "Destroy", "Alarm0".."Alarm11",
//       "Step", "BeginStep", "EndStep", "Draw", "DrawGUI", "DrawBegin", "DrawEnd",
//       "User0".."User15", "CleanUp", "PreCreate"; or a type name with "number":
//       "Keyboard", "Mouse", "Other", "KeyPress", "KeyRelease", "Gesture", and
//       "Collision" whose "number" may also be the other object's name.
// "code" is the compiled name of the handler; when absent it is derived as
// "zvk_Object_<object>_<TypeName>_<number>" (TypeName: Create, Destroy, Alarm, Step,
// Collision, Keyboard, Mouse, Other, Draw, KeyPress, KeyRelease, Trigger, CleanUp,
// Gesture, PreCreate); "code": "" makes a handler that runs nothing.
//
// The chunk's entries carry a physics block from format 6 on, with friction, awake and
// kinematic from format 9 on; the format given to the writer must be the header's.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <json-c/json.h>

#include "tools/datafile/code_table.h"
#include "tools/datafile/writer.h"

namespace datafile {

struct EventDescription {
  int32_t type = 0;
  int32_t number = 0;
  std::string code;  // compiled name, e.g. "zvk_Object_oSys_Create_0"
};

struct ObjectDescription {
  std::string name;
  std::string parentName;    // used when parentIndex is -1; empty = no parent
  int32_t parentIndex = -1;  // index into the object list; -1 = use parentName
  int32_t sprite = -1;
  int32_t mask = -1;
  int32_t depth = 0;
  bool solid = false;
  bool visible = true;
  bool persistent = false;
  bool managed = false;
  bool usesPhysics = false;
  bool sensor = false;
  bool awake = true;
  bool kinematic = false;
  int32_t physicsShape = 0;
  int32_t collisionGroup = 0;
  float density = 0.5f;
  float restitution = 0.1f;
  float linearDamping = 0.1f;
  float angularDamping = 0.1f;
  float friction = 0.2f;
  std::vector<std::pair<float, float>> vertices;
  std::vector<EventDescription> events;
};

// The format a writer uses unless told otherwise (physics block with friction).
constexpr uint8_t kObjectsDefaultFormat = 17;

// The compiled name an event handler of `objectName` has by default.
std::string DefaultEventCodeName(const std::string& objectName, int32_t type, int32_t number);

// Appends the "OBJT" chunk; each event's code is entered into `codes`.
void WriteObjectsChunk(Writer& writer, CodeTable& codes, const std::vector<ObjectDescription>& objects,
                       uint8_t format = kObjectsDefaultFormat);

// Reads an array of object descriptions (form above); false with `error` set on a bad
// entry (naming the object). Parent names are resolved to indices.
bool ParseObjectDescriptions(json_object* array, std::vector<ObjectDescription>& out, std::string& error);

}  // namespace datafile
