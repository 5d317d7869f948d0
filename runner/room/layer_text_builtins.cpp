// Text element builtins: a string in a font placed on a layer, with scale, rotation,
// colour, alpha, an origin, alignment, spacing and wrapping in a frame. Drawing reads the
// fields stored here; the builtins only store and answer them.
//
// Text elements on UI layers would move or scale their UI item instead of themselves; no
// UI items exist yet, so every setter acts on the element.
#include <cstdint>

#include "runner/base/runtime_error.h"
#include "runner/room/layer_builtin_args.h"
#include "runner/room/layer_element_builtins_common.h"
#include "runner/room/layer_text_builtins.h"
#include "runner/room/room.h"
#include "runner/value/arguments.h"

namespace {

constexpr int32_t kText = LAYER_ELEMENT_TEXT;
constexpr uint32_t kHorizontalAlignMask = 0xFF;

// Setters that check no count answer `answer` and set only when a value was passed.
void UncheckedSet(BkValue& result, int argc, BkValue* args, double answer, void (*store)(LayerElement&, float)) {
  BkValue_AssignReal(result, answer);
  if (argc < 2) return;
  if (LayerElement* element = ElementArg_FindOfKind(args, 0, kText)) store(*element, BkGF(args, 1));
}

// Setters with a count check that answer 0 rather than -1.
LayerElement* CheckedZeroSet(BkValue& result, int argc, BkValue* args, const char* message) {
  BkValue_AssignReal(result, 0);
  if (!LayerArgs_CheckCount(argc, 2, message)) return nullptr;
  return ElementArg_FindOfKind(args, 0, kText);
}

}  // namespace

ZV_LAYER_BUILTIN_IMPL(layer_text_create) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 5, "layer_text_create() - wrong number of arguments")) return;
  CRoom* room = Room_GetLayerTarget();
  RoomLayer* layer = LayerArg_Find(room, args, 0);
  if (!layer) {
    ShowRuntimeErrorText("layer_text_create() - could not find specified layer in current room\n");
    return;
  }
  LayerElement element;
  element.type = kText;
  element.x = BkGF(args, 1);
  element.y = BkGF(args, 2);
  element.fontIndex = BkGI32(args, 3);
  const char* text = BkGS(args, 4);
  element.text = text ? text : "";
  // No frame until one is given: the text is laid out at its natural size.
  element.frameWidth = element.frameHeight = -1;
  const int32_t id = room->AddLayerElement(layer, element);
  if (room == Room_Current().record) room->BuildElementRuntime(layer, room->FindElementById(id));
  BkValue_AssignReal(result, id);
}

ZV_LAYER_BUILTIN_IMPL(layer_text_destroy) {
  ElementBuiltin_Destroy(result, argc, args, "layer_text_destroy() - wrong number of arguments");
}

ZV_LAYER_BUILTIN_IMPL(layer_text_exists) {
  ElementBuiltin_Exists(result, argc, args, "layer_text_exists() - wrong number of arguments", kText);
}

ZV_LAYER_BUILTIN_IMPL(layer_text_get_id) {
  ElementBuiltin_GetIdByName(result, argc, args, "layer_text_get_id() - wrong number of arguments", kText);
}

// ---- Position and scale: no count check ----------------------------------------------------

ZV_LAYER_BUILTIN_IMPL(layer_text_x) { UncheckedSet(result, argc, args, 0, [](LayerElement& e, float v) { e.x = v; }); }
ZV_LAYER_BUILTIN_IMPL(layer_text_y) { UncheckedSet(result, argc, args, 0, [](LayerElement& e, float v) { e.y = v; }); }
ZV_LAYER_BUILTIN_IMPL(layer_text_xscale) {
  UncheckedSet(result, argc, args, 0, [](LayerElement& e, float v) { e.xScale = v; });
}
ZV_LAYER_BUILTIN_IMPL(layer_text_yscale) {
  UncheckedSet(result, argc, args, 0, [](LayerElement& e, float v) { e.yScale = v; });
}

ZV_LAYER_BUILTIN_IMPL(layer_text_get_x) {
  BkValue_AssignReal(result, 0);
  if (argc < 1) return;
  if (const LayerElement* element = ElementArg_FindOfKind(args, 0, kText)) BkValue_AssignReal(result, element->x);
}

ZV_LAYER_BUILTIN_IMPL(layer_text_get_y) {
  BkValue_AssignReal(result, 0);
  if (argc < 1) return;
  if (const LayerElement* element = ElementArg_FindOfKind(args, 0, kText)) BkValue_AssignReal(result, element->y);
}

// ---- Alignment and the text: answer 0 -------------------------------------------------------

ZV_LAYER_BUILTIN_IMPL(layer_text_halign) {
  if (LayerElement* e = CheckedZeroSet(result, argc, args, "layer_text_halign() - wrong number of arguments"))
    e->alignment = (e->alignment & ~kHorizontalAlignMask) | (static_cast<uint32_t>(BkGI32(args, 1)) & 0xFF);
}

