// Font effect settings and their struct form (see font_effects.h).
#include "runner/texture/font_effects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runner/value/arguments.h"
#include "runner/value/object.h"
#include "runner/value/struct_runtime.h"

namespace {

float Clamped(float value, float low, float high) { return std::isnan(value) ? high : std::clamp(value, low, high); }

// The member under `key`, or null when the struct has none.
BkValue* Member(BkObjectBase* settings, const char* key) { return settings->FindMemberByName(key); }

void ReadReal(BkObjectBase* settings, const char* key, float& field, float low, float high) {
  if (BkValue* member = Member(settings, key)) field = Clamped(BkGF(member, 0), low, high);
}

void ReadAny(BkObjectBase* settings, const char* key, float& field) {
  if (BkValue* member = Member(settings, key)) field = BkGF(member, 0);
}

void ReadBool(BkObjectBase* settings, const char* key, bool& field) {
  if (BkValue* member = Member(settings, key)) field = BkGB(member, 0);
}

// "coreColour", then "coreColor".
void ReadColour(BkObjectBase* settings, const char* stem, uint32_t& field) {
  BkValue* member = Member(settings, (std::string(stem) + "Colour").c_str());
  if (!member) member = Member(settings, (std::string(stem) + "Color").c_str());
  if (member) field = BkGU32(member, 0);
}

}  // namespace

void FontEffects_ApplyStruct(FontEffectParams& p, BkObjectBase* settings) {
  if (!settings) return;
  ReadReal(settings, "thickness", p.thickness, -32.0f, 32.0f);
  ReadColour(settings, "core", p.coreColour);
  ReadReal(settings, "coreAlpha", p.coreAlpha, 0.0f, 1.0f);
  ReadBool(settings, "glowEnable", p.glowEnable);
  ReadReal(settings, "glowStart", p.glowStart, 0.0f, 64.0f);
  ReadReal(settings, "glowEnd", p.glowEnd, 0.0f, 64.0f);
  ReadColour(settings, "glow", p.glowColour);
  ReadReal(settings, "glowAlpha", p.glowAlpha, 0.0f, 1.0f);
  ReadBool(settings, "outlineEnable", p.outlineEnable);
  ReadReal(settings, "outlineDistance", p.outlineDistance, 0.0f, 64.0f);
  ReadColour(settings, "outline", p.outlineColour);
  ReadReal(settings, "outlineAlpha", p.outlineAlpha, 0.0f, 1.0f);
  ReadBool(settings, "dropShadowEnable", p.dropShadowEnable);
  ReadReal(settings, "dropShadowSoftness", p.dropShadowSoftness, 0.0f, 64.0f);
  ReadAny(settings, "dropShadowOffsetX", p.dropShadowOffsetX);
  ReadAny(settings, "dropShadowOffsetY", p.dropShadowOffsetY);
  ReadColour(settings, "dropShadow", p.dropShadowColour);
  ReadReal(settings, "dropShadowAlpha", p.dropShadowAlpha, 0.0f, 1.0f);
}

void FontEffects_ToStruct(const FontEffectParams& p, BkValue& out) {
  out.flags = 0;
  StructPrototype_Init(out);
  BkObjectBase* s = out.obj;
  constexpr uint32_t kFlags = 7;
  s->SetMemberReal("thickness", p.thickness, kFlags);
  s->SetMemberReal("coreColour", p.coreColour, kFlags);
  s->SetMemberReal("coreAlpha", p.coreAlpha, kFlags);
  s->SetMemberBool("glowEnable", p.glowEnable, kFlags);
  s->SetMemberReal("glowStart", p.glowStart, kFlags);
  s->SetMemberReal("glowEnd", p.glowEnd, kFlags);
  s->SetMemberReal("glowColour", p.glowColour, kFlags);
  s->SetMemberReal("glowAlpha", p.glowAlpha, kFlags);
  s->SetMemberBool("outlineEnable", p.outlineEnable, kFlags);
  s->SetMemberReal("outlineDistance", p.outlineDistance, kFlags);
  s->SetMemberReal("outlineColour", p.outlineColour, kFlags);
  s->SetMemberReal("outlineAlpha", p.outlineAlpha, kFlags);
  s->SetMemberBool("dropShadowEnable", p.dropShadowEnable, kFlags);
  s->SetMemberReal("dropShadowSoftness", p.dropShadowSoftness, kFlags);
  s->SetMemberReal("dropShadowOffsetX", p.dropShadowOffsetX, kFlags);
  s->SetMemberReal("dropShadowOffsetY", p.dropShadowOffsetY, kFlags);
  s->SetMemberReal("dropShadowColour", p.dropShadowColour, kFlags);
  s->SetMemberReal("dropShadowAlpha", p.dropShadowAlpha, kFlags);
}

void FontEffects_Enable(FontEffectParams& params, bool enable, BkObjectBase* settings) {
  params.enabled = enable;
  FontEffects_ApplyStruct(params, settings);
}
