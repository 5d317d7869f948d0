// The vertex batch under a frame of sprites: 10,000 quads of one texture page drawn per
// frame offscreen (SDL's offscreen driver with Mesa's software OpenGL), each reserved and
// written as a sprite draw does it (six vertices of the 24-byte format per reservation).
//
//   BM_BatchSprites               CPU time to reserve, write and submit the frame's quads
//                                 (the timed part ends when the last batch is flushed); the
//                                 present is not timed. With Mesa's software OpenGL the
//                                 driver shades the vertices inside the draw call, on the
//                                 submitting thread, so its vertex work is in this figure.
//   BM_BatchSprites/without_device the runner's own share: the same reservations and writes
//                                 and the batch's bookkeeping, with no device to copy to
//   BM_FrozenSprites              the same quads frozen once into a vertex buffer of their
//                                 own and drawn each frame from it: one draw call, no copy
//                                 (draw_calls also counts the present's quad, which lands in
//                                 the next frame's count: 2 a frame)
//
// Reported: draw_calls (per frame; target: at most 4, since one texture's quads batch)
// and the time per iteration (one frame; target: at most 1.5 ms in a Release build).
// The quads are spread over the window so the rasteriser's work is a real frame's, but
// it runs on the driver's own threads after the submission and is not counted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/bench_session.h"
#include "runner/app/runner_session.h"
#include "runner/render/device.h"
#include "runner/render/frozen_vertex_buffer.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/graphics_core.h"
#include "runner/render/vertex_batch.h"
#include "tools/datafile/game_description.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kWidth = 1024, kHeight = 768;

struct SpriteVertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};

// One sprite quad as two triangles, the way sprite drawing writes it.
void DrawSprite(GpuTexture* page, float x, float y, float size, uint32_t colour) {
  auto* v = reinterpret_cast<SpriteVertex*>(Batch_AllocVertices(PRIM_TRIANGLELIST, page, kVertexFormatTextured, 6));
  v[0] = {0.0f, 0.0f, colour, x, y, 0.0f};
  v[1] = {1.0f, 0.0f, colour, x + size, y, 0.0f};
  v[2] = {0.0f, 1.0f, colour, x, y + size, 0.0f};
  v[3] = {1.0f, 0.0f, colour, x + size, y, 0.0f};
  v[4] = {1.0f, 1.0f, colour, x + size, y + size, 0.0f};
  v[5] = {0.0f, 1.0f, colour, x, y + size, 0.0f};
}

// A 256 x 256 page of one grey, made on the device when first drawn.
GpuTexture* MakePage() {
  GpuTexture* page = GpuTexture_Create(256, 256, 0, 0, kSurfaceFormatRGBA8Unorm);
  std::fill(page->pixels.get(), page->pixels.get() + page->pixelBytes, uint8_t{0xC0});
  return page;
}

bool StartSession(bool withDevice) { return BenchStartSession(BenchRoomGame("rSprites", kWidth, kHeight), withDevice); }

void BM_BatchSprites(benchmark::State& state, bool withDevice) {
  if (!StartSession(withDevice)) {
    state.SkipWithError("no graphics device");
    Runner_Shutdown();
    return;
  }
  // The sprites' one page: the batch keys on the texture record, so every quad shares it.
  GpuTexture* page = MakePage();
  int64_t drawCalls = 0, frames = 0;
  uint32_t seed = 12345;
  std::vector<float> positions(kSprites * 2);
  for (float& p : positions) {
    seed = seed * 1664525u + 1013904223u;
    p = static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
  }
  for (auto _ : state) {
    Graphics_StartFrame();
    const int32_t reservations = Batch_Stats().reservationsThisFrame;
    for (int i = 0; i < kSprites; ++i)
      DrawSprite(page, positions[2 * i] * (kWidth - 16), positions[2 * i + 1] * (kHeight - 16), 16.0f, 0xFFFFFFFFu);
    Batch_Flush();
    state.PauseTiming();
    drawCalls += Batch_Stats().drawCallsThisFrame;
    ++frames;
    if (withDevice) {
      Graphics_EndFrame(true);
    } else {
      benchmark::DoNotOptimize(Batch_Stats().reservationsThisFrame - reservations);
      Batch_EndFrame();
    }
    state.ResumeTiming();
  }
  state.counters["draw_calls"] = frames ? static_cast<double>(drawCalls) / static_cast<double>(frames) : 0.0;
  state.counters["sprites"] = kSprites;
  GpuTexture_Free(page);
  Runner_Shutdown();
}

void BM_FrozenSprites(benchmark::State& state) {
  if (!StartSession(true)) {
    state.SkipWithError("no graphics device");
    Runner_Shutdown();
    return;
  }
  GpuTexture* page = MakePage();
  std::vector<SpriteVertex> vertices;
  vertices.reserve(kSprites * 6);
  uint32_t seed = 12345;
  for (int i = 0; i < kSprites; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float x = static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * (kWidth - 16);
    seed = seed * 1664525u + 1013904223u;
    const float y = static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * (kHeight - 16);
    vertices.insert(vertices.end(), {{0, 0, 0xFFFFFFFFu, x, y, 0},
                                     {1, 0, 0xFFFFFFFFu, x + 16, y, 0},
                                     {0, 1, 0xFFFFFFFFu, x, y + 16, 0},
                                     {1, 0, 0xFFFFFFFFu, x + 16, y, 0},
                                     {1, 1, 0xFFFFFFFFu, x + 16, y + 16, 0},
                                     {0, 1, 0xFFFFFFFFu, x, y + 16, 0}});
  }
  GpuVertexBuffer frozen;
  const int32_t count = static_cast<int32_t>(vertices.size());
  frozen.Create(kVertexFormatTextured, count, 0);
  frozen.Upload(vertices.data(), count * static_cast<int32_t>(sizeof(SpriteVertex)));
  int64_t drawCalls = 0, frames = 0;
  for (auto _ : state) {
    Graphics_StartFrame();
    Graphics_DrawVertexBuffer(PRIM_TRIANGLELIST, count, 0, kVertexFormatTextured, page, &frozen);
    Batch_Flush();
    state.PauseTiming();
    drawCalls += Batch_Stats().drawCallsThisFrame;
    ++frames;
    Graphics_EndFrame(true);
    state.ResumeTiming();
  }
  state.counters["draw_calls"] = frames ? static_cast<double>(drawCalls) / static_cast<double>(frames) : 0.0;
  state.counters["sprites"] = kSprites;
  GpuVertexBuffer_Release(&frozen);
  GpuTexture_Free(page);
  Runner_Shutdown();
}

}  // namespace

BENCHMARK_CAPTURE(BM_BatchSprites, offscreen, true)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_BatchSprites, without_device, false)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrozenSprites)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
