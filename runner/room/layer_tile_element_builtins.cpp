// Tile element builtins: one rectangle of a sprite's first frame placed on a layer, with
// its own scale, blend colour, alpha and visibility.
//
// Most of them name themselves in quotation marks when the argument count is wrong
// ("\"layer_tile_x\"() - ..."), as scripts written against these messages expect.
#include <cmath>
#include <cstdint>

#include "runner/base/runtime_error.h"
#include "runner/room/layer_builtin_args.h"
#include "runner/room/layer_element_builtins_common.h"
#include "runner/room/layer_tile_element_builtins.h"
#include "runner/room/room.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"

namespace {

constexpr int32_t kTile = LAYER_ELEMENT_TILE;

}  // namespace

ZV_LAYER_BUILTIN_IMPL(layer_tile_create) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 8, "layer_tile_create() - wrong number of arguments")) return;
  CRoom* room = Room_GetLayerTarget();
  RoomLayer* layer = LayerArg_Find(room, args, 0);
  if (!layer) {
    // Only a warning, unlike the other element creators: a missing tile is cosmetic.
    ReportScriptWarning("%s", "layer_tile_create() - could not find specified layer in current room\n");
    return;
  }
  LayerElement element;
  element.type = kTile;
  element.spriteIndex = BkGI32(args, 3);
  element.x = BkGF(args, 1);
  element.y = BkGF(args, 2);
  element.xo = BkGI32(args, 4);
  element.yo = BkGI32(args, 5);
  element.width = BkGI32(args, 6);
  element.height = BkGI32(args, 7);
  element.visible = true;
  element.blend = static_cast<int32_t>(0xFFFFFFFFu);
  const int32_t id = room->AddLayerElement(layer, element);
  if (room == Room_Current().record) room->BuildElementRuntime(layer, room->FindElementById(id));
  BkValue_AssignReal(result, id);
}

ZV_LAYER_BUILTIN_IMPL(layer_tile_destroy) {
  ElementBuiltin_Destroy(result, argc, args, "layer_tile_destroy() - wrong number of arguments");
}

ZV_LAYER_BUILTIN_IMPL(layer_tile_exists) {
  BkValue_AssignReal(result, 0);
  if (argc != 1 && argc != 2) {
    ShowRuntimeErrorText("layer_tile_exists() - takes one or two parameters");
    return;
  }
  CRoom* room = Room_GetLayerTarget();
  if (argc == 1) {
    // Any element of that id counts, even one waiting for removal.
    BkValue_AssignReal(result, ElementArg_Find(room, args, 0) ? 1 : 0);
    return;
  }
  const RoomLayer* layer = LayerArg_Find(room, args, 0);
  if (!layer) return;
  const int32_t id = BkGI32(args, 1);
  for (const LayerElement& element : layer->elements)
    if (element.id == id) {
      BkValue_AssignReal(result, element.type == kTile ? 1 : 0);
      return;
    }
}

ZV_LAYER_BUILTIN_IMPL(layer_tile_region) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 5, "layer_tile_region() - wrong number of arguments")) return;
  LayerElement* tile = ElementArg_FindOfKind(args, 0, kTile);
  if (!tile) return;
  tile->xo = BkGI32(args, 1);
  tile->yo = BkGI32(args, 2);
  tile->width = BkGI32(args, 3);
  tile->height = BkGI32(args, 4);
}

ZV_LAYER_BUILTIN_IMPL(layer_tile_get_region) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 1, "layer_tile_get_region() - wrong number of arguments")) return;
  const LayerElement* tile = ElementArg_FindOfKind(args, 0, kTile);
  if (!tile) return;
  BkValue_Free(result);
  BkValue_SetRealArray(result, 4, static_cast<double>(tile->xo), static_cast<double>(tile->yo),
                       static_cast<double>(tile->width), static_cast<double>(tile->height));
}

#define TILE_SETTER(name, body)                                                                              \
  ZV_LAYER_BUILTIN_IMPL(name) {                                                                              \
    ElementBuiltin_Set(result, argc, args, "\"" #name "\"() - wrong number of arguments", kTile,             \
                       [](LayerElement& e, BkValue* a) { body; });                                           \
  }

TILE_SETTER(layer_tile_change, e.spriteIndex = BkGI32(a, 1))
TILE_SETTER(layer_tile_x, e.x = BkGF(a, 1))
TILE_SETTER(layer_tile_y, e.y = BkGF(a, 1))
TILE_SETTER(layer_tile_xscale, e.xScale = BkGF(a, 1))
TILE_SETTER(layer_tile_yscale, e.yScale = BkGF(a, 1))
TILE_SETTER(layer_tile_blend, e.blend = BkGI32(a, 1))
TILE_SETTER(layer_tile_alpha, e.alpha = BkGF(a, 1))
// Any flag but 0 shows the tile; a NaN is not 0.
TILE_SETTER(layer_tile_visible, e.visible = BkGF(a, 1) != 0.0f)

#define TILE_GETTER(name, notFound, expression)                                                              \
  ZV_LAYER_BUILTIN_IMPL(name) {                                                                              \
    ElementBuiltin_Get(result, argc, args, "\"" #name "\"() - wrong number of arguments", kTile, notFound,    \
                       [](const LayerElement& e) -> double { return expression; });                          \
  }

TILE_GETTER(layer_tile_get_sprite, -1, e.spriteIndex)
TILE_GETTER(layer_tile_get_x, 0, e.x)
TILE_GETTER(layer_tile_get_y, 0, e.y)
TILE_GETTER(layer_tile_get_xscale, 1, e.xScale)
TILE_GETTER(layer_tile_get_yscale, 1, e.yScale)
TILE_GETTER(layer_tile_get_blend, 0, ElementBlend_AsNumber(e.blend))
TILE_GETTER(layer_tile_get_alpha, 0, e.alpha)
TILE_GETTER(layer_tile_get_visible, 0, e.visible ? 1 : 0)
