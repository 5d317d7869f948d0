// Game shader programs (see shader_program.h).
#include "runner/render/shader_program.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "runner/base/console.h"
#include "runner/render/device.h"
#include "runner/render/device_report.h"
#include "runner/render/device_state.h"
#include "runner/render/gl_api.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/transform.h"
#include "runner/render/vertex_batch.h"
#include "runner/render/vertex_format.h"

namespace {

std::vector<std::unique_ptr<ShaderProgram>>& Programs() {
  static auto* programs = new std::vector<std::unique_ptr<ShaderProgram>>;
  return *programs;
}

int32_t g_Current = -1;

// GL has this many vertex attribute slots at least; inputs past them take none.
constexpr uint32_t kMaxInputs = 16;
constexpr int32_t kRegisterBytes = 16;

// Every vertex stage gets the correction the built-in set makes: drawing into a
// framebuffer target is upside down and GL's depth runs -1..1. The shader calls
// ZV_ToDevice on its clip-space position.
const char* const kVertexPrelude = R"(
layout(std140) uniform TargetConstantBuffer { vec4 zv_Target; };
vec4 ZV_ToDevice(vec4 clip) {
  clip.y *= zv_Target.x;
  clip.z = clip.z * 2.0 - clip.w;
  return clip;
}
#line 2
)";

// Puts the prelude right after the "#version" line, which must stay first.
std::string WithPrelude(const std::string& code) {
  const size_t start = code.find_first_not_of(" \t\r\n");
  if (start == std::string::npos || code.compare(start, 8, "#version") != 0) return code;
  const size_t lineEnd = code.find('\n', start);
  if (lineEnd == std::string::npos) return code;
  return code.substr(0, lineEnd + 1) + kVertexPrelude + code.substr(lineEnd + 1);
}

GLuint CompileStage(GLenum stage, const std::string& code, std::string& log) {
  GLuint shader = gl.CreateShader(stage);
  const char* text = code.c_str();
  const GLint length = static_cast<GLint>(code.size());
  gl.ShaderSource(shader, 1, &text, &length);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char message[4096] = {};
  gl.GetShaderInfoLog(shader, sizeof message - 1, nullptr, message);
  log = message;
  gl.DeleteShader(shader);
  return 0;
}

// The usage code of a semantic name; any name not listed reads as texture coordinates.
int32_t UsageOfSemantic(const std::string& name) {
  static const struct {
    const char* name;
    int32_t usage;
  } kSemantics[] = {
      {"POSITION", VU_POSITION},       {"COLOR", VU_COLOR},          {"NORMAL", VU_NORMAL},
      {"TEXCOORD", VU_TEXCOORD},       {"BLENDWEIGHT", VU_BLENDWEIGHT}, {"BLENDINDICES", VU_BLENDINDICES},
      {"PSIZE", VU_PSIZE},             {"TANGENT", VU_TANGENT},      {"BINORMAL", VU_BINORMAL},
      {"TESSFACTOR", VU_TESSFACTOR},   {"POSITIONT", VU_POSITIONT},  {"FOG", VU_FOG},
  };
  for (const auto& semantic : kSemantics)
    if (strcasecmp(name.c_str(), semantic.name) == 0) return semantic.usage;
  return VU_TEXCOORD;
}

bool IsSquareMatrix(const ShaderUniform& u) {
  return u.kind == kShaderUniformFloat && u.columns == u.rows && u.rows >= 2 && u.rows <= 4;
}

// Registers of one element and how many elements a uniform has.
int32_t RowsOf(const ShaderUniform& u) { return u.rows > 1 ? u.rows : 1; }
int32_t ElementsOf(const ShaderUniform& u) { return u.elements > 0 ? u.elements : 1; }

// Whether the device can take the uniform's shape (vectors of 1 to 4, square matrices).
bool Uploadable(const ShaderUniform& u) {
  if (u.columns < 1 || u.columns > 4) return false;
  return u.rows <= 1 || IsSquareMatrix(u);
}

// The uniform's values packed as the device takes them: its registers' used columns.
void Gather(const ShaderUniform& u, std::vector<uint32_t>& packed) {
  const int32_t rows = RowsOf(u), elements = ElementsOf(u), columns = u.columns;
  packed.assign(static_cast<size_t>(elements * rows * columns), 0);
  for (int32_t e = 0; e < elements; ++e) {
    for (int32_t r = 0; r < rows; ++r) {
      const uint32_t from = static_cast<uint32_t>((e * rows + r) * kRegisterBytes);
      if (from >= u.size) return;
      const uint32_t bytes = std::min(static_cast<uint32_t>(columns * 4), u.size - from);
      std::memcpy(&packed[static_cast<size_t>((e * rows + r) * columns)], u.address + from, bytes);
    }
  }
}

