// Sprites drawn from one texture page through the texture-drawing routines.
//
//   BM_PageSprites/offscreen       CPU time to draw 10,000 page entries of one page (each
//                                  a scaled, tinted quad through TexturePageEntry_DrawExt:
//                                  the residency check, the quad and the batch) and submit
//                                  them; the present is not timed. With Mesa's software
//                                  OpenGL the driver's vertex work is in this figure.
//   BM_PageSprites/without_device  the runner's own share: the same draws with no device
//
// Reported: draw_calls per frame (target: at most 4, since one page's quads batch),
// uploads (device textures made during the timed frames: 0 once the page is resident)
// and the time per iteration (one frame; target: at most 1.5 ms in a Release build).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_session.h"
#include "runner/app/game_data.h"
#include "runner/app/runner_session.h"
#include "runner/data/game_data_view.h"
#include "runner/render/device.h"
#include "runner/render/graphics_core.h"
#include "runner/render/vertex_batch.h"
#include "runner/texture/texture_device.h"
#include "runner/texture/texture_draw.h"
#include "runner/texture/texture_table.h"
#include "tools/datafile/game_description.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kWidth = 1024, kHeight = 768;

// The game's one page entry: the first of "TPAG".
TexturePageEntry* FirstEntry() {
  const GameDataView file = GameData_View();
  uint64_t at = 8;
  while (at + 8 <= file.size) {
    uint32_t length = 0, offset = 0;
    file.ReadU32(at + 4, &length);
    if (std::memcmp(file.base + at, "TPAG", 4) == 0 && file.ReadU32(at + 12, &offset))
      return TexturePageEntry_Find(reinterpret_cast<intptr_t>(file.base + offset));
    at += 8 + length;
  }
  return nullptr;
}

void BM_PageSprites(benchmark::State& state, bool withDevice) {
  datafile::GameDescription game = BenchRoomGame("rSprites", kWidth, kHeight);
  datafile::TextureImageDescription image;
  image.name = "spr_ore";
  image.width = image.height = 16;
  for (int i = 0; i < 16 * 16; ++i) image.rgba.insert(image.rgba.end(), {200, uint8_t(i), 40, 255});
  game.textures.images = {image};
  game.textures.pageSize = 64;
  TexturePageEntry* entry = nullptr;
  if (!BenchStartSession(game, withDevice) || !(entry = FirstEntry())) {
    state.SkipWithError("no graphics device or no page entry");
    Runner_Shutdown();
    return;
  }
  std::vector<float> positions(kSprites * 2);
  uint32_t seed = 12345;
  for (float& p : positions) {
    seed = seed * 1664525u + 1013904223u;
    p = static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
  }
  int64_t drawCalls = 0, frames = 0;
  // The first frame makes the page resident; it is not what the targets are about.
  Graphics_StartFrame();
  TexturePageEntry_Draw(entry, 0, 0);
  Batch_Flush();
  if (withDevice) Graphics_EndFrame(true); else Batch_EndFrame();
  const int64_t uploads = TextureDevice_UploadCount();
  for (auto _ : state) {
    Graphics_StartFrame();
    for (int i = 0; i < kSprites; ++i)
      TexturePageEntry_DrawExt(entry, 8, 8, positions[2 * i] * (kWidth - 16), positions[2 * i + 1] * (kHeight - 16),
                               1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0);
    Batch_Flush();
    state.PauseTiming();
    drawCalls += Batch_Stats().drawCallsThisFrame;
    ++frames;
    if (withDevice) Graphics_EndFrame(true); else Batch_EndFrame();
    state.ResumeTiming();
  }
  state.counters["draw_calls"] = frames ? static_cast<double>(drawCalls) / static_cast<double>(frames) : 0.0;
  state.counters["uploads"] = static_cast<double>(TextureDevice_UploadCount() - uploads);
  state.counters["sprites"] = kSprites;
  Runner_Shutdown();
}

}  // namespace

BENCHMARK_CAPTURE(BM_PageSprites, offscreen, true)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_PageSprites, without_device, false)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
