// The one-state setters and getters of depth, stencil, culling, blending on or off and the
// alpha test. Setters change requested states only; they reach the device when the vertex
// batch is next flushed.
#include "runner/base/runtime_error.h"
#include "runner/builtins/graphics3d_builtins.h"
#include "runner/builtins/gpu_state_args.h"
#include "runner/render/render_state_manager.h"
#include "runner/value/arguments.h"

namespace {

enum class Read { Integer, Bool };

// Stencil comparisons and operations take codes 1..8; anything else is refused.
enum class Range { Any, CompareFunc, StencilOp };

void SetState(BkValue& result, int argc, BkValue* args, int32_t state, Read read, Range range, const char* message) {
  if (!GpuArgs_Expect(result, argc, 1, -1.0, message)) return;
  const int32_t value = read == Read::Bool ? (BkGB(args, 0) ? 1 : 0) : BkGI32(args, 0);
  if (range != Range::Any && (value < 1 || value > 8)) {
    ShowRuntimeErrorText(range == Range::CompareFunc
                             ? "Invalid argument cmp_func - should be one of the cmpfunc_* constants"
                             : "Invalid argument stencil_op - should be one of the stencilop_* constants");
    return;
  }
  RenderStates().SetRenderState(state, value);
}

enum class Show { Value, NonZero };

void GetState(BkValue& result, int argc, int32_t state, Show show, const char* message) {
  if (!GpuArgs_Expect(result, argc, 0, 0.0, message)) return;
  const int32_t value = RenderStates().GetRenderState(state);
  BkValue_AssignReal(result, show == Show::NonZero ? (value != 0 ? 1.0 : 0.0) : GpuState_Unsigned(value));
}

}  // namespace

ZV_3D_BUILTIN(gpu_set_stencil_enable) {
  SetState(result, argc, args, RS_STENCILENABLE, Read::Bool, Range::Any,
           "gpu_set_stencil_enable() - should be passed a single parameter");
}
ZV_3D_BUILTIN(gpu_set_stencil_func) {
  SetState(result, argc, args, RS_STENCILFUNC, Read::Integer, Range::CompareFunc,
           "gpu_set_stencil_func() - should be given a single parameter");
}
ZV_3D_BUILTIN(gpu_set_stencil_ref) {
  SetState(result, argc, args, RS_STENCILREF, Read::Integer, Range::Any,
           "gpu_set_stencil_ref() - should be given a single parameter");
}
ZV_3D_BUILTIN(gpu_set_stencil_read_mask) {
  SetState(result, argc, args, RS_STENCILMASK, Read::Integer, Range::Any,
           "gpu_set_stencil_read_mask() - should be given a single parameter");
}
ZV_3D_BUILTIN(gpu_set_stencil_write_mask) {
  SetState(result, argc, args, RS_STENCILWRITEMASK, Read::Integer, Range::Any,
           "gpu_set_stencil_write_mask() - should be given a single parameter");
}
ZV_3D_BUILTIN(gpu_set_stencil_fail) {
  SetState(result, argc, args, RS_STENCILFAIL, Read::Integer, Range::StencilOp,
           "gpu_set_stencil_fail() - should be passed a single parameter");
}
ZV_3D_BUILTIN(gpu_set_stencil_depth_fail) {
  SetState(result, argc, args, RS_STENCILZFAIL, Read::Integer, Range::StencilOp,
           "gpu_set_stencil_depth_fail() - should be passed a single parameter");
}
ZV_3D_BUILTIN(gpu_set_stencil_pass) {
  SetState(result, argc, args, RS_STENCILPASS, Read::Integer, Range::StencilOp,
           "gpu_set_stencil_pass() - should be passed a single parameter");
}
ZV_3D_BUILTIN(gpu_set_blendenable) {
  SetState(result, argc, args, RS_ALPHABLENDENABLE, Read::Integer, Range::Any,
           "gpu_set_blendenable() - wrong number of parameters (takes a single true/false parameter)");
}
ZV_3D_BUILTIN(gpu_set_ztestenable) {
  SetState(result, argc, args, RS_ZTESTENABLE, Read::Integer, Range::Any,
           "gpu_set_ztestenable() - wrong number of parameters (takes a single true/false parameter)");
}
ZV_3D_BUILTIN(gpu_set_zfunc) {
  SetState(result, argc, args, RS_ZFUNC, Read::Integer, Range::Any, "gpu_set_zfunc() - should be passed a single parameter");
}
ZV_3D_BUILTIN(gpu_set_zwriteenable) {
  SetState(result, argc, args, RS_ZWRITEENABLE, Read::Bool, Range::Any,
           "gpu_set_zwriteenable() - wrong number of parameters (takes a single true/false parameter)");
}
ZV_3D_BUILTIN(gpu_set_cullmode) {
  SetState(result, argc, args, RS_CULLMODE, Read::Integer, Range::Any,
           "gpu_set_cullmode() - should be passed a single parameter");
}
ZV_3D_BUILTIN(gpu_set_alphatestenable) {
  SetState(result, argc, args, RS_ALPHATESTENABLE, Read::Bool, Range::Any,
           "gpu_set_alphatestenable() - wrong number of parameters (takes a single true/false parameter)");
}
ZV_3D_BUILTIN(gpu_set_alphatestref) {
  SetState(result, argc, args, RS_ALPHAREF, Read::Integer, Range::Any,
           "gpu_set_alphatestref() - wrong number of parameters (takes a single alpha value (0-255) parameter)");
}

