// Building shaders and setting their uniforms (see shader_build.h).
#include "runner/draw/shader_build.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <string>

#include "runner/base/runtime_error.h"
#include "runner/draw/shader_current.h"
#include "runner/draw/shader_table.h"
#include "runner/render/shader_program.h"

namespace {

ShaderProgram* ProgramOf(const ShaderRecord* shader) { return shader ? ShaderProgram_Get(shader->program) : nullptr; }

// The current shader's program when `index` names one of its uniforms.
ShaderProgram* TargetProgram(int32_t index) {
  if (index < 0) return nullptr;
  ShaderProgram* program = ProgramOf(Shader_Current());
  if (!program || static_cast<size_t>(index) >= program->uniforms.size()) return nullptr;
  return program;
}

void SetError(ShaderRecord* shader, std::string text, int32_t stage) {
  shader->hasError = true;
  shader->errorText = std::move(text);
  shader->errorStage = stage;
}

// `count` items of `size` bytes, without wrapping: at most what 32 bits hold (no uniform
// is that large, so the writer still stops at the uniform's size).
uint32_t ByteCount(int32_t count, uint32_t size) {
  return static_cast<uint32_t>(std::min<uint64_t>(uint64_t(std::max(count, 0)) * size, UINT32_MAX));
}

// How many values a uniform holds: rows x columns x elements.
uint64_t Capacity(const ShaderUniform& u) {
  return uint64_t(std::max(u.rows, 0)) * uint64_t(std::max(u.columns, 0)) * uint64_t(std::max(u.elements, 1));
}

template <typename T>
bool SetArray(int32_t index, int32_t count, const T* values, const char* message) {
  ShaderProgram* program = TargetProgram(index);
  if (!program) return false;
  if (count <= 0 || !values) return true;
  const ShaderUniform& u = program->uniforms[static_cast<size_t>(index)];
  if (static_cast<uint64_t>(count) > Capacity(u)) ShowRuntimeError("%s", message);
  program->SetUniformData(index, values, ByteCount(count, 4));
  return true;
}

}  // namespace

bool Shader_Build(ShaderRecord* shader) {
  if (!shader) return false;
  shader->program = -1;
  const ShaderEntry& vertex = shader->vertex;
  const ShaderEntry& pixel = shader->pixel;
  if (vertex.Present() && pixel.Present()) {
    std::string log;
    const int32_t index =
        ShaderProgram_Create(vertex.bytes, vertex.size, pixel.bytes, pixel.size, shader->languageKind, &log);
    if (index >= 0) {
      shader->program = index;
      return true;
    }
    // The device's own words follow, so the report says why the code was refused.
    const int32_t stage = index == -1 ? 0 : 1;
    std::string text = stage == 0 ? "Vertex shader not compatible with this device" : "Pixel shader not compatible with this device";
    if (!log.empty()) text += "\n" + log;
    SetError(shader, std::move(text), stage);
    return false;
  }
  // A single entry is the text of the error that stopped the asset's build.
  if (vertex.Present() || pixel.Present()) {
    const ShaderEntry& entry = vertex.Present() ? vertex : pixel;
    SetError(shader, std::string(reinterpret_cast<const char*>(entry.bytes), strnlen(reinterpret_cast<const char*>(entry.bytes), entry.size)),
             vertex.Present() ? 0 : 1);
  }
  return false;
}

bool Shader_BuildAndBindBuiltins(ShaderRecord* shader) {
  if (!Shader_Build(shader)) return false;
  ShaderBuiltinHandles& h = shader->handles;
  h.baseTexture = Shader_GetSamplerIndex(shader, "zv_BaseTexture");
  h.matrices = Shader_GetUniformIndex(shader, "zv_Matrices");
  h.lightDirections = Shader_GetUniformIndex(shader, "zv_Lights_Direction");
  h.lightPositionsRanges = Shader_GetUniformIndex(shader, "zv_Lights_PosRange");
  h.lightColours = Shader_GetUniformIndex(shader, "zv_Lights_Colour");
  h.ambientColour = Shader_GetUniformIndex(shader, "zv_AmbientColour");
  h.lightingEnabled = Shader_GetUniformIndex(shader, "zv_LightingEnabled");
  h.vertexFogEnabled = Shader_GetUniformIndex(shader, "zv_VS_FogEnabled");
  h.pixelFogEnabled = Shader_GetUniformIndex(shader, "zv_PS_FogEnabled");
  h.fogStart = Shader_GetUniformIndex(shader, "zv_FogStart");
  h.reciprocalFogRange = Shader_GetUniformIndex(shader, "zv_RcpFogRange");
  h.fogColour = Shader_GetUniformIndex(shader, "zv_FogColour");
  h.alphaTestEnabled = Shader_GetUniformIndex(shader, "zv_AlphaTestEnabled");
  h.alphaReference = Shader_GetUniformIndex(shader, "zv_AlphaRefValue");
  ShaderProgram_Get(shader->program)->matricesUniform = h.matrices;
  return true;
}

