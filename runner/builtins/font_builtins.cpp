// Font queries and fonts added, replaced and deleted at run time.
#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/base/runtime_error.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_fonts.h"
#include "runner/texture/font_registry.h"
#include "runner/value/arguments.h"
#include "runner/value/value_holder.h"

namespace {

template <class Read>
void FontNumber(BkValue& result, int argc, BkValue* args, double missing, Read read) {
  FixedArguments<1> a(argc, args);
  const CFontZV* font = Font_GetByIndex(Arg_GetFont(a.data(), 0, RefCheck::Strict));
  BkValue_AssignReal(result, font ? static_cast<double>(read(*font)) : missing);
}

// The checks of the two font replacements; the font index, or -1 after an error.
int32_t CheckReplacement(BkValue* args, int32_t* sprite) {
  const int32_t font = Arg_GetFont(args, 0, RefCheck::Strict);
  *sprite = BkGI32(args, 1);
  if (!Font_Exists(font)) {
    ShowRuntimeError("Trying to replace non-existing font.");
    return -1;
  }
  if (!Sprite_Exists(*sprite)) {
    ShowRuntimeError("Trying to replace font from non-existing sprite.");
    return -1;
  }
  return font;
}

}  // namespace

ZV_RESOURCE_BUILTIN(font_exists) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignReal(result, Font_Exists(Arg_GetFont(a.data(), 0, RefCheck::Quiet)) ? 1 : 0);
}

ZV_RESOURCE_BUILTIN(font_get_name) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignCString(result, Font_GetName(Arg_GetFont(a.data(), 0, RefCheck::Typed)));
}

ZV_RESOURCE_BUILTIN(font_get_fontname) {
  FixedArguments<1> a(argc, args);
  const CFontZV* font = Font_GetByIndex(Arg_GetFont(a.data(), 0, RefCheck::Strict));
  BkValue_AssignCString(result, font ? font->GetName() : "");
}

ZV_RESOURCE_BUILTIN(font_get_size) {
  FontNumber(result, argc, args, 0, [](const CFontZV& f) { return f.GetSize(); });
}
ZV_RESOURCE_BUILTIN(font_get_bold) {
  FontNumber(result, argc, args, 0, [](const CFontZV& f) { return f.GetBold() ? 1 : 0; });
}
ZV_RESOURCE_BUILTIN(font_get_italic) {
  FontNumber(result, argc, args, 0, [](const CFontZV& f) { return f.GetItalic() ? 1 : 0; });
}
ZV_RESOURCE_BUILTIN(font_get_first) {
  FontNumber(result, argc, args, -1, [](const CFontZV& f) { return f.GetFirst(); });
}
ZV_RESOURCE_BUILTIN(font_get_last) {
  FontNumber(result, argc, args, -1, [](const CFontZV& f) { return f.GetLast(); });
}

ZV_RESOURCE_BUILTIN(font_add_enable_aa) {
  FixedArguments<1> a(argc, args);
  FontAddAntiAlias = BkGB(a.data(), 0);
}

ZV_RESOURCE_BUILTIN(font_add_get_enable_aa) { BkValue_AssignReal(result, FontAddAntiAlias ? 1 : 0); }

ZV_RESOURCE_BUILTIN(font_add) {
  FixedArguments<6> a(argc, args);
  const char* name = BkGS(a.data(), 0);
  const float size = BkGF(a.data(), 1);
  const bool bold = BkGB(a.data(), 2), italic = BkGB(a.data(), 3);
  const int32_t first = BkGI32(a.data(), 4), last = BkGI32(a.data(), 5);
  Result_SetRef(result, REFTYPE_FONT, Font_AddFromFile(name, size, bold, italic, first, last));
}

ZV_RESOURCE_BUILTIN(font_add_sprite) {
  Result_SetRef(result, REFTYPE_FONT, -1);
  FixedArguments<4> a(argc, args);
  const int32_t sprite = BkGI32(a.data(), 0);
  const int32_t first = BkGI32(a.data(), 1);
  const bool proportional = BkGB(a.data(), 2);
  const int32_t separation = BkGI32(a.data(), 3);
  if (!Sprite_Exists(sprite)) {
    ShowRuntimeError("Trying to create font from non-existing sprite.");
    return;
  }
  Result_SetRef(result, REFTYPE_FONT, Font_AddFromSprite(sprite, first, proportional, separation));
}

ZV_RESOURCE_BUILTIN(font_add_sprite_ext) {
  Result_SetRef(result, REFTYPE_FONT, -1);
  FixedArguments<4> a(argc, args);
  const int32_t sprite = BkGI32(a.data(), 0);
  const char* map = BkGS(a.data(), 1);
  const bool proportional = BkGB(a.data(), 2);
  const int32_t separation = BkGI32(a.data(), 3);
  if (!Sprite_Exists(sprite)) {
    ShowRuntimeError("Trying to create font from non-existing sprite.");
    return;
  }
  Result_SetRef(result, REFTYPE_FONT, Font_AddFromSpriteMap(sprite, map, proportional, separation));
}

ZV_RESOURCE_BUILTIN(font_replace_sprite) {
  BkValue_AssignReal(result, 0);
  FixedArguments<5> a(argc, args);
  int32_t sprite = -1;
  const int32_t font = CheckReplacement(a.data(), &sprite);
  const int32_t first = BkGI32(a.data(), 2);
  const bool proportional = BkGB(a.data(), 3);
  const int32_t separation = BkGI32(a.data(), 4);
  if (font < 0) return;
  BkValue_AssignReal(result, Font_ReplaceSprite(font, sprite, first, proportional, separation) ? 1 : 0);
}

ZV_RESOURCE_BUILTIN(font_replace_sprite_ext) {
  BkValue_AssignReal(result, 0);
  FixedArguments<5> a(argc, args);
  int32_t sprite = -1;
  const int32_t font = CheckReplacement(a.data(), &sprite);
  const char* map = BkGS(a.data(), 2);
  const bool proportional = BkGB(a.data(), 3);
  const int32_t separation = BkGI32(a.data(), 4);
  if (font < 0) return;
  BkValue_AssignReal(result, Font_ReplaceSpriteMap(font, sprite, map, proportional, separation) ? 1 : 0);
}

ZV_RESOURCE_BUILTIN(font_delete) {
  FixedArguments<1> a(argc, args);
  const int32_t font = Arg_GetFont(a.data(), 0, RefCheck::Strict);
  if (!Font_Exists(font)) {
    ShowRuntimeError("Trying to delete non-existing font.");
    BkValue_AssignReal(result, 0);
    return;
  }
  BkValue_AssignReal(result, Font_Delete(font) ? 1 : 0);
}

// Glyphs are no longer cached per font.
ZV_RESOURCE_BUILTIN(font_set_cache_size) { BkValue_AssignReal(result, 0); }
