// Frozen vertex buffers: vertices moved into a device buffer of their own, so submitting
// them is one draw call with no copy into the batch. The buffer record is GpuVertexBuffer
// (vertex_batch.h): Create records format, stride and size and makes the device buffer,
// Upload fills it. A buffer keeps what was uploaded, so after the device is made anew it
// is made again on its next draw and IsUsable always holds. Main thread only.
#pragma once

#include <cstdint>

#include "runner/render/vertex_batch.h"

constexpr uint32_t kVertexBufferDynamic = 0x4;

// Every primitive kind but the triangle fan, which only the batch rewrites into a list.
bool GpuVertexBuffer_SupportsPrimitive(int32_t kind);
// Flushes the batch (so drawing order holds), binds the texture on the base stage and
// draws vertexCount vertices from byteOffset in one call. Nothing without a buffer.
void Graphics_DrawVertexBuffer(int32_t kind, int32_t vertexCount, int32_t byteOffset, uint32_t format,
                               GpuTexture* texture, GpuVertexBuffer* buffer);
// Releases the device buffer; the owner deletes the record afterwards.
void GpuVertexBuffer_Release(GpuVertexBuffer* buffer);
