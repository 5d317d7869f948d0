// Text drawing and measuring in the current font: the current font and alignment state
// of the drawing builtins, draw_text and its coloured and transformed forms, and the
// measuring behind string_width and string_height.
//
// Every operation resolves the current font first: the registry's font at the current
// index, or the built-in default font when that index names none (also after the font
// was deleted). Main thread only.
#pragma once

#include <cstdint>

class CFontZV;

enum TextHAlign : int32_t { TEXT_HALIGN_LEFT = 0, TEXT_HALIGN_CENTRE = 1, TEXT_HALIGN_RIGHT = 2 };
enum TextVAlign : int32_t { TEXT_VALIGN_TOP = 0, TEXT_VALIGN_MIDDLE = 1, TEXT_VALIGN_BOTTOM = 2 };

// Makes the font current when it exists; otherwise -1 (the built-in default font).
void Font_SetCurrent(int32_t index);
int32_t Font_GetCurrentIndex();
CFontZV& Font_ResolveCurrent();
// The built-in default font, made on first need.
CFontZV& Font_BuiltinDefault();
// Only 1 and 2 are kept; any other value is 0.
void Text_SetHAlign(int32_t value);
void Text_SetVAlign(int32_t value);
int32_t Text_GetHAlign();
int32_t Text_GetVAlign();
// Back to the start state: default font, top-left alignment, white, opaque (restart).
void Text_ResetState();
// End of the game: the built-in font destroyed, the state reset.
void Text_Shutdown();

// A separation below 0 is the font's line height; a width below 0 does not wrap.
void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t width);
void Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t width, uint32_t c1, uint32_t c2,
                     uint32_t c3, uint32_t c4, float alpha);
void Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                          float yscale, float angle);
void Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                                float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                float alpha);
// The widest line after splitting with `width`, each measured with the extra spacing.
int32_t Text_GetWidth(const char* text, int32_t width, float spacing);
// 0 without lines, else line height + separation x (lines - 1).
int32_t Text_GetHeight(const char* text, int32_t separation, int32_t width);
