// The light builtins: define direction and point lights and the ambient colour, switch
// lights and lighting on and off, and read them back. Only draw_light_get checks its
// argument count; a light index outside 0..7 is reported and changes nothing.
#include <cmath>

#include "runner/base/runtime_error.h"
#include "runner/builtins/graphics3d_builtins.h"
#include "runner/builtins/matrix_values.h"
#include "runner/render/lights.h"
#include "runner/render/render_state_manager.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

// Compared as unsigned, so a negative index is out of range too.
bool LightIndexOk(int32_t index) {
  if (static_cast<uint32_t>(index) <= 7u) return true;
  ShowRuntimeErrorText("Light index out of range - must be between 0 and 7 (inclusive)");
  return false;
}

void RecordColour(LightRecord& record, uint32_t colour) {
  for (int32_t c = 0; c < 4; ++c) record.colour[c] = static_cast<float>((colour >> (8 * c)) & 0xFF) * (1.0f / 255.0f);
}

}  // namespace

ZV_3D_BUILTIN(draw_light_define_ambient) {
  FixedArguments<1> a(argc, args);
  const uint32_t colour = static_cast<uint32_t>(BkGI32(a.data(), 0));
  Lights_Table().ambientColour = colour;
  DeviceLights_SetAmbient(colour);
}

ZV_3D_BUILTIN(draw_light_define_direction) {
  FixedArguments<5> a(argc, args);
  const int32_t index = BkGI32(a.data(), 0);
  if (!LightIndexOk(index)) return;
  const float dx = BkGF(a.data(), 1), dy = BkGF(a.data(), 2), dz = BkGF(a.data(), 3);
  const uint32_t colour = static_cast<uint32_t>(BkGI32(a.data(), 4)) | 0xFF000000u;
  // A zero vector gives non-finite components; that is stored as it is, without a report.
  const float scale = 1.0f / std::sqrt(dx * dx + dy * dy + dz * dz);
  const float n[3] = {dx * scale, dy * scale, dz * scale};
  LightRecord& record = Lights_Table().lights[index];
  record.kind = kLightKindDirection;
  record.direction[0] = -n[0];
  record.direction[1] = -n[1];
  record.direction[2] = -n[2];
  record.direction[3] = 1.0f;
  for (float& v : record.positionRange) v = 0.0f;
  RecordColour(record, colour);
  DeviceLights_SetDirectional(index, n[0], n[1], n[2], colour);
}

ZV_3D_BUILTIN(draw_light_define_point) {
  FixedArguments<6> a(argc, args);
  const int32_t index = BkGI32(a.data(), 0);
  if (!LightIndexOk(index)) return;
  const float x = BkGF(a.data(), 1), y = BkGF(a.data(), 2), z = BkGF(a.data(), 3), range = BkGF(a.data(), 4);
  const uint32_t colour = static_cast<uint32_t>(BkGI32(a.data(), 5)) | 0xFF000000u;
  LightRecord& record = Lights_Table().lights[index];
  record.kind = kLightKindPoint;
  for (float& v : record.direction) v = 0.0f;
  record.positionRange[0] = x;
  record.positionRange[1] = y;
  record.positionRange[2] = z;
  record.positionRange[3] = range;
  RecordColour(record, colour);
  DeviceLights_SetPoint(index, x, y, z, range, colour);
}

ZV_3D_BUILTIN(draw_light_enable) {
  FixedArguments<2> a(argc, args);
  const int32_t index = BkGI32(a.data(), 0);
  if (!LightIndexOk(index)) return;
  const bool enable = BkGB(a.data(), 1);
  Lights_Table().lights[index].enabled = enable ? 1.0f : 0.0f;
  DeviceLights_SetEnabled(index, enable);
}

ZV_3D_BUILTIN(draw_set_lighting) {
  FixedArguments<1> a(argc, args);
  const bool enable = BkGB(a.data(), 0);
  Lights_Table().lightingEnabled = enable;
  Graphics_SetLighting(enable);
}

ZV_3D_BUILTIN(draw_light_get_ambient) { BkValue_AssignReal(result, Lights_Table().ambientColour); }

ZV_3D_BUILTIN(draw_light_get) {
  if (argc != 1) {
    ShowRuntimeErrorText("draw_light_get() - wrong number of arguments - should take light index");
    return;
  }
  const int32_t index = BkGI32(args, 0);
  if (static_cast<uint32_t>(index) > 7u) {
    ShowRuntimeErrorText("draw_light_get() - light index out of range");
    return;
  }
  const LightRecord& record = Lights_Table().lights[index];
  double vector[4];
  if (record.kind == kLightKindDirection) {
    for (int32_t i = 0; i < 3; ++i) vector[i] = -record.direction[i];
    vector[3] = 1.0;
  } else {
    for (int32_t i = 0; i < 4; ++i) vector[i] = record.positionRange[i];
  }
  uint32_t colour = 0;
  for (int32_t c = 0; c < 4; ++c) colour |= static_cast<uint32_t>(static_cast<int32_t>(record.colour[c] * 255.0f)) << (8 * c);
  const double values[7] = {record.enabled != 0.0f ? 1.0 : 0.0, static_cast<double>(record.kind), vector[0], vector[1],
                            vector[2], vector[3], static_cast<double>(colour)};
  ScriptNumbers_SetResult(result, values, 7);
}

ZV_3D_BUILTIN(draw_get_lighting) { BkValue_AssignReal(result, Lights_Table().lightingEnabled ? 1.0 : 0.0); }