void Upload(const ShaderUniform& u, std::vector<uint32_t>& packed) {
  Gather(u, packed);
  const GLint location = u.location;
  const auto* floats = reinterpret_cast<const GLfloat*>(packed.data());
  const auto* ints = reinterpret_cast<const GLint*>(packed.data());
  const GLsizei elements = ElementsOf(u);
  // The CPU copy holds rows; GL is told so and multiplies as the blocks of the built-in set do.
  if (IsSquareMatrix(u)) {
    if (u.rows == 2) gl.UniformMatrix2fv(location, elements, GL_TRUE, floats);
    if (u.rows == 3) gl.UniformMatrix3fv(location, elements, GL_TRUE, floats);
    if (u.rows == 4) gl.UniformMatrix4fv(location, elements, GL_TRUE, floats);
    return;
  }
  const GLsizei count = elements * RowsOf(u);
  if (u.kind == kShaderUniformFloat) {
    if (u.columns == 1) gl.Uniform1fv(location, count, floats);
    if (u.columns == 2) gl.Uniform2fv(location, count, floats);
    if (u.columns == 3) gl.Uniform3fv(location, count, floats);
    if (u.columns == 4) gl.Uniform4fv(location, count, floats);
  } else {
    if (u.columns == 1) gl.Uniform1iv(location, count, ints);
    if (u.columns == 2) gl.Uniform2iv(location, count, ints);
    if (u.columns == 3) gl.Uniform3iv(location, count, ints);
    if (u.columns == 4) gl.Uniform4iv(location, count, ints);
  }
}

// Runs `work` with `program` in use and gives the batch back the program it had bound.
template <typename Work>
void WithProgramInUse(GLuint program, Work work) {
  GLint previous = 0;
  gl.GetIntegerv(GL_CURRENT_PROGRAM, &previous);
  gl.UseProgram(program);
  work();
  gl.UseProgram(static_cast<GLuint>(previous));
}

bool DeviceAvailable() { return gl.CreateProgram != nullptr && Graphics_Device().context != nullptr; }

}  // namespace

ShaderProgram::ShaderProgram() : layouts(ProgramLayoutCache_Create()) {}

ShaderProgram::~ShaderProgram() {
  ReleaseDeviceObjects();
  ProgramLayoutCache_Destroy(layouts);
}

void ShaderProgram::AllocConstantBuffers() {
  buffers.clear();
  for (int32_t stage = 0; stage < 2; ++stage) {
    for (const ShaderReflectionBuffer& from : (stage == 0 ? vertex : pixel).buffers) {
      ShaderConstantBuffer buffer;
      buffer.reg = static_cast<int32_t>(from.reg);
      buffer.size = from.size;
      buffer.stage = stage;
      buffer.cpu.assign(from.size, 0);
      buffer.dirty = false;
      buffers.push_back(std::move(buffer));
    }
  }
}

void ShaderProgram::BuildSamplerTable() {
  samplers.clear();
  for (int32_t stage = 0; stage < 2; ++stage) {
    for (const ShaderReflectionSampler& from : (stage == 0 ? vertex : pixel).samplers) {
      ShaderSampler sampler;
      sampler.name = from.name;
      sampler.reg = static_cast<int32_t>(from.reg);
      sampler.stage = stage;
      samplers.push_back(std::move(sampler));
    }
  }
}

void ShaderProgram::BuildUniformTable() {
  uniforms.clear();
  const uint32_t vertexBuffers = static_cast<uint32_t>(vertex.buffers.size());
  for (int32_t stage = 0; stage < 2; ++stage) {
    for (const ShaderReflectionUniform& from : (stage == 0 ? vertex : pixel).uniforms) {
      const uint64_t bufferIndex = uint64_t{from.buffer} + (stage == 1 ? vertexBuffers : 0);
      // A uniform outside its stage's buffers, or running past the end of its buffer,
      // has nowhere to keep its values: it is left out.
      if (bufferIndex >= buffers.size()) continue;
      ShaderConstantBuffer& buffer = buffers[bufferIndex];
      if (uint64_t{from.offset} + from.size > buffer.size) continue;
      ShaderUniform uniform;
      uniform.name = from.name;
      uniform.buffer = static_cast<int32_t>(bufferIndex);
      uniform.offset = from.offset;
      uniform.size = from.size;
      uniform.kind = static_cast<int32_t>(from.kind);
      uniform.columns = static_cast<int32_t>(from.columns);
      uniform.rows = static_cast<int32_t>(from.rows);
      uniform.elements = static_cast<int32_t>(from.elements);
      uniform.address = buffer.cpu.data() + from.offset;
      uniforms.push_back(std::move(uniform));
    }
  }
}

