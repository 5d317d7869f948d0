// The eight fixed-function lights and the ambient colour.
//
// Every definition is kept twice. The light table holds what scripts read back and what
// game shaders receive as uniforms; the device copy holds the values in the built-in lit
// shader's terms (a direction light's direction not negated, colours with alpha 1) and is
// uploaded as the lights' constant block before the next draw with the built-in shaders.
// A slot is either a direction light or a point light; redefining it as the other kind
// zeroes the table's old vectors, while the device copy keeps the old range. Both copies
// last for the whole run. Main thread only.
#pragma once

#include <cstdint>

struct LightBlock;

constexpr int32_t kLightCount = 8;
constexpr int32_t kLightKindDirection = 0;
constexpr int32_t kLightKindPoint = 1;

struct LightRecord {
  int32_t kind = kLightKindDirection;
  float enabled = 0.0f;              // 1 or 0
  float direction[4] = {};           // direction light: the normalised direction negated, and 1
  float positionRange[4] = {};       // point light: x, y, z and range
  float colour[4] = {};              // each byte / 255; alpha 1 after any definition
};

struct LightTable {
  LightRecord lights[kLightCount];
  bool lightingEnabled = false;          // the script's switch; render state 21 may differ after a pop
  uint32_t ambientColour = 0xFF000000u;  // packed, red lowest, alpha kept as given
};

struct DeviceLightState {
  int32_t kind[kLightCount] = {};
  bool enabled[kLightCount] = {};
  float position[kLightCount][3] = {};  // direction light: the normalised direction; point light: its position
  float range[kLightCount] = {};
  float colour[kLightCount][4] = {};
  float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

LightTable& Lights_Table();
const DeviceLightState& DeviceLights_State();
// Both copies back to their start values (start-up, tests).
void Lights_Reset();

// The device copy's setters; each marks the lights' constant block for upload. An index
// outside 0..7 is ignored.
void DeviceLights_SetDirectional(int32_t index, float x, float y, float z, uint32_t colour);
void DeviceLights_SetPoint(int32_t index, float x, float y, float z, float range, uint32_t colour);
void DeviceLights_SetEnabled(int32_t index, bool enabled);
void DeviceLights_SetAmbient(uint32_t colour);
// The constant block of the built-in lit shader: the ambient colour, then per slot a
// direction entry and a point entry (vector, colour). A slot that is off or of the other
// kind gets a neutral entry that adds no light.
void DeviceLights_FillBlock(LightBlock& block);

// The uniforms game shaders receive: per slot (direction, enabled x w), (position,
// enabled x range) and the colour, the ambient colour's four bytes / 255 and the switch.
struct LightUniforms {
  float direction[kLightCount][4];
  float positionRange[kLightCount][4];
  float colour[kLightCount][4];
  float ambient[4];
  int32_t lightingEnabled;
};
void Lights_FillUniforms(LightUniforms& out);
