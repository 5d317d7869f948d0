// The device state shadow and the state manager: requested render states turned into
// device state right before each draw.
//
// The shadow is a plain copy of the values the device needs, grouped by what they feed:
// blending, depth and stencil, rasterising, the sampler of each stage, and the constant
// blocks the built-in shaders read (matrices, fog, lights, pixel constants). Each group
// has a dirty bit; StateManager_Apply sends only the dirty groups, so a frame whose states
// do not change makes no state calls. On OpenGL the constant blocks are uniform buffers
// and each stage's sampler is a sampler object. Main thread only.
#pragma once

#include <cstdint>

// Dirty group bits.
constexpr uint32_t kStateDirtyMatrices = 0x1;
constexpr uint32_t kStateDirtyBlend = 0x2;
constexpr uint32_t kStateDirtyDepthStencil = 0x4;
constexpr uint32_t kStateDirtyRasterizer = 0x8;
constexpr uint32_t kStateDirtySampler0 = 0x10;  // << stage, stages 0..7
constexpr uint32_t kStateDirtySamplers = 0xFF0;
constexpr uint32_t kStateDirtyPixelConstants = 0x1000;
constexpr uint32_t kStateDirtyFog = 0x2000;
constexpr uint32_t kStateDirtyLights = 0x4000;
constexpr uint32_t kStateDirtyConstants =
    kStateDirtyMatrices | kStateDirtyPixelConstants | kStateDirtyFog | kStateDirtyLights;
// Every group but the matrices and the lights.
constexpr uint32_t kStateDirtyShadowGroups = 0x3FFE;
constexpr uint32_t kStateDirtyAll = 0xFFFFFFFF;

// Uniform-buffer binding points of the constant blocks. GL has one set of binding points
// for both stages, so the pixel block gets a point of its own.
constexpr uint32_t kBindingMatrices = 0;
constexpr uint32_t kBindingFog = 1;
constexpr uint32_t kBindingLights = 2;
constexpr uint32_t kBindingPixel = 3;
constexpr uint32_t kBindingTarget = 4;  // how the bound render target is addressed

struct DeviceStateShadow {
  // blend
  int32_t sourceFactor = 2, destinationFactor = 1, sourceAlphaFactor = 2, destinationAlphaFactor = 1;
  int32_t colourOperation = 0, alphaOperation = 0;
  int32_t colourWriteMask = 15;
  bool blendEnable = false;
  // depth-stencil
  bool depthEnable = true;
  int32_t depthFunc = 4;
  bool depthWrite = true;
  bool stencilEnable = false;
  int32_t stencilReference = 0, stencilReadMask = 0xFF, stencilWriteMask = 0xFF, stencilFunc = 8;
  int32_t stencilFail = 1, stencilDepthFail = 1, stencilPass = 1;
  // rasterizer
  int32_t cullMode = 0;  // 0 none, 1 cull clockwise, 2 cull counter-clockwise
  int32_t fillMode = 3;  // 1 or 2 wireframe, else solid
  // samplers, one per stage
  int32_t magFilter[8] = {}, minFilter[8] = {}, mipFilter[8] = {}, addressU[8] = {}, addressV[8] = {};
  float minMip[8] = {}, maxMip[8] = {}, mipBias[8] = {};
  int32_t maxAnisotropy[8] = {};
  // pixel constants
  bool alphaTestEnable = false;
  int32_t alphaTestReference = 0;
  bool fogEnable = false;
  uint32_t fogColour = 0;
  // vertex fog constants
  bool lightingEnable = true;
  float fogStart = 0.0f, fogEnd = 1.0f;
};

// The shadow's current values (read-only for other parts).
const DeviceStateShadow& DeviceStateShadow_Get();
void DeviceStateShadow_SetRenderState(int32_t index, int32_t value);
void DeviceStateShadow_SetSamplerState(int32_t stage, int32_t index, int32_t value);
void DeviceStateShadow_SetDefaults();
// One save area (not a stack) for code that changes states directly in the shadow.
void DeviceStateShadow_Save();
void DeviceStateShadow_Restore();
// The mirrors other parts read.
bool DeviceState_DepthEnabled();
bool DeviceState_FogEnabled();
bool DeviceState_LightingEnabled();
int32_t DeviceState_CullMode();

// Sends every dirty group to the device; the constant blocks only when `uploadConstants`
// (the built-in shaders draw). Called right before each draw.
void StateManager_Apply(bool uploadConstants);
void StateManager_MarkDirty(uint32_t groups);
uint32_t StateManager_Dirty();
// Releases the constant buffers and sampler objects (device release or loss).
void StateManager_ReleaseAll();
// How many groups were sent to the device (tests, statistics).
int32_t StateManager_GroupsApplied();

// The constant blocks' contents, as uploaded (tests and the shader uniforms).
void StateManager_FillFog(float out[4]);
void StateManager_FillPixel(float out[8]);
// The lights' block: ambient colour, then 8 directional and 8 point entries of 8 floats.
struct LightBlock {
  float ambient[4];
  float directional[8][8];
  float point[8][8];
};
// The block as last uploaded, filled from the lights' device copy (lights.h).
LightBlock& StateManager_Lights();

// Code mappings from render-state codes to device codes (GL enums).
uint32_t BlendFactorToDevice(int32_t factor);
uint32_t AlphaBlendFactorToDevice(int32_t factor);
uint32_t ComparisonToDevice(int32_t comparison);
uint32_t StencilOpToDevice(int32_t operation);
uint32_t BlendOpToDevice(int32_t operation);
