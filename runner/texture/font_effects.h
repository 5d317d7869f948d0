// The effect settings every font carries for signed-distance-field drawing: a coloured
// core, glow, outline and drop shadow, set and read by scripts as a struct.
//
// Colours are packed with red in the lowest byte (the top byte is not used here);
// distances and the thickness are in pixels of the font's glyph images.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

struct BkObjectBase;

struct FontEffectParams {
  bool enabled = false;  // set by font_enable_effects, not by the struct
  float thickness = 0.0f;
  uint32_t coreColour = 0xFFFFFFFF;
  float coreAlpha = 1.0f;
  bool glowEnable = false;
  float glowStart = 0.0f;
  float glowEnd = 32.0f;
  uint32_t glowColour = 0xFFFFFFFF;
  float glowAlpha = 1.0f;
  bool outlineEnable = false;
  float outlineDistance = 1.0f;
  uint32_t outlineColour = 0xFFFFFFFF;
  float outlineAlpha = 1.0f;
  bool dropShadowEnable = false;
  float dropShadowSoftness = 0.0f;
  float dropShadowOffsetX = 0.0f;
  float dropShadowOffsetY = 0.0f;
  uint32_t dropShadowColour = 0xFF000000;
  float dropShadowAlpha = 1.0f;
};

// Every key present in the struct sets its field, clamped to the field's range (a value
// that is not a number takes the range's top); absent keys leave their fields. A colour
// key is tried as "...Colour" first, then as "...Color". A null struct changes nothing.
void FontEffects_ApplyStruct(FontEffectParams& params, BkObjectBase* settings);
// A new plain struct in `out` (fresh storage) with one member per key: the enables as
// booleans, everything else as reals.
void FontEffects_ToStruct(const FontEffectParams& params, BkValue& out);

// font_enable_effects: switches the effects on or off and, with a struct, applies it.
void FontEffects_Enable(FontEffectParams& params, bool enable, BkObjectBase* settings);
