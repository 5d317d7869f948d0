// Value conversions, kind names and the reference type table.
//
// Each conversion accepts every kind: the kinds that make no sense are reported through
// ShowRuntimeError, which may throw; when it returns instead (errors shown, or
// suppressed), the conversion gives its default. A string that does not parse is the one
// exception: it gives whatever the parser read ("12px" gives 12 in strict mode too).
#include "runner/value/convert.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runner/base/runtime_error.h"
#include "runner/value/instance_id.h"
#include "runner/value/object.h"
#include "runner/value/shared_string.h"

bool g_StrictNumberParsing = true;

namespace {

constexpr const char* kKindNames[16] = {
    "number", "string", "array", "ptr",      "vec3", "undefined", "struct",   "int32",
    "vec4",   "vec44",  "int64", "accessor", "null", "bool",      "iterator", "ref",
};

struct RefTypeRow {
  int32_t id;
  const char* name;
};

// Searched linearly, first match wins; the order is part of the behaviour.
constexpr RefTypeRow kRefTypes[32] = {
    {REFTYPE_INSTANCE, "instance"},
    {REFTYPE_DS_LIST, "ds_list"},
    {REFTYPE_DS_MAP, "ds_map"},
    {REFTYPE_DS_GRID, "ds_grid"},
    {REFTYPE_DS_QUEUE, "ds_queue"},
    {REFTYPE_DS_STACK, "ds_stack"},
    {REFTYPE_DS_PRIORITY, "ds_priority"},
    {REFTYPE_OBJECT, "object"},
    {REFTYPE_SPRITE, "sprite"},
    {REFTYPE_SOUND, "sound"},
    {REFTYPE_ROOM, "room"},
    {REFTYPE_PATH, "path"},
    {REFTYPE_SCRIPT, "script"},
    {REFTYPE_FONT, "font"},
    {REFTYPE_TIMELINE, "timeline"},
    {REFTYPE_SHADER, "shader"},
    {REFTYPE_SEQUENCE, "sequence"},
    {REFTYPE_ANIMCURVE, "animcurve"},
    {REFTYPE_PARTICLE_SYSTEM_RESOURCE, "particle_system_resource"},
    {REFTYPE_DBGREF, "dbgref"},
    {REFTYPE_PARTICLE_SYSTEM_INSTANCE, "particle_system_instance"},
    {REFTYPE_PARTICLE_EMITTER, "particle_emitter"},
    {REFTYPE_PARTICLE_TYPE, "particle_type"},
    {REFTYPE_BUFFER, "buffer"},
    {REFTYPE_VERTEX_BUFFER, "vertex_buffer"},
    {REFTYPE_VERTEX_FORMAT, "vertex_format"},
    {REFTYPE_SURFACE, "surface"},
    {REFTYPE_TIME_SOURCE, "time_source"},
    {REFTYPE_LAYER, "layer"},
    {REFTYPE_FLEXPANEL, "flexpanel"},
    {REFTYPE_TILEMAP, "tilemap"},
    {REFTYPE_TILESET, "tileset"},
};

bool IsInstanceValue(const BkValue& v) { return Object_IsInstance(v.obj); }

}  // namespace

const char* BkValue_KindName(const BkValue& v) {
  const uint32_t kind = BkValue_Kind(v);
  if (kind == KIND_STRUCT && Object_IsMethod(v.obj)) return "method";
  return kind < 16 ? kKindNames[kind] : "unknown";
}

const char* RefType_GetName(int32_t typeId) {
  for (const RefTypeRow& row : kRefTypes)
    if (row.id == typeId) return row.name;
  return "unknown";
}

int32_t RefType_FindByName(const char* name) {
  if (!name) return -1;
  for (const RefTypeRow& row : kRefTypes)
    if (std::strcmp(row.name, name) == 0) return row.id;
  return -1;
}

double BkValue_ToReal(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_REAL:
    case KIND_BOOL:
      return v.real;
    case KIND_STRING: {
      if (!v.str || !v.str->text) return 0.0;
      double d = 0.0;
      if (!ParseNumberText(v.str->text, &d)) ShowRuntimeError("unable to convert string \"%s\" to number", v.str->text);
      return d;
    }
    case KIND_INT32:
    case KIND_REF:
      return v.i32;
    case KIND_INT64:
      return static_cast<double>(v.i64);
    case KIND_STRUCT:
      if (IsInstanceValue(v)) return Instance_GetId(v.obj);
      break;
    case KIND_UNSET:
      ShowRuntimeError("REAL argument is unset");
      return 0.0;
    default:
      break;
  }
  ShowRuntimeError("REAL argument incorrect type %s", BkValue_KindName(v));
  return 0.0;
}

