// Drawing textures and texture page entries as quads of the vertex batch (24-byte
// textured vertices, the current drawing depth as z). Each returns true when it drew or
// had nothing to draw, false when the texture or entry is missing (neither it nor the
// fallback can be made resident).
//
// Angles are radians, counter-clockwise on a screen whose y grows downwards. Colours are
// packed (red lowest, alpha highest); `colour` and `alpha` give the four corners through
// Draw_GetQuadColours, the four-colour draws take their corners as given (top-left,
// top-right, bottom-right, bottom-left).
#pragma once

#include <cstdint>

struct GpuTexture;
struct TexturePageEntry;

// Six triangle-list vertices for the device texture: corners top-left, top-right,
// bottom-right, bottom-left (x, y pairs), texture coordinates and corner colours.
void Batch_WriteQuad(GpuTexture* texture, const float corners[8], float uLeft, float vTop, float uRight, float vBottom,
                     const uint32_t colours[4]);

bool Texture_Draw(int32_t texture, float x, float y);
bool Texture_DrawExt(int32_t texture, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                     float angle, uint32_t colour, double alpha);
bool Texture_DrawPart(int32_t texture, float left, float top, float width, float height, float x, float y,
                      float xScale, float yScale, float angle, uint32_t colour, double alpha);
bool Texture_DrawGeneral(int32_t texture, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                         double alpha);
bool Texture_DrawTiled(int32_t texture, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                       bool tileH, bool tileV, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                       uint32_t colour, double alpha);

bool TexturePageEntry_Draw(TexturePageEntry* entry, float x, float y);
bool TexturePageEntry_DrawExt(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale,
                              float yScale, float angle, uint32_t colour, double alpha);
bool TexturePageEntry_DrawPart(TexturePageEntry* entry, float left, float top, float width, float height, float x,
                               float y, float xScale, float yScale, float angle, uint32_t colour, double alpha);
bool TexturePageEntry_DrawGeneral(TexturePageEntry* entry, float left, float top, float width, float height, float x,
                                  float y, float xScale, float yScale, float angle, uint32_t c1, uint32_t c2,
                                  uint32_t c3, uint32_t c4, double alpha);
bool TexturePageEntry_DrawPos(TexturePageEntry* entry, float x1, float y1, float x2, float y2, float x3, float y3,
                              float x4, float y4, uint32_t colour, double alpha);
// Tiles over the current view rectangle (the area arguments are not used).
bool TexturePageEntry_DrawTiled(TexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y, float xScale,
                                float yScale, bool tileH, bool tileV, uint32_t colour, double alpha);
