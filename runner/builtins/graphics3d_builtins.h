// The "3D.." builtin group: matrices and the script matrix stack, the GPU state builtins
// (blending, depth, stencil, culling, fog, sampling, scissor, the GPU state stack and the
// state map), and the lights. The registration order fixes the call indices.
#pragma once

#include "runner/value/builtin_rows.h"
#include "runner/value/value.h"

// The group's table, in the fixed order its call indices follow.
BuiltinTable Graphics3DGroup_Builtins();
// Registers the group (seventh of the builtin groups, after "Interaction..") and puts the
// identity into the base slot of the matrix stack.
void Function_3D_Register();

#define ZV_3D_BUILTIN(name)                                                            \
  void F_##name([[maybe_unused]] BkValue& result, [[maybe_unused]] BkObjectBase* self, \
                [[maybe_unused]] BkObjectBase* other, [[maybe_unused]] int argc, [[maybe_unused]] BkValue* args)

// Matrices (matrix_builtins.cpp).
ZV_3D_BUILTIN(matrix_get);
ZV_3D_BUILTIN(matrix_set);
ZV_3D_BUILTIN(matrix_build_identity);
ZV_3D_BUILTIN(matrix_build);
ZV_3D_BUILTIN(matrix_build_lookat);
ZV_3D_BUILTIN(matrix_build_projection_ortho);
ZV_3D_BUILTIN(matrix_build_projection_perspective);
ZV_3D_BUILTIN(matrix_build_projection_perspective_fov);
ZV_3D_BUILTIN(matrix_multiply);
ZV_3D_BUILTIN(matrix_transform_vertex);
ZV_3D_BUILTIN(matrix_inverse);

// The script matrix stack (matrix_stack_builtins.cpp).
ZV_3D_BUILTIN(matrix_stack_push);
ZV_3D_BUILTIN(matrix_stack_pop);
ZV_3D_BUILTIN(matrix_stack_set);
ZV_3D_BUILTIN(matrix_stack_clear);
ZV_3D_BUILTIN(matrix_stack_top);
ZV_3D_BUILTIN(matrix_stack_is_empty);

// Flushes, draw depth, sprite culling, the state stack, the state map and the scissor
// (gpu_misc_builtins.cpp, gpu_state_map_builtins.cpp).
ZV_3D_BUILTIN(draw_texture_flush);
ZV_3D_BUILTIN(draw_flush);
ZV_3D_BUILTIN(gpu_set_sprite_cull);
ZV_3D_BUILTIN(gpu_get_sprite_cull);
ZV_3D_BUILTIN(gpu_set_depth);
ZV_3D_BUILTIN(gpu_get_depth);
ZV_3D_BUILTIN(gpu_push_state);
ZV_3D_BUILTIN(gpu_pop_state);
ZV_3D_BUILTIN(gpu_get_state);
ZV_3D_BUILTIN(gpu_set_state);
ZV_3D_BUILTIN(gpu_set_scissor);
ZV_3D_BUILTIN(gpu_get_scissor);

