// Writes the shader chunk ("SHDR") of a game data file from GLSL sources.
//
// Layout: N, N file offsets of entries; an entry (24 bytes): name text, language kind,
// vertex offset, vertex size, pixel offset, pixel size. Each stage is a blob the runner
// parses (runner/render/shader_reflection.h): the tables of its uniforms, samplers and
// inputs, read from the source's declarations, then the GLSL text itself. A shader given
// a build error instead of sources carries that text as its one entry.
//
// Uniforms are packed into one constant buffer per stage as registers of 16 bytes: a
// value starts a new register when it would straddle one, and arrays and matrices start
// on a register with each element (each matrix row) in a register of its own. A uniform
// declared in both stages is one variable of the linked program: only the vertex stage
// lists it. Pixel samplers take registers 0, 1, ... in order; a vertex sampler shares a
// pixel sampler's register by name, or takes the next free one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datafile/writer.h"

namespace datafile {

struct ShaderDescription {
  std::string name;
  int32_t languageKind = 2;    // the runner transposes square matrices of kind 1 only
  std::string vertexSource;    // GLSL 330
  std::string fragmentSource;
  std::string vertexFile;      // where a manifest named the sources (LoadShaderSources reads them)
  std::string fragmentFile;
  std::string buildError;      // not empty: the shader failed to build; written instead
  int32_t buildErrorStage = 0;  // 0 vertex, 1 pixel
  bool emptySlot = false;      // a deleted asset: offset 0 in the list
};

// One stage blob of a shader; false with `error` when the source declares a uniform the
// runner cannot set.
bool BuildShaderBlob(const std::string& source, bool vertexStage, const std::vector<std::string>& skipUniforms,
                     const std::vector<std::string>& pixelSamplers, std::vector<uint8_t>& blob, std::string& error);
// A shader whose source declares what the runner cannot set is written as failed, with
// the reason as its build error, so the runner reports it when the shader is used.
void WriteShadersChunk(Writer& writer, const std::vector<ShaderDescription>& shaders);

}  // namespace datafile
