// The vertex batch, its ring of device buffers and the draw call (see vertex_batch.h).
#include "runner/render/vertex_batch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "runner/base/console.h"
#include "runner/render/builtin_shaders.h"
#include "runner/render/device.h"
#include "runner/render/device_report.h"
#include "runner/render/device_state.h"
#include "runner/render/gl_api.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/render_target.h"
#include "runner/render/shader_program.h"

namespace {

// ---- Input layouts ------------------------------------------------------------------------
// What a vertex format feeds a shader's inputs: the attribute pointers set for a draw.
struct InputAttribute {
  GLuint location;
  GLint components;
  GLenum type;
  GLboolean normalised;
  bool integer;
  int32_t offset;
};
struct InputLayout {
  int32_t count = 0;
  InputAttribute attributes[32];
};

// One cache per vertex shader: the layout of every format met, null for one that failed.
struct InputLayoutCache {
  int32_t lastFound = -1;
  std::vector<std::pair<uint32_t, InputLayout*>> entries;
};

InputAttribute AttributeOfType(GLuint location, int32_t type, int32_t offset) {
  switch (type) {
    case VET_FLOAT1: return {location, 1, GL_FLOAT, GL_FALSE, false, offset};
    case VET_FLOAT2: return {location, 2, GL_FLOAT, GL_FALSE, false, offset};
    case VET_FLOAT3: return {location, 3, GL_FLOAT, GL_FALSE, false, offset};
    case VET_COLOUR: return {location, 4, GL_UNSIGNED_BYTE, GL_TRUE, false, offset};
    case VET_UBYTE4: return {location, 4, GL_UNSIGNED_BYTE, GL_FALSE, true, offset};
    default: return {location, 4, GL_FLOAT, GL_FALSE, false, offset};
  }
}

// Offset and element type of a usage in a fixed format; false when the format lacks it.
bool FixedElement(uint32_t format, int32_t usage, int32_t* offset, int32_t* type) {
  struct Entry {
    uint32_t format;
    int32_t usage, offset, type;
  };
  static const Entry kEntries[] = {
      {kVertexFormatColour, VU_POSITION, 0, VET_FLOAT3},   {kVertexFormatColour, VU_COLOR, 12, VET_COLOUR},
      {kVertexFormatTextured, VU_TEXCOORD, 0, VET_FLOAT2}, {kVertexFormatTextured, VU_COLOR, 8, VET_COLOUR},
      {kVertexFormatTextured, VU_POSITION, 12, VET_FLOAT3}, {kVertexFormatFull, VU_POSITION, 0, VET_FLOAT3},
      {kVertexFormatFull, VU_NORMAL, 12, VET_FLOAT3},      {kVertexFormatFull, VU_COLOR, 24, VET_COLOUR},
      {kVertexFormatFull, VU_TEXCOORD, 28, VET_FLOAT2},
  };
  for (const Entry& entry : kEntries) {
    if (entry.format == format && entry.usage == usage) {
      *offset = entry.offset;
      *type = entry.type;
      return true;
    }
  }
  return false;
}

InputLayout* InputLayout_GetOrCreate(uint32_t format, InputLayoutCache& cache, const ShaderInput* inputs,
                                     int32_t inputCount) {
  if (!inputs) return nullptr;
  if (cache.lastFound >= 0 && cache.entries[static_cast<size_t>(cache.lastFound)].first == format)
    return cache.entries[static_cast<size_t>(cache.lastFound)].second;
  for (size_t i = 0; i < cache.entries.size(); ++i) {
    if (cache.entries[i].first == format) {
      cache.lastFound = static_cast<int32_t>(i);
      return cache.entries[i].second;
    }
  }
  auto* layout = new InputLayout;
  const VertexFormat* custom = (format & kVertexFormatCustomBit) ? VertexFormat_Find(format) : nullptr;
  for (int32_t i = 0; i < inputCount && layout->count < 32; ++i) {
    const ShaderInput& input = inputs[i];
    if (custom) {
      for (const VertexElement& element : custom->elements) {
        if (element.usage != input.usage || element.semanticIndex != input.semanticIndex) continue;
        layout->attributes[layout->count++] = AttributeOfType(input.location, element.type, element.offset);
        break;
      }
    } else {
      int32_t offset = 0, type = 0;
      if (FixedElement(format, input.usage, &offset, &type))
        layout->attributes[layout->count++] = AttributeOfType(input.location, type, offset);
    }
  }
  if (custom && layout->count == 0) {
    DebugConsole_Printf("Could not generate input layout (is there a mismatch between your shader and vertex format?)\n");
  }
  if (layout->count == 0) {
    delete layout;
    layout = nullptr;
  }
  // Cached either way, so a failure is not tried again for this format and shader.
  cache.entries.emplace_back(format, layout);
  return layout;
}

void InputLayoutCache_Clear(InputLayoutCache& cache) {
  for (auto& entry : cache.entries) delete entry.second;
  cache.entries.clear();
  cache.lastFound = -1;
}

}  // namespace

