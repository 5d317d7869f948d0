// A screen of tilemap drawn per frame offscreen (SDL's offscreen driver with Mesa's
// software OpenGL): a 256 x 256 map of 16-pixel tiles, every cell set, a quarter of them
// mirrored, flipped or turned, seen through a 1024 x 768 view that moves a little each
// frame, so the culling keeps about 65 x 49 cells of the grid.
//
//   BM_TilemapScreen   CPU time to cull, write and submit the view's tiles (the timed part
//                      ends when the last batch is flushed); the present is not timed.
//
// Reported: tiles (per frame), draw_calls (per frame; one tile set's tiles batch) and the
// time per iteration (one frame).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_session.h"
#include "runner/app/runner_session.h"
#include "runner/render/device.h"
#include "runner/render/graphics_core.h"
#include "runner/render/vertex_batch.h"
#include "runner/room/room.h"
#include "runner/room/tilemap_cells.h"
#include "runner/room/tilemap_draw.h"
#include "runner/room/tileset.h"
#include "runner/texture/texture_table.h"
#include "tools/datafile/game_description.h"

namespace {

constexpr int32_t kWidth = 1024, kHeight = 768;
constexpr int32_t kCells = 256, kTile = 16, kImageTiles = 8;

void BM_TilemapScreen(benchmark::State& state) {
  datafile::GameDescription game = BenchRoomGame("rTiles", kWidth, kHeight);
  datafile::TilesetDescription tiles;
  tiles.name = "tsBench";
  tiles.tileWidth = tiles.tileHeight = kTile;
  tiles.columns = kImageTiles;
  tiles.framesPerTile = 1;
  tiles.tileCount = kImageTiles * kImageTiles;
  for (uint32_t i = 0; i < static_cast<uint32_t>(tiles.tileCount); ++i) tiles.frames.push_back(i);
  game.tilesets = {tiles};
  if (!BenchStartSession(game, true)) {
    state.SkipWithError("no graphics device");
    Runner_Shutdown();
    return;
  }
  constexpr int32_t side = kTile * kImageTiles;
  std::vector<uint32_t> pixels(static_cast<size_t>(side * side), 0xFF808080u);
  const int32_t texture =
      Texture_CreateFromPixels(side, side, reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * 4, 6, 0);
  TexturePageEntry* entry = TexturePageEntry_Create(static_cast<int16_t>(texture));
  entry->w = entry->cropWidth = entry->frameWidth = side;
  entry->h = entry->cropHeight = entry->frameHeight = side;
  Tileset_GetByIndex(0)->pageEntry = entry;

  LayerElement tilemap;
  tilemap.type = LAYER_ELEMENT_TILEMAP;
  tilemap.tilesetIndex = 0;
  tilemap.width = tilemap.height = kCells;
  TilemapCells_Allocate(tilemap, kCells, kCells);
  size_t count = 0;
  uint32_t* cells = TilemapCells_Own(tilemap, &count);
  uint32_t seed = 12345;
  for (size_t i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const uint32_t bits = (seed >> 28) < 4 ? (seed >> 24 & 7u) << 28 : 0u;  // a quarter turned or mirrored
    cells[i] = (1 + (seed >> 8) % static_cast<uint32_t>(tiles.tileCount - 1)) | bits;
  }

  int64_t drawCalls = 0, vertices = 0, frames = 0;
  for (auto _ : state) {
    const float left = static_cast<float>(frames % 512);
    const float cull[4] = {left, left / 2, left + kWidth, left / 2 + kHeight};
    Graphics_StartFrame();
    Tilemap_Draw(cull, nullptr, tilemap, 0, 0, 0);
    Batch_Flush();
    state.PauseTiming();
    drawCalls += Batch_Stats().drawCallsThisFrame;
    vertices += Batch_Stats().verticesThisFrame;
    ++frames;
    Graphics_EndFrame(true);
    state.ResumeTiming();
  }
  state.counters["draw_calls"] = frames ? static_cast<double>(drawCalls) / static_cast<double>(frames) : 0.0;
  state.counters["tiles"] = frames ? static_cast<double>(vertices) / 6.0 / static_cast<double>(frames) : 0.0;
  Runner_Shutdown();
}

}  // namespace

BENCHMARK(BM_TilemapScreen)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