void ShaderProgram::BuildSemanticTable() {
  inputs.clear();
  for (uint32_t i = 0; i < vertex.inputs.size() && i < kMaxInputs; ++i) {
    const ShaderReflectionInput& from = vertex.inputs[i];
    inputs.push_back({UsageOfSemantic(from.semantic), static_cast<int32_t>(from.semanticIndex), i});
  }
}

void ShaderProgram::CreateConstantBuffers() {
  for (ShaderConstantBuffer& buffer : buffers) {
    buffer.deviceMade = true;
    buffer.dirty = true;
  }
}

int32_t ShaderProgram::CreateDeviceObjects() {
  ReleaseDeviceObjects();
  log.clear();
  const GLuint vertexShader = CompileStage(GL_VERTEX_SHADER, WithPrelude(vertex.code), log);
  if (!vertexShader) return -1;
  const GLuint pixelShader = CompileStage(GL_FRAGMENT_SHADER, pixel.code, log);
  if (!pixelShader) {
    gl.DeleteShader(vertexShader);
    return -2;
  }
  GLuint linked = gl.CreateProgram();
  gl.AttachShader(linked, vertexShader);
  gl.AttachShader(linked, pixelShader);
  for (uint32_t i = 0; i < vertex.inputs.size() && i < kMaxInputs; ++i)
    if (!vertex.inputs[i].variable.empty()) gl.BindAttribLocation(linked, i, vertex.inputs[i].variable.c_str());
  gl.LinkProgram(linked);
  gl.DeleteShader(vertexShader);
  gl.DeleteShader(pixelShader);
  GLint ok = GL_FALSE;
  gl.GetProgramiv(linked, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char message[4096] = {};
    gl.GetProgramInfoLog(linked, sizeof message - 1, nullptr, message);
    log = message;
    gl.DeleteProgram(linked);
    return -2;
  }
  const GLuint block = gl.GetUniformBlockIndex(linked, "TargetConstantBuffer");
  if (block != GL_INVALID_INDEX) gl.UniformBlockBinding(linked, block, kBindingTarget);
  program = linked;
  CreateConstantBuffers();
  // Device locations: a name met again (declared in both stages) is one GL variable, set
  // from its first record only, so the two copies never overwrite each other.
  for (size_t i = 0; i < uniforms.size(); ++i) {
    ShaderUniform& uniform = uniforms[i];
    uniform.location = -1;
    bool seen = false;
    for (size_t j = 0; j < i && !seen; ++j) seen = uniforms[j].name == uniform.name;
    if (!seen && Uploadable(uniform)) uniform.location = gl.GetUniformLocation(linked, uniform.name.c_str());
  }
  WithProgramInUse(linked, [&] {
    for (const ShaderSampler& sampler : samplers) {
      const GLint location = gl.GetUniformLocation(linked, sampler.name.c_str());
      // A register past the eight stages names no texture unit the runner binds.
      if (location >= 0 && sampler.reg >= 0 && sampler.reg < kSamplerStageCount) gl.Uniform1i(location, sampler.reg);
    }
  });
  ZV_CHECK_GL("GR_D3D_Device->CreateBuffer");
  return 0;
}

void ShaderProgram::ReleaseDeviceObjects() {
  if (program && gl.DeleteProgram) gl.DeleteProgram(program);
  program = 0;
  for (ShaderConstantBuffer& buffer : buffers) buffer.deviceMade = false;
  for (ShaderUniform& uniform : uniforms) uniform.location = -1;
  ProgramLayoutCache_Clear(layouts);
}