// The vertical byte goes in the second byte; the bytes above it are cleared.
ZV_LAYER_BUILTIN_IMPL(layer_text_valign) {
  if (LayerElement* e = CheckedZeroSet(result, argc, args, "layer_text_valign() - wrong number of arguments"))
    e->alignment = (e->alignment & kHorizontalAlignMask) | ((static_cast<uint32_t>(BkGI32(args, 1)) & 0xFF) << 8);
}

ZV_LAYER_BUILTIN_IMPL(layer_text_text) {
  if (LayerElement* e = CheckedZeroSet(result, argc, args, "layer_text_text() - wrong number of arguments")) {
    const char* text = BkGS(args, 1);
    e->text = text ? text : "";
  }
}

// ---- The other setters: answer -1 --------------------------------------------------------------

#define TEXT_SETTER(name, body)                                                                              \
  ZV_LAYER_BUILTIN_IMPL(name) {                                                                              \
    ElementBuiltin_Set(result, argc, args, #name "() - wrong number of arguments", kText,                    \
                       [](LayerElement& e, BkValue* a) { body; });                                           \
  }

TEXT_SETTER(layer_text_angle, e.angle = BkGF(a, 1))
TEXT_SETTER(layer_text_blend, e.blend = BkGI32(a, 1))
TEXT_SETTER(layer_text_alpha, e.alpha = BkGF(a, 1))
TEXT_SETTER(layer_text_font, e.fontIndex = BkGI32(a, 1))
TEXT_SETTER(layer_text_xorigin, e.xOrigin = BkGF(a, 1))
TEXT_SETTER(layer_text_yorigin, e.yOrigin = BkGF(a, 1))
TEXT_SETTER(layer_text_origin, e.origin = BkGI32(a, 1))
TEXT_SETTER(layer_text_charspacing, e.charSpacing = BkGF(a, 1))
TEXT_SETTER(layer_text_linespacing, e.lineSpacing = BkGF(a, 1))
TEXT_SETTER(layer_text_paragraphspacing, e.paragraphSpacing = BkGF(a, 1))
TEXT_SETTER(layer_text_framew, e.frameWidth = BkGF(a, 1))
TEXT_SETTER(layer_text_frameh, e.frameHeight = BkGF(a, 1))
TEXT_SETTER(layer_text_wrap, e.wrap = BkGB(a, 1))
TEXT_SETTER(layer_text_wrapmode, e.wrapMode = BkGI32(a, 1))

#undef TEXT_SETTER

// ---- Getters: -1 on a wrong count, the named value for a missing element --------------------------

#define TEXT_GETTER(name, notFound, body)                                                                        \
  ZV_LAYER_BUILTIN_IMPL(name) {                                                                                  \
    ElementBuiltin_Get(result, argc, args, #name "() - wrong number of arguments", kText, notFound,             \
                       [](const LayerElement& e) -> double { return body; });                                    \
  }

TEXT_GETTER(layer_text_get_xscale, 1, e.xScale)
TEXT_GETTER(layer_text_get_yscale, 1, e.yScale)
TEXT_GETTER(layer_text_get_angle, 0, e.angle)
TEXT_GETTER(layer_text_get_blend, 0, ElementBlend_AsNumber(e.blend))
TEXT_GETTER(layer_text_get_alpha, 0, e.alpha)
TEXT_GETTER(layer_text_get_font, -1, e.fontIndex)
TEXT_GETTER(layer_text_get_xorigin, 0, e.xOrigin)
TEXT_GETTER(layer_text_get_yorigin, 0, e.yOrigin)
TEXT_GETTER(layer_text_get_origin, 0, e.origin)
TEXT_GETTER(layer_text_get_halign, 0, e.alignment & kHorizontalAlignMask)
TEXT_GETTER(layer_text_get_valign, 0, (e.alignment >> 8) & 0xFF)
TEXT_GETTER(layer_text_get_charspacing, 0, e.charSpacing)
TEXT_GETTER(layer_text_get_linespacing, 0, e.lineSpacing)
TEXT_GETTER(layer_text_get_paragraphspacing, 0, e.paragraphSpacing)
TEXT_GETTER(layer_text_get_framew, 0, e.frameWidth)
TEXT_GETTER(layer_text_get_frameh, 0, e.frameHeight)
TEXT_GETTER(layer_text_get_wrap, 0, e.wrap ? 1 : 0)
TEXT_GETTER(layer_text_get_wrapmode, 0, e.wrapMode)

#undef TEXT_GETTER

// The text as a string; an empty string for a missing element.
ZV_LAYER_BUILTIN_IMPL(layer_text_get_text) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 1, "layer_text_get_text() - wrong number of arguments")) return;
  const LayerElement* element = ElementArg_FindOfKind(args, 0, kText);
  BkValue_AssignCString(result, element ? element->text.c_str() : "");
}
