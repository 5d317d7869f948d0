// Shader stage blobs: what the data builder writes from GLSL and what the runner parses
// back, and the refusal of blobs whose tables, names or code lie outside them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/render/shader_reflection.h"
#include "tools/datafile/shaders_chunk.h"

namespace {

const char* const kVertex = R"(#version 330 core
// a comment with uniform float notThisOne;
uniform mat4 zv_Matrices[5];
uniform float u_Time;
uniform vec3 u_Points[4];
uniform vec2 u_Offset, u_Scale;
uniform ivec2 u_Counts;
uniform sampler2D u_Noise;
layout(std140) uniform SomeBlock { vec4 u_InBlock; };
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
in vec2 in_TextureCoord1;
void main() { float uniform_like = 1.0; gl_Position = vec4(in_Position, uniform_like); }
)";

std::vector<uint8_t> Blob(const std::string& source, bool vertex = true, std::vector<std::string> pixelSamplers = {}) {
  std::vector<uint8_t> blob;
  std::string error;
  EXPECT_TRUE(datafile::BuildShaderBlob(source, vertex, {}, pixelSamplers, blob, error)) << error;
  return blob;
}

void SetWord(std::vector<uint8_t>& blob, size_t at, uint32_t value) { std::memcpy(&blob[at], &value, 4); }
uint32_t Word(const std::vector<uint8_t>& blob, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, &blob[at], 4);
  return value;
}

TEST(ShaderReflection, ReadsTheDeclarationsTheBuilderFoundInTheSource) {
  const std::vector<uint8_t> blob = Blob(kVertex, true, {"zv_BaseTexture"});
  ShaderReflection r;
  std::string error;
  ASSERT_TRUE(ShaderReflection_Parse(blob.data(), static_cast<uint32_t>(blob.size()), r, error)) << error;
  ASSERT_EQ(r.buffers.size(), 1u);
  struct Expected {
    const char* name;
    uint32_t offset, size, kind, columns, rows, elements;
  };
  // Arrays and matrices start on a 16-byte register with one register per element or
  // row; a short vector starts a new register only when it would straddle one ("u_Offset"
  // does not fit in the 4 bytes left after "u_Points").
  const Expected expected[] = {
      {"zv_Matrices", 0, 320, 5, 4, 4, 5}, {"u_Time", 320, 4, 5, 1, 1, 0},  {"u_Points", 336, 60, 5, 3, 1, 4},
      {"u_Offset", 400, 8, 5, 2, 1, 0},    {"u_Scale", 408, 8, 5, 2, 1, 0}, {"u_Counts", 416, 8, 2, 2, 1, 0},
  };
  ASSERT_EQ(r.uniforms.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const ShaderReflectionUniform& u = r.uniforms[i];
    EXPECT_EQ(u.name, expected[i].name);
    EXPECT_EQ(u.offset, expected[i].offset) << u.name;
    EXPECT_EQ(u.size, expected[i].size) << u.name;
    EXPECT_EQ(u.kind, expected[i].kind) << u.name;
    EXPECT_EQ(u.columns, expected[i].columns) << u.name;
    EXPECT_EQ(u.rows, expected[i].rows) << u.name;
    EXPECT_EQ(u.elements, expected[i].elements) << u.name;
  }
  // "u_Counts" ends at 424: the buffer is whole registers.
  EXPECT_EQ(r.buffers[0].size, 432u);
  // A vertex sampler not in the pixel stage takes the first register after the pixel stage's.
  ASSERT_EQ(r.samplers.size(), 1u);
  EXPECT_EQ(r.samplers[0].name, "u_Noise");
  EXPECT_EQ(r.samplers[0].reg, 1u);
  ASSERT_EQ(r.inputs.size(), 4u);
  const std::pair<const char*, uint32_t> semantics[] = {{"POSITION", 0}, {"COLOR", 0}, {"TEXCOORD", 0}, {"TEXCOORD", 1}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(r.inputs[i].semantic, semantics[i].first);
    EXPECT_EQ(r.inputs[i].semanticIndex, semantics[i].second);
  }
  EXPECT_EQ(r.inputs[2].variable, "in_TextureCoord");
  EXPECT_EQ(r.code, kVertex);
}

