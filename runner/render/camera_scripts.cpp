// A camera's three scripts: validating, storing, running and releasing them.
//
// A method value stored as a camera script must stay alive while the camera holds it,
// though no script variable may refer to it any more. The camera roots the method's
// object with the collector while any camera script holds it (counted, since several
// cameras or scripts may hold the same method) and drops the root when the last one lets
// go; a camera destroyed or given another value releases its hold.
#include <initializer_list>
#include <unordered_map>

#include "runner/base/runtime_error.h"
#include "runner/render/camera_manager.h"
#include "runner/render/view_camera.h"
#include "runner/script/runner_globals.h"
#include "runner/value/convert.h"
#include "runner/value/gc.h"
#include "runner/value/object.h"
#include "runner/value/script_table.h"
#include "runner/value/struct_runtime.h"

namespace {

bool IsMethodValue(const BkValue& value) {
  return BkValue_Kind(value) == KIND_STRUCT && Object_IsMethod(value.obj);
}

std::unordered_map<BkObjectBase*, int32_t>& MethodHolds() {
  static auto* holds = new std::unordered_map<BkObjectBase*, int32_t>;
  return *holds;
}

void HoldMethod(const BkValue& value) {
  if (!IsMethodValue(value)) return;
  if (MethodHolds()[value.obj]++ == 0) GC_AddRootObject(value.obj);
}

void LetGoOfMethod(const BkValue& value) {
  if (!IsMethodValue(value)) return;
  auto it = MethodHolds().find(value.obj);
  if (it == MethodHolds().end()) return;
  if (--it->second == 0) {
    GC_RemoveRootObject(value.obj);
    MethodHolds().erase(it);
  }
}

void StoreScript(BkValue& slot, const BkValue& value, const char* builtinName) {
  // An invalid value is reported and stored all the same; running it later reads it as
  // a script index.
  Script_ValidateRef(value, builtinName);
  HoldMethod(value);
  LetGoOfMethod(slot);
  BkValue_Assign(slot, value);
}

// The script index a number names: indices below 100000 count from the first script.
int32_t ScriptCallIndex(int32_t index) { return index < 100000 ? index + 100000 : index; }

}  // namespace

bool Script_ValidateRef(const BkValue& value, const char* builtinName) {
  switch (BkValue_Kind(value)) {
    case KIND_REAL:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
      return true;
    case KIND_STRUCT:
      if (Object_IsMethod(value.obj)) return true;
      break;
    case KIND_REF:
      if (BkValue_RefType(value) == REFTYPE_SCRIPT) return true;
      break;
    default:
      break;
  }
  ShowRuntimeError("%s :: invalid script reference", builtinName);
  return false;
}

void ViewCamera::SetBeginScript(const BkValue& value) { StoreScript(beginScript, value, "camera_set_begin_script"); }
void ViewCamera::SetEndScript(const BkValue& value) { StoreScript(endScript, value, "camera_set_end_script"); }
void ViewCamera::SetUpdateScript(const BkValue& value) { StoreScript(updateScript, value, "camera_set_update_script"); }

void ViewCamera::ReleaseScripts() {
  for (BkValue* script : {&beginScript, &endScript, &updateScript}) {
    LetGoOfMethod(*script);
    BkValue_AssignUndefined(*script);
  }
}

bool ViewCamera::RunScript(const BkValue& script) {
  // During the script, event_object names the camera.
  const int32_t savedEventObject = CurrentEvent().objectIndex;
  CurrentEvent().objectIndex = id;
  BkObjectBase* instance = Cameras().scriptInstance;
  BkValue result;
  BkValue_ConstructUndefined(result);
  result.flags = 0;
  if (IsMethodValue(script)) {
    // The call may replace this very script: run a copy.
    BkValue callee;
    BkValue_InitCopy(callee, script);
    Method_CallValue(instance, &result, callee, 0, nullptr);
    BkValue_Free(callee);
  } else {
    const int32_t index = BkValue_ToInt32(script);
    if (index == -1) {
      CurrentEvent().objectIndex = savedEventObject;
      return false;
    }
    if (instance) Script_CallByIndex(ScriptCallIndex(index), instance, instance, 0, result, nullptr);
  }
  BkValue_Free(result);
  CurrentEvent().objectIndex = savedEventObject;
  return true;
}
