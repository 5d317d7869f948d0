#include "tools/datafile/shaders_chunk.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "tools/datafile/glsl_declarations.h"

namespace datafile {

namespace {

constexpr uint32_t kHeaderSize = 52;

// The blob is built with offsets from its own start; names go after the tables.
class BlobBuilder {
 public:
  void Word(uint32_t value) {
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    data.insert(data.end(), bytes, bytes + 4);
  }
  void SetWord(size_t at, uint32_t value) { std::memcpy(&data[at], &value, 4); }
  // A name slot to fill once the names are written.
  void NameSlot(const std::string& name) {
    names.emplace_back(data.size(), name);
    Word(0);
  }
  void WriteNames() {
    for (const auto& [slot, name] : names) {
      if (name.empty()) continue;
      SetWord(slot, static_cast<uint32_t>(data.size()));
      data.insert(data.end(), name.begin(), name.end());
      data.push_back(0);
    }
  }
  std::vector<uint8_t> data;
  std::vector<std::pair<size_t, std::string>> names;
};

// The semantic an input variable's name stands for ("in_TextureCoord1": TEXCOORD, 1).
std::pair<std::string, int32_t> SemanticOf(const std::string& variable) {
  std::string base = variable.compare(0, 3, "in_") == 0 ? variable.substr(3) : variable;
  int32_t index = -1;
  size_t digits = base.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(base[digits - 1]))) --digits;
  if (digits < base.size() && digits > 0) {
    index = std::atoi(base.c_str() + digits);
    base.erase(digits);
  }
  std::string upper;
  for (char c : base) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const std::pair<const char*, const char*> kAliases[] = {
      {"COLOUR", "COLOR"}, {"TEXTURECOORD", "TEXCOORD"}, {"UV", "TEXCOORD"}, {"BLENDWEIGHTS", "BLENDWEIGHT"}};
  for (const auto& [alias, semantic] : kAliases)
    if (upper == alias) upper = semantic;
  return {upper, index};
}

}  // namespace

bool BuildShaderBlob(const std::string& source, bool vertexStage, const std::vector<std::string>& skipUniforms,
                     const std::vector<std::string>& pixelSamplers, std::vector<uint8_t>& blob, std::string& error) {
  GlslStage stage;
  if (!ReadGlslDeclarations(source, stage, error)) return false;
  std::vector<GlslUniform> uniforms;
  for (const GlslUniform& uniform : stage.uniforms)
    if (std::find(skipUniforms.begin(), skipUniforms.end(), uniform.name) == skipUniforms.end()) uniforms.push_back(uniform);
  // Offsets and sizes by the register rules.
  struct Placed {
    uint32_t offset, size;
  };
  std::vector<Placed> placed;
  uint32_t offset = 0;
  for (const GlslUniform& u : uniforms) {
    const uint32_t rowBytes = static_cast<uint32_t>(u.columns) * 4;
    uint32_t size = rowBytes;
    if (u.elements > 0 || u.rows > 1) {
      offset = (offset + 15) / 16 * 16;
      const uint32_t registers = static_cast<uint32_t>(std::max(u.elements, 1) * u.rows);
      size = (registers - 1) * 16 + rowBytes;
    } else if (offset % 16 + rowBytes > 16) {
      offset = (offset + 15) / 16 * 16;
    }
    placed.push_back({offset, size});
    offset += size;
  }
  const uint32_t bufferSize = (offset + 15) / 16 * 16;
  const uint32_t bufferCount = uniforms.empty() ? 0 : 1;
  // Sampler registers: the pixel stage's order, shared by name with the vertex stage.
  std::vector<std::pair<std::string, uint32_t>> samplers;
  uint32_t nextFree = static_cast<uint32_t>(pixelSamplers.size());
  for (size_t i = 0; i < stage.samplers.size(); ++i) {
    const std::string& name = stage.samplers[i];
    const auto shared = std::find(pixelSamplers.begin(), pixelSamplers.end(), name);
    uint32_t reg = static_cast<uint32_t>(i);
    if (vertexStage) reg = shared != pixelSamplers.end() ? static_cast<uint32_t>(shared - pixelSamplers.begin()) : nextFree++;
    samplers.emplace_back(name, reg);
  }
  const std::vector<std::string> inputs = vertexStage ? stage.inputs : std::vector<std::string>{};

  BlobBuilder b;
  const uint32_t bufferTable = kHeaderSize;
  const uint32_t uniformTable = bufferTable + bufferCount * 20;
  const uint32_t samplerTable = uniformTable + static_cast<uint32_t>(uniforms.size()) * 32;
  const uint32_t inputTable = samplerTable + static_cast<uint32_t>(samplers.size()) * 12;
  for (uint32_t value : {0u, bufferCount, static_cast<uint32_t>(uniforms.size()), static_cast<uint32_t>(samplers.size()),
                         0u, static_cast<uint32_t>(inputs.size()), static_cast<uint32_t>(source.size())})
    b.Word(value);
  b.Word(bufferCount ? bufferTable : 0);
  b.Word(uniforms.empty() ? 0 : uniformTable);
  b.Word(samplers.empty() ? 0 : samplerTable);
  b.Word(0);
  b.Word(inputs.empty() ? 0 : inputTable);
  const size_t codeSlot = b.data.size();
  b.Word(0);
  if (bufferCount) {
    b.NameSlot("$Globals");
    for (uint32_t value : {0u, 0u, 0u, bufferSize}) b.Word(value);
  }
  for (size_t i = 0; i < uniforms.size(); ++i) {
    const GlslUniform& u = uniforms[i];
    b.NameSlot(u.name);
    for (uint32_t value : {0u, placed[i].offset, placed[i].size, static_cast<uint32_t>(u.kind),
                           static_cast<uint32_t>(u.columns), static_cast<uint32_t>(u.rows), static_cast<uint32_t>(u.elements)})
      b.Word(value);
  }
  for (const auto& [name, reg] : samplers) {
    b.NameSlot(name);
    b.Word(reg);
    b.Word(0);
  }
  std::vector<std::string> semanticsSoFar;
  for (const std::string& variable : inputs) {
    auto [semantic, index] = SemanticOf(variable);
    if (index < 0) index = static_cast<int32_t>(std::count(semanticsSoFar.begin(), semanticsSoFar.end(), semantic));
    semanticsSoFar.push_back(semantic);
    b.NameSlot(semantic);
    b.Word(static_cast<uint32_t>(index));
    b.NameSlot(variable);
    b.Word(0);
    b.Word(0);
  }
  b.WriteNames();
  b.SetWord(codeSlot, static_cast<uint32_t>(b.data.size()));
  b.data.insert(b.data.end(), source.begin(), source.end());
  blob = std::move(b.data);
  return true;
}

