// Fills the builtin-variable table at start-up. The order is an interface: a variable's
// table index is its slot id, so `x` is index 0 and `argument_relative`, the first global
// variable, index 92. Each group file keeps its rows in order; this file orders the groups.
#include "runner/builtins/builtin_variables_registration.h"

#include "runner/builtins/platform_builtins.h"
#include "runner/instance/instance_builtin_variables.h"
#include "runner/script/builtin_variables.h"

namespace {

void RegisterRows(bvar::Rows rows) { BuiltinVariables_RegisterRows(rows); }

}  // namespace

void BuiltinVariables_Init() {
  BuiltinVariables_ResetTable();
  BuiltinVariables_RegisterInstance();
  BuiltinVariables_RegisterGlobal();
}

void BuiltinVariables_RegisterInstance() {
  RegisterRows(bvar::InstanceMotionRows());
  RegisterRows(bvar::InstanceIdentityRows());
  RegisterRows(bvar::InstanceImageRows());
  RegisterRows(bvar::InstancePathTimelineRows());
  RegisterRows(bvar::InstanceAsyncMapRows());
  RegisterRows(bvar::InstancePhysicsRows());
  RegisterRows(bvar::InstanceDisplayRows());
  RegisterRows(bvar::InstanceLayerRows());
}

void BuiltinVariables_RegisterGlobal() {
  BuiltinVariable_BeginGlobals();
  RegisterRows(bvar::GlobalArgumentRows());
  RegisterRows(bvar::GlobalConstantRows());
  RegisterRows(bvar::GlobalRoomRows());
  RegisterRows(bvar::GlobalCounterRows());
  RegisterRows(bvar::GlobalGameRows());
  RegisterRows(bvar::GlobalRoomInstanceRows());
  RegisterRows(bvar::GlobalRoomPropertyRows());
  RegisterRows(bvar::GlobalViewRows());
  RegisterRows(bvar::GlobalInputRows());
  RegisterRows(bvar::GlobalDisplayCounterRows());
  RegisterRows(bvar::GlobalTimeEventRows());
  RegisterRows(bvar::GlobalErrorRows());
  RegisterRows(BuiltinVariables_EngineResourceRows());
  PlatformVariables_Register();
}
