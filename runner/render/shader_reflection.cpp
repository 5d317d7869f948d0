// Parsing a shader stage blob (see shader_reflection.h).
#include "runner/render/shader_reflection.h"

#include <cstring>

namespace {

class BlobReader {
 public:
  BlobReader(const uint8_t* blob, uint32_t size, std::string& error) : blob_(blob), size_(size), error_(error) {}

  uint32_t Word(uint64_t offset) const {
    uint32_t value = 0;
    std::memcpy(&value, blob_ + offset, 4);
    return value;
  }

  // `count` records of `recordSize` bytes at `offset` lie inside the blob.
  bool TableFits(uint32_t offset, uint32_t count, uint32_t recordSize, const char* what) {
    if (count == 0) return true;
    const uint64_t end = uint64_t{offset} + uint64_t{count} * recordSize;
    if (offset != 0 && end <= size_) return true;
    return Fail(std::string(what) + " table (" + std::to_string(count) + " records at " + std::to_string(offset) +
                ") lies outside the blob of " + std::to_string(size_) + " bytes");
  }

  // The zero-terminated name at `offset`; "" for 0. A name that runs past the blob fails.
  bool Name(uint32_t offset, std::string& out, const char* what) {
    out.clear();
    if (offset == 0) return true;
    if (offset < size_) {
      const void* end = std::memchr(blob_ + offset, 0, size_ - offset);
      if (end) {
        out.assign(reinterpret_cast<const char*>(blob_ + offset), static_cast<const uint8_t*>(end) - (blob_ + offset));
        return true;
      }
    }
    return Fail(std::string(what) + " name at " + std::to_string(offset) + " lies outside the blob of " +
                std::to_string(size_) + " bytes");
  }

  bool Fail(const std::string& text) {
    error_ = text;
    return false;
  }

 private:
  const uint8_t* blob_;
  uint32_t size_;
  std::string& error_;
};

}  // namespace

bool ShaderReflection_Parse(const uint8_t* blob, uint32_t size, ShaderReflection& out, std::string& error) {
  out = ShaderReflection{};
  BlobReader in(blob, size, error);
  if (!blob || size < kShaderBlobHeaderSize)
    return in.Fail("the blob of " + std::to_string(size) + " bytes is shorter than its header");
  out.kept = in.Word(0);
  const uint32_t bufferCount = in.Word(4), uniformCount = in.Word(8), samplerCount = in.Word(12);
  const uint32_t inputCount = in.Word(20), codeSize = in.Word(24);
  const uint32_t bufferTable = in.Word(28), uniformTable = in.Word(32), samplerTable = in.Word(36);
  const uint32_t inputTable = in.Word(44), code = in.Word(48);
  if (!in.TableFits(bufferTable, bufferCount, kShaderBufferRecordSize, "constant buffer") ||
      !in.TableFits(uniformTable, uniformCount, kShaderUniformRecordSize, "uniform") ||
      !in.TableFits(samplerTable, samplerCount, kShaderSamplerRecordSize, "sampler") ||
      !in.TableFits(inputTable, inputCount, kShaderInputRecordSize, "input") ||
      !in.TableFits(code, codeSize, 1, "code"))
    return false;
  out.buffers.resize(bufferCount);
  for (uint32_t i = 0; i < bufferCount; ++i) {
    const uint64_t at = bufferTable + uint64_t{i} * kShaderBufferRecordSize;
    ShaderReflectionBuffer& buffer = out.buffers[i];
    if (!in.Name(in.Word(at), buffer.name, "constant buffer")) return false;
    buffer.reg = in.Word(at + 4);
    buffer.size = in.Word(at + 16);
    if (buffer.size > kShaderBufferMaxSize)
      return in.Fail("constant buffer " + std::to_string(i) + " of " + std::to_string(buffer.size) +
                     " bytes is larger than a buffer may be (" + std::to_string(kShaderBufferMaxSize) + ")");
  }
  out.uniforms.resize(uniformCount);
  for (uint32_t i = 0; i < uniformCount; ++i) {
    const uint64_t at = uniformTable + uint64_t{i} * kShaderUniformRecordSize;
    ShaderReflectionUniform& uniform = out.uniforms[i];
    if (!in.Name(in.Word(at), uniform.name, "uniform")) return false;
    uniform.buffer = in.Word(at + 4);
    uniform.offset = in.Word(at + 8);
    uniform.size = in.Word(at + 12);
    uniform.kind = in.Word(at + 16);
    uniform.columns = in.Word(at + 20);
    uniform.rows = in.Word(at + 24);
    uniform.elements = in.Word(at + 28);
  }
  out.samplers.resize(samplerCount);
  for (uint32_t i = 0; i < samplerCount; ++i) {
    const uint64_t at = samplerTable + uint64_t{i} * kShaderSamplerRecordSize;
    if (!in.Name(in.Word(at), out.samplers[i].name, "sampler")) return false;
    out.samplers[i].reg = in.Word(at + 4);
  }
  out.inputs.resize(inputCount);
  for (uint32_t i = 0; i < inputCount; ++i) {
    const uint64_t at = inputTable + uint64_t{i} * kShaderInputRecordSize;
    ShaderReflectionInput& input = out.inputs[i];
    if (!in.Name(in.Word(at), input.semantic, "input") || !in.Name(in.Word(at + 8), input.variable, "input variable"))
      return false;
    input.semanticIndex = in.Word(at + 4);
  }
  if (codeSize > 0) out.code.assign(reinterpret_cast<const char*>(blob + code), codeSize);
  return true;
}
