// Vertex formats as the renderer sees them: the three fixed formats, whose value is also
// their stride, and custom formats (bit 24 set) described element by element.
//
// Colours in vertices are 32-bit words with red in the lowest byte and alpha in the
// highest. The 24-byte vertex puts its texture coordinates first: u, v, colour, x, y, z.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t kVertexFormatColour = 16;    // POSITION float3 at 0, COLOR at 12
constexpr uint32_t kVertexFormatTextured = 24;  // TEXCOORD float2 at 0, COLOR at 8, POSITION float3 at 12
constexpr uint32_t kVertexFormatFull = 36;      // POSITION 0, NORMAL 12, COLOR 24, TEXCOORD 28
constexpr uint32_t kVertexFormatCustomBit = 0x1000000;

enum VertexUsage : int32_t {
  VU_INVALID = 0, VU_POSITION, VU_COLOR, VU_NORMAL, VU_TEXCOORD, VU_BLENDWEIGHT, VU_BLENDINDICES, VU_PSIZE,
  VU_TANGENT, VU_BINORMAL, VU_TESSFACTOR, VU_POSITIONT, VU_FOG, VU_DEPTH, VU_SAMPLE,
};
// The semantic name of a usage ("POSITION"); "INVALID" out of range.
const char* VertexUsage_Name(int32_t usage);

enum VertexElementType : int32_t {
  VET_FLOAT1 = 1, VET_FLOAT2, VET_FLOAT3, VET_FLOAT4, VET_COLOUR, VET_UBYTE4,
};
// Bytes of an element type (16 for an unknown one, read as float4).
int32_t VertexElementType_Size(int32_t type);

// Usage sets (bit = usage code) that choose the built-in shaders.
constexpr uint32_t kUsageSetColour = 6;     // position, colour
constexpr uint32_t kUsageSetTextured = 22;  // position, colour, texture coordinates
constexpr uint32_t kUsageSetFull = 30;      // position, colour, normal, texture coordinates

struct VertexElement {
  int32_t offset = 0;
  int32_t type = VET_FLOAT4;
  int32_t usage = VU_INVALID;
  int32_t semanticIndex = 0;  // earlier elements of the same usage
};

struct VertexFormat {
  uint32_t id = 0;  // bit 24 set
  std::vector<VertexElement> elements;
  int32_t stride = 0;
  uint32_t usageSet = 0;
};

// Registers a custom format from its elements' types and usages (offsets, semantic
// indices, stride and usage set follow from them); its id.
uint32_t VertexFormat_Register(const std::vector<VertexElement>& elements);
// The record of a custom format id, or null.
const VertexFormat* VertexFormat_Find(uint32_t id);
void VertexFormat_FreeAll();
inline bool VertexFormat_HasPositionAndColour(uint32_t usageSet) { return (usageSet & 6) == 6; }
// Stride of a format value: the value itself for the fixed formats, the record's for a
// custom one; 1 (with "Invalid vertex format: 0x%x\n") for a custom id without a record.
int32_t VertexFormat_Stride(uint32_t format);
