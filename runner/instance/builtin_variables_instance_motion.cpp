// Instance variables of position and motion: x .. gravity_direction. All are 32-bit float
// fields; writes narrow the number to float.
#include "runner/instance/instance_builtin_variables.h"

namespace {

using namespace bvar;

bool Get_x(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  return instance ? SetReal(out, instance->x) : SetUndefined(out);
}
bool Set_x(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  instance->SetPosition(NarrowToFloat(Number(value)), instance->y);
  return true;
}
bool Get_y(BkObjectBase* self, int32_t, BkValue* out) {
  const CObjInstance* instance = Instance_Cast(self);
  return instance ? SetReal(out, instance->y) : SetUndefined(out);
}
bool Set_y(BkObjectBase* self, int32_t, BkValue* value) {
  CObjInstance* instance = Instance_Cast(self);
  if (!instance) return false;
  instance->SetPosition(instance->x, NarrowToFloat(Number(value)));
  return true;
}

constexpr Row kRows[] = {
    {"x", Get_x, Set_x},
    {"y", Get_y, Set_y},
    {"xprevious", GetStateFloat<&InstanceState::xprevious>, SetStateFloat<&InstanceState::xprevious>},
    {"yprevious", GetStateFloat<&InstanceState::yprevious>, SetStateFloat<&InstanceState::yprevious>},
    {"xstart", GetStateFloat<&InstanceState::xstart>, SetStateFloat<&InstanceState::xstart>},
    {"ystart", GetStateFloat<&InstanceState::ystart>, SetStateFloat<&InstanceState::ystart>},
    {"hspeed", GetStateFloat<&InstanceState::hspeed>, SetStateThrough<&CObjInstance::SetHSpeed>},
    {"vspeed", GetStateFloat<&InstanceState::vspeed>, SetStateThrough<&CObjInstance::SetVSpeed>},
    {"direction", GetStateFloat<&InstanceState::direction>,
     SetStateThrough<&CObjInstance::SetDirection>},
    {"speed", GetStateFloat<&InstanceState::speed>, SetStateThrough<&CObjInstance::SetSpeed>},
    {"friction", GetStateFloat<&InstanceState::friction>, SetStateFloat<&InstanceState::friction>},
    {"gravity", GetStateFloat<&InstanceState::gravity>, SetStateFloat<&InstanceState::gravity>},
    {"gravity_direction", GetStateFloat<&InstanceState::gravityDirection>, SetStateFloat<&InstanceState::gravityDirection>},
};

}  // namespace

bvar::Rows bvar::InstanceMotionRows() { return kRows; }
