// A small runtime for the struct runtime and variable builtin tests: builtin variables,
// variable tables, the collector's roots, a few objects and a room, the internal
// builtins and the real miscellaneous and maths groups registered (the variable and
// struct builtins, `method`, the maths, array and string builtins), and helpers that call
// builtins by name. Everything is torn down after each test, which must leave no object
// and no count behind.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "runner/builtins/math_builtins.h"
#include "runner/builtins/misc_builtins.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_collections.h"
#include "runner/instance/object_table.h"
#include "runner/instance/room_instances.h"
#include "runner/script/calls.h"
#include "runner/script/error_handler.h"
#include "runner/value/gc_context.h"
#include "runner/base/console.h"
#include "runner/value/array.h"
#include "runner/value/builtin_table.h"
#include "runner/value/convert.h"
#include "runner/value/gc.h"
#include "runner/value/gc_classes.h"
#include "runner/value/operators.h"
#include "runner/value/script_table.h"
#include "runner/value/shared_string.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/variables.h"
#include "support/console_recorder.h"
#include "support/error_capture.h"
#include "support/test_values.h"


class StructWorld : public ::testing::Test {
 protected:
  ErrorCapture errors;
  int32_t xId = -1;
  int32_t parentObject = -1, childObject = -1;

  void SetUp() override {
    BuiltinVariables_ResetTable();
    BuiltinVariable_Register("x", GetX, SetX);
    BuiltinVariable_BeginGlobals();
    BuiltinVariable_Register("room_speed", GetRoomSpeed, SetRoomSpeed);
    xId = BuiltinVariable_FindByName("x");
    VariableTables_Init(8, 8);
    VariableTables_SetNewerFormat(true);
    Variable_Global_Init();
    g_CopyOnWriteEnabled = true;
    g_CompareEpsilon = kDefaultCompareEpsilon;
    g_CurrentArrayOwner = 0;
    g_PendingConstructorCount = 0;
    GC_InitRoots();
    g_GlobalObject->memberCountHint = 16;
    Function_ResetTable();
    InternalBuiltins_Register();
    Function_Misc_Register();
    Function_Math_Register();
    parentObject = Object_Add("oParent", OBJECT_NO_PARENT)->index;
    childObject = Object_Add("oChild", parentObject)->index;
    Room_BeginCurrent();
  }

  void TearDown() override {
    EXPECT_EQ(g_GCContextStack.count, 0) << "unbalanced GC context pushes";
    g_GCContextStack.count = 0;
    kept_.Release();
    ScriptException_Clear();
    Instance_DestroyAll();
    Instance_Collections() = InstanceCollections{};
    Room_EndCurrent();
    Objects_Clear();
    GC_ReleaseRoots();
    EXPECT_EQ(GCObjectTable_LiveCount(), 0);
    Function_ResetTable();
    Script_ClearAll();
    BuiltinVariables_Clear();
    BuiltinVariables_ResetTable();
  }

  // ---- Values the fixture keeps until the end of the test ----------------------------------
  BkValue Str(const char* text) { return kept_.Str(text); }
  BkValue Array(std::initializer_list<BkValue> elements) { return kept_.Array(elements); }
  // A new standard struct with the members given as name/value pairs.
  static BkObjectBase* NewStruct(std::initializer_list<std::pair<const char*, BkValue>> members = {}) {
    return tv::NewStandardStruct(members);
  }
  // A method object over a compiled function, bound to `bound` when given.
  static BkObjectBase* Method(CompiledFunction function, BkObjectBase* bound = nullptr) {
    BkValue v;
    v.flags = 0;
    BkValue_SetMethod(v, function, bound);
    return v.obj;
  }

  // ---- Calls ----------------------------------------------------------------------------------
  static int32_t IndexOf(const char* name) {
    int32_t index = -1;
    EXPECT_TRUE(Function_IndexFromName(name, &index)) << name;
    return index;
  }
  // Calls a builtin as compiled code does (a bitwise copy of the arguments).
  tv::Owned Call(const char* name, std::initializer_list<BkValue> arguments, BkObjectBase* self = nullptr,
                 BkObjectBase* other = nullptr) {
    std::vector<BkValue> values(arguments);
    std::vector<BkValue*> pointers;
    for (BkValue& v : values) pointers.push_back(&v);
    tv::Owned result;
    CallBuiltinByIndex(self, other, &result.v, static_cast<int>(values.size()), IndexOf(name), pointers.data());
    return result;
  }

  static int32_t Id(const char* name) { return VariableName_GetOrAddId(name); }
  static const BkValue* Member(BkObjectBase* object, const char* name) { return object->FindSlot(VariableName_FindId(name)); }
  static double RealMember(BkObjectBase* object, const char* name) {
    const BkValue* m = Member(object, name);
    return m && BkValue_Kind(*m) == KIND_REAL ? m->real : -12345.0;
  }

 private:
  static bool GetX(BkObjectBase* self, int32_t, BkValue* out) {
    BkValue_AssignReal(*out, static_cast<CObjInstance*>(self)->x);
    return true;
  }
  static bool SetX(BkObjectBase* self, int32_t, BkValue* value) {
    static_cast<CObjInstance*>(self)->x = static_cast<float>(BkValue_ToReal(*value));
    return true;
  }
  static inline double roomSpeed_ = 60;
  static bool GetRoomSpeed(BkObjectBase*, int32_t, BkValue* out) {
    BkValue_AssignReal(*out, roomSpeed_);
    return true;
  }
  static bool SetRoomSpeed(BkObjectBase*, int32_t, BkValue* value) {
    roomSpeed_ = BkValue_ToReal(*value);
    return true;
  }

  tv::ValueKeeper kept_;
};
