// The built-in shader set (see builtin_shaders.h).
#include "runner/render/builtin_shaders.h"

#include <cstdio>
#include <string>

#include "runner/render/device_report.h"
#include "runner/render/device_state.h"
#include "runner/render/gl_api.h"
#include "runner/render/vertex_format.h"

namespace {

GLuint g_Programs[BUILTIN_SHADER_COUNT] = {};

const char* const kVertexCommon = R"(#version 330 core
layout(std140, row_major) uniform ModelViewProjectionConstantBuffer {
  mat4 worldmat;
  mat4 worldviewmat;
  mat4 worldviewprojmat;
};
// lightingenable, fogenable, fogstart, rcpfogrange
layout(std140) uniform MaterialConstantBuffer { vec4 material; };
// x: the clip-space y scale of the bound target
layout(std140) uniform TargetConstantBuffer { vec4 zv_Target; };
vec4 ZV_ToDevice(vec4 clip) {
  clip.y *= zv_Target.x;
  clip.z = clip.z * 2.0 - clip.w;
  return clip;
}
float ZV_Fog(vec4 p) { return material.y != 0.0 ? ((p * worldviewmat).z - material.z) * material.w : 0.0; }
)";

const char* const kColourVertex = R"(
in vec3 in_Position;
in vec4 in_Colour;
out vec4 v_Colour;
out float v_Fog;
void main() {
  vec4 p = vec4(in_Position, 1.0);
  gl_Position = ZV_ToDevice(p * worldviewprojmat);
  v_Colour = in_Colour;
  v_Fog = ZV_Fog(p);
}
)";

const char* const kTexturedVertex = R"(
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TexCoord;
out vec4 v_Colour;
out vec2 v_TexCoord;
out float v_Fog;
void main() {
  vec4 p = vec4(in_Position, 1.0);
  gl_Position = ZV_ToDevice(p * worldviewprojmat);
  v_Colour = in_Colour;
  v_TexCoord = in_TexCoord;
  v_Fog = ZV_Fog(p);
}
)";

const char* const kUnlitFullVertex = R"(
in vec3 in_Position;
in vec3 in_Normal;
in vec4 in_Colour;
in vec2 in_TexCoord;
out vec4 v_Colour;
out vec2 v_TexCoord;
out float v_Fog;
void main() {
  vec4 p = vec4(in_Position, 1.0);
  gl_Position = ZV_ToDevice(p * worldviewprojmat);
  v_Colour = in_Colour;
  v_TexCoord = in_TexCoord;
  v_Fog = ZV_Fog(p);
}
)";

// Directional lights light the faces turned against their direction; point lights light
// within their range with no other falloff.
const char* const kLitFullVertex = R"(
layout(std140) uniform LightingConstantBuffer {
  vec4 ambientcol;
  vec4 m_dirlights[16];    // per light: direction, colour
  vec4 m_pointlights[16];  // per light: position and range, colour
};
in vec3 in_Position;
in vec3 in_Normal;
in vec4 in_Colour;
in vec2 in_TexCoord;
out vec4 v_Colour;
out vec2 v_TexCoord;
out float v_Fog;
void main() {
  vec4 p = vec4(in_Position, 1.0);
  gl_Position = ZV_ToDevice(p * worldviewprojmat);
  vec4 colour = in_Colour;
  if (material.x != 0.0) {
    vec3 n = normalize(in_Normal * mat3(worldmat));
    vec3 world = (p * worldmat).xyz;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 8; ++i) {
      sum += max(-dot(n, m_dirlights[2 * i].xyz), 0.0) * m_dirlights[2 * i + 1].rgb;
      vec3 toLight = m_pointlights[2 * i].xyz - world;
      float d = length(toLight);
      if (d < m_pointlights[2 * i].w && d > 0.0) sum += max(dot(n, toLight / d), 0.0) * m_pointlights[2 * i + 1].rgb;
    }
    colour.rgb = min(sum * colour.rgb + ambientcol.rgb, vec3(1.0));
  }
  v_Colour = colour;
  v_TexCoord = in_TexCoord;
  v_Fog = ZV_Fog(p);
}
)";

const char* const kPixelCommon = R"(#version 330 core
// fogenable, fog colour; alpha test enable, alpha reference
layout(std140) uniform PixelMaterialConstantBuffer {
  vec4 fog;
  vec4 alphatest;
};
in vec4 v_Colour;
in float v_Fog;
out vec4 out_Colour;
vec4 ZV_Finish(vec4 c) {
  if (alphatest.x != 0.0 && alphatest.y >= c.a) discard;
  if (fog.x != 0.0) c.rgb += clamp(v_Fog, 0.0, 1.0) * (fog.yzw - c.rgb);
  return c;
}
)";

const char* const kColourPixel = R"(
void main() { out_Colour = ZV_Finish(v_Colour); }
)";

const char* const kTexturedPixel = R"(
uniform sampler2D simpleTexture;
in vec2 v_TexCoord;
void main() { out_Colour = ZV_Finish(v_Colour * texture(simpleTexture, v_TexCoord)); }
)";

