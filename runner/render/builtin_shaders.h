// The built-in shader set: the four shader pairs that draw whenever no game shader is
// set, as GLSL 330. Each pair reads the constant blocks the state manager uploads
// (device_state.h) and takes its vertex inputs at fixed attribute locations.
//
// Every vertex shader ends in the same two corrections for OpenGL: the clip-space y is
// scaled by the target block (drawing into a framebuffer target is upside down, so rows
// start at the top as in textures), and depth 0..1 is mapped onto GL's -1..1.
#pragma once

#include <cstdint>

enum BuiltinShader : int32_t {
  BUILTIN_SHADER_UNLIT_FULL = 0,  // format 36, lighting off
  BUILTIN_SHADER_LIT_FULL = 1,    // format 36, lighting on
  BUILTIN_SHADER_COLOUR = 2,      // format 16 and every format without texture coordinates
  BUILTIN_SHADER_TEXTURED = 3,    // format 24
  BUILTIN_SHADER_COUNT = 4,
};

// Attribute locations of the built-in inputs (also the locations a game shader's inputs
// of these semantics are bound to).
constexpr uint32_t kAttribPosition = 0;
constexpr uint32_t kAttribColour = 1;
constexpr uint32_t kAttribNormal = 2;
constexpr uint32_t kAttribTexCoord = 3;

// One input of a vertex shader: the usage and semantic index it takes, at a location.
struct ShaderInput {
  int32_t usage;
  int32_t semanticIndex;
  uint32_t location;
};

struct BuiltinShaderInfo {
  const char* name;
  const ShaderInput* inputs;
  int32_t inputCount;
};
const BuiltinShaderInfo& BuiltinShader_Info(int32_t shader);

// Compiles and links the four programs; false (each failure reported with the
// compiler's log) when one fails, which then draws nothing.
bool BuiltinShaders_Create();
void BuiltinShaders_Release();
// The GL program of a pair (0 when not made).
uint32_t BuiltinShader_Program(int32_t shader);

