// The render state manager: the fixed-function state callers ask for, and the GPU state
// stack behind gpu_push_state and gpu_pop_state.
//
// Callers change *requested* values only. The manager remembers which requested values
// differ from the ones last handed to the device layer (the *applied* values) and
// forwards just those when the vertex batch is flushed, so vertices already batched are
// drawn with the states that were in force when they were added. A state changed and
// changed back before the next flush never reaches the device.
//
// Every state is a 32-bit word; the ones that carry a real number (fog start and end,
// the mip levels and bias) hold the bit pattern of a 32-bit float. Main thread only.
#pragma once

#include <cstdint>

struct GpuTexture;

constexpr int32_t kRenderStateCount = 38;
constexpr int32_t kSamplerStageCount = 8;
constexpr int32_t kSamplerStateCount = 10;  // per stage
constexpr int32_t kRenderStateStackSlots = 32;
constexpr int32_t kRenderStateStackDepthLimit = 31;  // the 32nd slot is a spare no pop reads

// Render state indices.
enum RenderState : int32_t {
  RS_ZTESTENABLE = 1,
  RS_FILLMODE = 2,
  RS_ZWRITEENABLE = 4,
  RS_ALPHATESTENABLE = 5,
  RS_SRCBLEND = 6,
  RS_DESTBLEND = 7,
  RS_CULLMODE = 8,
  RS_ZFUNC = 9,
  RS_ALPHAREF = 10,
  RS_ALPHAFUNC = 11,
  RS_ALPHABLENDENABLE = 12,
  RS_FOGENABLE = 13,
  RS_FOGCOLOR = 15,
  RS_FOGSTART = 17,
  RS_FOGEND = 18,
  RS_LIGHTING = 21,
  RS_COLORWRITEENABLE = 24,
  RS_STENCILENABLE = 25,
  RS_STENCILFAIL = 26,
  RS_STENCILZFAIL = 27,
  RS_STENCILPASS = 28,
  RS_STENCILFUNC = 29,
  RS_STENCILREF = 30,
  RS_STENCILMASK = 31,
  RS_STENCILWRITEMASK = 32,
  RS_SEPARATEALPHABLENDENABLE = 33,
  RS_SRCBLENDALPHA = 34,
  RS_DESTBLENDALPHA = 35,
  RS_BLENDOP = 36,
  RS_BLENDOPALPHA = 37,
};

// Sampler state indices, the same for every stage.
enum SamplerState : int32_t {
  SS_MAGFILTER = 0,
  SS_MINFILTER = 1,
  SS_ADDRESSU = 2,
  SS_ADDRESSV = 3,
  SS_MIPFILTER = 4,
  SS_MINMIP = 5,
  SS_MAXMIP = 6,
  SS_MIPBIAS = 7,
  SS_MAXANISOTROPY = 8,
  SS_MIPENABLE = 9,  // read by the device-texture code from stage 0; no sampler effect
};

// Blend factor codes (any other value acts as zero).
enum BlendFactor : int32_t {
  BLEND_ZERO = 1,
  BLEND_ONE = 2,
  BLEND_SRCCOLOR = 3,
  BLEND_INVSRCCOLOR = 4,
  BLEND_SRCALPHA = 5,
  BLEND_INVSRCALPHA = 6,
  BLEND_DESTALPHA = 7,
  BLEND_INVDESTALPHA = 8,
  BLEND_DESTCOLOR = 9,
  BLEND_INVDESTCOLOR = 10,
  BLEND_SRCALPHASAT = 11,
  BLEND_BLENDFACTOR = 14,
  BLEND_INVBLENDFACTOR = 15,
};

// Comparison codes (any other value acts as always).
enum CompareFunc : int32_t {
  CMP_NEVER = 1, CMP_LESS, CMP_EQUAL, CMP_LESSEQUAL, CMP_GREATER, CMP_NOTEQUAL, CMP_GREATEREQUAL, CMP_ALWAYS,
};

