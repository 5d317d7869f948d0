// Frozen vertex buffers (see frozen_vertex_buffer.h).
#include "runner/render/frozen_vertex_buffer.h"

#include <algorithm>
#include <cstring>

#include "runner/base/console.h"
#include "runner/render/device.h"
#include "runner/render/device_report.h"
#include "runner/render/gl_api.h"
#include "runner/render/render_target.h"
#include "runner/render/vertex_format.h"

namespace {

bool NameIsLive(const GpuVertexBuffer& buffer) {
  return buffer.buffer && Graphics_Device().context && buffer.generation == Graphics_Device().generation;
}

void MakeDeviceBuffer(GpuVertexBuffer& buffer) {
  buffer.buffer = 0;
  buffer.generation = Graphics_Device().generation;
  if (!Graphics_Device().context || buffer.totalBytes <= 0) return;
  gl.GenBuffers(1, &buffer.buffer);
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer.buffer);
  gl.BufferData(GL_ARRAY_BUFFER, buffer.totalBytes, buffer.uploaded.empty() ? nullptr : buffer.uploaded.data(),
                (buffer.usage & kVertexBufferDynamic) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  ZV_CHECK_GL("GR_D3D_Device->CreateBuffer");
  Batch_ForgetBoundBuffer();
}

}  // namespace

bool GpuVertexBuffer::Create(uint32_t vertexFormat, int32_t vertexCount, uint32_t flags) {
  format = vertexFormat;
  usage = flags;
  stride = 1;
  if (vertexFormat & kVertexFormatCustomBit) {
    if (const VertexFormat* record = VertexFormat_Find(vertexFormat))
      stride = record->stride;
    else
      DebugConsole_Printf("Invalid vertex format: 0x%x\n", vertexFormat);
  } else {
    stride = VertexFormat_Stride(vertexFormat);
  }
  totalBytes = static_cast<int32_t>(std::min<int64_t>(int64_t{stride} * std::max(vertexCount, 0), INT32_MAX));
  usedBytes = 0;
  lastFrame = 0;
  next = nullptr;
  uploaded.clear();
  MakeDeviceBuffer(*this);
  return true;
}

void GpuVertexBuffer::Upload(const void* data, int32_t bytes) {
  if (!buffer || !data || bytes <= 0) return;
  const int32_t count = std::min(bytes, totalBytes);
  uploaded.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + count);
  uploaded.resize(static_cast<size_t>(totalBytes));
  if (!NameIsLive(*this)) return;
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
  gl.BufferSubData(GL_ARRAY_BUFFER, 0, count, data);
  ZV_CHECK_GL("GR_D3D_Context->UpdateSubresource");
  Batch_ForgetBoundBuffer();
}

bool GpuVertexBuffer_SupportsPrimitive(int32_t kind) { return kind != PRIM_TRIANGLEFAN; }

void Graphics_DrawVertexBuffer(int32_t kind, int32_t vertexCount, int32_t byteOffset, uint32_t format,
                               GpuTexture* texture, GpuVertexBuffer* buffer) {
  if (!buffer) return;
  Batch_Flush();
  if (!Graphics_Device().context) return;
  // A buffer of a lost device is made again from what was uploaded to it.
  if (buffer->generation != Graphics_Device().generation && buffer->totalBytes > 0) MakeDeviceBuffer(*buffer);
  if (!buffer->buffer) return;
  Graphics_SetStageTexture(Batch_GetBaseTextureStage(), texture);
  Graphics_DrawPrimitive(kind, vertexCount, byteOffset, format, buffer);
}

void GpuVertexBuffer_Release(GpuVertexBuffer* buffer) {
  if (!buffer) return;
  if (NameIsLive(*buffer) && gl.DeleteBuffers) {
    gl.DeleteBuffers(1, &buffer->buffer);
    Batch_ForgetBoundBuffer();
  }
  buffer->buffer = 0;
}