struct ProgramLayoutCache {
  InputLayoutCache cache;
};

ProgramLayoutCache* ProgramLayoutCache_Create() { return new ProgramLayoutCache; }

void ProgramLayoutCache_Destroy(ProgramLayoutCache* cache) {
  if (!cache) return;
  InputLayoutCache_Clear(cache->cache);
  delete cache;
}

void ProgramLayoutCache_Clear(ProgramLayoutCache* cache) {
  if (cache) InputLayoutCache_Clear(cache->cache);
}

int32_t ProgramLayoutCache_Count(const ProgramLayoutCache* cache) {
  return cache ? static_cast<int32_t>(cache->cache.entries.size()) : 0;
}

namespace {

// ---- The batch ----------------------------------------------------------------------------
constexpr uint32_t kBatchStoreMinimumBytes = 65536;

struct Batch {
  int32_t kind = -1;
  GpuTexture* texture = nullptr;
  uint32_t format = 0;
  int32_t stride = 1;
  int32_t count = 0;
  bool restart = true;
  uint8_t* store = nullptr;
  int32_t capacityBytes = 0;
  int32_t capacityVertices = 0;
  GpuVertexBuffer* head = nullptr;
  GpuVertexBuffer* current = nullptr;
  int32_t ringCount = 0;
  uint64_t frame = 1;
  int32_t baseStage = 0;
  int32_t flushCalls = 0;
  BatchStats stats;
  std::vector<uint8_t> fanScratch;
  // Device objects.
  GLuint vertexArray = 0;
  InputLayoutCache caches[BUILTIN_SHADER_COUNT];
  uint32_t enabledAttributes = 0;  // attribute locations enabled on the vertex array
  GLuint boundProgram = 0;
  GLuint boundBuffer = 0;
};
Batch g_Batch;

bool BeginsOwnBatch(int32_t kind) {
  return kind == PRIM_LINESTRIP || kind == PRIM_TRIANGLESTRIP || kind == PRIM_TRIANGLEFAN;
}

uint32_t NextPowerOfTwo(uint32_t value) {
  uint32_t power = 1;
  while (power < value && power != 0) power <<= 1;
  return power;
}

GLenum Topology(int32_t kind) {
  switch (kind) {
    case PRIM_LINELIST: return GL_LINES;
    case PRIM_LINESTRIP: return GL_LINE_STRIP;
    case PRIM_TRIANGLELIST: case PRIM_TRIANGLEFAN: return GL_TRIANGLES;
    case PRIM_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    default: return GL_POINTS;
  }
}

// A ring buffer with room for `bytes`: the current one while it has room, else the first
// one (after the current) last used in an earlier frame, else a new one.
GpuVertexBuffer* ChooseRingBuffer(int32_t bytes, int32_t stride) {
  Batch& b = g_Batch;
  if (GpuVertexBuffer* current = b.current) {
    const int32_t aligned = (current->usedBytes + stride - 1) / stride * stride;
    if (static_cast<int64_t>(aligned) + bytes <= current->totalBytes) {
      current->usedBytes = aligned;
      return current;
    }
    int32_t searched = 0;
    GpuVertexBuffer* candidate = current->next ? current->next : b.head;
    for (int32_t i = 0; i < b.ringCount; ++i) {
      ++searched;
      if (candidate->totalBytes >= bytes && candidate->lastFrame < b.frame) {
        if (searched > b.stats.mostBuffersSearched) b.stats.mostBuffersSearched = searched;
        candidate->usedBytes = 0;
        b.current = candidate;
        return candidate;
      }
      candidate = candidate->next ? candidate->next : b.head;
    }
    if (searched > b.stats.mostBuffersSearched) b.stats.mostBuffersSearched = searched;
  }
  const int32_t vertices = (bytes > kBatchMaxBytes ? bytes : kBatchMaxBytes) / stride;
  auto* created = new GpuVertexBuffer;
  created->usage = 4;
  created->format = b.format;
  created->stride = stride;
  created->totalBytes = vertices * stride;
  gl.GenBuffers(1, &created->buffer);
  gl.BindBuffer(GL_ARRAY_BUFFER, created->buffer);
  b.boundBuffer = created->buffer;
  gl.BufferData(GL_ARRAY_BUFFER, created->totalBytes, nullptr, GL_STREAM_DRAW);
  ZV_CHECK_GL("GR_D3D_Device->CreateBuffer");
  if (!b.head) {
    b.head = created;
  } else {
    GpuVertexBuffer* last = b.head;
    while (last->next) last = last->next;
    last->next = created;
  }
  ++b.ringCount;
  b.stats.ringBuffers = b.ringCount;
  b.current = created;
  return created;
}

void Submit() {
  Batch& b = g_Batch;
  if (b.count > b.stats.largestBatch) b.stats.largestBatch = b.count;
  int32_t vertices = b.count;
  const uint8_t* source = b.store;
  if (b.kind == PRIM_TRIANGLEFAN) {
    if (b.count < 3) return;
    // A fan (0, i, i + 1) becomes a list: the device has no fans.
    vertices = (b.count - 2) * 3;
    b.fanScratch.resize(static_cast<size_t>(vertices) * static_cast<size_t>(b.stride));
    uint8_t* out = b.fanScratch.data();
    const size_t stride = static_cast<size_t>(b.stride);
    for (int32_t i = 1; i + 1 < b.count; ++i) {
      std::memcpy(out, b.store, stride);
      std::memcpy(out + stride, b.store + stride * static_cast<size_t>(i), stride * 2);
      out += stride * 3;
    }
    source = b.fanScratch.data();
  }
  if (vertices <= 0 || !b.vertexArray) return;
  const int32_t bytes = vertices * b.stride;
  GpuVertexBuffer* buffer = ChooseRingBuffer(bytes, b.stride);
  if (b.boundBuffer != buffer->buffer) {
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer->buffer);
    b.boundBuffer = buffer->buffer;
  }
  // Refilling from the start gives the buffer new storage (the driver keeps the old one
  // while earlier draws read it, where an invalidating map may wait for them); appending
  // promises not to touch what the device may still be reading.
  if (buffer->usedBytes == 0) gl.BufferData(GL_ARRAY_BUFFER, buffer->totalBytes, nullptr, GL_STREAM_DRAW);
  const GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
  void* mapped = gl.MapBufferRange(GL_ARRAY_BUFFER, buffer->usedBytes, bytes, access);
  buffer->lastFrame = b.frame;
  if (!mapped) return;
  std::memcpy(mapped, source, static_cast<size_t>(bytes));
  gl.UnmapBuffer(GL_ARRAY_BUFFER);
  Graphics_SetStageTexture(b.baseStage, b.texture);
  Graphics_DrawPrimitive(b.kind, vertices, buffer->usedBytes, b.format, buffer);
  buffer->usedBytes += bytes;
  b.stats.verticesThisFrame += vertices;
}

