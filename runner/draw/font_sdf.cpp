// SDF font shaders and their uniforms (see font_sdf.h).
#include "runner/draw/font_sdf.h"

#include <algorithm>

#include "runner/base/console.h"
#include "runner/draw/shader_build.h"
#include "runner/draw/shader_current.h"
#include "runner/draw/shader_table.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/render_state_manager.h"

namespace {

enum SdfUniform : int32_t {
  U_DIST_UV, U_DRAW_GLOW, U_GLOW_MINMAX, U_GLOW_COL, U_DRAW_OUTLINE, U_OUTLINE_THRESH, U_OUTLINE_COL,
  U_CORE_THRESH, U_CORE_COL, U_BLUR_MINMAX, U_BLUR_COL, U_COUNT,
};

const char* const kUniformNames[U_COUNT] = {
    "zv_SDF_Dist_UV",       "zv_SDF_DrawGlow",    "zv_SDF_Glow_MinMax", "zv_SDF_Glow_Col",
    "zv_SDF_DrawOutline",   "zv_SDF_Outline_Thresh", "zv_SDF_Outline_Col", "zv_SDF_Core_Thresh",
    "zv_SDF_Core_Col",      "zv_SDF_Blur_MinMax", "zv_SDF_Blur_Col",
};

const char* const kShaderNames[3] = {"__bk_sdf_shader", "__bk_sdf_effect_shader", "__bk_sdf_blur_shader"};

struct SdfState {
  ShaderRecord* shaders[3] = {};
  int32_t uniforms[3][U_COUNT] = {};
  FontSdfMode active = FONT_SDF_NONE;
  int32_t savedStage = 0;
  int32_t savedMinFilter = 0, savedMagFilter = 0;
  FontSdfSpreadSetter spreadSetter = nullptr;
  int32_t librarySpread = 0;
};
SdfState g_Sdf;
[[maybe_unused]] const bool g_TextOperationsInstalled = FontSdf_InstallTextOperations();

float Clamp01(float v) { return std::clamp(v, 0.001f, 0.9999f); }

void SetColour(int32_t uniform, uint32_t colour, float alpha) {
  Shader_SetUniformF(uniform, 4, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                     ((colour >> 16) & 0xFF) / 255.0, alpha);
}

const FontEffectParams& ParamsOf(const FontSdfSource* font, const FontEffectParams* effects) {
  static const FontEffectParams kNone;
  if (effects) return *effects;
  return font->effects ? *font->effects : kNone;
}

// The values of one mode's uniforms from the settings (see the shaders for their use).
void SetUniforms(FontSdfMode mode, const FontSdfSource& font, const FontEffectParams& p, int32_t width, int32_t height) {
  const int32_t* u = g_Sdf.uniforms[mode];
  const float spread = static_cast<float>(font.spread > 0 ? font.spread : 1);
  const float h = 1.0f / (2.0f * spread);
  const float t = p.thickness;
  if (mode == FONT_SDF_PLAIN || mode == FONT_SDF_EFFECT)
    Shader_SetUniformF(u[U_DIST_UV], 2, width * 0.4 / spread, height * 0.4 / spread, 0, 0);
  if (mode == FONT_SDF_EFFECT) {
    Shader_SetUniformF(u[U_DRAW_GLOW], 1, p.glowEnable ? 1 : 0, 0, 0, 0);
    Shader_SetUniformF(u[U_GLOW_MINMAX], 2, Clamp01(1 - ((t + p.glowEnd) * h + 0.5f)),
                       Clamp01(1 - ((t + p.glowStart) * h + 0.5f)), 0, 0);
    SetColour(u[U_GLOW_COL], p.glowColour, p.glowAlpha);
    Shader_SetUniformF(u[U_DRAW_OUTLINE], 1, p.outlineEnable ? 1 : 0, 0, 0, 0);
    Shader_SetUniformF(u[U_OUTLINE_THRESH], 1, Clamp01(1 - ((t + p.outlineDistance) * h + 0.5f)), 0, 0, 0);
    SetColour(u[U_OUTLINE_COL], p.outlineColour, p.outlineAlpha);
    Shader_SetUniformF(u[U_CORE_THRESH], 1, Clamp01(1 - (t * h + 0.5f)), 0, 0, 0);
    SetColour(u[U_CORE_COL], p.coreColour, p.coreAlpha);
  }
  if (mode == FONT_SDF_BLUR) {
    const float s = p.dropShadowSoftness * 0.5f;
    // The far end is left unclamped, as the blur shader expects.
    Shader_SetUniformF(u[U_BLUR_MINMAX], 2, Clamp01(1 - ((s + t) * h + 0.5f)), 1 - ((t - s) * h + 0.5f), 0, 0);
    SetColour(u[U_BLUR_COL], p.dropShadowColour, p.dropShadowAlpha);
  }
}

}  // namespace