const ShaderInput kFullInputs[] = {
    {VU_POSITION, 0, kAttribPosition}, {VU_NORMAL, 0, kAttribNormal},
    {VU_COLOR, 0, kAttribColour}, {VU_TEXCOORD, 0, kAttribTexCoord}};
const ShaderInput kColourInputs[] = {{VU_POSITION, 0, kAttribPosition}, {VU_COLOR, 0, kAttribColour}};
const ShaderInput kTexturedInputs[] = {
    {VU_POSITION, 0, kAttribPosition}, {VU_COLOR, 0, kAttribColour}, {VU_TEXCOORD, 0, kAttribTexCoord}};

const BuiltinShaderInfo kInfo[BUILTIN_SHADER_COUNT] = {
    {"unlit full", kFullInputs, 4},
    {"lit full", kFullInputs, 4},
    {"colour", kColourInputs, 2},
    {"textured", kTexturedInputs, 3},
};

GLuint Compile(GLenum stage, const char* common, const char* body, std::string& log) {
  GLuint shader = gl.CreateShader(stage);
  const char* sources[2] = {common, body};
  gl.ShaderSource(shader, 2, sources, nullptr);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char text[2048] = {};
  gl.GetShaderInfoLog(shader, sizeof text - 1, nullptr, text);
  log = text;
  gl.DeleteShader(shader);
  return 0;
}

void BindBlock(GLuint program, const char* name, GLuint binding) {
  const GLuint index = gl.GetUniformBlockIndex(program, name);
  if (index != GL_INVALID_INDEX) gl.UniformBlockBinding(program, index, binding);
}

GLuint Link(const char* vertexBody, const char* pixelBody, std::string& log) {
  GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexCommon, vertexBody, log);
  if (!vertex) return 0;
  GLuint pixel = Compile(GL_FRAGMENT_SHADER, kPixelCommon, pixelBody, log);
  if (!pixel) {
    gl.DeleteShader(vertex);
    return 0;
  }
  GLuint program = gl.CreateProgram();
  gl.AttachShader(program, vertex);
  gl.AttachShader(program, pixel);
  gl.BindAttribLocation(program, kAttribPosition, "in_Position");
  gl.BindAttribLocation(program, kAttribColour, "in_Colour");
  gl.BindAttribLocation(program, kAttribNormal, "in_Normal");
  gl.BindAttribLocation(program, kAttribTexCoord, "in_TexCoord");
  gl.LinkProgram(program);
  gl.DeleteShader(vertex);
  gl.DeleteShader(pixel);
  GLint ok = GL_FALSE;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char text[2048] = {};
    gl.GetProgramInfoLog(program, sizeof text - 1, nullptr, text);
    log = text;
    gl.DeleteProgram(program);
    return 0;
  }
  BindBlock(program, "ModelViewProjectionConstantBuffer", kBindingMatrices);
  BindBlock(program, "MaterialConstantBuffer", kBindingFog);
  BindBlock(program, "LightingConstantBuffer", kBindingLights);
  BindBlock(program, "PixelMaterialConstantBuffer", kBindingPixel);
  BindBlock(program, "TargetConstantBuffer", kBindingTarget);
  gl.UseProgram(program);
  const GLint sampler = gl.GetUniformLocation(program, "simpleTexture");
  if (sampler >= 0) gl.Uniform1i(sampler, 0);
  gl.UseProgram(0);
  return program;
}

}  // namespace

const BuiltinShaderInfo& BuiltinShader_Info(int32_t shader) { return kInfo[shader]; }

bool BuiltinShaders_Create() {
  BuiltinShaders_Release();
  struct Sources {
    const char* vertex;
    const char* pixel;
  };
  const Sources sources[BUILTIN_SHADER_COUNT] = {
      {kUnlitFullVertex, kTexturedPixel},
      {kLitFullVertex, kTexturedPixel},
      {kColourVertex, kColourPixel},
      {kTexturedVertex, kTexturedPixel},
  };
  bool ok = true;
  for (int32_t i = 0; i < BUILTIN_SHADER_COUNT; ++i) {
    std::string log;
    g_Programs[i] = Link(sources[i].vertex, sources[i].pixel, log);
    if (!g_Programs[i]) {
      ok = false;
      const std::string call = std::string("built-in shader \"") + kInfo[i].name + "\": " + log;
      CheckHResult(static_cast<uint32_t>(GL_INVALID_OPERATION), call.c_str(), __FILE__, __LINE__);
    }
  }
  return ok;
}

void BuiltinShaders_Release() {
  for (GLuint& program : g_Programs) {
    if (program && gl.DeleteProgram) gl.DeleteProgram(program);
    program = 0;
  }
}

uint32_t BuiltinShader_Program(int32_t shader) {
  return shader >= 0 && shader < BUILTIN_SHADER_COUNT ? g_Programs[shader] : 0;
}