void BindLayout(const InputLayout& layout, int32_t stride) {
  Batch& b = g_Batch;
  uint32_t wanted = 0;
  for (int32_t i = 0; i < layout.count; ++i) {
    const InputAttribute& a = layout.attributes[i];
    const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(a.offset));
    if (a.integer)
      gl.VertexAttribIPointer(a.location, a.components, a.type, stride, offset);
    else
      gl.VertexAttribPointer(a.location, a.components, a.type, a.normalised, stride, offset);
    wanted |= 1u << a.location;
  }
  const uint32_t changed = wanted ^ b.enabledAttributes;
  for (GLuint location = 0; location < 16; ++location) {
    if ((changed & (1u << location)) == 0) continue;
    if (wanted & (1u << location))
      gl.EnableVertexAttribArray(location);
    else
      gl.DisableVertexAttribArray(location);
  }
  b.enabledAttributes = wanted;
}

}  // namespace

const BatchStats& Batch_Stats() { return g_Batch.stats; }
void Batch_SetBaseTextureStage(int32_t stage) { g_Batch.baseStage = stage; }
int32_t Batch_GetBaseTextureStage() { return g_Batch.baseStage; }
void Batch_ForgetBoundBuffer() { g_Batch.boundBuffer = ~0u; }
int32_t Batch_FlushCount() { return g_Batch.flushCalls; }

