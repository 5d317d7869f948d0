// The stage blob of a game shader as the game data file stores it, and its parsed copy.
//
// A blob is one stage (vertex or pixel) of a shader asset: a 52-byte header of counts and
// offsets, record tables, their names, and the stage's code. All fields are unsigned
// 32-bit little-endian; offsets count from the blob's first byte, 0 means absent.
//
//   header: kept value, buffer count, uniform count, sampler count, fourth count (not
//           read), input count, code size, then the offsets of the buffer, uniform,
//           sampler, fourth and input tables and of the code
//   buffer  (20 bytes): name, register, two values not used, size in bytes
//   uniform (32 bytes): name, buffer index in this stage, byte offset in that buffer,
//                       size in bytes, kind, columns, rows, array elements (0 = none)
//   sampler (12 bytes): name, register, a value not used
//   input   (20 bytes): semantic name, semantic index, the GLSL variable that takes it,
//                       two values not used
//
// The code is GLSL 330 source text for this device. A blob comes from a file, so every
// count, offset and name is checked against the blob's size before it is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kShaderBlobHeaderSize = 52;
constexpr uint32_t kShaderBufferRecordSize = 20;
constexpr uint32_t kShaderUniformRecordSize = 32;
constexpr uint32_t kShaderSamplerRecordSize = 12;
constexpr uint32_t kShaderInputRecordSize = 20;
// A constant buffer holds at most 4096 registers of 16 bytes.
constexpr uint32_t kShaderBufferMaxSize = 65536;

// Uniform kinds: what the values are. Kind 5 with equal columns and rows above 1 is a
// square matrix; other kinds are carried but read as 32-bit words like ints.
constexpr int32_t kShaderUniformBool = 1;
constexpr int32_t kShaderUniformInt = 2;
constexpr int32_t kShaderUniformFloat = 5;

struct ShaderReflectionBuffer {
  std::string name;
  uint32_t reg = 0;
  uint32_t size = 0;
};

struct ShaderReflectionUniform {
  std::string name;
  uint32_t buffer = 0;
  uint32_t offset = 0;
  uint32_t size = 0;
  uint32_t kind = 0;
  uint32_t columns = 0;
  uint32_t rows = 0;
  uint32_t elements = 0;
};

struct ShaderReflectionSampler {
  std::string name;
  uint32_t reg = 0;
};

struct ShaderReflectionInput {
  std::string semantic;
  uint32_t semanticIndex = 0;
  std::string variable;
};

// A parsed blob: every table with its names copied, and a copy of the code, so the blob
// itself is not needed again (device loss rebuilds from this copy).
struct ShaderReflection {
  uint32_t kept = 0;  // the header's first value, carried and not used
  std::vector<ShaderReflectionBuffer> buffers;
  std::vector<ShaderReflectionUniform> uniforms;
  std::vector<ShaderReflectionSampler> samplers;
  std::vector<ShaderReflectionInput> inputs;
  std::string code;
};

// Parses `size` bytes of a blob. False, with `error` saying which part lies outside the
// blob, when a table, a name or the code does not fit inside it, or a constant buffer is
// larger than a buffer may be.
bool ShaderReflection_Parse(const uint8_t* blob, uint32_t size, ShaderReflection& out, std::string& error);
