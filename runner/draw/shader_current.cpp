// The current shader and its built-in values (see shader_current.h).
#include "runner/draw/shader_current.h"

#include <cstring>

#include "runner/draw/shader_build.h"
#include "runner/draw/shader_table.h"
#include "runner/render/device_state.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/shader_program.h"
#include "runner/render/transform.h"
#include "runner/render/vertex_batch.h"

namespace {

ShaderRecord* g_Pending = nullptr;
ShaderRecord* g_Current = nullptr;

float StateFloat(int32_t index) {
  const int32_t bits = RenderStates().GetRenderState(index);
  float value = 0.0f;
  std::memcpy(&value, &bits, 4);
  return value;
}

void SetColour(int32_t index, uint32_t colour) {
  Shader_SetUniformF(index, 4, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0,
                     (colour >> 24) / 255.0);
}

// The values every game shader may declare, from the transform block, the lights and the
// render states.
void UploadBuiltins(const ShaderRecord& shader) {
  const ShaderBuiltinHandles& h = shader.handles;
  if (h.matrices >= 0) Shader_SetUniformMatrix(h.matrices, 5, &Matrix_GetPointer(MATRIX_VIEW)->m[0]);
  const LightBlock& lights = StateManager_Lights();
  float directions[32], positions[32], colours[32];
  for (int32_t i = 0; i < 8; ++i) {
    std::memcpy(&directions[i * 4], &lights.directional[i][0], 16);
    std::memcpy(&positions[i * 4], &lights.point[i][0], 16);
    // A light is one kind or the other; the kind it is not holds zeros.
    for (int32_t c = 0; c < 4; ++c) colours[i * 4 + c] = lights.directional[i][4 + c] + lights.point[i][4 + c];
  }
  if (h.lightDirections >= 0) Shader_SetUniformFArray(h.lightDirections, 32, directions);
  if (h.lightPositionsRanges >= 0) Shader_SetUniformFArray(h.lightPositionsRanges, 32, positions);
  if (h.lightColours >= 0) Shader_SetUniformFArray(h.lightColours, 32, colours);
  if (h.ambientColour >= 0)
    Shader_SetUniformF(h.ambientColour, 4, lights.ambient[0], lights.ambient[1], lights.ambient[2], lights.ambient[3]);
  Shader_SetUniformBuiltinI(h.lightingEnabled, 1, RenderStates().GetRenderState(RS_LIGHTING), 0, 0, 0);
  const int32_t fog = RenderStates().GetRenderState(RS_FOGENABLE);
  Shader_SetUniformBuiltinI(h.vertexFogEnabled, 1, fog, 0, 0, 0);
  Shader_SetUniformBuiltinI(h.pixelFogEnabled, 1, fog, 0, 0, 0);
  const float start = StateFloat(RS_FOGSTART), end = StateFloat(RS_FOGEND);
  Shader_SetUniformF(h.fogStart, 1, start, 0, 0, 0);
  Shader_SetUniformF(h.reciprocalFogRange, 1, end > start ? 1.0 / (end - start) : 1.0, 0, 0, 0);
  if (h.fogColour >= 0) SetColour(h.fogColour, static_cast<uint32_t>(RenderStates().GetRenderState(RS_FOGCOLOR)));
  Shader_SetUniformBuiltinI(h.alphaTestEnabled, 1, RenderStates().GetRenderState(RS_ALPHATESTENABLE), 0, 0, 0);
  Shader_SetUniformF(h.alphaReference, 1, RenderStates().GetRenderState(RS_ALPHAREF) / 255.0, 0, 0, 0);
}

}  // namespace

void Shader_SetPending(ShaderRecord* shader) { g_Pending = shader; }

void Shader_ApplyPending() {
  Batch_Flush();
  g_Current = g_Pending;
  ShaderProgram_SetCurrent(g_Current ? g_Current->program : -1);
  Shader_ReportBuildError(g_Current);
  const int32_t stage = g_Current ? g_Current->handles.baseTexture : 0;
  Batch_SetBaseTextureStage(stage >= 0 && stage < kSamplerStageCount ? stage : 0);
  if (g_Current && ShaderProgram_Current()) UploadBuiltins(*g_Current);
}

ShaderRecord* Shader_Current() { return g_Current; }

void Shader_Set(int32_t index) {
  Shader_SetPending(Shader_GetByIndex(index));
  Shader_ApplyPending();
}

void Shader_Reset() {
  Shader_SetPending(nullptr);
  Shader_ApplyPending();
}

void Shader_ForgetCurrent() {
  g_Pending = g_Current = nullptr;
  ShaderProgram_SetCurrent(-1);
}