uint8_t* Batch_AllocVertices(int32_t kind, GpuTexture* texture, uint32_t format, int32_t n) {
  Batch& b = g_Batch;
  ++b.stats.reservationsThisFrame;
  if (n < 0) n = 0;
  int64_t need = 0;
  if (b.kind == kind && b.texture == texture && b.format == format && RenderStates().AnyChanged() == 0 &&
      !b.restart && b.count + n <= b.capacityVertices) {
    need = static_cast<int64_t>(b.count + n) * b.stride;
  } else {
    const bool oldDidNotFit = b.kind >= 0 && b.count + n > b.capacityVertices;
    const int32_t oldCount = b.count;
    Batch_Flush();
    b.kind = kind;
    b.texture = texture;
    b.format = format;
    b.stride = VertexFormat_Stride(format);
    // The store holds as many vertices as its bytes allow at this key's stride.
    b.capacityVertices = b.capacityBytes / b.stride;
    b.restart = BeginsOwnBatch(kind);
    // A run that outgrew the store makes it big enough for the whole run next time.
    int32_t extra = oldDidNotFit ? oldCount : 0;
    if (extra + n > kBatchMaxVertices) extra = 0;
    need = static_cast<int64_t>(extra + n) * b.stride;
  }
  if (need > b.capacityBytes) {
    // Never smaller than a working store: one sized to the first reservation alone would
    // split the next reservation of the same key into a draw call of its own.
    const uint32_t capacity = std::max(NextPowerOfTwo(static_cast<uint32_t>(need)), kBatchStoreMinimumBytes);
    auto* grown = static_cast<uint8_t*>(std::realloc(b.store, capacity));
    if (!grown) throw std::bad_alloc();
    b.store = grown;
    b.capacityBytes = static_cast<int32_t>(capacity);
    b.capacityVertices = b.capacityBytes / b.stride;
  }
  uint8_t* out = b.store + static_cast<size_t>(b.count) * static_cast<size_t>(b.stride);
  b.count += n;
  return out;
}

void Batch_UnallocVertices(int32_t n) {
  g_Batch.count -= n;
  if (g_Batch.count < 0) g_Batch.count = 0;
}

void Batch_Flush() {
  Batch& b = g_Batch;
  ++b.flushCalls;
  if (b.kind >= 0) {
    if (b.count > 0 && Graphics_DeviceReady()) Submit();
    b.count = 0;
    b.kind = -1;
    b.restart = true;
  }
  RenderStates().ApplyChanges();
}

void Batch_ForgetTexture(GpuTexture* texture) {
  if (!texture || g_Batch.texture != texture) return;
  Batch_Flush();
  g_Batch.texture = nullptr;
}

void Batch_FlushIfTexture(GpuTexture* texture) {
  if (texture && g_Batch.texture == texture && g_Batch.count > 0) Batch_Flush();
}

void Batch_EndFrame() {
  Batch& b = g_Batch;
  if (b.stats.verticesThisFrame > b.stats.mostVerticesPerFrame) b.stats.mostVerticesPerFrame = b.stats.verticesThisFrame;
  b.stats.drawCallsLastFrame = b.stats.drawCallsThisFrame;
  b.stats.drawCallsThisFrame = 0;
  b.stats.reservationsThisFrame = 0;
  b.stats.verticesThisFrame = 0;
  ++b.frame;
  b.kind = -1;
  b.count = 0;
}

