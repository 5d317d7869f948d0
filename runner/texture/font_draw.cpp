// Drawing lines of text: each glyph a textured quad one texel larger than the glyph on
// every side, reserved in the vertex batch, so consecutive glyphs of one font texture
// are submitted together.
#include <cmath>

#include "runner/render/gpu_texture.h"
#include "runner/render/vertex_batch.h"
#include "runner/render/vertex_format.h"
#include "runner/texture/draw_colour.h"
#include "runner/texture/font.h"
#include "runner/texture/font_sprite_frames.h"
#include "runner/texture/font_texture.h"
#include "runner/texture/texture_table.h"

// How a run of glyphs is placed and coloured. The pen walks along the rotated x axis
// (cos, -sin) from the origin; a glyph's quad spans the rotated axes from its corner.
struct GlyphRunStyle {
  float originX = 0.0f, originY = 0.0f;
  float cosA = 1.0f, sinA = 0.0f;
  float angleDegrees = 0.0f;  // the same turn, for the frames of sprite fonts
  float xscale = 1.0f, yscale = 1.0f;
  uint32_t colours[4] = {};  // top-left, top-right, bottom-right, bottom-left
  bool gradient = false;     // colours spread along the line; else colours[0] everywhere
  float alpha = 1.0f;
  float characterSpacing = 0.0f;
  float wordSpacing = 0.0f;
  // The colour forms keep the kerning chain across a missing glyph.
  bool keepPreviousOnMissing = false;
  // Sprite fonts: the sprite's origin lands on the pen; else (text elements) the frame's
  // top-left corner does, so the line's top is where the element puts it.
  bool spriteOriginAtPen = true;
};

namespace {

struct TexturedVertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};

// The low bits of red and blue that mark a corner in the corner-id mode.
constexpr uint32_t kCornerBits[4] = {0x000000u, 0x000001u, 0x010000u, 0x010001u};

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

}  // namespace

void CFontZV::DrawRun(const int32_t* codes, const GlyphRunStyle& style) {
  if (!codes) return;
  if (spriteIndex >= 0) {
    DrawSpriteRun(codes, style);
    return;
  }
  const int32_t textureSlot = DrawTextureIndex();
  const TextureSlot* record = textureSlot >= 0 ? Texture_GetForDraw(textureSlot, false, false, false, true) : nullptr;
  GpuTexture* texture = record ? record->device : nullptr;
  const float texelW = texture && texture->width > 0 ? 1.0f / static_cast<float>(texture->width) : 0.0f;
  const float texelH = texture && texture->height > 0 ? 1.0f / static_cast<float>(texture->height) : 0.0f;
  const float pageX = pageEntry ? pageEntry->x : 0.0f, pageY = pageEntry ? pageEntry->y : 0.0f;
  const float inset = sdfEnabled ? static_cast<float>(sdfSpread) : 0.0f;
  const DrawColourState& drawState = DrawColour_State();
  uint32_t vertexColours[4];
  for (int k = 0; k < 4; ++k) vertexColours[k] = DrawColour_Vertex(style.colours[style.gradient ? k : 0], style.alpha);
  const float lineWidth = style.gradient ? static_cast<float>(GetTextWidth(codes, 0.0f)) : 0.0f;

  float pen = 0.0f;  // distance walked along the line
  const FontGlyph* previous = nullptr;
  for (const int32_t* c = codes; *c; ++c) {
    const FontGlyph* glyph = FindGlyph(*c, true);
    if (!glyph) {
      if (!style.keepPreviousOnMissing) previous = nullptr;
      pen += style.characterSpacing;
      continue;
    }
    if (previous && !glyph->kerning.empty()) pen += static_cast<float>(GetKerning(*glyph, previous->code)) * style.xscale;
    if (!texture) continue;  // nothing drawn, and the pen stays
    const float advance = static_cast<float>(glyph->advance) * style.xscale;
    // An outline glyph that did not fit in its cache holds no cell and is not drawn.
    if (glyph->width > 0 && glyph->height > 0 && glyph->cacheX >= 0 && glyph->cacheY >= 0) {
      const float lx = pen + (static_cast<float>(glyph->xOffset) - inset) * style.xscale - 1.0f;
      const float ly = (static_cast<float>(glyph->yOffset) - inset) * style.yscale - 1.0f;
      const float qw = static_cast<float>(glyph->width + 2) * style.xscale;
      const float qh = static_cast<float>(glyph->height + 2) * style.yscale;
      // Corners in line space (x along the line, y down), turned onto the screen.
      const float cornerX[4] = {lx, lx + qw, lx + qw, lx};
      const float cornerY[4] = {ly, ly, ly + qh, ly + qh};
      const float u0 = (pageX + glyph->cacheX - 1) * texelW, v0 = (pageY + glyph->cacheY - 1) * texelH;
      const float u1 = (pageX + glyph->cacheX - 1 + glyph->width + 2) * texelW;
      const float v1 = (pageY + glyph->cacheY - 1 + glyph->height + 2) * texelH;
      const float cornerU[4] = {u0, u1, u1, u0}, cornerV[4] = {v0, v0, v1, v1};
      uint32_t colours[4];
      if (style.gradient && lineWidth > 0.0f) {
        const float start = pen / lineWidth, end = (pen + advance) / lineWidth;
        colours[0] = DrawColour_Merge(vertexColours[0], vertexColours[1], start);
        colours[1] = DrawColour_Merge(vertexColours[0], vertexColours[1], end);
        colours[2] = DrawColour_Merge(vertexColours[3], vertexColours[2], end);
        colours[3] = DrawColour_Merge(vertexColours[3], vertexColours[2], start);
      } else {
        for (int k = 0; k < 4; ++k) colours[k] = vertexColours[style.gradient ? k : 0];
      }
      if (drawState.cornerIds)
        for (int k = 0; k < 4; ++k) colours[k] = (colours[k] & ~0x010001u) | kCornerBits[k];
      auto* v = reinterpret_cast<TexturedVertex*>(Batch_AllocVertices(PRIM_TRIANGLELIST, texture, kVertexFormatTextured, 6));
      if (!v) return;
      // Two triangles: top-left, top-right, bottom-right, then bottom-right, bottom-left, top-left.
      static constexpr int kOrder[6] = {0, 1, 2, 2, 3, 0};
      for (int k = 0; k < 6; ++k) {
        const int corner = kOrder[k];
        v[k] = {cornerU[corner], cornerV[corner], colours[corner],
                style.originX + cornerX[corner] * style.cosA + cornerY[corner] * style.sinA,
                style.originY - cornerX[corner] * style.sinA + cornerY[corner] * style.cosA, Draw_GetDepth()};
      }
    }
    pen += advance + style.characterSpacing;
    if (*c == 32) pen += style.wordSpacing;
    previous = glyph;
  }
}

