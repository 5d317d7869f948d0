// The device state shadow and the state manager (see device_state.h).
#include "runner/render/device_state.h"

#include <cstring>

#include "runner/render/device.h"
#include "runner/render/device_report.h"
#include "runner/render/gl_api.h"
#include "runner/render/lights.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/render_target.h"
#include "runner/render/transform.h"

namespace {

DeviceStateShadow g_Shadow;
DeviceStateShadow g_Saved;

struct StateManagerState {
  uint32_t dirty = kStateDirtyAll;
  GLuint matricesBuffer = 0, fogBuffer = 0, lightsBuffer = 0, pixelBuffer = 0, targetBuffer = 0;
  GLuint samplers[8] = {};
  float targetYScale = 0.0f;  // what the target block holds; 0: not uploaded
  int32_t groupsApplied = 0;
  LightBlock lights{};
};
StateManagerState g_Manager;

constexpr int32_t kMatricesBytes = 192;
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;  // core in 4.6; Mesa has it everywhere

float BitsToFloat(int32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A uniform buffer of `bytes`, made on first use and bound to its binding point.
void Upload(GLuint& buffer, uint32_t binding, const void* data, GLsizeiptr bytes, const char* callText) {
  if (buffer == 0) {
    gl.GenBuffers(1, &buffer);
    gl.BindBuffer(GL_UNIFORM_BUFFER, buffer);
    gl.BufferData(GL_UNIFORM_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
    ZV_CHECK_GL(callText);
    gl.BindBufferBase(GL_UNIFORM_BUFFER, binding, buffer);
  } else {
    gl.BindBuffer(GL_UNIFORM_BUFFER, buffer);
  }
  gl.BufferSubData(GL_UNIFORM_BUFFER, 0, bytes, data);
}

void UploadMatrices() {
  float block[48];
  const Matrix4* matrices = Matrix_GetPointer(0);
  Matrix4 worldViewProjection;
  Matrix_Multiply(worldViewProjection, matrices[MATRIX_WORLD_VIEW], matrices[MATRIX_PROJECTION]);
  std::memcpy(block, matrices[MATRIX_WORLD].m, 64);
  std::memcpy(block + 16, matrices[MATRIX_WORLD_VIEW].m, 64);
  std::memcpy(block + 32, worldViewProjection.m, 64);
  Upload(g_Manager.matricesBuffer, kBindingMatrices, block, kMatricesBytes, "GR_D3D_Device->CreateBuffer");
}

void ApplyBlend() {
  const DeviceStateShadow& s = g_Shadow;
  if (s.blendEnable)
    gl.Enable(GL_BLEND);
  else
    gl.Disable(GL_BLEND);
  gl.BlendFuncSeparate(BlendFactorToDevice(s.sourceFactor), BlendFactorToDevice(s.destinationFactor),
                       AlphaBlendFactorToDevice(s.sourceAlphaFactor), AlphaBlendFactorToDevice(s.destinationAlphaFactor));
  gl.BlendEquationSeparate(BlendOpToDevice(s.colourOperation), BlendOpToDevice(s.alphaOperation));
  gl.BlendColor(0.0f, 0.0f, 0.0f, 0.0f);
  const int32_t mask = s.colourWriteMask & 0xF;
  gl.ColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
}

void ApplyDepthStencil() {
  const DeviceStateShadow& s = g_Shadow;
  if (s.depthEnable)
    gl.Enable(GL_DEPTH_TEST);
  else
    gl.Disable(GL_DEPTH_TEST);
  gl.DepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
  gl.DepthFunc(ComparisonToDevice(s.depthFunc));
  if (s.stencilEnable)
    gl.Enable(GL_STENCIL_TEST);
  else
    gl.Disable(GL_STENCIL_TEST);
  gl.StencilFunc(ComparisonToDevice(s.stencilFunc), s.stencilReference, static_cast<GLuint>(s.stencilReadMask & 0xFF));
  gl.StencilOp(StencilOpToDevice(s.stencilFail), StencilOpToDevice(s.stencilDepthFail), StencilOpToDevice(s.stencilPass));
  gl.StencilMask(static_cast<GLuint>(s.stencilWriteMask & 0xFF));
}

void ApplyRasterizer() {
  const DeviceStateShadow& s = g_Shadow;
  gl.PolygonMode(GL_FRONT_AND_BACK, s.fillMode == 1 || s.fillMode == 2 ? GL_LINE : GL_FILL);
  // Front faces are the ones wound clockwise as the picture is seen. Framebuffer targets
  // are drawn upside down (row 0 at the top, as textures are read), which mirrors the
  // winding GL sees.
  gl.FrontFace(RenderTarget_IsFramebuffer() ? GL_CCW : GL_CW);
  if (s.cullMode == 1) {
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_FRONT);
  } else if (s.cullMode == 2) {
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
  } else {
    gl.Disable(GL_CULL_FACE);
  }
  gl.Enable(GL_SCISSOR_TEST);
}

int32_t ApplySamplers() {
  int32_t count = 0;
  for (int32_t stage = 0; stage < 8; ++stage) {
    if ((g_Manager.dirty & (kStateDirtySampler0 << stage)) == 0) continue;
    const DeviceStateShadow& s = g_Shadow;
    GLuint& sampler = g_Manager.samplers[stage];
    if (sampler == 0) {
      gl.GenSamplers(1, &sampler);
      ZV_CHECK_GL("");
    }
    const bool anisotropic = s.mipFilter[stage] == 2;
    const bool linearMin = anisotropic || s.minFilter[stage] == 1;
    const bool linearMag = anisotropic || s.magFilter[stage] == 1;
    const bool linearMip = anisotropic || s.mipFilter[stage] == 1;
    const GLint minFilter = linearMin ? (linearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                      : (linearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    gl.SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    gl.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, linearMag ? GL_LINEAR : GL_NEAREST);
    gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, s.addressU[stage] != 0 ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, s.addressV[stage] != 0 ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    gl.SamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, s.minMip[stage]);
    gl.SamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, s.maxMip[stage]);
    gl.SamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, s.mipBias[stage]);
    const float border[4] = {0, 0, 0, 0};
    gl.SamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
    if (anisotropic) gl.SamplerParameterf(sampler, kTextureMaxAnisotropy, static_cast<float>(s.maxAnisotropy[stage] < 1 ? 1 : s.maxAnisotropy[stage]));
    // A driver without anisotropic filtering refuses the last call; the sampler stands.
    while (gl.GetError() != GL_NO_ERROR) {
    }
    gl.BindSampler(static_cast<GLuint>(stage), sampler);
    g_Manager.dirty &= ~(kStateDirtySampler0 << stage);
    count = stage + 1;
  }
  return count;
}

}  // namespace

