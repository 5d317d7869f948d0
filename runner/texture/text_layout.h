// Paragraph layout for text elements: a text laid out in a frame with paragraph, line,
// character and word spacing, optional wrapping and word breaking, horizontal alignment
// (justification included) and vertical alignment; the laid-out lines drawn with the
// current font; and the same layout used to measure texts.
#pragma once

#include <cstdint>

#include "runner/texture/text_lines.h"

class CFontZV;
struct FontEffectParams;

// A frame side of this size is unlimited.
constexpr int32_t kTextFrameUnlimited = 0x7FFFFFFF;

enum TextLayoutAlign : int32_t {
  TEXT_LAYOUT_LEFT = 0, TEXT_LAYOUT_CENTRE = 1, TEXT_LAYOUT_RIGHT = 2, TEXT_LAYOUT_JUSTIFY = 3,
  // The byte above: vertical alignment.
  TEXT_LAYOUT_TOP = 0 << 8, TEXT_LAYOUT_MIDDLE = 1 << 8, TEXT_LAYOUT_BOTTOM = 2 << 8,
};

struct TextLayoutParams {
  int32_t width = kTextFrameUnlimited;
  int32_t height = kTextFrameUnlimited;
  int32_t alignment = 0;  // low byte horizontal, the byte above vertical
  bool wrap = false;
  int32_t breakWords = 0;  // 1: a word wider than the frame is cut into pieces (with wrap)
  float characterSpacing = 0.0f;
  float lineSpacing = 0.0f;
  float paragraphSpacing = 0.0f;
};

// Lays the text out with the resolved current font into `list` (emptied first). The
// widest line's width and the total height go to outWidth and outHeight when given.
void Text_LayoutParagraphs(const char* text, TextLineList& list, const TextLayoutParams& params, float* outWidth,
                           float* outHeight);
// Draws a laid-out list with the resolved current font at (x, y) plus each line's offset
// and y, in the draw colour and alpha. `effects` replaces the font's own for this drawing.
void Text_DrawLines(float x, float y, const TextLineList& list, float characterSpacing,
                    const FontEffectParams* effects, bool raised);
// Measures a text in a font without frame, wrapping or alignment; the current font index
// is put back afterwards.
void Text_MeasureWithFont(const char* text, int32_t font, float characterSpacing, float lineSpacing,
                          float paragraphSpacing, float* outWidth, float* outHeight);
// The same with a frame width (height unlimited, top-left alignment).
void Text_MeasureWrapped(const char* text, int32_t font, int32_t width, bool wrap, int32_t breakWords,
                         float characterSpacing, float lineSpacing, float paragraphSpacing, float* outWidth,
                         float* outHeight);
