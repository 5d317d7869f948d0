// A small game world for the variable-access tests: builtin variables, variable tables,
// a few objects, a current room and the collector's roots, all torn down after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/value/gc.h"
#include "runner/value/rollback_guard.h"
#include "runner/value/shared_string.h"
#include "runner/value/variables.h"
#include "tests/support/error_capture.h"
#include "support/test_values.h"

// Instance builtin "x" records the calls of its setter.
struct PositionSetterLog {
  int calls = 0;
  int32_t lastArrayIndex = 0;
};
inline PositionSetterLog g_PositionSetterLog;

inline bool GetX(BkObjectBase* self, int32_t, BkValue* out) {
  BkValue_AssignReal(*out, static_cast<CObjInstance*>(self)->x);
  return true;
}
inline bool SetX(BkObjectBase* self, int32_t arrayIndex, BkValue* value) {
  ++g_PositionSetterLog.calls;
  g_PositionSetterLog.lastArrayIndex = arrayIndex;
  static_cast<CObjInstance*>(self)->x = static_cast<float>(value->real);
  return true;
}
inline bool GetId(BkObjectBase* self, int32_t, BkValue* out) {
  BkValue_AssignReal(*out, static_cast<CObjInstance*>(self)->instanceId);
  return true;
}
inline double g_RoomSpeed = 60;
inline bool GetRoomSpeed(BkObjectBase*, int32_t, BkValue* out) {
  BkValue_AssignReal(*out, g_RoomSpeed);
  return true;
}
inline bool SetRoomSpeed(BkObjectBase*, int32_t, BkValue* value) {
  g_RoomSpeed = value->real;
  return true;
}

// The shared value makers under the short names these tests use; a target number is a
// plain real.
using tv::Real;
using tv::Unset;
inline BkValue Number(int32_t target) { return tv::Real(target); }

class VariableWorld : public ::testing::Test {
 protected:
  // Instance builtins x (read/write), id (read-only); global builtins room_speed, current_time.
  int32_t xId = -1, idId = -1, roomSpeedId = -1, currentTimeId = -1;
  // Objects: oParent, oChild (parent oParent), oOther.
  int32_t parentObject = -1, childObject = -1, otherObject = -1;

  void SetUp() override {
    BuiltinVariables_ResetTable();
    BuiltinVariable_Register("x", GetX, SetX);
    BuiltinVariable_Register("id", GetId, nullptr);
    BuiltinVariable_BeginGlobals();
    BuiltinVariable_Register("room_speed", GetRoomSpeed, SetRoomSpeed);
    BuiltinVariable_Register("current_time", GetRoomSpeed, nullptr);
    xId = BuiltinVariable_FindByName("x");
    idId = BuiltinVariable_FindByName("id");
    roomSpeedId = BuiltinVariable_FindByName("room_speed");
    currentTimeId = BuiltinVariable_FindByName("current_time");
    g_PositionSetterLog = {};

    VariableTables_Init(8, 8);
    VariableTables_SetNewerFormat(true);
    Variable_Global_Init();

    GC_InitRoots();
    g_GlobalObject->memberCountHint = 16;  // the loader gives the global object its slot count

    parentObject = Object_Add("oParent", OBJECT_NO_PARENT)->index;
    childObject = Object_Add("oChild", parentObject)->index;
    otherObject = Object_Add("oOther", OBJECT_NO_PARENT)->index;
    Room_BeginCurrent();
  }

  void TearDown() override {
    Instance_DestroyAll();
    Instance_Collections() = InstanceCollections{};
    Room_EndCurrent();
    Objects_Clear();
    GC_ReleaseRoots();
    Rollback_ManagedWriteLock() = RollbackManagedWriteLock{};
    BuiltinVariables_Clear();
    BuiltinVariables_ResetTable();
  }

  int32_t Var(const char* name) { return VariableName_GetOrAddId(name); }
};
