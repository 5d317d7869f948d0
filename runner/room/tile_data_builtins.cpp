// Tile word builtins: take a tilemap cell's word apart and build a new one. Setters give
// the word back as a signed 32-bit number (bit 31 set reads negative), as scripts pass
// it on to the tilemap setters.
#include <cstdint>

#include "runner/room/layer_builtin_args.h"
#include "runner/room/layer_tilemap_builtins.h"
#include "runner/room/tilemap_cells.h"
#include "runner/value/arguments.h"

namespace {

void SetWord(BkValue& result, uint32_t word) { BkValue_AssignReal(result, static_cast<int32_t>(word)); }

// A flag argument sets its bit above one half.
uint32_t WithBit(uint32_t word, uint32_t bit, float flag) { return flag > 0.5f ? word | bit : word & ~bit; }

}  // namespace

#define TILE_BUILTIN(name, message, argcount, body)                      \
  ZV_LAYER_BUILTIN_IMPL(name) {                                          \
    BkValue_AssignReal(result, -1);                                      \
    if (!LayerArgs_CheckCount(argc, argcount, message)) return;          \
    const uint32_t data = static_cast<uint32_t>(BkGI32(args, 0));        \
    body;                                                                \
  }

TILE_BUILTIN(tile_set_empty, "tile_set_empty() - wrong number of arguments", 1, SetWord(result, data & ~kTileIndexMask))
// The index is not masked: bits above the index field reach the flags, as scripts that
// build whole words this way expect.
TILE_BUILTIN(tile_set_index, "tile_set_index() - wrong number of arguments", 2,
             SetWord(result, (data & ~kTileIndexMask) | static_cast<uint32_t>(BkGI32(args, 1))))
TILE_BUILTIN(tile_set_mirror, "tile_set_mirror() - wrong number of arguments", 2,
             SetWord(result, WithBit(data, kTileMirrorBit, BkGF(args, 1))))
TILE_BUILTIN(tile_set_flip, "tile_set_flip() - wrong number of arguments", 2,
             SetWord(result, WithBit(data, kTileFlipBit, BkGF(args, 1))))
TILE_BUILTIN(tile_set_rotate, "tile_set_rotate() - wrong number of arguments", 2,
             SetWord(result, WithBit(data, kTileRotateBit, BkGF(args, 1))))
TILE_BUILTIN(tile_get_empty, "tilemap_tile_get_empty() - wrong number of arguments", 1,
             BkValue_AssignReal(result, (data & kTileIndexMask) == 0 ? 1 : 0))
TILE_BUILTIN(tile_get_index, "tilemap_tile_get_index() - wrong number of arguments", 1,
             BkValue_AssignReal(result, data & kTileIndexMask))
TILE_BUILTIN(tile_get_mirror, "tilemap_tile_get_mirror() - wrong number of arguments", 1,
             BkValue_AssignReal(result, (data & kTileMirrorBit) ? 1 : 0))
TILE_BUILTIN(tile_get_flip, "tilemap_tile_get_flip() - wrong number of arguments", 1,
             BkValue_AssignReal(result, (data & kTileFlipBit) ? 1 : 0))
TILE_BUILTIN(tile_get_rotate, "tilemap_tile_get_rotate() - wrong number of arguments", 1,
             BkValue_AssignReal(result, (data & kTileRotateBit) ? 1 : 0))