void CFontZV::DrawSpriteRun(const int32_t* codes, const GlyphRunStyle& style) {
  const SpriteFontFrames& frames = SpriteFontFrames_Get();
  if (!frames.exists || !frames.exists(spriteIndex)) return;
  float originX = 0.0f, originY = 0.0f;
  if (frames.origin) frames.origin(spriteIndex, &originX, &originY);
  originX *= style.xscale;
  originY *= style.yscale;
  // Where the sprite's origin lands, relative to the pen on the line.
  const float shiftX = style.spriteOriginAtPen ? 0.0f : originX, shiftY = style.spriteOriginAtPen ? 0.0f : originY;
  const float lineWidth = style.gradient ? static_cast<float>(GetTextWidth(codes, 0.0f)) : 0.0f;
  auto toScreenX = [&](float x, float y) { return style.originX + x * style.cosA + y * style.sinA; };
  auto toScreenY = [&](float x, float y) { return style.originY - x * style.sinA + y * style.cosA; };

  float pen = 0.0f;
  for (const int32_t* c = codes; *c; ++c) {
    const FontGlyph* glyph = FindGlyph(*c, true);
    if (!glyph) {
      pen += style.characterSpacing;
      continue;
    }
    const float advance = static_cast<float>(glyph->advance) * style.xscale;
    // A space has no frame to draw: only the pen moves.
    if (*c != 32) {
      const int32_t frame = glyph->width;  // a sprite font keeps the frame index there
      const float x = pen + static_cast<float>(glyph->xOffset) * style.xscale + shiftX;
      const float y = static_cast<float>(glyph->yOffset) * style.yscale + shiftY;
      if (style.gradient) {
        if (frames.drawGeneral) {
          const float start = lineWidth > 0.0f ? pen / lineWidth : 0.0f;
          const float end = lineWidth > 0.0f ? (pen + advance) / lineWidth : 0.0f;
          const uint32_t* k = style.colours;
          const uint32_t c1 = DrawColour_Merge(k[0], k[1], start) & 0xFFFFFFu;
          const uint32_t c2 = DrawColour_Merge(k[0], k[1], end) & 0xFFFFFFu;
          const uint32_t c3 = DrawColour_Merge(k[3], k[2], end) & 0xFFFFFFu;
          const uint32_t c4 = DrawColour_Merge(k[3], k[2], start) & 0xFFFFFFu;
          // The whole frame is placed by its top-left corner: the origin taken off first.
          const float left = x - originX, top = y - originY;
          frames.drawGeneral(spriteIndex, frame, toScreenX(left, top), toScreenY(left, top), style.xscale,
                             style.yscale, style.angleDegrees, c1, c2, c3, c4, style.alpha);
        }
      } else if (frames.drawExt) {
        frames.drawExt(spriteIndex, frame, toScreenX(x, y), toScreenY(x, y), style.xscale, style.yscale,
                       style.angleDegrees, style.colours[0] & 0xFFFFFFu, style.alpha);
      }
    }
    pen += advance + style.characterSpacing;
    if (*c == 32) pen += style.wordSpacing;
  }
}

