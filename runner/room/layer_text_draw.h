// Text elements drawn on their layers: placed by their origin, scaled and turned about
// it, laid out in their frame (alignment, wrapping, spacing) and, when wrapped text
// overflows the frame, clipped to it through the stencil buffer.
#pragma once

#include <cstdint>

struct FontEffectParams;
struct LayerElement;
struct RoomLayer;

// Draws a text element of `layer` at its position plus the layer's offset.
void TextElement_Draw(const RoomLayer& layer, const LayerElement& element);

// Lays out and draws a text at the world matrix's origin in `font` with `colour` (low 24
// bits) and `alpha`; the current font, draw colour and alpha are put back afterwards. A
// frame side below 0 is unlimited. Wrapped text that overflows the frame by more than two
// pixels is clipped to it. Shared with the text tracks of sequences.
void TextElement_DrawText(const char* text, int32_t font, uint32_t colour, float alpha, int32_t frameWidth,
                          int32_t frameHeight, int32_t alignment, bool wrap, int32_t breakWords, float charSpacing,
                          float lineSpacing, float paragraphSpacing, const FontEffectParams* effects, bool raised);
