// The render state manager (see render_state_manager.h).
#include "runner/render/render_state_manager.h"

#include <cstring>

#include "runner/base/console.h"
#include "runner/render/device_state.h"
#include "runner/render/render_target.h"
#include "runner/render/vertex_batch.h"

namespace {

RenderStateManager g_Manager;

constexpr int32_t kSamplerStates = kSamplerStageCount * kSamplerStateCount;

int32_t FloatBits(float value) {
  int32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Defaults by render state index; -1 marks the three states a reset leaves alone.
constexpr int32_t kKeep = INT32_MIN;
const int32_t* RenderStateDefaults() {
  static const int32_t defaults[kRenderStateCount] = {
      kKeep, 0, 3, 2, 1, 0, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 0, CMP_LESSEQUAL,  // 0..9
      0, CMP_GREATER, 1, 0, 0, 0, 1, FloatBits(0.0f), FloatBits(1.0f), 0,         // 10..19
      0, 0, 0, 3, 15, 0, STENCILOP_KEEP, STENCILOP_KEEP, STENCILOP_KEEP, CMP_ALWAYS,  // 20..29
      0, -1, -1, 0, BLEND_SRCALPHA, BLEND_INVSRCALPHA, kKeep, kKeep,             // 30..37
  };
  return defaults;
}

int32_t SamplerDefault(int32_t index) {
  switch (index) {
    case SS_MAGFILTER: case SS_MINFILTER: case SS_ADDRESSU: case SS_ADDRESSV: case SS_MIPFILTER: return 1;
    case SS_MINMIP: return FloatBits(0.0f);
    case SS_MAXMIP: return FloatBits(16.0f);
    case SS_MIPBIAS: return FloatBits(0.0f);
    case SS_MAXANISOTROPY: return 16;
    default: return 2;  // SS_MIPENABLE
  }
}

}  // namespace

RenderStateManager& RenderStates() { return g_Manager; }

void RenderStateManager::RecomputeAnyChanged() {
  anyChanged_ = changedRenderStates_;
  if (changedSamplerStates_[0] | changedSamplerStates_[1]) anyChanged_ |= 1;
}

void RenderStateManager::SetSamplerBit(int32_t bit, bool on) {
  const uint64_t mask = uint64_t{1} << (bit & 63);
  if (on)
    changedSamplerStates_[bit >> 6] |= mask;
  else
    changedSamplerStates_[bit >> 6] &= ~mask;
}

void RenderStateManager::Reset() {
  changedRenderStates_ = ~uint64_t{0};
  changedSamplerStates_[0] = changedSamplerStates_[1] = ~uint64_t{0};
  const int32_t* defaults = RenderStateDefaults();
  for (int32_t i = 0; i < kRenderStateCount; ++i) {
    if (defaults[i] == kKeep) {
      requestedRenderStates_[i] = appliedRenderStates_[i];
    } else {
      requestedRenderStates_[i] = appliedRenderStates_[i] = defaults[i];
    }
  }
  for (int32_t bit = 0; bit < kSamplerStates; ++bit)
    requestedSamplerStates_[bit] = appliedSamplerStates_[bit] = SamplerDefault(bit % kSamplerStateCount);
  for (GpuTexture*& texture : stageTextures_) texture = nullptr;
  RecomputeAnyChanged();
}

void RenderStateManager::SetRenderState(int32_t index, int32_t value) {
  if (index < 0 || index >= kRenderStateCount || requestedRenderStates_[index] == value) return;
  requestedRenderStates_[index] = value;
  const uint64_t bit = uint64_t{1} << index;
  if (value == appliedRenderStates_[index])
    changedRenderStates_ &= ~bit;
  else
    changedRenderStates_ |= bit;
  RecomputeAnyChanged();
}

int32_t RenderStateManager::GetRenderState(int32_t index) const {
  return index >= 0 && index < kRenderStateCount ? requestedRenderStates_[index] : 0;
}

void RenderStateManager::SetSamplerState(int32_t stage, int32_t index, int32_t value) {
  if (stage < 0 || stage >= kSamplerStageCount || index < 0 || index >= kSamplerStateCount) return;
  const int32_t bit = stage * kSamplerStateCount + index;
  if (requestedSamplerStates_[bit] == value) return;
  requestedSamplerStates_[bit] = value;
  SetSamplerBit(bit, value != appliedSamplerStates_[bit]);
  RecomputeAnyChanged();
}

int32_t RenderStateManager::GetSamplerState(int32_t stage, int32_t index) const {
  if (stage < 0 || stage >= kSamplerStageCount || index < 0 || index >= kSamplerStateCount) return 0;
  return requestedSamplerStates_[stage * kSamplerStateCount + index];
}

int32_t RenderStateManager::GetAppliedSamplerState(int32_t stage, int32_t index) const {
  if (stage < 0 || stage >= kSamplerStageCount || index < 0 || index >= kSamplerStateCount) return 0;
  return appliedSamplerStates_[stage * kSamplerStateCount + index];
}

void RenderStateManager::RecordStageTexture(int32_t stage, GpuTexture* texture) {
  if (stage >= 0 && stage < kSamplerStageCount) stageTextures_[stage] = texture;
}

GpuTexture* RenderStateManager::GetStageTexture(int32_t stage) const {
  return stage >= 0 && stage < kSamplerStageCount ? stageTextures_[stage] : nullptr;
}

void RenderStateManager::ForgetTexture(GpuTexture* texture) {
  if (!texture) return;
  for (GpuTexture*& stage : stageTextures_)
    if (stage == texture) stage = nullptr;
  for (int32_t slot = 0; slot < depth_; ++slot)
    for (GpuTexture*& saved : stack_[slot].stageTextures)
      if (saved == texture) saved = nullptr;
}

void RenderStateManager::PushState() {
  RenderStateStackEntry& entry = stack_[depth_];
  std::memcpy(entry.renderStates, requestedRenderStates_, sizeof entry.renderStates);
  std::memcpy(entry.samplerStates, requestedSamplerStates_, sizeof entry.samplerStates);
  std::memcpy(entry.stageTextures, stageTextures_, sizeof entry.stageTextures);
  if (depth_ >= kRenderStateStackDepthLimit) {
    DebugConsole_Printf("GPU state stack has run out of space\n");
    return;
  }
  ++depth_;
}

void RenderStateManager::RestoreRenderState(int32_t index, int32_t value) {
  if (requestedRenderStates_[index] == value) return;
  requestedRenderStates_[index] = value;
  const uint64_t bit = uint64_t{1} << index;
  if (value == appliedRenderStates_[index])
    changedRenderStates_ &= ~bit;
  else
    changedRenderStates_ |= bit;
  RecomputeAnyChanged();
}

void RenderStateManager::RestoreSamplerState(int32_t bit, int32_t value) {
  if (requestedSamplerStates_[bit] == value) return;
  requestedSamplerStates_[bit] = value;
  SetSamplerBit(bit, value != appliedSamplerStates_[bit]);
  RecomputeAnyChanged();
}

void RenderStateManager::PopState(bool rebindTextures) {
  if (depth_ < 1) {
    DebugConsole_Printf("Attempting to drop below bottom of GPU state stack\n");
    depth_ = 0;
  } else {
    --depth_;
  }
  const RenderStateStackEntry& entry = stack_[depth_];
  for (int32_t i = 0; i < kRenderStateCount; ++i) RestoreRenderState(i, entry.renderStates[i]);
  for (int32_t bit = 0; bit < kSamplerStates; ++bit) RestoreSamplerState(bit, entry.samplerStates[bit]);
  if (!rebindTextures) return;
  Batch_Flush();
  for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) Graphics_SetStageTexture(stage, entry.stageTextures[stage]);
}