int32_t Shader_GetUniformIndex(const ShaderRecord* shader, const char* name) {
  const ShaderProgram* program = ProgramOf(shader);
  if (!program || !name) return -1;
  for (size_t i = 0; i < program->uniforms.size(); ++i) {
    const std::string& declared = program->uniforms[i].name;
    if (declared == name || (declared.size() > 1 && declared[0] == '_' && declared.compare(1, std::string::npos, name) == 0))
      return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t Shader_GetSamplerIndex(const ShaderRecord* shader, const char* name) {
  const ShaderProgram* program = ProgramOf(shader);
  if (!program || !name) return -1;
  static const std::string kPrefix = "sampler__";
  for (const ShaderSampler& sampler : program->samplers) {
    if (sampler.name == name || (sampler.name.compare(0, kPrefix.size(), kPrefix) == 0 &&
                                 sampler.name.compare(kPrefix.size(), std::string::npos, name) == 0))
      return sampler.reg;
  }
  return -1;
}

bool Shader_SetUniformF(int32_t index, int32_t count, double x, double y, double z, double w) {
  ShaderProgram* program = TargetProgram(index);
  if (!program) return false;
  count = std::clamp(count, 0, 4);
  const float values[4] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
  float written[4] = {0, 0, 0, 0};
  std::copy(values, values + count, written);
  program->SetUniformData(index, written, static_cast<uint32_t>(count) * 4);
  return true;
}

bool Shader_SetUniformI(int32_t index, int32_t count, double x, double y, double z, double w) {
  ShaderProgram* program = TargetProgram(index);
  if (!program) return false;
  count = std::clamp(count, 0, 4);
  // Values that do not fit a 32-bit integer (or are not numbers) become 0, not undefined behaviour.
  auto truncate = [](double v) -> int32_t {
    return std::isfinite(v) && v > -2147483649.0 && v < 2147483648.0 ? static_cast<int32_t>(v) : 0;
  };
  const int32_t values[4] = {truncate(x), truncate(y), truncate(z), truncate(w)};
  int32_t written[4] = {0, 0, 0, 0};
  std::copy(values, values + count, written);
  program->SetUniformData(index, written, static_cast<uint32_t>(count) * 4);
  return true;
}

bool Shader_SetUniformBuiltinI(int32_t index, int32_t count, double x, double y, double z, double w) {
  return Shader_SetUniformI(index, count, x, y, z, w);
}

bool Shader_SetUniformFArray(int32_t index, int32_t count, const float* values) {
  return SetArray(index, count, values, "shader_set_uniform_f_array: Array too large for shader");
}

bool Shader_SetUniformIArray(int32_t index, int32_t count, const int32_t* values) {
  return SetArray(index, count, values, "shader_set_uniform_i_array: Array too large for shader");
}

bool Shader_SetUniformMatrix(int32_t index, int32_t count, const float* matrices) {
  ShaderProgram* program = TargetProgram(index);
  if (!program) return false;
  if (count > 0 && matrices) program->SetUniformData(index, matrices, ByteCount(count, 64));
  return true;
}

void Shader_ReportBuildError(const ShaderRecord* shader) {
  if (!shader || !shader->hasError) return;
  ShowRuntimeError("%s shader \"%s\":\n%s", shader->errorStage == 0 ? "Vertex" : "Fragment", shader->name.c_str(),
                   shader->errorText.c_str());
}
