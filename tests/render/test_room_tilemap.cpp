// Tilemaps drawn by the room: each cell's tile from the tile set's texture page entry,
// mirrored, flipped and turned as its bits say, the empty tile skipped, and the cells
// culled to the view; the scene is compared with a reference frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "golden_frame.h"
#include "runner/app/runner_session.h"
#include "runner/render/device.h"
#include "runner/render/draw_settings.h"
#include "runner/render/vertex_batch.h"
#include "runner/room/room.h"
#include "runner/room/tilemap_cells.h"
#include "runner/room/tilemap_draw.h"
#include "runner/room/tileset.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/texture_table.h"
#include "tools/datafile/game_description.h"

namespace room_tilemap {

constexpr int32_t kFrameWidth = 64, kFrameHeight = 48;
constexpr int32_t kTile = 8;
// The tile set's image (2 x 2 tiles, tile 0 the empty one) lies at this place of a larger
// page, so a wrong page offset shows.
constexpr int32_t kPageSide = 32, kImageAt = 8, kImageSide = 16;
constexpr uint32_t M = kTileMirrorBit, F = kTileFlipBit, R = kTileRotateBit;

// Tiles 1 to 3: a colour with a white top row and a black left column, so each of the
// eight orientations a cell can give looks different.
std::vector<uint32_t> TilePage() {
  std::vector<uint32_t> pixels(static_cast<size_t>(kPageSide * kPageSide), 0u);
  const uint32_t colours[4] = {0u, 0xFF2828DCu, 0xFF3CC828u, 0xFFE65032u};
  for (int32_t tile = 1; tile < 4; ++tile)
    for (int32_t y = 0; y < kTile; ++y)
      for (int32_t x = 0; x < kTile; ++x) {
        const int32_t px = kImageAt + (tile % 2) * kTile + x, py = kImageAt + (tile / 2) * kTile + y;
        const uint32_t colour = y == 0 ? 0xFFFFFFFFu : x == 0 ? 0xFF000000u : colours[tile];
        pixels[static_cast<size_t>(py * kPageSide + px)] = colour;
      }
  return pixels;
}

// A tilemap layer of 6 x 4 cells over a colour background: every orientation of tile 1,
// the other tiles plain and turned, empty cells, and a cell whose index the tile set does
// not have.
datafile::GameDescription TilemapScene() {
  datafile::GameDescription game;
  game.header.windowWidth = kFrameWidth;
  game.header.windowHeight = kFrameHeight;
  datafile::TilesetDescription tiles;
  tiles.name = "tsMarks";
  tiles.tileWidth = tiles.tileHeight = kTile;
  tiles.columns = 2;
  tiles.framesPerTile = 1;
  tiles.tileCount = 4;
  tiles.frames = {0, 1, 2, 3};
  game.tilesets = {tiles};
  datafile::RoomDescription room;
  room.name = "rTiles";
  room.width = kFrameWidth;
  room.height = kFrameHeight;
  datafile::RoomLayerDescription map;
  map.name = "Tiles";
  map.type = 4;
  map.depth = 100;
  map.xOffset = 8;
  map.yOffset = 8;
  map.tileset = 0;
  map.tilesWide = 6;
  map.tilesHigh = 4;
  map.cells = {1,     1 | M,     1 | F, 1 | M | F, 1 | R, 1 | M | R,  //
               1 | F | R, 1 | M | F | R, 0, 2, 2 | R, 2 | M,          //
               3,     3 | F,     3 | R, 0, 7,  3 | M | F,             //
               0,     2 | F | R, 0,     1, 0,  3 | M | R};
  datafile::RoomLayerDescription background;
  background.name = "Back";
  background.type = 1;
  background.depth = 300;
  background.colour = 0xFF50321Eu;
  room.layers = {map, background};
  game.rooms = {room};
  return game;
}

class RoomTilemap : public ::testing::Test {
 protected:
  std::vector<uint8_t> bytes;
  TexturePageEntry* entry = nullptr;
  void SetUp() override {
    bytes = datafile::BuildGameData(TilemapScene());
    RunnerSessionOptions options;
    options.window = true;
    ASSERT_TRUE(Runner_StartFromMemory(bytes.data(), bytes.size(), options));
    ASSERT_TRUE(Graphics_DeviceReady()) << "no graphics device: the offscreen driver's OpenGL is missing";
    const std::vector<uint32_t> pixels = TilePage();
    const int32_t texture = Texture_CreateFromPixels(kPageSide, kPageSide,
                                                     reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * 4, 6, 0);
    ASSERT_GE(texture, 0);
    entry = TexturePageEntry_Create(static_cast<int16_t>(texture));
    entry->x = entry->y = kImageAt;
    entry->w = entry->cropWidth = entry->frameWidth = kImageSide;
    entry->h = entry->cropHeight = entry->frameHeight = kImageSide;
    TilesetRecord* tileset = Tileset_GetByIndex(0);
    ASSERT_NE(tileset, nullptr);
    tileset->pageEntry = entry;
  }
  void TearDown() override { Runner_Shutdown(); }