int32_t RenderStateManager::PeekPrevState(int32_t index) const {
  if (depth_ < 1) {
    DebugConsole_Printf("RenderStateManager::PeekPrevState() - state stack is empty so nothing to read\n");
    return 0;
  }
  if (index < 0 || index >= kRenderStateCount) return 0;
  return stack_[depth_ - 1].renderStates[index];
}

void RenderStateManager::ApplyChanges() {
  if (changedRenderStates_ != 0) {
    for (int32_t i = 0; i < kRenderStateCount; ++i) {
      if ((changedRenderStates_ & (uint64_t{1} << i)) == 0) continue;
      DeviceStateShadow_SetRenderState(i, requestedRenderStates_[i]);
      appliedRenderStates_[i] = requestedRenderStates_[i];
    }
    changedRenderStates_ = 0;
  }
  if ((changedSamplerStates_[0] | changedSamplerStates_[1]) != 0) {
    for (int32_t bit = 0; bit < kSamplerStates; ++bit) {
      if ((changedSamplerStates_[bit >> 6] & (uint64_t{1} << (bit & 63))) == 0) continue;
      DeviceStateShadow_SetSamplerState(bit / kSamplerStateCount, bit % kSamplerStateCount, requestedSamplerStates_[bit]);
      appliedSamplerStates_[bit] = requestedSamplerStates_[bit];
    }
    changedSamplerStates_[0] = changedSamplerStates_[1] = 0;
  }
  anyChanged_ = 0;
}

void RenderStateManager::ApplyAll() {
  changedRenderStates_ = ~uint64_t{0} >> (64 - kRenderStateCount);
  changedSamplerStates_[0] = ~uint64_t{0};
  changedSamplerStates_[1] = ~uint64_t{0} >> (128 - kSamplerStates);
  RecomputeAnyChanged();
  ApplyChanges();
}

int32_t RenderStateManager::WriteStates(uint8_t* out) const {
  for (int32_t i = 1; i < kRenderStateCount; ++i) {
    const uint32_t value = static_cast<uint32_t>(requestedRenderStates_[i]);
    for (int32_t b = 0; b < 4; ++b) *out++ = static_cast<uint8_t>(value >> (8 * b));
  }
  return kRenderStateCount - 1;
}

void Graphics_SetBlendModeKind(int32_t kind) {
  int32_t source = BLEND_SRCALPHA, destination = BLEND_INVSRCALPHA;
  if (kind == 1) {
    destination = BLEND_ONE;
  } else if (kind == 2) {
    destination = BLEND_INVSRCCOLOR;
  } else if (kind == 3) {
    source = BLEND_ZERO;
    destination = BLEND_INVSRCCOLOR;
  }
  RenderStateManager& states = RenderStates();
  states.SetRenderState(RS_SRCBLEND, source);
  states.SetRenderState(RS_SRCBLENDALPHA, source);
  states.SetRenderState(RS_DESTBLEND, destination);
  states.SetRenderState(RS_DESTBLENDALPHA, destination);
}

void Graphics_SetLighting(bool on) { RenderStates().SetRenderState(RS_LIGHTING, on ? 1 : 0); }

void Graphics_SetInterpolation(bool on) {
  for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) {
    RenderStates().SetSamplerState(stage, SS_MAGFILTER, on ? 1 : 0);
    RenderStates().SetSamplerState(stage, SS_MINFILTER, on ? 1 : 0);
  }
}

bool Graphics_IsInterpolating() { return RenderStates().GetSamplerState(0, SS_MAGFILTER) == 1; }
