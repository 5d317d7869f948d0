// Tilemap builtins: creating, finding and destroying tilemap elements, their cells,
// their position, tile set, size and masks, and the global tile mask.
//
// Every tilemap_* builtin finds its tilemap in the room the layer builtins act on; an
// element waiting for removal carries a mark in its kind word and so is no tilemap any
// more. Cells are read raw and stored unmasked; only the index check of the setters
// applies the masks.
#include <algorithm>
#include <cmath>
#include <string>
#include <cstdint>

#include "runner/base/runtime_error.h"
#include "runner/room/layer_builtin_args.h"
#include "runner/room/layer_element_builtins_common.h"
#include "runner/room/layer_tilemap_builtins.h"
#include "runner/room/resource_args.h"
#include "runner/room/room.h"
#include "runner/room/tilemap_cells.h"
#include "runner/room/tileset.h"
#include "runner/sprite/sprite.h"
#include "runner/value/arguments.h"

namespace {

constexpr int32_t kTilemap = LAYER_ELEMENT_TILEMAP;

// The tilemap of argument 0 (with its layer), null when the room or the tilemap is missing.
LayerElement* TilemapArg(BkValue* args, RoomLayer** layerOut = nullptr) {
  LayerElement* element = ElementArg_Find(Room_GetLayerTarget(), args, 0, layerOut);
  return element && element->type == kTilemap ? element : nullptr;
}

// The common head of the builtins on one tilemap: preset, count check, lookup; null (with
// `notFound` warned when given) when there is nothing to do.
LayerElement* BeginTilemapCall(BkValue& result, int argc, BkValue* args, int expected, const char* countMessage,
                               const char* notFound, RoomLayer** layerOut = nullptr) {
  if (!LayerArgs_CheckCount(argc, expected, countMessage)) return nullptr;
  LayerElement* tilemap = TilemapArg(args, layerOut);
  if (!tilemap && notFound) ReportScriptWarning("%s", notFound);
  (void)result;
  return tilemap;
}

void SetUnsigned(BkValue& result, uint32_t word) { BkValue_AssignReal(result, static_cast<double>(word)); }

// The effective tile index of a word: the index bits under both masks.
uint32_t EffectiveIndex(const LayerElement& tilemap, uint32_t word) {
  return word & static_cast<uint32_t>(tilemap.dataMask) & TileMask_Global() & kTileIndexMask;
}

// The cell under a point, for the four *_at_pixel builtins. False when the point lies
// outside the map (or the tile size makes the map empty).
struct CellAtPixel {
  int32_t column = 0, row = 0;
};
bool CellUnderPoint(const LayerElement& tilemap, const RoomLayer& layer, const TilesetRecord& tileset, float x, float y,
                    CellAtPixel& out) {
  const float left = tilemap.x + layer.xOffset;
  const float top = tilemap.y + layer.yOffset;
  const float pixelWidth = static_cast<float>(int64_t{tileset.tileWidth} * tilemap.width);
  const float pixelHeight = static_cast<float>(int64_t{tileset.tileHeight} * tilemap.height);
  const float dx = x - left;
  const float dy = y - top;
  // Written so that a NaN point counts as outside.
  if (!(dx >= 0 && dx < pixelWidth && dy >= 0 && dy < pixelHeight)) return false;
  out.column = static_cast<int32_t>(std::floor((1.0f / static_cast<float>(tileset.tileWidth)) * dx));
  out.row = static_cast<int32_t>(std::floor((1.0f / static_cast<float>(tileset.tileHeight)) * dy));
  return true;
}

// The cell index under a point, clamped into the map, for the get and set at a pixel.
size_t ClampedCell(const LayerElement& tilemap, CellAtPixel cell) {
  const int32_t column = std::clamp(cell.column, 0, tilemap.width - 1);
  const int32_t row = std::clamp(cell.row, 0, tilemap.height - 1);
  return static_cast<size_t>(row) * static_cast<size_t>(tilemap.width) + static_cast<size_t>(column);
}

// The shared start of the pixel builtins: the tilemap with its own cells and its tile
// set, or null after the errors their names carry.
struct PixelTarget {
  LayerElement* tilemap = nullptr;
  RoomLayer* layer = nullptr;
  const TilesetRecord* tileset = nullptr;
  uint32_t* cells = nullptr;
  size_t count = 0;
};
bool BeginPixelCall(BkValue& result, int argc, BkValue* args, int expected, const char* name, const char* corrupted,
                    const char* noTileset, PixelTarget& out) {
  const std::string countMessage = std::string(name) + "() - wrong number of arguments";
  const std::string notFound = std::string(name) + "() - couldn't find specified tilemap\n";
  out.tilemap = BeginTilemapCall(result, argc, args, expected, countMessage.c_str(),
                                 notFound.c_str(), &out.layer);
  if (!out.tilemap || !out.layer) return false;
  out.cells = TilemapCells_Own(*out.tilemap, &out.count);
  if (!out.cells) {
    ShowRuntimeErrorText(corrupted);
    return false;
  }
  out.tileset = Tileset_GetByIndex(out.tilemap->tilesetIndex);
  if (!out.tileset) {
    ShowRuntimeErrorText(noTileset);
    return false;
  }
  return true;
}

}  // namespace

