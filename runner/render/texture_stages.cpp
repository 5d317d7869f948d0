// The eight sampler stages and the textures bound to them (see render_target.h).
#include "runner/base/console.h"
#include "runner/render/device.h"
#include "runner/render/device_state.h"
#include "runner/render/gl_api.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/render_target.h"

namespace {

struct Stages {
  GpuTexture* texture[kSamplerStages] = {};  // null: the stage samples white
  uint32_t boundName[kSamplerStages] = {};   // what the device unit holds; ~0: unknown
  int32_t swaps = 0;
};
Stages g_Stages;

// Pushed targets may not be sampled; the bottom entry is exempt.
bool RefusedAsTarget(GpuTexture* texture);

void BindName(int32_t stage, uint32_t name) {
  if (g_Stages.boundName[stage] == name) return;
  gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
  gl.BindTexture(GL_TEXTURE_2D, name);
  g_Stages.boundName[stage] = name;
}

uint32_t WhiteName() {
  GpuTexture* white = Graphics_WhiteStageTexture();
  if (!white) return 0;
  GpuTexture_Prepare(white, true, kMipModeKeep);
  return white->device ? white->device->texture : 0;
}

}  // namespace

// Reads the stack through the render-target code's own test of the top entry.
bool RenderTargets_TopHolds(GpuTexture* texture, bool* asDepth);

namespace {
bool RefusedAsTarget(GpuTexture* texture) {
  if (Graphics_RenderTargetDepth() == 0) return false;
  bool asDepth = false;
  if (!RenderTargets_TopHolds(texture, &asDepth)) return false;
  DebugConsole_Printf(asDepth ? "Trying to set texture that is also bound as depth buffer - bailing...\n"
                              : "Trying to set texture that is also bound as surface - bailing...\n");
  return true;
}
}  // namespace

void Graphics_SetStageTexture(int32_t stage, GpuTexture* texture) {
  RenderStates().RecordStageTexture(stage, texture);
  Graphics_BindStageTexture(stage, texture, false);
}

void Graphics_BindStageTexture(int32_t stage, GpuTexture* texture, bool forced) {
  if (stage < 0 || stage >= kSamplerStages) return;
  if (!forced) {
    if (texture == g_Stages.texture[stage] && (texture || g_Stages.boundName[stage] != ~0u)) return;
    if (texture && RefusedAsTarget(texture)) return;
  }
  if (!Graphics_Device().context) return;
  if (!texture) {
    g_Stages.texture[stage] = nullptr;
    BindName(stage, WhiteName());
    ++g_Stages.swaps;
    return;
  }
  // A stage that sampled nothing has no sampler state applied yet.
  if (!g_Stages.texture[stage]) StateManager_MarkDirty(kStateDirtySampler0 << stage);
  GpuTexture_Prepare(texture, true, RenderStates().GetAppliedSamplerState(stage, SS_MIPENABLE));
  if (texture->device && texture->device->texture) {
    g_Stages.texture[stage] = texture;
    BindName(stage, texture->device->texture);
  } else {
    // Its device objects could not be made: it samples white.
    g_Stages.texture[stage] = nullptr;
    BindName(stage, WhiteName());
  }
  ++g_Stages.swaps;
}

void Graphics_ResetStageTextures() {
  if (!Graphics_Device().context) return;
  const uint32_t white = WhiteName();
  for (int32_t stage = 0; stage < kSamplerStages; ++stage) {
    g_Stages.texture[stage] = nullptr;
    BindName(stage, white);
    ++g_Stages.swaps;
  }
}

GpuTexture* Graphics_GetBoundStageTexture(int32_t stage) {
  return stage >= 0 && stage < kSamplerStages ? g_Stages.texture[stage] : nullptr;
}

void Graphics_ForgetStageTexture(GpuTexture* texture) {
  for (int32_t stage = 0; stage < kSamplerStages; ++stage)
    if (g_Stages.texture[stage] == texture) {
      g_Stages.texture[stage] = nullptr;
      g_Stages.boundName[stage] = ~0u;
    }
}

void Graphics_InvalidateStageBindings() {
  for (int32_t stage = 0; stage < kSamplerStages; ++stage) {
    g_Stages.texture[stage] = nullptr;
    g_Stages.boundName[stage] = ~0u;
  }
}

int32_t& Graphics_TextureSwaps() { return g_Stages.swaps; }