void WriteShadersChunk(Writer& w, const std::vector<ShaderDescription>& shaders) {
  w.BeginChunk("SHDR");
  w.U32(static_cast<uint32_t>(shaders.size()));
  std::vector<uint32_t> slots;
  for (size_t i = 0; i < shaders.size(); ++i) slots.push_back(w.Reserve32());
  for (size_t i = 0; i < shaders.size(); ++i) {
    const ShaderDescription& shader = shaders[i];
    if (shader.emptySlot) continue;  // the slot keeps the offset 0
    std::vector<uint8_t> vertex, pixel;
    std::string error = shader.buildError;
    int32_t errorStage = shader.buildErrorStage;
    if (error.empty()) {
      GlslStage pixelStage;
      std::string reason;
      std::vector<std::string> vertexUniforms;
      GlslStage vertexStage;
      if (!ReadGlslDeclarations(shader.fragmentSource, pixelStage, reason) ||
          !BuildShaderBlob(shader.fragmentSource, false, {}, {}, pixel, reason)) {
        error = shader.name + ": " + reason;
        errorStage = 1;
      } else if (!ReadGlslDeclarations(shader.vertexSource, vertexStage, reason) ||
                 !BuildShaderBlob(shader.vertexSource, true, {}, pixelStage.samplers, vertex, reason)) {
        error = shader.name + ": " + reason;
        errorStage = 0;
      } else {
        for (const GlslUniform& u : vertexStage.uniforms) vertexUniforms.push_back(u.name);
        BuildShaderBlob(shader.fragmentSource, false, vertexUniforms, {}, pixel, reason);
      }
    }
    w.PatchHere(slots[i]);
    w.String(shader.name);
    w.I32(shader.languageKind);
    const uint32_t entry = w.Here();
    for (int k = 0; k < 4; ++k) w.U32(0);
    auto place = [&](uint32_t field, const void* bytes, size_t size) {
      w.Patch(entry + field, w.Here());
      w.Patch(entry + field + 4, static_cast<uint32_t>(size));
      w.Bytes(bytes, size);
    };
    if (!error.empty()) {
      place(errorStage == 0 ? 0 : 8, error.c_str(), error.size() + 1);
    } else {
      place(0, vertex.data(), vertex.size());
      place(8, pixel.data(), pixel.size());
    }
    w.Align(4);
  }
  w.EndChunk();
}

}  // namespace datafile