// Writes a uniform by its layout:
// - an array of short vectors (columns not 4, an array, one row) puts each element in a
//   16-byte register and refuses too little or too much data, leaving the uniform as it was;
// - a square matrix of a language-kind-1 shader is stored transposed, in 16-byte rows;
// - anything else is copied as it is, as far as the uniform's size reaches.
void ShaderProgram::SetUniformData(int32_t index, const void* data, uint32_t bytes) {
  if (index < 0 || static_cast<size_t>(index) >= uniforms.size() || !data) return;
  ShaderUniform& u = uniforms[static_cast<size_t>(index)];
  if (!u.address) return;
  const auto* source = static_cast<const uint8_t*>(data);
  if (u.columns != 4 && u.elements != 0 && u.rows == 1) {
    if (u.columns <= 0) return;
    const uint32_t rowBytes = static_cast<uint32_t>(u.columns) * 4;
    const uint64_t whole = bytes / rowBytes;
    if (whole < 1) {
      DebugConsole_Printf("Trying to set too little data for shader uniform %s...\n", u.name.c_str());
      return;
    }
    if (whole * kRegisterBytes - kRegisterBytes + rowBytes > u.size) {
      DebugConsole_Printf("Trying to set too much data for shader uniform %s...\n", u.name.c_str());
      return;
    }
    for (uint64_t i = 0; i < whole; ++i) std::memcpy(u.address + i * kRegisterBytes, source + i * rowBytes, rowBytes);
    const uint64_t rest = bytes - whole * rowBytes, slot = whole * kRegisterBytes;
    if (rest > 0 && slot < u.size) std::memcpy(u.address + slot, source + whole * rowBytes, std::min<uint64_t>(rest, u.size - slot));
  } else if (languageKind == 1 && IsSquareMatrix(u)) {
    const uint32_t n = static_cast<uint32_t>(u.rows);
    const uint32_t sourceBytes = n * n * 4, targetBytes = n * kRegisterBytes;
    const uint32_t count = bytes / sourceBytes;
    for (uint32_t m = 0; m < count; ++m) {
      const auto* matrix = reinterpret_cast<const float*>(source + m * sourceBytes);
      for (uint32_t r = 0; r < n; ++r) {
        float row[4] = {0, 0, 0, 0};
        for (uint32_t c = 0; c < n; ++c) std::memcpy(&row[c], &matrix[c * n + r], 4);
        const uint64_t at = uint64_t{m} * targetBytes + uint64_t{r} * kRegisterBytes;
        if (at >= u.size) break;
        std::memcpy(u.address + at, row, std::min<uint64_t>(kRegisterBytes, u.size - at));
      }
    }
  } else {
    std::memcpy(u.address, source, std::min(bytes, u.size));
  }
  buffers[static_cast<size_t>(u.buffer)].dirty = true;
}

void ShaderProgram::ApplyConstantBuffers() {
  if (!program) return;
  // The transform block goes to "zv_Matrices" whenever it changed since the last draw.
  if (matricesUniform >= 0) {
    static_assert(sizeof(Matrix4) == 64, "five matrices of 16 floats");
    const Matrix4* block = Matrix_GetPointer(MATRIX_VIEW);
    if (std::memcmp(lastMatrices_, block, sizeof lastMatrices_) != 0) {
      std::memcpy(lastMatrices_, block, sizeof lastMatrices_);
      SetUniformData(matricesUniform, block, sizeof lastMatrices_);
    }
  }
  static std::vector<uint32_t> packed;  // reused: a draw allocates nothing
  bool sent = false;
  for (size_t b = 0; b < buffers.size(); ++b) {
    if (!buffers[b].dirty) continue;
    for (const ShaderUniform& uniform : uniforms)
      if (uniform.buffer == static_cast<int32_t>(b) && uniform.location >= 0) Upload(uniform, packed);
    buffers[b].dirty = false;
    sent = true;
  }
  // A uniform whose declared kind does not match the code's is refused by the device.
  if (sent) ZV_CHECK_GL("GR_D3D_Context->UpdateSubresource");
}

int32_t ShaderProgram_Create(const uint8_t* vertexBlob, uint32_t vertexSize, const uint8_t* pixelBlob,
                             uint32_t pixelSize, int32_t languageKind, std::string* log) {
  auto program = std::make_unique<ShaderProgram>();
  program->languageKind = languageKind;
  std::string error;
  if (!ShaderReflection_Parse(vertexBlob, vertexSize, program->vertex, error)) {
    if (log) *log = "vertex blob: " + error;
    return -1;
  }
  if (!ShaderReflection_Parse(pixelBlob, pixelSize, program->pixel, error)) {
    if (log) *log = "pixel blob: " + error;
    return -2;
  }
  program->AllocConstantBuffers();
  program->BuildSamplerTable();
  program->BuildUniformTable();
  program->BuildSemanticTable();
  if (DeviceAvailable()) {
    const int32_t result = program->CreateDeviceObjects();
    if (result < 0) {
      if (log) *log = program->log;
      return result;
    }
  }
  Programs().push_back(std::move(program));
  return static_cast<int32_t>(Programs().size()) - 1;
}

ShaderProgram* ShaderProgram_Get(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= Programs().size()) return nullptr;
  return Programs()[static_cast<size_t>(index)].get();
}

int32_t ShaderProgram_Count() { return static_cast<int32_t>(Programs().size()); }

void ShaderProgram_SetCurrent(int32_t index) { g_Current = ShaderProgram_Get(index) ? index : -1; }
ShaderProgram* ShaderProgram_Current() { return ShaderProgram_Get(g_Current); }

void Shader_ReleaseAllDeviceObjects() {
  for (auto& program : Programs()) program->ReleaseDeviceObjects();
}

void Shader_RecreateAllDeviceObjects() {
  // No message: a program whose code the new device refuses stays without device objects
  // and draws nothing.
  for (auto& program : Programs()) program->CreateDeviceObjects();
}

void ShaderProgram_FreeAll() {
  g_Current = -1;
  Programs().clear();
}
