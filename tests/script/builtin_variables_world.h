// A small world for the builtin-variable tests: the full builtin-variable table, the
// variable tables and collector roots, two objects, a current room with its record, the
// runner's global records at their start values, and helpers that read and write a
// variable by name the way compiled code does. Reports are captured, never thrown.
// Everything is torn down after each test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "runner/draw/surface_table.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/room/room.h"
#include "runner/builtins/builtin_variables_registration.h"
#include "runner/script/builtin_variables.h"
#include "runner/script/calls.h"
#include "runner/script/runner_globals.h"
#include "runner/base/console.h"
#include "runner/sprite/sprite.h"
#include "runner/value/array.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/shared_string.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/variables.h"
#include "support/console_recorder.h"
#include "support/error_capture.h"
#include "support/test_values.h"

namespace bvt {

using tv::Make;
using tv::Real;
using tv::Ref;
using tv::Undefined;

// A result the test owns; released when it goes.
struct Owned {
  BkValue v;
  Owned() { v = Make(KIND_UNSET, 0); }
  Owned(const Owned&) = delete;
  Owned(Owned&& o) noexcept : v(o.v) { BkValue_SetUndefined(o.v); }
  ~Owned() { BkValue_Free(v); }
  uint32_t kind() const { return BkValue_Kind(v); }
  double real() const { return kind() == KIND_REAL ? v.real : std::nan(""); }
  std::string text() const { return kind() == KIND_STRING ? SharedString_Text(v.str) : "<not a string>"; }
  int32_t refType() const { return kind() == KIND_REF ? BkValue_RefType(v) : 0; }
  int32_t refIndex() const { return kind() == KIND_REF ? BkValue_RefIndex(v) : -99999; }
};

}  // namespace bvt

class BuiltinVariablesWorld : public ::testing::Test {
 protected:
  ErrorCapture errors;
  int32_t plainObject = -1, solidObject = -1;
  CRoom* room = nullptr;

  void SetUp() override {
    BuiltinVariables_Init();
    VariableTables_Init(8, 8);
    VariableTables_SetNewerFormat(true);
    Variable_Global_Init();
    GC_InitRoots();
    g_GlobalObject->memberCountHint = 16;
    RunnerGlobals_Init();
    plainObject = Object_Add("oPlain", OBJECT_NO_PARENT)->index;
    ObjectRecord* solid = Object_Add("oSolid", OBJECT_NO_PARENT);
    solid->flags = OBJECT_RECORD_SOLID | OBJECT_RECORD_VISIBLE | OBJECT_RECORD_PERSISTENT;
    solidObject = solid->index;
    Room_BeginCurrent();
    room = Room_AddNamed("rmFirst");
    Room_AddNamed("rmSecond");
    Room_Current().index = 0;
    Room_Current().record = room;
  }

  void TearDown() override {
    keeper_.reset();
    Instance_DestroyAll();
    Instance_Collections() = InstanceCollections{};
    DepthChangedList_Clear();
    Room_EndCurrent();
    Rooms_FreeAll();
    Sprites_FreeAll();
    Surfaces_FreeAll();
    Objects_Clear();
    GC_ReleaseRoots();
    RunnerGlobals_Free();
    WorkingDirectory_Free();
    BuiltinVariables_Clear();
    BuiltinVariables_ResetTable();
  }

  // ---- Values kept until the end of the test ---------------------------------------------
  BkValue Str(const char* text) { return keeper_->Str(text); }
  BkValue Array(std::initializer_list<double> elements = {}) {
    BkValue v = keeper_->Array({});
    for (double e : elements) BkValue_ArrayAppend(v, bvt::Real(e));
    return v;
  }
  // A plain script struct (class "Object"), as struct literals and runner builtins make.
  BkValue NewStruct() {
    BkValue v = bvt::Make(KIND_STRUCT, 0);
    BkValue_ConstructNewStruct(v);
    Struct_InitPlainObject(v);
    return v;  // the collector owns it
  }

  // ---- Access by name, as compiled code does -----------------------------------------------
  static int32_t Id(const char* name) {
    const int32_t id = BuiltinVariable_FindByName(name);
    EXPECT_GE(id, 0) << name << " is not a builtin variable";
    return id;
  }
  static bool IsGlobal(int32_t id) { return id >= BuiltinVariable_FirstGlobalIndex(); }

  bvt::Owned Read(const char* name, BkObjectBase* self = nullptr, int32_t index = ARRAY_INDEX_NONE) {
    bvt::Owned out;
    lastReadResult = BuiltinVariable_Get(self, Id(name), index, &out.v);
    return out;
  }
  double ReadReal(const char* name, BkObjectBase* self = nullptr, int32_t index = ARRAY_INDEX_NONE) {
    return Read(name, self, index).real();
  }
  // Instance variables through the object (which refuses read-only ones), global ones
  // straight through the table.
  bool Write(const char* name, BkObjectBase* self, const BkValue& value, int32_t index = ARRAY_INDEX_NONE) {
    const int32_t id = Id(name);
    if (IsGlobal(id) || !self) return BuiltinVariable_Set(self, id, index, const_cast<BkValue*>(&value));
    return self->SetVariable(id, index, value);
  }
  bool Write(const char* name, BkObjectBase* self, double value, int32_t index = ARRAY_INDEX_NONE) {
    return Write(name, self, bvt::Real(value), index);
  }
  bool WriteGlobal(const char* name, const BkValue& value, int32_t index = ARRAY_INDEX_NONE) {
    return Write(name, nullptr, value, index);
  }
  bool WriteGlobal(const char* name, double value, int32_t index = ARRAY_INDEX_NONE) {
    return Write(name, nullptr, bvt::Real(value), index);
  }

  CObjInstance* NewInstance(int32_t objectIndex = -2) {
    return Instance_Create(objectIndex == -2 ? plainObject : objectIndex);
  }

  bool lastReadResult = false;

 private:
  // Released at the start of the tear-down, while the collector still owns the arrays.
  std::unique_ptr<tv::ValueKeeper> keeper_ = std::make_unique<tv::ValueKeeper>();
};