// ---- Tilemaps of a layer ------------------------------------------------------------------

ZV_LAYER_BUILTIN_IMPL(layer_tilemap_create) {
  Result_SetRef(result, REFTYPE_TILEMAP, -1);
  if (!LayerArgs_CheckCount(argc, 6, "layer_tilemap_create() - wrong number of arguments")) return;
  CRoom* room = Room_GetLayerTarget();
  RoomLayer* layer = LayerArg_Find(room, args, 0);
  if (!layer) {
    ShowRuntimeErrorText("layer_tilemap_create() - could not find specified layer in current room\n");
    return;
  }
  LayerElement element;
  element.type = kTilemap;
  element.dataMask = static_cast<int32_t>(kTileDefaultMask);
  element.x = BkGF(args, 1);
  element.y = BkGF(args, 2);
  element.tilesetIndex = BkGI32(args, 3);
  // A negative size makes a map without cells (a product of two negatives must not turn
  // into a grid).
  element.width = std::max(BkGI32(args, 4), 0);
  element.height = std::max(BkGI32(args, 5), 0);
  if (!TilemapCells_Allocate(element, element.width, element.height)) {
    ShowRuntimeError("layer_tilemap_create() - a tilemap of %d by %d cells is too large", element.width,
                     element.height);
    return;
  }
  const int32_t id = room->AddLayerElement(layer, element);
  if (room == Room_Current().record) room->BuildElementRuntime(layer, room->FindElementById(id));
  Result_SetRef(result, REFTYPE_TILEMAP, id);
}

ZV_LAYER_BUILTIN_IMPL(layer_tilemap_destroy) {
  ElementBuiltin_Destroy(result, argc, args, "layer_tilemap_destroy() - wrong number of arguments");
}

ZV_LAYER_BUILTIN_IMPL(layer_tilemap_exists) {
  BkValue_AssignReal(result, 0);
  if (!LayerArgs_CheckCount(argc, 2, "layer_tilemap_exists() - wrong number of arguments")) return;
  const RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0);
  if (!layer) {
    ReportScriptWarning("%s", "layer_tilemap_exists() - specified tilemap not found\n");
    return;
  }
  const int32_t id = BkGI32(args, 1);
  for (const LayerElement& element : layer->elements)
    if (element.id == id) {
      BkValue_AssignReal(result, element.type == kTilemap ? 1 : 0);
      return;
    }
}

ZV_LAYER_BUILTIN_IMPL(layer_tilemap_get_id) {
  Result_SetRef(result, REFTYPE_TILEMAP, -1);
  if (!LayerArgs_CheckCount(argc, 1, "layer_tilemap_get_id() - wrong number of arguments")) return;
  RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0);
  if (!layer) {
    ReportScriptWarning("%s", "layer_tilemap_get_id() - specified tilemap not found\n");
    return;
  }
  // The tilemap a room brings from the game data carries its layer's name: the first
  // element of that name counts when it is a tilemap; else the layer's last tilemap.
  LayerElement* found = nullptr;
  if (!layer->name.empty())
    for (LayerElement& element : layer->elements)
      if (LayerElement_NameEquals(element, layer->name.c_str())) {
        if (element.type == kTilemap) found = &element;
        break;
      }
  if (!found)
    for (auto it = layer->elements.end(); it != layer->elements.begin();) {
      --it;
      if (it->type == kTilemap) {
        found = &*it;
        break;
      }
    }
  if (!found) return;
  size_t count = 0;
  TilemapCells_Own(*found, &count);
  Result_SetRef(result, REFTYPE_TILEMAP, found->id);
}

