// Text under a frame: 1,000 glyphs of a TrueType font added at run time (20 lines of 50
// characters in 14-point DejaVu Sans) drawn per frame offscreen through draw_text's path,
// the way a game redraws a text-heavy GUI every frame.
//
//   BM_TextGlyphs/offscreen       CPU time to split, measure and emit the frame's glyph
//                                 quads and submit them (the present is not timed)
//   BM_TextGlyphs/without_device  the runner's own share, with no device to copy to
//
// Reported: glyphs_rasterised_after_first (target: 0; every glyph stays in the cache
// once drawn), draw_calls per frame (the glyphs of one font texture batch together) and
// the time per iteration (one frame; target: at most 0.5 ms of submission in a Release
// build).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_session.h"
#include "runner/app/runner_session.h"
#include "runner/render/device.h"
#include "runner/render/graphics_core.h"
#include "runner/render/vertex_batch.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/text_draw.h"
#include "tools/datafile/game_description.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kLines = 20, kColumns = 50;

void BM_TextGlyphs(benchmark::State& state, bool withDevice) {
  if (!BenchStartSession(BenchRoomGame("rText", kWidth, kHeight), withDevice)) {
    state.SkipWithError("no graphics device");
    Runner_Shutdown();
    return;
  }
  const int32_t font = Font_AddFromFile("DejaVuSans.ttf", 14, false, false, 32, 127);
  if (font < 0) {
    state.SkipWithError("DejaVuSans.ttf not found (fonts-dejavu-core)");
    Runner_Shutdown();
    return;
  }
  // Printable characters in a rolling order, so lines differ but share glyphs.
  std::string text;
  for (int line = 0; line < kLines; ++line) {
    for (int c = 0; c < kColumns; ++c) text += static_cast<char>(33 + (line * 7 + c) % 94);
    text += '\n';
  }
  const CFontZV* cached = Font_GetByIndex(font);
  int64_t firstFrameRasterised = -1, drawCalls = 0, frames = 0;
  for (auto _ : state) {
    Graphics_StartFrame();
    Font_SetCurrent(font);
    Text_Draw(8, 8, text.c_str(), -1, -1);
    Batch_Flush();
    state.PauseTiming();
    if (firstFrameRasterised < 0) firstFrameRasterised = cached->cache.RasterisedCount();
    drawCalls += Batch_Stats().drawCallsThisFrame;
    ++frames;
    if (withDevice) Graphics_EndFrame(true);
    else Batch_EndFrame();
    state.ResumeTiming();
  }
  state.counters["glyphs"] = kLines * kColumns;
  state.counters["glyphs_rasterised_after_first"] =
      static_cast<double>(cached->cache.RasterisedCount() - std::max<int64_t>(firstFrameRasterised, 0));
  state.counters["draw_calls"] = frames ? static_cast<double>(drawCalls) / static_cast<double>(frames) : 0.0;
  Font_Delete(font);
  Runner_Shutdown();
}

}  // namespace

BENCHMARK_CAPTURE(BM_TextGlyphs, offscreen, true)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_TextGlyphs, without_device, false)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