void CFontZV::DrawText(float x, float y, const int32_t* codes, uint32_t colour, float alpha) {
  GlyphRunStyle style;
  style.originX = x;
  style.originY = y - static_cast<float>(ascenderOffset) * scaleY;
  style.xscale = scaleX;
  style.yscale = scaleY;
  style.colours[0] = colour;
  style.alpha = alpha;
  DrawRun(codes, style);
}

void CFontZV::DrawTextColour(float x, float y, const int32_t* codes, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                             float alpha) {
  GlyphRunStyle style;
  style.originX = x;
  style.originY = y - static_cast<float>(ascenderOffset) * scaleY;
  style.xscale = scaleX;
  style.yscale = scaleY;
  style.colours[0] = c1;
  style.colours[1] = c2;
  style.colours[2] = c3;
  style.colours[3] = c4;
  style.gradient = true;
  style.alpha = alpha;
  style.keepPreviousOnMissing = true;
  DrawRun(codes, style);
}

namespace {

// The rotated start of a transformed line: the ascender shift turned with the line.
void RotatedStyle(GlyphRunStyle& style, float x, float y, float xscale, float yscale, float angle, int32_t ascenderOffset) {
  const float theta = angle * kDegreesToRadians;
  style.sinA = std::sin(theta);
  style.cosA = std::cos(theta);
  if (std::fabs(angle) < 0.001f) {
    style.sinA = 0.0f;
    style.cosA = 1.0f;
  }
  style.angleDegrees = std::fabs(angle) < 0.001f ? 0.0f : angle;
  style.originX = x - static_cast<float>(ascenderOffset) * style.sinA * yscale;
  style.originY = y - static_cast<float>(ascenderOffset) * style.cosA * yscale;
  style.xscale = xscale;
  style.yscale = yscale;
}

}  // namespace

void CFontZV::DrawTextTransformed(float x, float y, const int32_t* codes, float xscale, float yscale, float angle,
                                  uint32_t colour, float alpha) {
  GlyphRunStyle style;
  RotatedStyle(style, x, y, xscale, yscale, angle, ascenderOffset);
  style.colours[0] = colour;
  style.alpha = alpha;
  DrawRun(codes, style);
}

void CFontZV::DrawTextTransformedColour(float x, float y, const int32_t* codes, float xscale, float yscale, float angle,
                                        uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
  GlyphRunStyle style;
  RotatedStyle(style, x, y, xscale, yscale, angle, ascenderOffset);
  style.colours[0] = c1;
  style.colours[1] = c2;
  style.colours[2] = c3;
  style.colours[3] = c4;
  style.gradient = true;
  style.alpha = alpha;
  style.keepPreviousOnMissing = true;
  DrawRun(codes, style);
}

void CFontZV::DrawTextSpaced(float x, float y, const int32_t* codes, uint32_t colour, float alpha,
                             float characterSpacing, float wordSpacing, const FontEffectParams*, bool raised) {
  GlyphRunStyle style;
  style.originX = x;
  style.originY = raised ? y + static_cast<float>(lineHeight - ascender - ascenderOffset) * scaleY : y;
  style.xscale = scaleX;
  style.yscale = scaleY;
  style.colours[0] = colour;
  style.alpha = alpha;
  style.characterSpacing = characterSpacing;
  style.wordSpacing = wordSpacing;
  style.spriteOriginAtPen = false;
  DrawRun(codes, style);
}