ZV_LAYER_BUILTIN_IMPL(layer_tilemap_get_colmask) {
  Result_SetRef(result, REFTYPE_SPRITE, -1);
  if (argc < 1) return;
  const LayerElement* tilemap = ElementArg_Find(Room_GetLayerTarget(), args, 0);
  if (!tilemap || tilemap->type != kTilemap || !tilemap->tileData) return;
  if (tilemap->collisionSprite >= 0) {
    Result_SetRef(result, REFTYPE_SPRITE, tilemap->collisionSprite);
    return;
  }
  if (const TilesetRecord* tileset = Tileset_GetByIndex(tilemap->tilesetIndex))
    Result_SetRef(result, REFTYPE_SPRITE, tileset->spriteIndex);
}

ZV_LAYER_BUILTIN_IMPL(layer_tilemap_set_colmask) {
  BkValue_AssignReal(result, -1);
  if (argc < 2) return;
  LayerElement* tilemap = ElementArg_Find(Room_GetLayerTarget(), args, 0);
  if (!tilemap || tilemap->type != kTilemap || !tilemap->tileData) return;
  const int32_t spriteIndex = Arg_GetRef(args, 1, REFTYPE_SPRITE, Sprite_Table().SlotCount(), Sprite_Table().Slots(),
                                         false, false);
  const CSprite* sprite = Sprite_GetByIndex(spriteIndex);
  const TilesetRecord* tileset = Tileset_GetByIndex(tilemap->tilesetIndex);
  const CSprite* tilesetSprite = tileset ? Sprite_GetByIndex(tileset->spriteIndex) : nullptr;
  if (!sprite || !tilesetSprite) return;
  // A mask of another size is reported, yet set once the report returns: the script was
  // told, and the masks then test only what the two sprites share.
  if (sprite->width != tilesetSprite->width || sprite->height != tilesetSprite->height)
    ShowRuntimeError("layer_tilemap_set_colmask size mismatch, expecting %d by %d and received %d by %d\n",
                     tilesetSprite->width, tilesetSprite->height, sprite->width, sprite->height);
  tilemap->collisionSprite = spriteIndex;
  BkValue_AssignReal(result, 0);
}

// ---- Cells --------------------------------------------------------------------------------

ZV_LAYER_BUILTIN_IMPL(tilemap_get) {
  BkValue_AssignReal(result, -1);
  LayerElement* tilemap = BeginTilemapCall(result, argc, args, 3, "tilemap_get() - wrong number of arguments",
                                           "tilemap_get() - couldn't find specified tilemap\n");
  if (!tilemap) return;
  size_t count = 0;
  const uint32_t* cells = TilemapCells_Own(*tilemap, &count);
  if (!cells) {
    ShowRuntimeErrorText("tilemap_get() - tilemap element corrupted");
    return;
  }
  const int32_t x = BkGI32(args, 1);
  const int32_t y = BkGI32(args, 2);
  if (x < 0 || x >= tilemap->width || y < 0 || y >= tilemap->height) return;
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(tilemap->width) + static_cast<size_t>(x);
  if (at < count) SetUnsigned(result, cells[at]);
}

ZV_LAYER_BUILTIN_IMPL(tilemap_set) {
  BkValue_AssignBool(result, false);
  LayerElement* tilemap = BeginTilemapCall(result, argc, args, 4, "tilemap_set() - wrong number of arguments\n",
                                           "tilemap_set() - couldn't find specified tilemap\n");
  if (!tilemap) return;
  size_t count = 0;
  uint32_t* cells = TilemapCells_Own(*tilemap, &count);
  if (!cells) {
    ReportScriptWarning("%s", "tilemap_set() - tilemap is 0 by 0, not setting anything\n");
    return;
  }
  const uint32_t data = static_cast<uint32_t>(BkGI32(args, 1));
  const int32_t x = BkGI32(args, 2);
  const int32_t y = BkGI32(args, 3);
  if (x < 0 || x >= tilemap->width || y < 0 || y >= tilemap->height) return;
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(tilemap->width) + static_cast<size_t>(x);
  if (at >= count) return;
  const TilesetRecord* tileset = Tileset_GetByIndex(tilemap->tilesetIndex);
  if (tileset && static_cast<int64_t>(EffectiveIndex(*tilemap, data)) >= tileset->tileCount) {
    ReportScriptWarning("%s", "tilemap_set() - tile index outside tile set size\n");
    return;
  }
  cells[at] = data;
  BkValue_AssignBool(result, true);
}

