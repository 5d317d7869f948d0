#include "runner/room/tilemap_cells.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "runner/room/room.h"
#include "runner/room/tile_rle.h"

namespace {

// The most cells one grid may hold: the count must stay a valid signed 32-bit number
// (scripts see sizes and cell positions as such) and within what one allocation takes.
constexpr int64_t kMaxCells = INT32_MAX / static_cast<int64_t>(sizeof(uint32_t));

void Adopt(LayerElement& tilemap, std::shared_ptr<std::vector<uint32_t>> cells) {
  tilemap.tileData = cells->empty() ? nullptr : cells->data();
  tilemap.tileDataBytes = cells->size() * sizeof(uint32_t);
  tilemap.ownedTileCells = cells->empty() ? nullptr : std::move(cells);
}

}  // namespace

uint32_t& TileMask_Global() {
  static uint32_t mask = kTileDefaultMask;
  return mask;
}

uint32_t* TilemapCells_Own(LayerElement& tilemap, size_t* count) {
  *count = 0;
  if (!tilemap.tileData) return nullptr;
  const auto* bytes = static_cast<const uint8_t*>(tilemap.tileData);
  const bool own = tilemap.ownedTileCells && tilemap.ownedTileCells->data() == tilemap.tileData;
  if (own && tilemap.ownedTileCells.use_count() == 1) {
    *count = tilemap.ownedTileCells->size();
    return tilemap.ownedTileCells->data();
  }
  const int64_t total = tilemap.width > 0 && tilemap.height > 0 ? int64_t{tilemap.width} * tilemap.height : 0;
  if (total <= 0 || total > kMaxCells) return nullptr;
  const bool coded = GameData_ContainsPointer(bytes);
  // No more cells than the source can supply: a corrupt size must not make a huge grid.
  const size_t supplied = coded ? TileData_MaxCells(tilemap.tileDataBytes) : tilemap.tileDataBytes / sizeof(uint32_t);
  const size_t held = std::min(static_cast<size_t>(total), supplied);
  auto cells = std::make_shared<std::vector<uint32_t>>(held, 0u);
  if (held > 0) {
    if (coded)
      TileData_DecodeRle(bytes, tilemap.tileDataBytes, cells->data(), static_cast<int32_t>(held),
                         static_cast<int32_t>(total));
    else
      std::memcpy(cells->data(), bytes, held * sizeof(uint32_t));  // shared with a copy: copied on write
  }
  Adopt(tilemap, std::move(cells));
  *count = held;
  return held > 0 ? tilemap.ownedTileCells->data() : nullptr;
}

bool TilemapCells_Allocate(LayerElement& tilemap, int32_t width, int32_t height) {
  const int64_t total = width > 0 && height > 0 ? int64_t{width} * height : 0;
  if (total > kMaxCells) return false;
  Adopt(tilemap, std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(total), 0u));
  return true;
}

bool Tilemap_Resize(LayerElement& tilemap, int32_t width, int32_t height) {
  if (width == tilemap.width && height == tilemap.height) return true;
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (int64_t{width} * height > kMaxCells) return false;
  size_t oldCount = 0;
  const uint32_t* old = TilemapCells_Own(tilemap, &oldCount);
  auto cells = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
  const int32_t rows = std::min(height, std::max(tilemap.height, 0));
  const int32_t columns = std::min(width, std::max(tilemap.width, 0));
  for (int32_t row = 0; row < rows && old; ++row)
    for (int32_t column = 0; column < columns; ++column) {
      const size_t from = static_cast<size_t>(row) * static_cast<size_t>(tilemap.width) + static_cast<size_t>(column);
      if (from >= oldCount) break;
      (*cells)[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] = old[from];
    }
  tilemap.width = width;
  tilemap.height = height;
  Adopt(tilemap, std::move(cells));
  return true;
}
