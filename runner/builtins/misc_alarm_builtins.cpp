// `alarm_get` and `alarm_set`: the alarms of the calling instance.
#include "runner/builtins/misc_builtins.h"
#include "runner/instance/instance.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

void F_alarm_get(BkValue& result, BkObjectBase* self, BkObjectBase* /*other*/, int argc, BkValue* args) {
  FixedArguments<1> a(argc, args);
  const CObjInstance* instance = Instance_Cast(self);
  if (!instance) {
    ShowRuntimeError("alarm_get() can only be called from an instance\n");
    return;
  }
  BkValue_AssignReal(result, Instance_GetAlarm(instance, BkGI32(a.data(), 0)));
}

void F_alarm_set(BkValue& /*result*/, BkObjectBase* self, BkObjectBase* /*other*/, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) {
    ShowRuntimeError("alarm_set() can only be called from an instance\n");
    return;
  }
  const int32_t index = BkGI32(a.data(), 0);
  const int32_t value = BkGI32(a.data(), 1);
  instance->SetAlarm(index, value);
}
