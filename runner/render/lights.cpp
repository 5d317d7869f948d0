#include "runner/render/lights.h"

#include <cstring>

#include "runner/render/device_state.h"

namespace {

LightTable g_LightTable;
DeviceLightState g_DeviceLights;

bool InRange(int32_t index) { return index >= 0 && index < kLightCount; }

void ColourBytes(uint32_t colour, float out[4]) {
  out[0] = static_cast<float>(colour & 0xFF) / 255.0f;
  out[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
  out[3] = 1.0f;
}

// An entry the lit shader adds nothing for: a black light pointing up.
void NeutralEntry(float entry[8]) {
  static const float kNeutral[8] = {0, 1, 0, 1, 0, 0, 0, 0};
  std::memcpy(entry, kNeutral, sizeof kNeutral);
}

}  // namespace

LightTable& Lights_Table() { return g_LightTable; }
const DeviceLightState& DeviceLights_State() { return g_DeviceLights; }

void Lights_Reset() {
  g_LightTable = LightTable{};
  g_DeviceLights = DeviceLightState{};
  StateManager_MarkDirty(kStateDirtyLights);
}

void DeviceLights_SetDirectional(int32_t index, float x, float y, float z, uint32_t colour) {
  if (!InRange(index)) return;
  g_DeviceLights.kind[index] = kLightKindDirection;
  g_DeviceLights.position[index][0] = x;
  g_DeviceLights.position[index][1] = y;
  g_DeviceLights.position[index][2] = z;
  ColourBytes(colour, g_DeviceLights.colour[index]);
  StateManager_MarkDirty(kStateDirtyLights);
}

void DeviceLights_SetPoint(int32_t index, float x, float y, float z, float range, uint32_t colour) {
  if (!InRange(index)) return;
  g_DeviceLights.kind[index] = kLightKindPoint;
  g_DeviceLights.position[index][0] = x;
  g_DeviceLights.position[index][1] = y;
  g_DeviceLights.position[index][2] = z;
  g_DeviceLights.range[index] = range;
  ColourBytes(colour, g_DeviceLights.colour[index]);
  StateManager_MarkDirty(kStateDirtyLights);
}

void DeviceLights_SetEnabled(int32_t index, bool enabled) {
  if (!InRange(index)) return;
  g_DeviceLights.enabled[index] = enabled;
  StateManager_MarkDirty(kStateDirtyLights);
}

void DeviceLights_SetAmbient(uint32_t colour) {
  ColourBytes(colour, g_DeviceLights.ambient);
  StateManager_MarkDirty(kStateDirtyLights);
}

void DeviceLights_FillBlock(LightBlock& block) {
  const DeviceLightState& d = g_DeviceLights;
  std::memcpy(block.ambient, d.ambient, sizeof block.ambient);
  for (int32_t i = 0; i < kLightCount; ++i) {
    NeutralEntry(block.directional[i]);
    NeutralEntry(block.point[i]);
    if (!d.enabled[i]) continue;
    float* entry = d.kind[i] == kLightKindPoint ? block.point[i] : block.directional[i];
    entry[0] = d.position[i][0];
    entry[1] = d.position[i][1];
    entry[2] = d.position[i][2];
    entry[3] = d.kind[i] == kLightKindPoint ? d.range[i] : 1.0f;
    std::memcpy(entry + 4, d.colour[i], 4 * sizeof(float));
  }
}

void Lights_FillUniforms(LightUniforms& out) {
  const LightTable& t = g_LightTable;
  for (int32_t i = 0; i < kLightCount; ++i) {
    const LightRecord& r = t.lights[i];
    // Off lights reach shaders with a zero fourth component: no direction weight, no range.
    out.direction[i][0] = r.direction[0];
    out.direction[i][1] = r.direction[1];
    out.direction[i][2] = r.direction[2];
    out.direction[i][3] = r.enabled * r.direction[3];
    out.positionRange[i][0] = r.positionRange[0];
    out.positionRange[i][1] = r.positionRange[1];
    out.positionRange[i][2] = r.positionRange[2];
    out.positionRange[i][3] = r.enabled * r.positionRange[3];
    std::memcpy(out.colour[i], r.colour, sizeof r.colour);
  }
  for (int32_t c = 0; c < 4; ++c) out.ambient[c] = static_cast<float>((t.ambientColour >> (8 * c)) & 0xFF) / 255.0f;
  out.lightingEnabled = t.lightingEnabled ? 1 : 0;
}
