// Drawing one tile or a whole tilemap element outside the layer drawing.
//
// The builtins check their arguments, find the tile set or tilemap, work out the depth and
// draw through the tile drawing, culled to the view being drawn.
#include "runner/instance/instance.h"
#include "runner/room/layer_builtin_args.h"
#include "runner/room/layer_builtins.h"
#include "runner/room/room.h"
#include "runner/render/draw_depth.h"
#include "runner/render/graphics_core.h"
#include "runner/room/tilemap_cells.h"
#include "runner/room/tilemap_draw.h"
#include "runner/room/tileset.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"

namespace {

float DrawDepth(BkObjectBase* self) {
  if (LayerForceDrawDepth) return LayerDepth_Clamp(LayerForcedDepth);
  if (const CObjInstance* instance = Instance_Cast(self)) return LayerDepth_Clamp(instance->state.depth);
  return LayerDepth_Clamp(Draw_Depth());
}

}  // namespace

ZV_LAYER_BUILTIN_IMPL(draw_tilemap) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 3, "draw_tilemap() - wrong number of arguments")) return;
  LayerElement* element = ElementArg_Find(Room_GetLayerTarget(), args, 0);
  if (!element || element->type != LAYER_ELEMENT_TILEMAP) {
    ReportScriptWarning("%s", "draw_tilemap() - couldn't find specified tilemap\n");
    return;
  }
  if (!element->tileData) {
    ShowRuntimeError("draw_tilemap() - tilemap element corrupted");
    return;
  }
  const float x = BkGF(args, 1);
  const float y = BkGF(args, 2);
  const float depth = LayerForceDrawDepth ? LayerDepth_Clamp(LayerForcedDepth) : LayerDepth_Clamp(Draw_Depth());
  Tilemap_Draw(Graphics_View().cullRect, nullptr, *element, x, y, depth);
}

ZV_LAYER_BUILTIN_IMPL(draw_tile) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 5, "draw_tile() - wrong number of arguments")) return;
  const TilesetRecord* tileset = Tileset_GetByIndex(BkGI32(args, 0));
  if (!tileset) {
    ReportScriptWarning("%s", "draw_tile() - couldn't find specified tilemap\n");
    return;
  }
  const uint32_t tileData = static_cast<uint32_t>(BkGI32(args, 1));
  // Only the tile index counts; the flag bits above it are for the drawing.
  if (static_cast<int64_t>(tileData & kTileIndexMask) >= tileset->tileCount) {
    ReportScriptWarning("%s", "draw_tile() - tile index outside tile set count\n");
    return;
  }
  const int32_t frame = BkGI32(args, 2);
  const float x = BkGF(args, 3);
  const float y = BkGF(args, 4);
  Tile_Draw(Graphics_View().cullRect, BkGI32(args, 0), tileData, frame, x, y, DrawDepth(self));
}
