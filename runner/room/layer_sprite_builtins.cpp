// Sprite element builtins: creating, finding and destroying sprite elements and their
// properties.
#include <cstdint>

#include "runner/room/layer_builtin_args.h"
#include "runner/room/layer_element_kind_builtins.h"
#include "runner/room/room.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"

namespace {

constexpr int32_t kSprite = LAYER_ELEMENT_SPRITE;

}  // namespace

ZV_LAYER_BUILTIN_IMPL(layer_sprite_create) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 4, "layer_sprite_create() - wrong number of arguments")) return;
  CRoom* room = Room_GetLayerTarget();
  RoomLayer* layer = LayerArg_Find(room, args, 0);
  if (!layer) {
    ShowRuntimeErrorText("layer_sprite_create() - could not find specified layer in current room\n");
    return;
  }
  LayerElement element;
  element.type = kSprite;
  element.blend = static_cast<int32_t>(0xFFFFFFFFu);
  element.spriteIndex = BkGI32(args, 3);
  element.x = BkGF(args, 1);
  element.y = BkGF(args, 2);
  const int32_t id = room->AddLayerElement(layer, element);
  if (room == Room_Current().record) room->BuildElementRuntime(layer, room->FindElementById(id));
  BkValue_AssignReal(result, id);
}

ZV_LAYER_BUILTIN_IMPL(layer_sprite_destroy) {
  ElementBuiltin_Destroy(result, argc, args, "layer_sprite_destroy() - wrong number of arguments");
}

ZV_LAYER_BUILTIN_IMPL(layer_sprite_exists) {
  ElementBuiltin_Exists(result, argc, args, "layer_sprite_exists() - wrong number of arguments", kSprite);
}

ZV_LAYER_BUILTIN_IMPL(layer_sprite_get_id) {
  ElementBuiltin_GetIdByName(result, argc, args, "layer_sprite_get_id() - wrong number of arguments", kSprite);
}

// ---- Setters ------------------------------------------------------------------------------

#define SPRITE_SETTER(name, body)                                                                            \
  ZV_LAYER_BUILTIN_IMPL(name) {                                                                              \
    ElementBuiltin_Set(result, argc, args, #name "() - wrong number of arguments", kSprite,                 \
                       [](LayerElement& e, BkValue* a) { body; });                                           \
  }

SPRITE_SETTER(layer_sprite_change, e.spriteIndex = BkGI32(a, 1))
// Sprites driven by a frame sequence would also move the sequence head; no sprite carries
// frame keys yet, so the index is stored as given.
SPRITE_SETTER(layer_sprite_index, e.imageIndex = BkGF(a, 1))
SPRITE_SETTER(layer_sprite_speed, e.imageSpeed = BkGF(a, 1))
SPRITE_SETTER(layer_sprite_xscale, e.xScale = BkGF(a, 1))
SPRITE_SETTER(layer_sprite_yscale, e.yScale = BkGF(a, 1))
SPRITE_SETTER(layer_sprite_angle, e.angle = BkGF(a, 1))
SPRITE_SETTER(layer_sprite_blend, e.blend = BkGI32(a, 1))
SPRITE_SETTER(layer_sprite_alpha, e.alpha = BkGF(a, 1))

#undef SPRITE_SETTER

// Position setters take any argument count and answer 0. UI layers would move their UI
// item instead; no UI items exist yet, so the element's own position is set.
ZV_LAYER_BUILTIN_IMPL(layer_sprite_x) {
  BkValue_AssignReal(result, 0);
  if (argc < 2) return;  // nothing to read: no count check, but no argument either
  if (LayerElement* element = ElementArg_FindOfKind(args, 0, kSprite)) element->x = BkGF(args, 1);
}

ZV_LAYER_BUILTIN_IMPL(layer_sprite_y) {
  BkValue_AssignReal(result, 0);
  if (argc < 2) return;
  if (LayerElement* element = ElementArg_FindOfKind(args, 0, kSprite)) element->y = BkGF(args, 1);
}

// ---- Getters ------------------------------------------------------------------------------

#define SPRITE_GETTER(name, notFound, body)                                                                      \
  ZV_LAYER_BUILTIN_IMPL(name) {                                                                                  \
    ElementBuiltin_Get(result, argc, args, #name "() - wrong number of arguments", kSprite, notFound,           \
                       [](const LayerElement& e) -> double { return body; });                                    \
  }

SPRITE_GETTER(layer_sprite_get_sprite, -1, e.spriteIndex)
SPRITE_GETTER(layer_sprite_get_index, -1, e.imageIndex)
SPRITE_GETTER(layer_sprite_get_speed, 0, e.imageSpeed)
SPRITE_GETTER(layer_sprite_get_xscale, 1, e.xScale)
SPRITE_GETTER(layer_sprite_get_yscale, 1, e.yScale)
SPRITE_GETTER(layer_sprite_get_angle, 0, e.angle)
SPRITE_GETTER(layer_sprite_get_blend, 0, ElementBlend_AsNumber(e.blend))
SPRITE_GETTER(layer_sprite_get_alpha, 0, e.alpha)
SPRITE_GETTER(layer_sprite_get_x, 0, e.x)
SPRITE_GETTER(layer_sprite_get_y, 0, e.y)

#undef SPRITE_GETTER