const DeviceStateShadow& DeviceStateShadow_Get() { return g_Shadow; }

uint32_t BlendFactorToDevice(int32_t factor) {
  switch (factor) {
    case BLEND_ONE: return GL_ONE;
    case BLEND_SRCCOLOR: return GL_SRC_COLOR;
    case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case BLEND_SRCALPHA: return GL_SRC_ALPHA;
    case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case BLEND_DESTALPHA: return GL_DST_ALPHA;
    case BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case BLEND_DESTCOLOR: return GL_DST_COLOR;
    case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case BLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    case BLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
    case BLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ZERO;
  }
}

uint32_t AlphaBlendFactorToDevice(int32_t factor) {
  // Colour factors read as their alpha counterparts for the alpha channel.
  switch (factor) {
    case BLEND_SRCCOLOR: factor = BLEND_SRCALPHA; break;
    case BLEND_INVSRCCOLOR: factor = BLEND_INVSRCALPHA; break;
    case BLEND_DESTCOLOR: factor = BLEND_DESTALPHA; break;
    case BLEND_INVDESTCOLOR: factor = BLEND_INVDESTALPHA; break;
    default: break;
  }
  return BlendFactorToDevice(factor);
}

uint32_t ComparisonToDevice(int32_t comparison) {
  switch (comparison) {
    case CMP_NEVER: return GL_NEVER;
    case CMP_LESS: return GL_LESS;
    case CMP_EQUAL: return GL_EQUAL;
    case CMP_LESSEQUAL: return GL_LEQUAL;
    case CMP_GREATER: return GL_GREATER;
    case CMP_NOTEQUAL: return GL_NOTEQUAL;
    case CMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

uint32_t StencilOpToDevice(int32_t operation) {
  switch (operation) {
    case STENCILOP_ZERO: return GL_ZERO;
    case STENCILOP_REPLACE: return GL_REPLACE;
    case STENCILOP_INCRSAT: return GL_INCR;
    case STENCILOP_DECRSAT: return GL_DECR;
    case STENCILOP_INVERT: return GL_INVERT;
    case STENCILOP_INCR: return GL_INCR_WRAP;
    case STENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

uint32_t BlendOpToDevice(int32_t operation) {
  switch (operation) {
    case BLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case BLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case BLENDOP_MIN: return GL_MIN;
    case BLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

void DeviceStateShadow_SetRenderState(int32_t index, int32_t value) {
  DeviceStateShadow& s = g_Shadow;
  uint32_t groups = 0;
  switch (index) {
    case RS_ZTESTENABLE: s.depthEnable = value != 0; groups = kStateDirtyDepthStencil; break;
    case RS_FILLMODE: s.fillMode = value; groups = kStateDirtyRasterizer; break;
    case RS_ZWRITEENABLE: s.depthWrite = value != 0; groups = kStateDirtyDepthStencil; break;
    case RS_ALPHATESTENABLE: s.alphaTestEnable = value != 0; groups = kStateDirtyPixelConstants; break;
    case RS_SRCBLEND: s.sourceFactor = value; groups = kStateDirtyBlend; break;
    case RS_DESTBLEND: s.destinationFactor = value; groups = kStateDirtyBlend; break;
    case RS_CULLMODE: s.cullMode = value; groups = kStateDirtyRasterizer; break;
    case RS_ZFUNC: s.depthFunc = value; groups = kStateDirtyDepthStencil; break;
    case RS_ALPHAREF: s.alphaTestReference = value; groups = kStateDirtyPixelConstants; break;
    case RS_ALPHABLENDENABLE: s.blendEnable = value != 0; groups = kStateDirtyBlend; break;
    case RS_FOGENABLE: s.fogEnable = value != 0; groups = kStateDirtyPixelConstants | kStateDirtyFog; break;
    case RS_FOGCOLOR: s.fogColour = static_cast<uint32_t>(value); groups = kStateDirtyPixelConstants; break;
    case RS_FOGSTART: s.fogStart = BitsToFloat(value); groups = kStateDirtyFog; break;
    case RS_FOGEND: s.fogEnd = BitsToFloat(value); groups = kStateDirtyFog; break;
    case RS_LIGHTING: s.lightingEnable = value != 0; groups = kStateDirtyFog; break;
    case RS_COLORWRITEENABLE: s.colourWriteMask = value; groups = kStateDirtyBlend; break;
    case RS_STENCILENABLE: s.stencilEnable = value != 0; groups = kStateDirtyDepthStencil; break;
    case RS_STENCILFAIL: s.stencilFail = value; groups = kStateDirtyDepthStencil; break;
    case RS_STENCILZFAIL: s.stencilDepthFail = value; groups = kStateDirtyDepthStencil; break;
    case RS_STENCILPASS: s.stencilPass = value; groups = kStateDirtyDepthStencil; break;
    case RS_STENCILFUNC: s.stencilFunc = value; groups = kStateDirtyDepthStencil; break;
    case RS_STENCILREF: s.stencilReference = value; groups = kStateDirtyDepthStencil; break;
    case RS_STENCILMASK: s.stencilReadMask = value; groups = kStateDirtyDepthStencil; break;
    case RS_STENCILWRITEMASK: s.stencilWriteMask = value; groups = kStateDirtyDepthStencil; break;
    case RS_SRCBLENDALPHA: s.sourceAlphaFactor = value; groups = kStateDirtyBlend; break;
    case RS_DESTBLENDALPHA: s.destinationAlphaFactor = value; groups = kStateDirtyBlend; break;
    case RS_BLENDOP: s.colourOperation = value; groups = kStateDirtyBlend; break;
    case RS_BLENDOPALPHA: s.alphaOperation = value; groups = kStateDirtyBlend; break;
    default: break;
  }
  g_Manager.dirty |= groups;
}

void DeviceStateShadow_SetSamplerState(int32_t stage, int32_t index, int32_t value) {
  if (stage < 0 || stage > 7) return;
  DeviceStateShadow& s = g_Shadow;
  switch (index) {
    case SS_MAGFILTER: s.magFilter[stage] = value; break;
    case SS_MINFILTER: s.minFilter[stage] = value; break;
    case SS_ADDRESSU: s.addressU[stage] = value; break;
    case SS_ADDRESSV: s.addressV[stage] = value; break;
    case SS_MIPFILTER: s.mipFilter[stage] = value; break;
    case SS_MINMIP: s.minMip[stage] = BitsToFloat(value); break;
    case SS_MAXMIP: s.maxMip[stage] = BitsToFloat(value); break;
    case SS_MIPBIAS: s.mipBias[stage] = BitsToFloat(value); break;
    case SS_MAXANISOTROPY: s.maxAnisotropy[stage] = value; break;
    default: return;
  }
  // A stage without a texture needs no sampler; binding one there marks it (render_target).
  if (RenderStates().GetStageTexture(stage)) g_Manager.dirty |= kStateDirtySampler0 << stage;
}

void DeviceStateShadow_SetDefaults() {
  DeviceStateShadow& s = g_Shadow;
  s.sourceFactor = s.sourceAlphaFactor = BLEND_ONE;
  s.destinationFactor = s.destinationAlphaFactor = BLEND_ZERO;
  s.cullMode = 0;
  s.lightingEnable = true;
  s.blendEnable = false;
  s.depthEnable = true;
  s.fillMode = 3;
  g_Manager.dirty |= kStateDirtyShadowGroups;
}

void DeviceStateShadow_Save() { g_Saved = g_Shadow; }

void DeviceStateShadow_Restore() {
  g_Shadow = g_Saved;
  g_Manager.dirty |= kStateDirtyShadowGroups;
}

bool DeviceState_DepthEnabled() { return g_Shadow.depthEnable; }
bool DeviceState_FogEnabled() { return g_Shadow.fogEnable; }
bool DeviceState_LightingEnabled() { return g_Shadow.lightingEnable; }
int32_t DeviceState_CullMode() { return g_Shadow.cullMode; }

void StateManager_MarkDirty(uint32_t groups) { g_Manager.dirty |= groups; }
uint32_t StateManager_Dirty() { return g_Manager.dirty; }
int32_t StateManager_GroupsApplied() { return g_Manager.groupsApplied; }
LightBlock& StateManager_Lights() { return g_Manager.lights; }

void StateManager_FillFog(float out[4]) {
  const DeviceStateShadow& s = g_Shadow;
  out[0] = s.lightingEnable ? 1.0f : 0.0f;
  out[1] = s.fogEnable ? 1.0f : 0.0f;
  out[2] = s.fogStart;
  const float range = s.fogEnd - s.fogStart;
  out[3] = range > 0.0f ? 1.0f / range : 1.0f;
}

void StateManager_FillPixel(float out[8]) {
  const DeviceStateShadow& s = g_Shadow;
  out[0] = s.fogEnable ? 1.0f : 0.0f;
  out[1] = static_cast<float>(s.fogColour & 0xFF) * (1.0f / 255.0f);
  out[2] = static_cast<float>((s.fogColour >> 8) & 0xFF) * (1.0f / 255.0f);
  out[3] = static_cast<float>((s.fogColour >> 16) & 0xFF) * (1.0f / 255.0f);
  out[4] = s.alphaTestEnable ? 1.0f : 0.0f;
  out[5] = static_cast<float>(s.alphaTestReference) / 255.0f;
  out[6] = out[7] = 0.0f;
}

void StateManager_Apply(bool uploadConstants) {
  if (!Graphics_Device().context) return;
  // How the bound target is addressed goes to every shader, built-in or not.
  const float yScale = RenderTarget_IsFramebuffer() ? -1.0f : 1.0f;
  if (yScale != g_Manager.targetYScale || g_Manager.targetBuffer == 0) {
    const float block[4] = {yScale, 0.0f, 0.0f, 0.0f};
    Upload(g_Manager.targetBuffer, kBindingTarget, block, sizeof block, "GR_D3D_Device->CreateBuffer");
    g_Manager.targetYScale = yScale;
  }
  uint32_t& dirty = g_Manager.dirty;
  if (dirty == 0) return;
  if (uploadConstants) {
    if (dirty & kStateDirtyMatrices) UploadMatrices();
    if (dirty & kStateDirtyFog) {
      float fog[4];
      StateManager_FillFog(fog);
      Upload(g_Manager.fogBuffer, kBindingFog, fog, sizeof fog, "GR_D3D_Device->CreateBuffer");
    }
    if (dirty & kStateDirtyLights) {
      LightBlock& block = g_Manager.lights;
      DeviceLights_FillBlock(block);
      Upload(g_Manager.lightsBuffer, kBindingLights, &block, sizeof block, "GR_D3D_Device->CreateBuffer");
    }
    if (dirty & kStateDirtyPixelConstants) {
      float pixel[8];
      StateManager_FillPixel(pixel);
      Upload(g_Manager.pixelBuffer, kBindingPixel, pixel, sizeof pixel, "GR_D3D_Device->CreateBuffer");
    }
  }
  if (dirty & kStateDirtyBlend) {
    ApplyBlend();
    ++g_Manager.groupsApplied;
  }
  if (dirty & kStateDirtyDepthStencil) {
    ApplyDepthStencil();
    ++g_Manager.groupsApplied;
  }
  if (dirty & kStateDirtyRasterizer) {
    ApplyRasterizer();
    ++g_Manager.groupsApplied;
  }
  if (dirty & kStateDirtySamplers) ApplySamplers();
  dirty = uploadConstants ? 0 : (dirty & kStateDirtyConstants);
}

void StateManager_ReleaseAll() {
  if (gl.DeleteBuffers) {
    for (GLuint* buffer : {&g_Manager.matricesBuffer, &g_Manager.fogBuffer, &g_Manager.lightsBuffer,
                           &g_Manager.pixelBuffer, &g_Manager.targetBuffer})
      if (*buffer) gl.DeleteBuffers(1, buffer);
    for (GLuint& sampler : g_Manager.samplers)
      if (sampler) gl.DeleteSamplers(1, &sampler);
  }
  g_Manager.matricesBuffer = g_Manager.fogBuffer = g_Manager.lightsBuffer = g_Manager.pixelBuffer = 0;
  g_Manager.targetBuffer = 0;
  g_Manager.targetYScale = 0.0f;
  for (GLuint& sampler : g_Manager.samplers) sampler = 0;
  g_Manager.dirty = kStateDirtyAll;
}