TEST(ShaderReflection, APixelStageHasNoInputsAndNumbersItsSamplersInOrder) {
  const std::vector<uint8_t> blob = Blob(
      "#version 330 core\nuniform sampler2D zv_BaseTexture;\nuniform sampler2D u_Second;\nin vec4 v_Colour;\n"
      "out vec4 o;\nvoid main() { o = v_Colour; }\n",
      false);
  ShaderReflection r;
  std::string error;
  ASSERT_TRUE(ShaderReflection_Parse(blob.data(), static_cast<uint32_t>(blob.size()), r, error)) << error;
  EXPECT_TRUE(r.buffers.empty());
  EXPECT_TRUE(r.inputs.empty());
  ASSERT_EQ(r.samplers.size(), 2u);
  EXPECT_EQ(r.samplers[1].name, "u_Second");
  EXPECT_EQ(r.samplers[1].reg, 1u);
}

TEST(ShaderReflection, TheBuilderRefusesUniformsTheRunnerCannotSet) {
  const std::pair<const char*, const char*> cases[] = {
      {"uniform mat2x3 u_M;", "u_M"},
      {"struct S { float a; };\nuniform S u_S;", "u_S"},
      {"uniform float u_A[N];", "u_A"},
  };
  for (const auto& [declaration, name] : cases) {
    std::vector<uint8_t> blob;
    std::string error;
    EXPECT_FALSE(datafile::BuildShaderBlob(std::string("#version 330 core\n") + declaration, true, {}, {}, blob, error))
        << declaration;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
}

// Each corruption of a good blob, and the part of the message that names it.
TEST(ShaderReflection, RefusesABlobWhosePartsLieOutsideIt) {
  const std::vector<uint8_t> good = Blob(kVertex);
  const uint32_t size = static_cast<uint32_t>(good.size());
  struct Case {
    const char* what;
    void (*corrupt)(std::vector<uint8_t>&);
    const char* message;
  };
  const Case cases[] = {
      {"shorter than its header", [](std::vector<uint8_t>& b) { b.resize(51); }, "shorter than its header"},
      {"uniform table past the end", [](std::vector<uint8_t>& b) { SetWord(b, 32, static_cast<uint32_t>(b.size()) - 8); },
       "uniform table"},
      {"huge uniform count", [](std::vector<uint8_t>& b) { SetWord(b, 8, 0x7FFFFFFF); }, "uniform table"},
      {"table offset 0 with a count", [](std::vector<uint8_t>& b) { SetWord(b, 36, 0); }, "sampler table"},
      {"code past the end", [](std::vector<uint8_t>& b) { SetWord(b, 24, Word(b, 24) + 1); }, "code table"},
      {"code offset wraps", [](std::vector<uint8_t>& b) { SetWord(b, 48, 0xFFFFFFF0); }, "code table"},
      {"name offset past the end", [](std::vector<uint8_t>& b) { SetWord(b, Word(b, 32), static_cast<uint32_t>(b.size())); },
       "uniform name"},
      {"name without its terminator",
       [](std::vector<uint8_t>& b) {
         // The input variable named last runs to the end of the blob once the code is cut.
         const uint32_t code = Word(b, 48);
         b.resize(code);
         b.back() = 'x';
         SetWord(b, 24, 0);
         SetWord(b, 48, 0);
       },
       "name"},
      {"buffer larger than a buffer may be", [](std::vector<uint8_t>& b) { SetWord(b, Word(b, 28) + 16, 65537); },
       "larger than a buffer may be"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> blob = good;
    c.corrupt(blob);
    ShaderReflection r;
    std::string error;
    EXPECT_FALSE(ShaderReflection_Parse(blob.data(), static_cast<uint32_t>(blob.size()), r, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
  ShaderReflection r;
  std::string error;
  EXPECT_TRUE(ShaderReflection_Parse(good.data(), size, r, error)) << error;
}

}  // namespace