void FontSdf_LoadShaders() {
  for (int32_t mode = 0; mode < 3; ++mode) {
    g_Sdf.shaders[mode] = Shader_GetByIndex(Shader_FindByName(kShaderNames[mode]));
    for (int32_t i = 0; i < U_COUNT; ++i) g_Sdf.uniforms[mode][i] = Shader_GetUniformIndex(g_Sdf.shaders[mode], kUniformNames[i]);
  }
  g_Sdf.active = FONT_SDF_NONE;
  g_Sdf.librarySpread = 0;
}

bool FontSdf_NeedsShadowPass(const FontSdfSource* font, const FontEffectParams* effects) {
  if (!font || Shader_IsSet() || !font->sdf) return false;
  const FontEffectParams& p = ParamsOf(font, effects);
  return p.enabled && p.dropShadowEnable;
}

void FontSdf_Begin(const FontSdfSource* font, bool shadowPass, const FontEffectParams* effects) {
  if (!font || !font->texture || font->texture->width == 0 || font->texture->height == 0) return;
  const int32_t width = font->texture->width, height = font->texture->height;
  if (font->freeType && font->spread != g_Sdf.librarySpread && g_Sdf.spreadSetter) {
    if (g_Sdf.spreadSetter(font->spread))
      g_Sdf.librarySpread = font->spread;
    else
      DebugConsole_Printf("Could not set spread value of %d for SDF rendering of font %s\n", font->spread,
                          font->name ? font->name : "unknown");
  }
  const FontEffectParams& p = ParamsOf(font, effects);
  // A game shader draws the text itself.
  if (Shader_IsSet()) return;
  const FontSdfMode mode = !p.enabled ? FONT_SDF_PLAIN : (shadowPass && p.dropShadowEnable ? FONT_SDF_BLUR : FONT_SDF_EFFECT);
  ShaderRecord* shader = g_Sdf.shaders[mode];
  if (!shader || g_Sdf.active != FONT_SDF_NONE) return;
  Shader_SetPending(shader);
  Shader_ApplyPending();
  SetUniforms(mode, *font, p, width, height);
  // Distances are read between texels: the glyph texture is sampled linearly.
  const int32_t stage = std::clamp(Shader_GetSamplerIndex(shader, "zv_BaseTexture"), 0, kSamplerStageCount - 1);
  g_Sdf.savedStage = stage;
  g_Sdf.savedMinFilter = RenderStates().GetSamplerState(stage, SS_MINFILTER);
  g_Sdf.savedMagFilter = RenderStates().GetSamplerState(stage, SS_MAGFILTER);
  RenderStates().SetSamplerState(stage, SS_MINFILTER, 1);
  RenderStates().SetSamplerState(stage, SS_MAGFILTER, 1);
  g_Sdf.active = mode;
}

void FontSdf_End() {
  if (g_Sdf.active == FONT_SDF_NONE) return;
  RenderStates().SetSamplerState(g_Sdf.savedStage, SS_MINFILTER, g_Sdf.savedMinFilter);
  RenderStates().SetSamplerState(g_Sdf.savedStage, SS_MAGFILTER, g_Sdf.savedMagFilter);
  Shader_SetPending(nullptr);
  Shader_ApplyPending();
  g_Sdf.active = FONT_SDF_NONE;
}

FontSdfMode FontSdf_ActiveMode() { return g_Sdf.active; }
FontSdfSpreadSetter FontSdf_SetSpreadSetter(FontSdfSpreadSetter setter) {
  const FontSdfSpreadSetter previous = g_Sdf.spreadSetter;
  g_Sdf.spreadSetter = setter;
  return previous;
}
int32_t FontSdf_LibrarySpread() { return g_Sdf.librarySpread; }