bool BkValue_ToBool(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_REAL:
    case KIND_BOOL:
      return v.real > 0.5;
    case KIND_STRING: {
      if (!v.str || !v.str->text) return false;
      bool b = false;
      if (!ParseBoolText(v.str->text, &b)) ShowRuntimeError("unable to convert string \"%s\" to bool", v.str->text);
      return b;
    }
    case KIND_INT32:
    case KIND_REF:
      return v.i32 > 0;
    case KIND_INT64:
      return v.i64 > 0;
    case KIND_PTR:
      return v.ptr != nullptr;
    case KIND_STRUCT:
      return v.obj != nullptr;
    case KIND_UNDEFINED:
      return false;
    case KIND_ARRAY:
      ShowRuntimeError("bool argument is array");
      return false;
    case KIND_UNSET:
      ShowRuntimeError("bool argument is unset");
      return false;
    default:
      ShowRuntimeError("bool argument incorrect type %d", static_cast<int>(BkValue_Kind(v)));
      return false;
  }
}

int32_t BkValue_ToInt32(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_REAL:
    case KIND_BOOL:
      return Real_TruncateToInt32(v.real);
    case KIND_STRING: {
      if (!v.str || !v.str->text) return 0;
      int32_t i = 0;
      if (!ParseInt32Text(v.str->text, &i)) ShowRuntimeError("unable to convert string \"%s\" to integer", v.str->text);
      return i;
    }
    case KIND_INT32:
    case KIND_REF:
    case KIND_INT64:
    case KIND_PTR:
      return v.i32;  // the low 32 bits of the payload
    case KIND_STRUCT:
      if (IsInstanceValue(v)) return Instance_GetId(v.obj);
      break;
    case KIND_UNDEFINED:
      ShowRuntimeError("I32 argument is undefined");
      return 0;
    case KIND_ARRAY:
      ShowRuntimeError("I32 argument is array");
      return 0;
    case KIND_UNSET:
      ShowRuntimeError("I32 argument is unset");
      return 0;
    default:
      break;
  }
  ShowRuntimeError("I32 argument incorrect type %d", static_cast<int>(BkValue_Kind(v)));
  return 0;
}

int64_t BkValue_ToInt64(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_REAL:
    case KIND_BOOL:
      // Infinities saturate here, unlike the plain truncation where both give the minimum.
      if (std::isnan(v.real)) return 0;
      if (std::isinf(v.real)) return v.real > 0 ? INT64_MAX : INT64_MIN;
      return Real_TruncateToInt64(v.real);
    case KIND_STRING: {
      if (!v.str || !v.str->text) return 0;
      int64_t i = 0;
      if (!ParseInt64Text(v.str->text, &i)) ShowRuntimeError("unable to convert string \"%s\" to int64", v.str->text);
      return i;
    }
    case KIND_INT32:
    case KIND_REF:
      return v.i32;
    case KIND_INT64:
    case KIND_PTR:
      return v.i64;
    case KIND_STRUCT:
      if (IsInstanceValue(v)) return Instance_GetId(v.obj);
      break;
    case KIND_UNDEFINED:
      ShowRuntimeError("I64 argument is undefined");
      return 0;
    case KIND_ARRAY:
      ShowRuntimeError("INT64 argument is array");
      return 0;
    case KIND_UNSET:
      ShowRuntimeError("I64 argument is unset");
      return 0;
    default:
      break;
  }
  ShowRuntimeError("I64 argument incorrect type %d", static_cast<int>(BkValue_Kind(v)));
  return 0;
}

int64_t BkValue_ToPointer(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_REAL:
    case KIND_BOOL:
      return Real_TruncateToInt64(v.real);
    case KIND_STRING:
      // Pointers travel through text as hexadecimal; no failure is reported.
      if (!v.str || !v.str->text) return 0;
      return static_cast<int64_t>(std::strtoull(v.str->text, nullptr, 16));
    case KIND_INT32:
    case KIND_REF:
      return v.i32;
    case KIND_INT64:
    case KIND_PTR:
      return v.i64;
    case KIND_STRUCT:
      return static_cast<int64_t>(reinterpret_cast<intptr_t>(v.obj));
    case KIND_ARRAY:
      return static_cast<int64_t>(reinterpret_cast<intptr_t>(v.arr));
    case KIND_UNDEFINED:
      ShowRuntimeError("PTR argument is undefined");
      return 0;
    case KIND_UNSET:
      ShowRuntimeError("PTR argument is unset");
      return 0;
    default:
      ShowRuntimeError("PTR argument incorrect type %d", static_cast<int>(BkValue_Kind(v)));
      return 0;
  }
}
