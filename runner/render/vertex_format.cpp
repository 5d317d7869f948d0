// Vertex formats (see vertex_format.h).
#include "runner/render/vertex_format.h"

#include <memory>

#include "runner/base/console.h"

namespace {

std::vector<std::unique_ptr<VertexFormat>>& Formats() {
  static auto* formats = new std::vector<std::unique_ptr<VertexFormat>>;
  return *formats;
}

}  // namespace

const char* VertexUsage_Name(int32_t usage) {
  static const char* const kNames[] = {"INVALID", "POSITION", "COLOR", "NORMAL", "TEXCOORD",
                                       "BLENDWEIGHT", "BLENDINDICES", "PSIZE", "TANGENT", "BINORMAL",
                                       "TESSFACTOR", "POSITIONT", "FOG", "DEPTH", "SAMPLE"};
  return usage >= 0 && usage <= VU_SAMPLE ? kNames[usage] : kNames[0];
}

int32_t VertexElementType_Size(int32_t type) {
  switch (type) {
    case VET_FLOAT1: case VET_COLOUR: case VET_UBYTE4: return 4;
    case VET_FLOAT2: return 8;
    case VET_FLOAT3: return 12;
    default: return 16;
  }
}

uint32_t VertexFormat_Register(const std::vector<VertexElement>& elements) {
  auto format = std::make_unique<VertexFormat>();
  int32_t offset = 0;
  for (VertexElement element : elements) {
    element.offset = offset;
    element.semanticIndex = 0;
    for (const VertexElement& earlier : format->elements)
      if (earlier.usage == element.usage) ++element.semanticIndex;
    offset += VertexElementType_Size(element.type);
    if (element.usage > 0 && element.usage < 32) format->usageSet |= 1u << element.usage;
    format->elements.push_back(element);
  }
  format->stride = offset;
  format->id = kVertexFormatCustomBit | static_cast<uint32_t>(Formats().size());
  Formats().push_back(std::move(format));
  return Formats().back()->id;
}

const VertexFormat* VertexFormat_Find(uint32_t id) {
  if ((id & kVertexFormatCustomBit) == 0) return nullptr;
  const uint32_t index = id & ~kVertexFormatCustomBit;
  return index < Formats().size() ? Formats()[index].get() : nullptr;
}

void VertexFormat_FreeAll() { Formats().clear(); }

int32_t VertexFormat_Stride(uint32_t format) {
  if ((format & kVertexFormatCustomBit) == 0) return static_cast<int32_t>(format);
  if (const VertexFormat* record = VertexFormat_Find(format)) return record->stride;
  DebugConsole_Printf("Invalid vertex format: 0x%x\n", format);
  return 1;
}
