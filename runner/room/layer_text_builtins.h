// Declarations of the text element builtins (layer_text_builtins.cpp), registered with
// the other layer builtins.
#pragma once

#include "runner/room/layer_builtins.h"

ZV_LAYER_BUILTIN(layer_text_get_id);
ZV_LAYER_BUILTIN(layer_text_exists);
ZV_LAYER_BUILTIN(layer_text_create);
ZV_LAYER_BUILTIN(layer_text_destroy);
ZV_LAYER_BUILTIN(layer_text_x);
ZV_LAYER_BUILTIN(layer_text_y);
ZV_LAYER_BUILTIN(layer_text_angle);
ZV_LAYER_BUILTIN(layer_text_xscale);
ZV_LAYER_BUILTIN(layer_text_yscale);
ZV_LAYER_BUILTIN(layer_text_blend);
ZV_LAYER_BUILTIN(layer_text_alpha);
ZV_LAYER_BUILTIN(layer_text_font);
ZV_LAYER_BUILTIN(layer_text_xorigin);
ZV_LAYER_BUILTIN(layer_text_yorigin);
ZV_LAYER_BUILTIN(layer_text_origin);
ZV_LAYER_BUILTIN(layer_text_text);
ZV_LAYER_BUILTIN(layer_text_halign);
ZV_LAYER_BUILTIN(layer_text_valign);
ZV_LAYER_BUILTIN(layer_text_charspacing);
ZV_LAYER_BUILTIN(layer_text_linespacing);
ZV_LAYER_BUILTIN(layer_text_paragraphspacing);
ZV_LAYER_BUILTIN(layer_text_framew);
ZV_LAYER_BUILTIN(layer_text_frameh);
ZV_LAYER_BUILTIN(layer_text_wrap);
ZV_LAYER_BUILTIN(layer_text_wrapmode);
ZV_LAYER_BUILTIN(layer_text_get_x);
ZV_LAYER_BUILTIN(layer_text_get_y);
ZV_LAYER_BUILTIN(layer_text_get_xscale);
ZV_LAYER_BUILTIN(layer_text_get_yscale);
ZV_LAYER_BUILTIN(layer_text_get_angle);
ZV_LAYER_BUILTIN(layer_text_get_blend);
ZV_LAYER_BUILTIN(layer_text_get_alpha);
ZV_LAYER_BUILTIN(layer_text_get_font);
ZV_LAYER_BUILTIN(layer_text_get_xorigin);
ZV_LAYER_BUILTIN(layer_text_get_yorigin);
ZV_LAYER_BUILTIN(layer_text_get_origin);
ZV_LAYER_BUILTIN(layer_text_get_text);
ZV_LAYER_BUILTIN(layer_text_get_halign);
ZV_LAYER_BUILTIN(layer_text_get_valign);
ZV_LAYER_BUILTIN(layer_text_get_charspacing);
ZV_LAYER_BUILTIN(layer_text_get_linespacing);
ZV_LAYER_BUILTIN(layer_text_get_paragraphspacing);
ZV_LAYER_BUILTIN(layer_text_get_framew);
ZV_LAYER_BUILTIN(layer_text_get_frameh);
ZV_LAYER_BUILTIN(layer_text_get_wrap);
ZV_LAYER_BUILTIN(layer_text_get_wrapmode);
