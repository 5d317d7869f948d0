// Text drawing and measuring (see text_draw.h).
#include "runner/texture/text_draw.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "runner/script/runner_globals.h"
#include "runner/texture/builtin_font.h"
#include "runner/texture/draw_colour.h"
#include "runner/texture/font.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/text_sdf.h"
#include "runner/texture/text_lines.h"

namespace {

struct TextState {
  int32_t currentFont = -1;
  int32_t hAlign = TEXT_HALIGN_LEFT;
  int32_t vAlign = TEXT_VALIGN_TOP;
  std::unique_ptr<CFontZV> builtin;
};

TextState& State() {
  static auto* state = new TextState;
  return *state;
}

[[maybe_unused]] const bool g_ResetRegistered = RunnerGlobals_AddResetHook([] { Text_ResetState(); });

int32_t SeparationOf(const CFontZV& font, int32_t separation) {
  return separation < 0 ? font.GetLineHeight() : separation;
}

// The passes of a draw: a drop-shadow pass first when the font asks for one, then the
// text; around each, the SDF shader switch of an SDF font.
template <class DrawPass>
void ForEachPass(CFontZV& font, DrawPass drawPass) {
  const bool shadow = TextSdf_NeedsShadowPass(font, nullptr);
  for (int pass = shadow ? 0 : 1; pass <= 1; ++pass) {
    if (font.IsSdf()) TextSdf_Begin(font, pass == 0, nullptr);
    drawPass(pass == 0);
    if (font.IsSdf()) TextSdf_End();
  }
}

}  // namespace

CFontZV& Font_BuiltinDefault() {
  if (!State().builtin) State().builtin = BuiltinFont_Make();
  return *State().builtin;
}

void Font_SetCurrent(int32_t index) {
  if (Font_Exists(index)) {
    State().currentFont = index;
    return;
  }
  State().currentFont = -1;
  Font_BuiltinDefault();
}

int32_t Font_GetCurrentIndex() { return State().currentFont; }

CFontZV& Font_ResolveCurrent() {
  CFontZV* font = Font_GetByIndex(State().currentFont);
  return font ? *font : Font_BuiltinDefault();
}

void Text_SetHAlign(int32_t value) { State().hAlign = value == 1 || value == 2 ? value : 0; }
void Text_SetVAlign(int32_t value) { State().vAlign = value == 1 || value == 2 ? value : 0; }
int32_t Text_GetHAlign() { return State().hAlign; }
int32_t Text_GetVAlign() { return State().vAlign; }

void Text_ResetState() {
  State().currentFont = -1;
  State().hAlign = TEXT_HALIGN_LEFT;
  State().vAlign = TEXT_VALIGN_TOP;
  DrawColour_State().colour = DrawColourState{}.colour;
  DrawColour_State().alpha = 1.0f;
}

void Text_Shutdown() {
  State().builtin.reset();
  Text_ResetState();
}

void Text_Draw(float x, float y, const char* text, int32_t separation, int32_t width) {
  CFontZV& font = Font_ResolveCurrent();
  TextLineList list;
  Text_SplitLines(font, text, width, list);
  const int32_t lineHeight = font.GetLineHeight();
  separation = SeparationOf(font, separation);
  const int32_t lines = list.Count();
  int32_t shift = 0;
  if (State().vAlign == TEXT_VALIGN_MIDDLE) shift = lineHeight / 2 + separation * (lines - 1) / 2;
  else if (State().vAlign == TEXT_VALIGN_BOTTOM) shift = lineHeight + separation * (lines - 1);
  const float startY = y - static_cast<float>(shift);
  const DrawColourState& colour = DrawColour_State();
  ForEachPass(font, [&](bool shadow) {
    float dx = 0.0f, dy = 0.0f;
    if (shadow) TextSdf_ShadowOffset(font, nullptr, &dx, &dy);
    for (int32_t j = 0; j < lines; ++j) {
      int32_t* line = list.lines[static_cast<size_t>(j)].text;
      if (!*line) continue;
      const int32_t w = font.GetTextWidth(line, 0.0f);
      const int32_t offset = State().hAlign == TEXT_HALIGN_CENTRE ? -(w / 2) : State().hAlign == TEXT_HALIGN_RIGHT ? -w : 0;
      font.DrawText(x + dx + static_cast<float>(offset), startY + dy + static_cast<float>(j * separation), line,
                    colour.colour, colour.alpha);
    }
  });
}