// Stencil operation codes (any other value acts as keep).
enum StencilOp : int32_t {
  STENCILOP_KEEP = 1, STENCILOP_ZERO, STENCILOP_REPLACE, STENCILOP_INCRSAT, STENCILOP_DECRSAT,
  STENCILOP_INVERT, STENCILOP_INCR, STENCILOP_DECR,
};

// Blend operation codes (any other value acts as add).
enum BlendOp : int32_t { BLENDOP_ADD = 0, BLENDOP_REVSUBTRACT, BLENDOP_SUBTRACT, BLENDOP_MIN, BLENDOP_MAX };

// One saved state set; sampler states stage-major (stage * 10 + index).
struct RenderStateStackEntry {
  int32_t renderStates[kRenderStateCount];
  int32_t samplerStates[kSamplerStageCount * kSamplerStateCount];
  GpuTexture* stageTextures[kSamplerStageCount];
};

class RenderStateManager {
 public:
  // Defaults into both the applied and the requested values (render states 0, 36 and 37
  // keep theirs), every changed bit set so the next apply sends everything, no stage
  // textures.
  void Reset();
  void SetRenderState(int32_t index, int32_t value);
  int32_t GetRenderState(int32_t index) const;
  void SetSamplerState(int32_t stage, int32_t index, int32_t value);
  int32_t GetSamplerState(int32_t stage, int32_t index) const;
  int32_t GetAppliedSamplerState(int32_t stage, int32_t index) const;
  void RecordStageTexture(int32_t stage, GpuTexture* texture);
  GpuTexture* GetStageTexture(int32_t stage) const;
  // A freed texture leaves every stage and every saved stack entry, so no pop binds it.
  void ForgetTexture(GpuTexture* texture);

  void PushState();
  void PopState(bool rebindTextures);
  int32_t PeekPrevState(int32_t index) const;
  int32_t Depth() const { return depth_; }

  // Forwards the changed states to the device state shadow.
  void ApplyChanges();
  // Forwards every state again (new device objects, start of a frame).
  void ApplyAll();
  // Requested render states 1..37 as 37 little-endian 32-bit words; returns 37.
  int32_t WriteStates(uint8_t* out) const;

  // Zero when nothing waits to be applied.
  uint64_t AnyChanged() const { return anyChanged_; }
  uint64_t ChangedRenderStates() const { return changedRenderStates_; }
  uint64_t ChangedSamplerStates(int32_t word) const { return changedSamplerStates_[word & 1]; }

 private:
  void RecomputeAnyChanged();
  void SetSamplerBit(int32_t bit, bool on);
  void RestoreRenderState(int32_t index, int32_t value);
  void RestoreSamplerState(int32_t bit, int32_t value);

  uint64_t changedRenderStates_ = 0;
  uint64_t changedSamplerStates_[2] = {0, 0};
  int32_t appliedRenderStates_[kRenderStateCount] = {};
  int32_t appliedSamplerStates_[kSamplerStageCount * kSamplerStateCount] = {};
  GpuTexture* stageTextures_[kSamplerStageCount] = {};
  int32_t requestedRenderStates_[kRenderStateCount] = {};
  int32_t requestedSamplerStates_[kSamplerStageCount * kSamplerStateCount] = {};
  uint64_t anyChanged_ = 0;
  RenderStateStackEntry stack_[kRenderStateStackSlots] = {};
  int32_t depth_ = 0;
};

// The one manager.
RenderStateManager& RenderStates();

// Source and destination factors of a blend kind into states 6/34 and 7/35: kind 1 source
// alpha and one, 2 source alpha and inverse source colour, 3 zero and inverse source
// colour, any other source alpha and inverse source alpha.
void Graphics_SetBlendModeKind(int32_t kind);
void Graphics_SetLighting(bool on);
// Linear (on) or point filtering on every stage.
void Graphics_SetInterpolation(bool on);
bool Graphics_IsInterpolating();
