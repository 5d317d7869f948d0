// The JSON form of values: a struct becomes a JSON object of its members and those it
// inherits (own members shadow inherited ones; methods are left out), everything else
// the JSON value of its kind. The JSON library (json-c) builds the objects; this file is
// compiled to nothing where the build does not link it (ZV_HAVE_JSONC unset).
//
// Json_WriteValue is the least of the JSON value writer that struct encoding needs; the
// files subsystem's JSON builtins own the full writer and take it over from here.
#ifdef ZV_HAVE_JSONC

#include <json-c/json.h>

#include <cmath>

#include "runner/value/array.h"
#include "runner/value/hashmap.h"
#include "runner/value/object.h"
#include "runner/value/object_protocol.h"
#include "runner/value/object_protocol_internal.h"
#include "runner/value/shared_string.h"
#include "runner/value/variables.h"

namespace {

// A struct that contains itself would nest forever; deeper levels are written as null.
constexpr int32_t kMaxNesting = 256;
int32_t g_JsonNesting = 0;

struct NestingGuard {
  NestingGuard() { ++g_JsonNesting; }
  ~NestingGuard() { --g_JsonNesting; }
};

bool IsMethodValue(const BkValue& v) { return BkValue_Kind(v) == KIND_STRUCT && Object_IsMethod(v.obj); }

json_object* WriteReal(double d) {
  // Whole numbers print without a fraction.
  if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
    return json_object_new_int64(static_cast<int64_t>(d));
  return json_object_new_double(d);
}

}  // namespace

json_object* Struct_ToJsonObject(BkObjectBase* object) {
  NestingGuard nesting;
  json_object* json = json_object_new_object();
  for (BkObjectBase* o = object; o; o = o->prototype) {
    for (int32_t i = 0; o->properties && i < o->properties->capacity; ++i) {
      const PropertyEntry entry = o->properties->entries[i];
      if (entry.hash == 0) continue;
      const int32_t id = PropertyEntry_SlotId(entry);
      const BkValue& value = *entry.value;
      if (id == VARIABLE_ID_STATIC_MARKER || !protocol::IsSet(value) || IsMethodValue(value)) continue;
      const char* name = VariableId_GetName(id);
      if (!name || json_object_object_get_ex(json, name, nullptr)) continue;
      json_object_object_add(json, name, Json_WriteValue(value));
    }
  }
  return json;
}

json_object* Json_WriteValue(const BkValue& value) {
  if (g_JsonNesting >= kMaxNesting) return nullptr;
  switch (BkValue_Kind(value)) {
    case KIND_REAL:
      return WriteReal(value.real);
    case KIND_STRING:
      return json_object_new_string(BkValue_StringText(value));
    case KIND_BOOL:
      return json_object_new_boolean(value.real != 0.0);
    case KIND_INT32:
      return json_object_new_int64(value.i32);
    case KIND_INT64:
      return json_object_new_int64(value.i64);
    case KIND_REF:
      return json_object_new_int64(BkValue_RefIndex(value));
    case KIND_ARRAY: {
      NestingGuard nesting;
      json_object* array = json_object_new_array();
      for (int32_t i = 0; value.arr && i < value.arr->length; ++i)
        json_object_array_add(array, Json_WriteValue(value.arr->elements[i]));
      return array;
    }
    case KIND_STRUCT:
      return value.obj && !Object_IsMethod(value.obj) ? Struct_ToJsonObject(value.obj) : nullptr;
    default:
      return nullptr;  // undefined, null and the kinds JSON has no form for
  }
}

#endif  // ZV_HAVE_JSONC
