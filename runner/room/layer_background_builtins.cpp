// Background element builtins: creating, finding and destroying background elements and
// their properties.
#include <cstdint>

#include "runner/room/resource_args.h"
#include "runner/room/element_runtime.h"
#include "runner/room/layer_builtin_args.h"
#include "runner/room/layer_element_kind_builtins.h"
#include "runner/room/room.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"

namespace {

constexpr int32_t kBackground = LAYER_ELEMENT_BACKGROUND;
constexpr int32_t kAllBits = static_cast<int32_t>(0xFFFFFFFFu);

}  // namespace

ZV_LAYER_BUILTIN_IMPL(layer_background_create) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 2, "layer_background_create() - wrong number of arguments")) return;
  CRoom* room = Room_GetLayerTarget();
  RoomLayer* layer = LayerArg_Find(room, args, 0);
  if (!layer) {
    ShowRuntimeErrorText("layer_background_create() - could not find specified layer in current room");
    return;
  }
  LayerElement element;
  element.type = kBackground;
  element.visible = true;
  element.foreground = false;
  element.spriteIndex = BkGI32(args, 1);
  element.hTiled = element.vTiled = element.stretch = false;
  element.xScale = element.yScale = 1;
  element.blend = kAllBits;
  element.alpha = 1;
  element.imageIndex = 0;
  element.imageSpeed = 1;
  element.speedType = 0;
  const int32_t id = room->AddLayerElement(layer, element);
  if (room == Room_Current().record) room->BuildElementRuntime(layer, room->FindElementById(id));
  BkValue_AssignReal(result, id);
}

ZV_LAYER_BUILTIN_IMPL(layer_background_destroy) {
  ElementBuiltin_Destroy(result, argc, args, "layer_background_destroy() - wrong number of arguments");
}

ZV_LAYER_BUILTIN_IMPL(layer_background_exists) {
  ElementBuiltin_Exists(result, argc, args, "layer_background_exists() - wrong number of arguments", kBackground);
}

// The element named as the layer, when that is a background; else the background nearest
// the end of the layer.
ZV_LAYER_BUILTIN_IMPL(layer_background_get_id) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 1, "layer_background_get_id() - wrong number of arguments")) return;
  const RoomLayer* layer = LayerArg_Find(Room_GetLayerTarget(), args, 0);
  if (!layer) return;
  if (!layer->name.empty())
    for (const LayerElement& element : layer->elements)
      if (LayerElement_NameEquals(element, layer->name.c_str())) {
        if (element.type == kBackground) {
          BkValue_AssignReal(result, element.id);
          return;
        }
        break;
      }
  for (auto it = layer->elements.rbegin(); it != layer->elements.rend(); ++it)
    if (it->type == kBackground) {
      BkValue_AssignReal(result, it->id);
      return;
    }
}

// ---- Setters ------------------------------------------------------------------------------

#define BACKGROUND_SETTER(name, body)                                                                        \
  ZV_LAYER_BUILTIN_IMPL(name) {                                                                              \
    ElementBuiltin_Set(result, argc, args, #name "() - wrong number of arguments", kBackground,             \
                       [](LayerElement& e, BkValue* a) { body; });                                           \
  }

BACKGROUND_SETTER(layer_background_visible, e.visible = BkGB(a, 1))
BACKGROUND_SETTER(layer_background_htiled, e.hTiled = BkGB(a, 1))
BACKGROUND_SETTER(layer_background_vtiled, e.vTiled = BkGB(a, 1))
BACKGROUND_SETTER(layer_background_stretch, e.stretch = BkGB(a, 1))
BACKGROUND_SETTER(layer_background_xscale, e.xScale = BkGF(a, 1))
BACKGROUND_SETTER(layer_background_yscale, e.yScale = BkGF(a, 1))
BACKGROUND_SETTER(layer_background_blend, e.blend = BkGI32(a, 1))
BACKGROUND_SETTER(layer_background_alpha, e.alpha = BkGF(a, 1))
// The index is wrapped into the sprite's frame range; without a sprite it is kept as given.
BACKGROUND_SETTER(layer_background_index,
                  e.imageIndex = ElementRuntime_WrapIndex(BkGF(a, 1), Sprite_GetFrameCount(e.spriteIndex)))
BACKGROUND_SETTER(layer_background_speed, e.imageSpeed = BkGF(a, 1))
// A "sprite" reference or a number; the sprite is not checked.
BACKGROUND_SETTER(layer_background_sprite, e.spriteIndex = Arg_GetRefIndex(a, 1, REFTYPE_SPRITE, false))
BACKGROUND_SETTER(layer_background_change, e.spriteIndex = Arg_GetRefIndex(a, 1, REFTYPE_SPRITE, false))

#undef BACKGROUND_SETTER

// ---- Getters ------------------------------------------------------------------------------

#define BACKGROUND_GETTER(name, notFound, body)                                                                  \
  ZV_LAYER_BUILTIN_IMPL(name) {                                                                                  \
    ElementBuiltin_Get(result, argc, args, #name "() - wrong number of arguments", kBackground, notFound,       \
                       [](const LayerElement& e) -> double { return body; });                                    \
  }

BACKGROUND_GETTER(layer_background_get_visible, 1, e.visible ? 1 : 0)
BACKGROUND_GETTER(layer_background_get_htiled, 0, e.hTiled ? 1 : 0)
BACKGROUND_GETTER(layer_background_get_vtiled, 0, e.vTiled ? 1 : 0)
BACKGROUND_GETTER(layer_background_get_xscale, 1, e.xScale)
BACKGROUND_GETTER(layer_background_get_yscale, 1, e.yScale)
BACKGROUND_GETTER(layer_background_get_stretch, 0, e.stretch ? 1 : 0)
BACKGROUND_GETTER(layer_background_get_blend, 0, ElementBlend_AsNumber(e.blend))
BACKGROUND_GETTER(layer_background_get_alpha, 0, e.alpha)
BACKGROUND_GETTER(layer_background_get_index, -1, e.imageIndex)
BACKGROUND_GETTER(layer_background_get_speed, 0, e.imageSpeed)

#undef BACKGROUND_GETTER

ZV_LAYER_BUILTIN_IMPL(layer_background_get_sprite) {
  Result_SetRef(result, REFTYPE_SPRITE, -1);
  if (!LayerArgs_CheckCount(argc, 1, "layer_background_get_sprite() - wrong number of arguments")) return;
  if (const LayerElement* element = ElementArg_FindOfKind(args, 0, kBackground))
    Result_SetRef(result, REFTYPE_SPRITE, element->spriteIndex);
}