ZV_3D_BUILTIN(gpu_get_stencil_enable) {
  GetState(result, argc, RS_STENCILENABLE, Show::NonZero, "gpu_get_stencil_enable() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_stencil_func) {
  GetState(result, argc, RS_STENCILFUNC, Show::Value, "gpu_get_stencil_func() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_stencil_ref) {
  GetState(result, argc, RS_STENCILREF, Show::Value, "gpu_get_stencil_ref() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_stencil_read_mask) {
  GetState(result, argc, RS_STENCILMASK, Show::Value, "gpu_get_stencil_read_mask() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_stencil_write_mask) {
  GetState(result, argc, RS_STENCILWRITEMASK, Show::Value,
           "gpu_get_stencil_write_mask() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_stencil_fail) {
  GetState(result, argc, RS_STENCILFAIL, Show::Value, "gpu_get_stencil_fail() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_stencil_depth_fail) {
  GetState(result, argc, RS_STENCILZFAIL, Show::Value, "gpu_get_stencil_depth_fail() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_stencil_pass) {
  GetState(result, argc, RS_STENCILPASS, Show::Value, "gpu_get_stencil_pass() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_blendenable) {
  GetState(result, argc, RS_ALPHABLENDENABLE, Show::NonZero, "gpu_get_blendenable() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_ztestenable) {
  GetState(result, argc, RS_ZTESTENABLE, Show::NonZero, "gpu_get_ztestenable() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_zfunc) {
  GetState(result, argc, RS_ZFUNC, Show::Value, "gpu_get_zfunc() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_zwriteenable) {
  GetState(result, argc, RS_ZWRITEENABLE, Show::NonZero, "gpu_get_zwriteenable() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_cullmode) {
  GetState(result, argc, RS_CULLMODE, Show::Value, "gpu_get_cullmode() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_blendmode_src) {
  GetState(result, argc, RS_SRCBLEND, Show::Value, "gpu_get_blendmode_src() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_blendmode_dest) {
  GetState(result, argc, RS_DESTBLEND, Show::Value, "gpu_get_blendmode_dest() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_blendmode_srcalpha) {
  GetState(result, argc, RS_SRCBLENDALPHA, Show::Value, "gpu_get_blendmode_srcalpha() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_blendmode_destalpha) {
  GetState(result, argc, RS_DESTBLENDALPHA, Show::Value,
           "gpu_get_blendmode_destalpha() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_alphatestenable) {
  GetState(result, argc, RS_ALPHATESTENABLE, Show::NonZero, "gpu_get_alphatestenable() - shouldn't take any arguments");
}
ZV_3D_BUILTIN(gpu_get_alphatestref) {
  GetState(result, argc, RS_ALPHAREF, Show::Value, "gpu_get_alphatestref() - shouldn't take any arguments");
}
