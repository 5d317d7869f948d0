// The vertex batch: all immediate drawing of the runner goes through it.
//
// A caller reserves vertices for a key of (primitive kind, texture, vertex format),
// writes them in place, and the batch is drawn as one draw call when the key changes,
// when a strip or fan begins, when render-state changes are waiting, or when it outgrows
// its store. Submission copies the vertices into a ring of streaming vertex buffers: a
// ring buffer is appended to within a frame and refilled from its start only once it was
// last used in an earlier frame, so the device never waits on a buffer it is reading.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "runner/render/vertex_format.h"

struct GpuTexture;

// Primitive kinds, as scripts number them.
enum PrimitiveKind : int32_t {
  PRIM_POINTLIST = 1,
  PRIM_LINELIST = 2,
  PRIM_LINESTRIP = 3,  // always a batch of its own
  PRIM_TRIANGLELIST = 4,
  PRIM_TRIANGLESTRIP = 5,  // always a batch of its own
  PRIM_TRIANGLEFAN = 6,    // always a batch of its own; drawn as a triangle list
};

constexpr int32_t kBatchMaxVertices = 16384;
constexpr int32_t kBatchMaxBytes = 589824;  // also the smallest ring buffer

// A device vertex buffer: a ring buffer of the batch, or a frozen buffer
// (frozen_vertex_buffer.h).
struct GpuVertexBuffer {
  uint32_t buffer = 0;  // GL buffer name
  uint32_t usage = 0;   // bit 2: dynamic
  uint32_t format = 0;
  int32_t stride = 0;
  int32_t usedBytes = 0;
  int32_t totalBytes = 0;
  uint64_t lastFrame = 0;  // frame counter at its last mapping
  GpuVertexBuffer* next = nullptr;
  // Frozen buffers: the device they were made on, and what was uploaded, so a device made
  // anew gets the same vertices.
  int32_t generation = 0;
  std::vector<uint8_t> uploaded;

  bool Create(uint32_t vertexFormat, int32_t vertexCount, uint32_t flags);
  void Upload(const void* data, int32_t bytes);
  bool IsUsable() const { return true; }
};

struct BatchStats {
  int32_t largestBatch = 0;           // vertices
  int32_t mostVerticesPerFrame = 0;
  int32_t verticesThisFrame = 0;
  int32_t mostBuffersSearched = 0;
  int32_t reservationsThisFrame = 0;
  int32_t drawCallsThisFrame = 0;     // vbatches
  int32_t drawCallsLastFrame = 0;
  int32_t ringBuffers = 0;
};
const BatchStats& Batch_Stats();

// n x stride writable bytes inside the store, valid until the next call into the batch.
uint8_t* Batch_AllocVertices(int32_t kind, GpuTexture* texture, uint32_t format, int32_t n);
// Takes back the last n reserved vertices (a caller that wrote fewer than it reserved).
void Batch_UnallocVertices(int32_t n);
// Draws the open batch; then applies the waiting render states. Called before anything
// that changes render targets, shaders, matrices, viewports or stage textures.
void Batch_Flush();
// How many times Batch_Flush was called.
int32_t Batch_FlushCount();
inline int32_t Batch_GetMaxVertices() { return kBatchMaxVertices; }
inline int32_t Batch_GetMaxBytes() { return kBatchMaxBytes; }
// Ends the frame's batching (after a flush): vertices reserved since are dropped.
void Batch_EndFrame();
void Batch_CreateDeviceObjects();
void Batch_ReleaseDeviceObjects();
// Draws vertexCount vertices of a device buffer from a byte offset (a multiple of the
// stride) with the shaders and input layout the format asks for.
void Graphics_DrawPrimitive(int32_t kind, int32_t vertexCount, int32_t byteOffset, uint32_t format, GpuVertexBuffer* buffer);
// A texture going away: vertices batched with it are drawn first, then the batch forgets it.
void Batch_ForgetTexture(GpuTexture* texture);
// Draws the open batch when it uses the texture (its pixels are about to change).
void Batch_FlushIfTexture(GpuTexture* texture);
// The stage the batch texture is bound to (the current shader's base texture).
void Batch_SetBaseTextureStage(int32_t stage);
int32_t Batch_GetBaseTextureStage();
// Code that bound another vertex buffer itself: the next draw binds the batch's again.
void Batch_ForgetBoundBuffer();

// The input layouts of one game shader program, one per vertex format met: what each
// format feeds the program's inputs. Opaque outside the batch.
struct ProgramLayoutCache;
ProgramLayoutCache* ProgramLayoutCache_Create();
void ProgramLayoutCache_Destroy(ProgramLayoutCache* cache);
// Releases every layout (device loss): they are made again on the next draw.
void ProgramLayoutCache_Clear(ProgramLayoutCache* cache);
// How many layouts the cache holds (tests).
int32_t ProgramLayoutCache_Count(const ProgramLayoutCache* cache);