ZV_LAYER_BUILTIN_IMPL(tilemap_get_at_pixel) {
  BkValue_AssignReal(result, -1);
  PixelTarget t;
  if (!BeginPixelCall(result, argc, args, 3, "tilemap_get_at_pixel", "tilemap_get_at_pixel() - tilemap element corrupted",
                      "tilemap_get_at_pixel() - could not find tileset for this map", t))
    return;
  CellAtPixel cell;
  if (!CellUnderPoint(*t.tilemap, *t.layer, *t.tileset, BkGF(args, 1), BkGF(args, 2), cell)) return;
  const size_t at = ClampedCell(*t.tilemap, cell);
  if (at < t.count) SetUnsigned(result, t.cells[at]);
}

ZV_LAYER_BUILTIN_IMPL(tilemap_set_at_pixel) {
  BkValue_AssignBool(result, false);
  PixelTarget t;
  if (!BeginPixelCall(result, argc, args, 4, "tilemap_set_at_pixel", "tilemap_set_at_pixel() - tilemap element corrupted\n",
                      "tilemap_set_at_pixel() - could not find tileset for this map\n", t))
    return;
  const uint32_t data = static_cast<uint32_t>(BkGI32(args, 1));
  CellAtPixel cell;
  if (!CellUnderPoint(*t.tilemap, *t.layer, *t.tileset, BkGF(args, 2), BkGF(args, 3), cell)) return;
  if (static_cast<int64_t>(EffectiveIndex(*t.tilemap, data)) >= t.tileset->tileCount) {
    ReportScriptWarning("%s", "tilemap_set_at_pixel() - tile index outside tile set count\n");
    return;
  }
  const size_t at = ClampedCell(*t.tilemap, cell);
  if (at >= t.count) return;
  t.cells[at] = data;
  BkValue_AssignBool(result, true);
}

ZV_LAYER_BUILTIN_IMPL(tilemap_get_cell_x_at_pixel) {
  BkValue_AssignReal(result, -1);
  PixelTarget t;
  if (!BeginPixelCall(result, argc, args, 3, "tilemap_get_cell_x_at_pixel",
                      "tilemap_get_cell_x_at_pixel() - tilemap element corrupted",
                      "tilemap_get_cell_x_at_pixel() - could not find tileset for this map", t))
    return;
  CellAtPixel cell;
  if (CellUnderPoint(*t.tilemap, *t.layer, *t.tileset, BkGF(args, 1), BkGF(args, 2), cell))
    BkValue_AssignReal(result, cell.column);
}

ZV_LAYER_BUILTIN_IMPL(tilemap_get_cell_y_at_pixel) {
  BkValue_AssignReal(result, -1);
  PixelTarget t;
  if (!BeginPixelCall(result, argc, args, 3, "tilemap_get_cell_y_at_pixel",
                      "tilemap_get_cell_y_at_pixel() - tilemap element corrupted",
                      "tilemap_get_cell_y_at_pixel() - could not find tileset for this map", t))
    return;
  CellAtPixel cell;
  if (CellUnderPoint(*t.tilemap, *t.layer, *t.tileset, BkGF(args, 1), BkGF(args, 2), cell))
    BkValue_AssignReal(result, cell.row);
}

ZV_LAYER_BUILTIN_IMPL(tilemap_clear) {
  BkValue_AssignReal(result, -1);
  RoomLayer* layer = nullptr;
  LayerElement* tilemap =
      BeginTilemapCall(result, argc, args, 2, "tilemap_clear() - wrong number of arguments", nullptr, &layer);
  if (!tilemap || !layer) return;
  size_t count = 0;
  uint32_t* cells = TilemapCells_Own(*tilemap, &count);
  if (!cells) {
    ShowRuntimeErrorText("tilemap_clear() - tilemap element corrupted");
    return;
  }
  std::fill(cells, cells + count, static_cast<uint32_t>(BkGI32(args, 1)));
}