void Batch_CreateDeviceObjects() {
  Batch_ReleaseDeviceObjects();
  BuiltinShaders_Create();
  gl.GenVertexArrays(1, &g_Batch.vertexArray);
  ZV_CHECK_GL("GR_D3D_Device->CreateInputLayout");
  gl.BindVertexArray(g_Batch.vertexArray);
}

void Batch_ReleaseDeviceObjects() {
  Batch& b = g_Batch;
  const bool haveDevice = gl.DeleteBuffers != nullptr;
  for (GpuVertexBuffer* buffer = b.head; buffer;) {
    GpuVertexBuffer* next = buffer->next;
    if (haveDevice && buffer->buffer) gl.DeleteBuffers(1, &buffer->buffer);
    delete buffer;
    buffer = next;
  }
  b.head = b.current = nullptr;
  b.ringCount = 0;
  b.stats.ringBuffers = 0;
  if (haveDevice && b.vertexArray) gl.DeleteVertexArrays(1, &b.vertexArray);
  b.vertexArray = 0;
  b.enabledAttributes = 0;
  b.boundProgram = 0;
  b.boundBuffer = 0;
  if (haveDevice) BuiltinShaders_Release();
  for (InputLayoutCache& cache : b.caches) InputLayoutCache_Clear(cache);
}

void Graphics_DrawPrimitive(int32_t kind, int32_t vertexCount, int32_t byteOffset, uint32_t format,
                            GpuVertexBuffer* buffer) {
  Batch& b = g_Batch;
  if (!buffer || !b.vertexArray) return;
  const int32_t stride = VertexFormat_Stride(format);
  int32_t shader = BUILTIN_SHADER_COLOUR;
  uint32_t layoutFormat = format;
  if (format & kVertexFormatCustomBit) {
    const VertexFormat* record = VertexFormat_Find(format);
    const uint32_t usage = record ? record->usageSet : 0;
    if (usage == kUsageSetColour) {
      shader = BUILTIN_SHADER_COLOUR;
    } else if (usage == kUsageSetTextured) {
      shader = BUILTIN_SHADER_TEXTURED;
    } else if (usage == kUsageSetFull) {
      shader = DeviceState_LightingEnabled() ? BUILTIN_SHADER_LIT_FULL : BUILTIN_SHADER_UNLIT_FULL;
    } else {
      layoutFormat = kVertexFormatFull;
    }
  } else if (format == kVertexFormatTextured) {
    shader = BUILTIN_SHADER_TEXTURED;
  } else if (format == kVertexFormatFull) {
    shader = DeviceState_LightingEnabled() ? BUILTIN_SHADER_LIT_FULL : BUILTIN_SHADER_UNLIT_FULL;
  } else if (format != kVertexFormatColour) {
    layoutFormat = kVertexFormatFull;
  }
  const InputLayout* layout = nullptr;
  GLuint program = 0;
  ShaderProgram* game = ShaderProgram_Current();
  if (game) {
    // A game shader takes the whole format as it is: its inputs say what they read.
    if (!game->program) return;  // its device objects could not be made: it draws nothing
    layout = InputLayout_GetOrCreate(format, game->layouts->cache, game->inputs.data(),
                                     static_cast<int32_t>(game->inputs.size()));
    program = game->program;
  } else {
    const BuiltinShaderInfo& info = BuiltinShader_Info(shader);
    layout = InputLayout_GetOrCreate(layoutFormat, b.caches[shader], info.inputs, info.inputCount);
    program = BuiltinShader_Program(shader);
  }
  if (!layout || !program) {
    DebugConsole_Printf("Draw failed due to invalid input layout\n");
    return;
  }
  if (b.boundBuffer != buffer->buffer) {
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer->buffer);
    b.boundBuffer = buffer->buffer;
  }
  BindLayout(*layout, stride);
  if (b.boundProgram != program) {
    gl.UseProgram(program);
    b.boundProgram = program;
  }
  StateManager_Apply(true);
  if (game) game->ApplyConstantBuffers();
  FrameTarget_NoteDrawn();
  gl.DrawArrays(Topology(kind), byteOffset / stride, vertexCount);
  ++b.stats.drawCallsThisFrame;
}
