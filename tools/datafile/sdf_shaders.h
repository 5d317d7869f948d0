// The three shaders that draw signed-distance-field fonts, as shader assets of the game
// data file: "__bk_sdf_shader" (plain), "__bk_sdf_effect_shader" (glow, outline and a
// coloured core) and "__bk_sdf_blur_shader" (the drop shadow).
//
// The glyph texture holds the distance in its alpha: 0.5 on the outline of the glyph,
// more inside, falling by 1 / (2 x spread) per glyph pixel. A threshold t covers where
// the distance is above t, smoothed over about one screen pixel ("zv_SDF_Dist_UV" turns
// the texture-coordinate change per pixel into a distance change). The vertex colour
// tints the core and scales every alpha.
#pragma once

#include <vector>

#include "tools/datafile/shaders_chunk.h"

namespace datafile {

std::vector<ShaderDescription> SdfShaderDescriptions();

}  // namespace datafile