// Render states: depth, stencil, culling, alpha test (gpu_render_state_builtins.cpp).
ZV_3D_BUILTIN(gpu_set_stencil_enable);
ZV_3D_BUILTIN(gpu_set_stencil_func);
ZV_3D_BUILTIN(gpu_set_stencil_ref);
ZV_3D_BUILTIN(gpu_set_stencil_read_mask);
ZV_3D_BUILTIN(gpu_set_stencil_write_mask);
ZV_3D_BUILTIN(gpu_set_stencil_fail);
ZV_3D_BUILTIN(gpu_set_stencil_depth_fail);
ZV_3D_BUILTIN(gpu_set_stencil_pass);
ZV_3D_BUILTIN(gpu_set_blendenable);
ZV_3D_BUILTIN(gpu_set_ztestenable);
ZV_3D_BUILTIN(gpu_set_zfunc);
ZV_3D_BUILTIN(gpu_set_zwriteenable);
ZV_3D_BUILTIN(gpu_set_cullmode);
ZV_3D_BUILTIN(gpu_set_alphatestenable);
ZV_3D_BUILTIN(gpu_set_alphatestref);
ZV_3D_BUILTIN(gpu_get_stencil_enable);
ZV_3D_BUILTIN(gpu_get_stencil_func);
ZV_3D_BUILTIN(gpu_get_stencil_ref);
ZV_3D_BUILTIN(gpu_get_stencil_read_mask);
ZV_3D_BUILTIN(gpu_get_stencil_write_mask);
ZV_3D_BUILTIN(gpu_get_stencil_fail);
ZV_3D_BUILTIN(gpu_get_stencil_depth_fail);
ZV_3D_BUILTIN(gpu_get_stencil_pass);
ZV_3D_BUILTIN(gpu_get_blendenable);
ZV_3D_BUILTIN(gpu_get_ztestenable);
ZV_3D_BUILTIN(gpu_get_zfunc);
ZV_3D_BUILTIN(gpu_get_zwriteenable);
ZV_3D_BUILTIN(gpu_get_cullmode);
ZV_3D_BUILTIN(gpu_get_blendmode_src);
ZV_3D_BUILTIN(gpu_get_blendmode_dest);
ZV_3D_BUILTIN(gpu_get_blendmode_srcalpha);
ZV_3D_BUILTIN(gpu_get_blendmode_destalpha);
ZV_3D_BUILTIN(gpu_get_alphatestenable);
ZV_3D_BUILTIN(gpu_get_alphatestref);

// Blend modes, blend equations, colour writes and fog (gpu_blend_builtins.cpp).
ZV_3D_BUILTIN(gpu_set_fog);
ZV_3D_BUILTIN(gpu_set_blendmode);
ZV_3D_BUILTIN(gpu_set_blendmode_ext);
ZV_3D_BUILTIN(gpu_set_blendmode_ext_sepalpha);
ZV_3D_BUILTIN(gpu_set_blendequation);
ZV_3D_BUILTIN(gpu_set_blendequation_sepalpha);
ZV_3D_BUILTIN(gpu_set_colorwriteenable);
ZV_3D_BUILTIN(gpu_get_fog);
ZV_3D_BUILTIN(gpu_get_blendmode);
ZV_3D_BUILTIN(gpu_get_blendmode_ext);
ZV_3D_BUILTIN(gpu_get_blendmode_ext_sepalpha);
ZV_3D_BUILTIN(gpu_get_blendequation);
ZV_3D_BUILTIN(gpu_get_blendequation_sepalpha);
ZV_3D_BUILTIN(gpu_get_colorwriteenable);

// Sampler states, every stage or one (gpu_sampler_builtins.cpp). Each family has an
// all-stage setter, a one-stage `_ext` setter, a stage-0 getter and a one-stage getter.
#define ZV_3D_SAMPLER_FAMILY(base) \
  ZV_3D_BUILTIN(gpu_set_##base);   \
  ZV_3D_BUILTIN(gpu_set_##base##_ext); \
  ZV_3D_BUILTIN(gpu_get_##base);   \
  ZV_3D_BUILTIN(gpu_get_##base##_ext)
ZV_3D_SAMPLER_FAMILY(texfilter);
ZV_3D_SAMPLER_FAMILY(texrepeat);
ZV_3D_SAMPLER_FAMILY(tex_mip_filter);
ZV_3D_SAMPLER_FAMILY(tex_mip_bias);
ZV_3D_SAMPLER_FAMILY(tex_min_mip);
ZV_3D_SAMPLER_FAMILY(tex_max_mip);
ZV_3D_SAMPLER_FAMILY(tex_max_aniso);
ZV_3D_SAMPLER_FAMILY(tex_mip_enable);
#undef ZV_3D_SAMPLER_FAMILY

// Lights (light_builtins.cpp).
ZV_3D_BUILTIN(draw_light_define_ambient);
ZV_3D_BUILTIN(draw_light_define_direction);
ZV_3D_BUILTIN(draw_light_define_point);
ZV_3D_BUILTIN(draw_light_enable);
ZV_3D_BUILTIN(draw_set_lighting);
ZV_3D_BUILTIN(draw_light_get_ambient);
ZV_3D_BUILTIN(draw_light_get);
ZV_3D_BUILTIN(draw_get_lighting);