// ---- Size, place, tile set and masks --------------------------------------------------------

#define TILEMAP_GETTER(name, argcount, notFound, body)                                                          \
  ZV_LAYER_BUILTIN_IMPL(name) {                                                                                \
    BkValue_AssignReal(result, -1);                                                                            \
    LayerElement* tilemap =                                                                                    \
        BeginTilemapCall(result, argc, args, argcount, #name "() - wrong number of arguments", notFound);      \
    if (!tilemap) return;                                                                                      \
    body;                                                                                                      \
  }

TILEMAP_GETTER(tilemap_get_width, 1, nullptr, BkValue_AssignReal(result, tilemap->width))
TILEMAP_GETTER(tilemap_get_height, 1, nullptr, BkValue_AssignReal(result, tilemap->height))
TILEMAP_GETTER(tilemap_get_x, 1, nullptr, BkValue_AssignReal(result, tilemap->x))
TILEMAP_GETTER(tilemap_get_y, 1, nullptr, BkValue_AssignReal(result, tilemap->y))
TILEMAP_GETTER(tilemap_x, 2, nullptr, tilemap->x = BkGF(args, 1))
TILEMAP_GETTER(tilemap_y, 2, nullptr, tilemap->y = BkGF(args, 1))
TILEMAP_GETTER(tilemap_get_tileset, 1, nullptr, Result_SetRef(result, REFTYPE_TILESET, tilemap->tilesetIndex))
// The tile set is not checked here: the builtins that need it report or skip.
TILEMAP_GETTER(tilemap_tileset, 2, nullptr, tilemap->tilesetIndex = BkGI32(args, 1))
TILEMAP_GETTER(tilemap_get_frame, 1, "tilemap_get_frame() - couldn't find specified tilemap\n",
               BkValue_AssignReal(result, tilemap->animationFrame))
TILEMAP_GETTER(tilemap_get_mask, 1, nullptr, SetUnsigned(result, static_cast<uint32_t>(tilemap->dataMask)))
TILEMAP_GETTER(tilemap_set_mask, 2, "tilemap_set_mask() - couldn't find specified tilemap\n",
               tilemap->dataMask = static_cast<int32_t>(BkGU32(args, 1)))
// A size beyond what a grid can hold leaves the map as it was.
TILEMAP_GETTER(tilemap_set_width, 2, nullptr, Tilemap_Resize(*tilemap, BkGI32(args, 1), tilemap->height))
TILEMAP_GETTER(tilemap_set_height, 2, nullptr, Tilemap_Resize(*tilemap, tilemap->width, BkGI32(args, 1)))

ZV_LAYER_BUILTIN_IMPL(tilemap_get_tile_width) {
  BkValue_AssignReal(result, -1);
  LayerElement* tilemap = BeginTilemapCall(result, argc, args, 1, "tilemap_get_tile_width() - wrong number of arguments",
                                           nullptr);
  if (!tilemap) return;
  const TilesetRecord* tileset = Tileset_GetByIndex(tilemap->tilesetIndex);
  if (!tileset) {
    ShowRuntimeErrorText("tilemap_get_tile_width() - could not find tileset for this map");
    return;
  }
  BkValue_AssignReal(result, tileset->tileWidth);
}

ZV_LAYER_BUILTIN_IMPL(tilemap_get_tile_height) {
  BkValue_AssignReal(result, -1);
  LayerElement* tilemap = BeginTilemapCall(
      result, argc, args, 1, "tilemap_get_tile_height() - wrong number of arguments", nullptr);
  if (!tilemap) return;
  const TilesetRecord* tileset = Tileset_GetByIndex(tilemap->tilesetIndex);
  if (!tileset) {
    ShowRuntimeErrorText("tilemap_get_tile_height() - could not find tileset for this map");
    return;
  }
  BkValue_AssignReal(result, tileset->tileHeight);
}

// ---- The global tile mask -----------------------------------------------------------------------

ZV_LAYER_BUILTIN_IMPL(tilemap_set_global_mask) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 1, "tilemap_set_global_mask() - wrong number of arguments")) return;
  TileMask_Global() = BkGU32(args, 0);
}

ZV_LAYER_BUILTIN_IMPL(tilemap_get_global_mask) { SetUnsigned(result, TileMask_Global()); }