void Text_DrawColour(float x, float y, const char* text, int32_t separation, int32_t width, uint32_t c1, uint32_t c2,
                     uint32_t c3, uint32_t c4, float alpha) {
  CFontZV& font = Font_ResolveCurrent();
  TextLineList list;
  Text_SplitLines(font, text, width, list);
  separation = SeparationOf(font, separation);
  const int32_t lines = list.Count();
  float startY = y;
  if (State().vAlign == TEXT_VALIGN_MIDDLE) startY -= static_cast<float>(separation * lines / 2);
  else if (State().vAlign == TEXT_VALIGN_BOTTOM) startY -= static_cast<float>(separation * lines);
  ForEachPass(font, [&](bool shadow) {
    float dx = 0.0f, dy = 0.0f;
    if (shadow) TextSdf_ShadowOffset(font, nullptr, &dx, &dy);
    for (int32_t j = 0; j < lines; ++j) {
      int32_t* line = list.lines[static_cast<size_t>(j)].text;
      if (!*line) continue;
      const int32_t w = font.GetTextWidth(line, 0.0f);
      const int32_t offset = State().hAlign == TEXT_HALIGN_CENTRE ? -(w / 2) : State().hAlign == TEXT_HALIGN_RIGHT ? -w : 0;
      font.DrawTextColour(x + dx + static_cast<float>(offset), startY + dy + static_cast<float>(j * separation), line,
                          c1, c2, c3, c4, alpha);
    }
  });
}

namespace {

// The transformed forms: lines step along the rotated y axis; the shadow offset turns
// with the text.
template <class DrawLine>
void DrawTransformedLines(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                          float yscale, float angle, DrawLine drawLine) {
  CFontZV& font = Font_ResolveCurrent();
  TextLineList list;
  Text_SplitLines(font, text, width, list);
  separation = SeparationOf(font, separation);
  const int32_t lines = list.Count();
  const float theta = angle * 3.1415927f / 180.0f;
  const float s = std::sin(theta), c = std::cos(theta);
  const float dx = s * yscale * static_cast<float>(separation), dy = c * yscale * static_cast<float>(separation);
  if (State().vAlign == TEXT_VALIGN_MIDDLE) {
    x -= static_cast<float>(lines) * dx * 0.5f;
    y -= static_cast<float>(lines) * dy * 0.5f;
  } else if (State().vAlign == TEXT_VALIGN_BOTTOM) {
    x -= static_cast<float>(lines) * dx;
    y -= static_cast<float>(lines) * dy;
  }
  const float sx = xscale * font.scaleX, sy = yscale * font.scaleY;
  ForEachPass(font, [&](bool shadow) {
    float ox = 0.0f, oy = 0.0f;
    if (shadow) {
      TextSdf_ShadowOffset(font, nullptr, &ox, &oy);
      ox *= sx;
      oy *= sy;
    }
    float px = x + ox * c + oy * s, py = y - ox * s + oy * c;
    for (int32_t j = 0; j < lines; ++j) {
      int32_t* line = list.lines[static_cast<size_t>(j)].text;
      if (*line) {
        const float w = static_cast<float>(font.GetTextWidth(line, 0.0f));
        const float h = State().hAlign == TEXT_HALIGN_CENTRE ? -(w * xscale * 0.5f)
                        : State().hAlign == TEXT_HALIGN_RIGHT ? -(w * xscale) : 0.0f;
        drawLine(font, px + h * c, py - h * s, line, sx, sy);
      }
      px += dx;
      py += dy;
    }
  });
}

}  // namespace

void Text_DrawTransformed(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                          float yscale, float angle) {
  const DrawColourState& colour = DrawColour_State();
  DrawTransformedLines(x, y, text, separation, width, xscale, yscale, angle,
                       [&](CFontZV& font, float lx, float ly, const int32_t* line, float sx, float sy) {
                         font.DrawTextTransformed(lx, ly, line, sx, sy, angle, colour.colour, colour.alpha);
                       });
}

void Text_DrawTransformedColour(float x, float y, const char* text, int32_t separation, int32_t width, float xscale,
                                float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                float alpha) {
  DrawTransformedLines(x, y, text, separation, width, xscale, yscale, angle,
                       [&](CFontZV& font, float lx, float ly, const int32_t* line, float sx, float sy) {
                         font.DrawTextTransformedColour(lx, ly, line, sx, sy, angle, c1, c2, c3, c4, alpha);
                       });
}

int32_t Text_GetWidth(const char* text, int32_t width, float spacing) {
  CFontZV& font = Font_ResolveCurrent();
  TextLineList list;
  Text_SplitLines(font, text, width, list);
  int32_t widest = 0;
  for (const TextLine& line : list.lines) widest = std::max(widest, font.GetTextWidth(line.text, spacing));
  return widest;
}

int32_t Text_GetHeight(const char* text, int32_t separation, int32_t width) {
  CFontZV& font = Font_ResolveCurrent();
  TextLineList list;
  Text_SplitLines(font, text, width, list);
  if (list.Count() == 0) return 0;
  return font.GetLineHeight() + SeparationOf(font, separation) * (list.Count() - 1);
}