  // Vertices submitted and reservations made by one tilemap draw.
  struct Submitted {
    int32_t vertices, reservations;
  };
  static Submitted Measure(LayerElement& tilemap, const float cull[4]) {
    Batch_Flush();
    const BatchStats before = Batch_Stats();
    Tilemap_Draw(cull, nullptr, tilemap, 0, 0, 0);
    Batch_Flush();
    return {Batch_Stats().verticesThisFrame - before.verticesThisFrame,
            Batch_Stats().reservationsThisFrame - before.reservationsThisFrame};
  }
  static LayerElement FullTilemap(int32_t width, int32_t height) {
    LayerElement tilemap;
    tilemap.type = LAYER_ELEMENT_TILEMAP;
    tilemap.tilesetIndex = 0;
    tilemap.width = width;
    tilemap.height = height;
    EXPECT_TRUE(TilemapCells_Allocate(tilemap, width, height));
    size_t count = 0;
    uint32_t* cells = TilemapCells_Own(tilemap, &count);
    for (size_t i = 0; i < count; ++i) cells[i] = 1;
    return tilemap;
  }
};

TEST_F(RoomTilemap, CellsDrawTheirTilesMirroredFlippedAndTurnedOverTheBackground) {
  ASSERT_EQ(Runner_RunFrames(1), 1);
  EXPECT_TRUE(MatchesGoldenFrame("room_tilemap", ReadFrameTarget(kFrameWidth, kFrameHeight), kFrameWidth, kFrameHeight));
}

TEST_F(RoomTilemap, TrimmedTilesetImageDrawsTileByTileToTheSameFrame) {
  ASSERT_EQ(Runner_RunFrames(1), 1);
  const std::vector<uint32_t> batched = ReadFrameTarget(kFrameWidth, kFrameHeight);
  // A frame one pixel larger than what is stored takes the per-tile path through the
  // page entry; the tiles themselves are unchanged.
  entry->frameWidth = entry->frameHeight = kImageSide + 1;
  ASSERT_EQ(Runner_RunFrames(1), 1);
  const std::vector<uint32_t> perTile = ReadFrameTarget(kFrameWidth, kFrameHeight);
  ASSERT_EQ(batched.size(), perTile.size());
  int32_t differing = 0;
  for (size_t i = 0; i < batched.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(static_cast<int>((batched[i] >> shift) & 0xFF) - static_cast<int>((perTile[i] >> shift) & 0xFF)) > 3) {
        ++differing;
        break;
      }
  EXPECT_EQ(differing, 0);
}

TEST_F(RoomTilemap, CullingKeepsTheColumnsThatMeetTheView) {
  LayerElement tilemap = FullTilemap(100, 1);
  // With 8-pixel tiles, left 33 and right 200 give columns 4 to 25 (the one past the
  // right edge's cell excluded).
  const float cull[4] = {33, 0, 200, 7};
  const Submitted drawn = Measure(tilemap, cull);
  EXPECT_EQ(drawn.vertices, (25 - 4 + 1) * 6);
  const float outside[4] = {900, 0, 1000, 7};
  EXPECT_EQ(Measure(tilemap, outside).vertices, 0);
}

TEST_F(RoomTilemap, WithSpriteCullingOffEveryCellDrawsInBatchSizedReservations) {
  LayerElement tilemap = FullTilemap(100, 100);
  const float cull[4] = {0, 0, 10, 10};
  Draw_Settings().spriteCullDisabled = true;
  const Submitted drawn = Measure(tilemap, cull);
  Draw_Settings().spriteCullDisabled = false;
  EXPECT_EQ(drawn.vertices, 100 * 100 * 6);
  EXPECT_EQ(drawn.reservations, 4);  // 2730 tiles at a time
}

TEST_F(RoomTilemap, EmptyAndUnknownTilesDrawNothing) {
  LayerElement tilemap = FullTilemap(3, 1);
  size_t count = 0;
  uint32_t* cells = TilemapCells_Own(tilemap, &count);
  cells[0] = 0 | M | F;      // the empty tile keeps its bits
  cells[1] = 0x7FFFF;         // an index past the tile set
  cells[2] = 1 | 0x00080000;  // bit 19 is not part of the index: tile 1
  const float cull[4] = {0, 0, 100, 100};
  EXPECT_EQ(Measure(tilemap, cull).vertices, 6);
  tilemap.dataMask = 0;  // the tilemap's own mask hides every cell
  EXPECT_EQ(Measure(tilemap, cull).vertices, 0);
}

TEST_F(RoomTilemap, AnimatedTilesShowTheFrameOfTheTilemapsAnimationPosition) {
  TilesetRecord* tileset = Tileset_GetByIndex(0);
  tileset->framesPerTile = 2;
  // Tile 1 shows nothing in its second frame; tile 4 is counted but has no frames (a
  // table shorter than the count must not be read past).
  tileset->frames = {0, 0, 1, 0, 2, 3, 3, 2};
  tileset->tileCount = 5;
  LayerElement tilemap = FullTilemap(2, 1);
  size_t count = 0;
  TilemapCells_Own(tilemap, &count)[1] = 4;
  const float cull[4] = {0, 0, 100, 100};
  const struct {
    float position;
    int32_t vertices;
  } cases[] = {{0, 6}, {1, 0}, {1.9f, 0}, {2, 6}, {3, 0}, {-1, 0}, {-2, 6}};
  for (const auto& c : cases) {
    tilemap.animationFrame = c.position;
    EXPECT_EQ(Measure(tilemap, cull).vertices, c.vertices) << "animation position " << c.position;
  }
}

TEST_F(RoomTilemap, DrawTileDrawsOneTileOfTheTileSetUnlessItIsEmpty) {
  const float cull[4] = {0, 0, 100, 100};
  const auto tileVertices = [&](const float* rect, uint32_t tile, int32_t frame) {
    Batch_Flush();
    const int32_t before = Batch_Stats().verticesThisFrame;
    Tile_Draw(rect, 0, tile, frame, 10, 10, 0);
    Batch_Flush();
    return Batch_Stats().verticesThisFrame - before;
  };
  EXPECT_EQ(tileVertices(cull, 2 | R, 0), 6);
  EXPECT_EQ(tileVertices(cull, 2, -5), 6);  // any frame wraps into the one-frame animation
  EXPECT_EQ(tileVertices(cull, 0 | M, 0), 0);
  EXPECT_EQ(tileVertices(nullptr, 2, 0), 0);
}

// Tile elements: parts of a sprite's first frame, placed, scaled (a negative scale draws
// backwards from the position) and blended, on an asset layer over a colour background.
datafile::GameDescription TileElementScene() {
  datafile::GameDescription game;
  game.header.windowWidth = kFrameWidth;
  game.header.windowHeight = kFrameHeight;
  datafile::RoomDescription room;
  room.name = "rTileElements";
  room.width = kFrameWidth;
  room.height = kFrameHeight;
  datafile::RoomLayerDescription assets;
  assets.name = "Assets";
  assets.type = 3;
  assets.depth = 100;
  assets.xOffset = 2;
  const auto tile = [](int32_t x, int32_t y, int32_t left, int32_t top, int32_t width, int32_t height, float xScale,
                       float yScale, uint32_t colour) {
    datafile::RoomAssetDescription element;
    element.kind = 7;
    element.asset = 0;
    element.x = x;
    element.y = y;
    element.xScale = xScale;
    element.yScale = yScale;
    element.colour = colour;
    element.regionLeft = left;
    element.regionTop = top;
    element.regionWidth = width;
    element.regionHeight = height;
    return element;
  };
  assets.assets = {tile(2, 2, 8, 0, 8, 8, 1, 1, 0xFFFFFFFFu),           // the top-right quarter
                   tile(14, 2, 0, 8, 16, 8, 2, 2, 0xFFFFFFFFu),          // the bottom half, doubled
                   tile(58, 20, 0, 0, 16, 16, -1, 1, 0xFFFFFFFFu),       // the whole frame, mirrored
                   tile(4, 24, 0, 0, 16, 16, 1, 1, 0x80FFFF00u),         // translucent and tinted
                   tile(300, 300, 0, 0, 16, 16, 1, 1, 0xFFFFFFFFu)};     // outside the view
  datafile::RoomLayerDescription background;
  background.name = "Back";
  background.type = 1;
  background.depth = 300;
  background.colour = 0xFF50321Eu;
  room.layers = {assets, background};
  game.rooms = {room};
  return game;
}

class RoomTileElements : public ::testing::Test {
 protected:
  std::vector<uint8_t> bytes;
  void SetUp() override {
    bytes = datafile::BuildGameData(TileElementScene());
    RunnerSessionOptions options;
    options.window = true;
    ASSERT_TRUE(Runner_StartFromMemory(bytes.data(), bytes.size(), options));
    ASSERT_TRUE(Graphics_DeviceReady()) << "no graphics device: the offscreen driver's OpenGL is missing";
    // Four coloured quarters with a white top row and a black left column.
    constexpr int32_t side = 16;
    const uint32_t quarters[4] = {0xFF2828DCu, 0xFF3CC828u, 0xFFE65032u, 0xFF28C8DCu};
    std::vector<uint32_t> pixels(static_cast<size_t>(side * side));
    for (int32_t y = 0; y < side; ++y)
      for (int32_t x = 0; x < side; ++x)
        pixels[static_cast<size_t>(y * side + x)] =
            y == 0 ? 0xFFFFFFFFu : x == 0 ? 0xFF000000u : quarters[(y / 8) * 2 + x / 8];
    const int32_t texture = Texture_CreateFromPixels(side, side, reinterpret_cast<const uint8_t*>(pixels.data()),
                                                     pixels.size() * 4, 6, 0);
    ASSERT_GE(texture, 0);
    TexturePageEntry* entry = TexturePageEntry_Create(static_cast<int16_t>(texture));
    entry->w = entry->cropWidth = entry->frameWidth = side;
    entry->h = entry->cropHeight = entry->frameHeight = side;
    CSprite* sprite = Sprite_Add("sprQuarters", side, side, 1);
    sprite->framePageEntries = {entry};
    sprite->xOrigin = sprite->yOrigin = side / 2;  // tiles ignore the origin
  }
  void TearDown() override { Runner_Shutdown(); }
};

TEST_F(RoomTileElements, TilesDrawTheirPartOfTheSpritePlacedScaledAndBlended) {
  ASSERT_EQ(Runner_RunFrames(1), 1);
  EXPECT_TRUE(MatchesGoldenFrame("room_tile_elements", ReadFrameTarget(kFrameWidth, kFrameHeight), kFrameWidth,
                                 kFrameHeight));
}

}  // namespace room_tilemap
