// Game shader programs: a shader asset's two stage blobs made into a device program with
// its constant buffers, uniform, sampler and input tables.
//
// Uniform values live in CPU copies of the stage's constant buffers, laid out as the
// blob's tables say (a uniform at its byte offset, arrays and matrix rows in 16-byte
// registers). Setting a uniform is a copy into that memory and a dirty flag; a draw with
// the program sends each dirty buffer to the device. On OpenGL a buffer's uniforms are
// plain program uniforms, so sending a buffer sets each of its uniforms from the copy.
//
// The reflections and CPU copies outlive the device: after device loss every program is
// compiled and linked again from the kept code, its tables are rebuilt in the same order
// (so uniform indices held by scripts stay valid) and every buffer is dirty, so the values
// set before the loss reach the new device at the next draw. The program table only
// grows. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runner/render/builtin_shaders.h"
#include "runner/render/shader_reflection.h"

struct ProgramLayoutCache;

struct ShaderConstantBuffer {
  int32_t reg = -1;
  uint32_t size = 0;
  int32_t stage = 0;  // 0 vertex, 1 pixel
  std::vector<uint8_t> cpu;  // zero-filled at creation; the values set by scripts
  bool deviceMade = false;   // its uniforms exist on the device program
  bool dirty = true;
};

struct ShaderUniform {
  std::string name;
  uint8_t* address = nullptr;  // inside the CPU copy of its buffer
  int32_t buffer = -1;         // index into the program's buffers
  uint32_t offset = 0;
  uint32_t size = 4;
  int32_t kind = kShaderUniformFloat;
  int32_t columns = 1;
  int32_t rows = 0;
  int32_t elements = 1;
  int32_t location = -1;  // device location; -1 when the linked program has no such uniform
};

struct ShaderSampler {
  std::string name;
  int32_t reg = -1;
  int32_t stage = 1;
};

struct ShaderProgram {
  uint32_t program = 0;  // the linked device program; 0 without device objects
  ShaderReflection vertex, pixel;
  std::vector<ShaderConstantBuffer> buffers;  // the vertex stage's first
  std::vector<ShaderSampler> samplers;        // the vertex stage's first
  std::vector<ShaderUniform> uniforms;        // the vertex stage's first
  std::vector<ShaderInput> inputs;            // the semantic table: usage, index, location
  ProgramLayoutCache* layouts = nullptr;
  int32_t languageKind = 0;      // kind 1 keeps its square matrices transposed
  int32_t matricesUniform = -1;  // "zv_Matrices", written from the transform block per draw
  std::string log;               // the compiler's or linker's log of the last failure

  ShaderProgram();
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // One CPU copy per buffer of both reflections; once, at creation.
  void AllocConstantBuffers();
  // 0, -1 when the vertex stage does not compile, -2 when the pixel stage does not
  // compile or the two do not link (the log says why).
  int32_t CreateDeviceObjects();
  void ReleaseDeviceObjects();
  void CreateConstantBuffers();
  void BuildSamplerTable();
  void BuildUniformTable();
  void BuildSemanticTable();
  // Writes `bytes` bytes of `data` into a uniform by its layout (see the .cpp).
  void SetUniformData(int32_t index, const void* data, uint32_t bytes);
  // Sends every dirty buffer; called before every draw with the program.
  void ApplyConstantBuffers();

 private:
  float lastMatrices_[80] = {};  // the transform block as last written to "zv_Matrices"
};

// Parses both blobs and makes a program: its index, or -1 when the vertex stage cannot be
// made (a malformed blob, or code the device refuses), -2 when the pixel stage cannot;
// the reason or the compiler's log in *log. Without a device the program is kept with no
// device objects and made when a device is.
int32_t ShaderProgram_Create(const uint8_t* vertexBlob, uint32_t vertexSize, const uint8_t* pixelBlob,
                             uint32_t pixelSize, int32_t languageKind, std::string* log);
ShaderProgram* ShaderProgram_Get(int32_t index);
int32_t ShaderProgram_Count();
// The program drawing uses in place of the built-in set (-1: the built-in set).
void ShaderProgram_SetCurrent(int32_t index);
ShaderProgram* ShaderProgram_Current();
// Device release and re-creation for every program.
void Shader_ReleaseAllDeviceObjects();
void Shader_RecreateAllDeviceObjects();
// Frees every program (end of run, tests).
void ShaderProgram_FreeAll();
