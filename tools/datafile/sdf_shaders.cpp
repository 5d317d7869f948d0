#include "tools/datafile/sdf_shaders.h"

#include <string>

namespace datafile {

namespace {

const char* const kVertex = R"(#version 330 core
uniform mat4 zv_Matrices[5];
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
out vec4 v_Colour;
out vec2 v_TexCoord;
void main() {
  gl_Position = ZV_ToDevice(vec4(in_Position, 1.0) * zv_Matrices[4]);
  v_Colour = in_Colour;
  v_TexCoord = in_TextureCoord;
}
)";

// What every fragment stage shares: the distance, and the coverage of a threshold.
const char* const kCommon = R"(#version 330 core
uniform sampler2D zv_BaseTexture;
in vec4 v_Colour;
in vec2 v_TexCoord;
out vec4 out_Colour;
float Distance() { return texture(zv_BaseTexture, v_TexCoord).a; }
float Cover(float distance, float threshold, float width) {
  return smoothstep(threshold - width, threshold + width, distance);
}
// Non-premultiplied "over".
vec4 Over(vec4 top, vec4 under) {
  float a = top.a + under.a * (1.0 - top.a);
  if (a <= 0.0) return vec4(0.0);
  return vec4((top.rgb * top.a + under.rgb * under.a * (1.0 - top.a)) / a, a);
}
)";

const char* const kPlain = R"(
uniform vec2 zv_SDF_Dist_UV;
void main() {
  float width = max(length(fwidth(v_TexCoord) * zv_SDF_Dist_UV), 0.0001);
  out_Colour = vec4(v_Colour.rgb, v_Colour.a * Cover(Distance(), 0.5, width));
}
)";

const char* const kEffect = R"(
uniform vec2 zv_SDF_Dist_UV;
uniform float zv_SDF_DrawGlow;
uniform vec2 zv_SDF_Glow_MinMax;
uniform vec4 zv_SDF_Glow_Col;
uniform float zv_SDF_DrawOutline;
uniform float zv_SDF_Outline_Thresh;
uniform vec4 zv_SDF_Outline_Col;
uniform float zv_SDF_Core_Thresh;
uniform vec4 zv_SDF_Core_Col;
void main() {
  float d = Distance();
  float width = max(length(fwidth(v_TexCoord) * zv_SDF_Dist_UV), 0.0001);
  vec4 colour = vec4(0.0);
  if (zv_SDF_DrawGlow != 0.0) {
    // From nothing at the glow's outer end to full at its inner end.
    float low = min(zv_SDF_Glow_MinMax.x, zv_SDF_Glow_MinMax.y);
    float high = max(max(zv_SDF_Glow_MinMax.x, zv_SDF_Glow_MinMax.y), low + width);
    colour = vec4(zv_SDF_Glow_Col.rgb, zv_SDF_Glow_Col.a * smoothstep(low, high, d));
  }
  if (zv_SDF_DrawOutline != 0.0)
    colour = Over(vec4(zv_SDF_Outline_Col.rgb, zv_SDF_Outline_Col.a * Cover(d, zv_SDF_Outline_Thresh, width)), colour);
  vec4 core = vec4(zv_SDF_Core_Col.rgb * v_Colour.rgb, zv_SDF_Core_Col.a * Cover(d, zv_SDF_Core_Thresh, width));
  colour = Over(core, colour);
  out_Colour = vec4(colour.rgb, colour.a * v_Colour.a);
}
)";

const char* const kBlur = R"(
uniform vec2 zv_SDF_Blur_MinMax;
uniform vec4 zv_SDF_Blur_Col;
void main() {
  float d = Distance();
  // A softness of 0 gives equal ends: a hard edge, smoothed over about a pixel.
  float width = max(fwidth(d) * 0.5, 0.0001);
  float low = zv_SDF_Blur_MinMax.x, high = zv_SDF_Blur_MinMax.y;
  float shadow = high - low > 2.0 * width ? smoothstep(low, high, d) : Cover(d, 0.5 * (low + high), width);
  out_Colour = vec4(zv_SDF_Blur_Col.rgb, zv_SDF_Blur_Col.a * shadow * v_Colour.a);
}
)";

ShaderDescription Describe(const char* name, const char* fragmentBody) {
  ShaderDescription shader;
  shader.name = name;
  shader.vertexSource = kVertex;
  shader.fragmentSource = std::string(kCommon) + fragmentBody;
  return shader;
}

}  // namespace

std::vector<ShaderDescription> SdfShaderDescriptions() {
  return {Describe("__bk_sdf_shader", kPlain), Describe("__bk_sdf_effect_shader", kEffect),
          Describe("__bk_sdf_blur_shader", kBlur)};
}

}  // namespace datafile
