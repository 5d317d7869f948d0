// Blend modes and blend equations, colour-write masks and fog. A blend mode or an
// equation sets the colour and alpha halves together and turns separate alpha blending
// off; the `_sepalpha` forms set the halves apart and turn it on.
#include "runner/base/runtime_error.h"
#include "runner/builtins/graphics3d_builtins.h"
#include "runner/builtins/gpu_state_args.h"
#include "runner/builtins/matrix_values.h"
#include "runner/render/render_state_manager.h"
#include "runner/value/arguments.h"

namespace {

RenderStateManager& States() { return RenderStates(); }

void SetBlendFactors(int32_t source, int32_t destination, int32_t sourceAlpha, int32_t destinationAlpha) {
  States().SetRenderState(RS_SRCBLEND, source);
  States().SetRenderState(RS_DESTBLEND, destination);
  States().SetRenderState(RS_SRCBLENDALPHA, sourceAlpha);
  States().SetRenderState(RS_DESTBLENDALPHA, destinationAlpha);
}

// Script blend equations 1..5 and the operation codes they stand for; any other script
// value is add, and an operation code outside the list reads back as add.
constexpr int32_t kEquationOperations[6] = {BLENDOP_ADD, BLENDOP_ADD, BLENDOP_MAX, BLENDOP_REVSUBTRACT, BLENDOP_MIN,
                                            BLENDOP_SUBTRACT};
int32_t EquationToOperation(int32_t equation) {
  return equation >= 1 && equation <= 5 ? kEquationOperations[equation] : BLENDOP_ADD;
}
int32_t OperationToEquation(int32_t operation) {
  switch (operation) {
    case BLENDOP_MAX: return 2;
    case BLENDOP_REVSUBTRACT: return 3;
    case BLENDOP_MIN: return 4;
    case BLENDOP_SUBTRACT: return 5;
    default: return 1;
  }
}

}  // namespace

ZV_3D_BUILTIN(gpu_set_blendmode) {
  if (!GpuArgs_Expect(result, argc, 1, -1.0, "gpu_set_blendmode() - should be passed a single parameter")) return;
  int32_t source = BLEND_SRCALPHA, destination = BLEND_INVSRCALPHA, operation = BLENDOP_ADD;
  switch (BkGI32(args, 0)) {
    case 1: destination = BLEND_ONE; break;
    case 2: destination = BLEND_INVSRCCOLOR; break;
    case 3: source = BLEND_ZERO; destination = BLEND_INVSRCCOLOR; break;
    case 4: source = BLEND_ONE; destination = BLEND_ONE; operation = BLENDOP_MIN; break;
    case 5: destination = BLEND_ONE; operation = BLENDOP_SUBTRACT; break;
    default: break;
  }
  SetBlendFactors(source, destination, source, destination);
  States().SetRenderState(RS_BLENDOP, operation);
  States().SetRenderState(RS_BLENDOPALPHA, operation);
  States().SetRenderState(RS_SEPARATEALPHABLENDENABLE, 0);
}

ZV_3D_BUILTIN(gpu_set_blendmode_ext) {
  BkValue_AssignReal(result, -1.0);
  BkValue* values = ScriptArgs_ValuesOrArray(argc, args, 2, true, "gpu_set_blendmode_ext() - should be passed two parameters",
                                             "gpu_set_blendmode_ext() - invalid array (must be 2 values)");
  if (!values) return;
  const int32_t source = BkGI32(values, 0), destination = BkGI32(values, 1);
  SetBlendFactors(source, destination, source, destination);
  States().SetRenderState(RS_SEPARATEALPHABLENDENABLE, 0);
}

ZV_3D_BUILTIN(gpu_set_blendmode_ext_sepalpha) {
  BkValue_AssignReal(result, -1.0);
  BkValue* values =
      ScriptArgs_ValuesOrArray(argc, args, 4, false, "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters",
                               "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)");
  if (!values) return;
  const int32_t source = BkGI32(values, 0), destination = BkGI32(values, 1);
  const int32_t sourceAlpha = BkGI32(values, 2), destinationAlpha = BkGI32(values, 3);
  SetBlendFactors(source, destination, sourceAlpha, destinationAlpha);
  States().SetRenderState(RS_SEPARATEALPHABLENDENABLE, 1);
}

ZV_3D_BUILTIN(gpu_set_blendequation) {
  if (!GpuArgs_Expect(result, argc, 1, -1.0, "gpu_set_blendequation() - should be passed a single parameter")) return;
  const int32_t operation = EquationToOperation(BkGI32(args, 0));
  States().SetRenderState(RS_BLENDOP, operation);
  States().SetRenderState(RS_BLENDOPALPHA, operation);
  States().SetRenderState(RS_SEPARATEALPHABLENDENABLE, 0);
}

ZV_3D_BUILTIN(gpu_set_blendequation_sepalpha) {
  if (!GpuArgs_Expect(result, argc, 2, -1.0, "gpu_set_blendequation() - should be passed two parameters")) return;
  const int32_t colour = EquationToOperation(BkGI32(args, 0));
  const int32_t alpha = EquationToOperation(BkGI32(args, 1));
  States().SetRenderState(RS_BLENDOP, colour);
  States().SetRenderState(RS_BLENDOPALPHA, alpha);
  States().SetRenderState(RS_SEPARATEALPHABLENDENABLE, 1);
}

ZV_3D_BUILTIN(gpu_set_colorwriteenable) {
  BkValue_AssignReal(result, -1.0);
  BkValue* values =
      ScriptArgs_ValuesOrArray(argc, args, 4, false, "gpu_set_colourwriteenable() - should be passed four parameters",
                               "gpu_set_colourwriteenable() - invalid array (must be 4 values)");
  if (!values) return;
  int32_t mask = 0;
  for (int i = 0; i < 4; ++i)
    if (BkGI32(values, i) != 0) mask |= 1 << i;
  States().SetRenderState(RS_COLORWRITEENABLE, mask);
}

ZV_3D_BUILTIN(gpu_set_fog) {
  BkValue_AssignReal(result, -1.0);
  BkValue* values = ScriptArgs_ValuesOrArray(
      argc, args, 4, false, "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))",
      "gpu_set_fog() - invalid array (must be 4 values)");
  if (!values) return;
  const int32_t enable = BkGI32(values, 0);
  const int32_t colour = BkGI32(values, 1);
  const float start = BkGF(values, 2), end = BkGF(values, 3);
  States().SetRenderState(RS_FOGENABLE, enable);
  // Turning fog off keeps the colour and range for the next time it is turned on.
  if (enable == 0) return;
  States().SetRenderState(RS_FOGCOLOR, static_cast<int32_t>((static_cast<uint32_t>(colour) & 0xFFFFFFu) | 0xFF000000u));
  States().SetRenderState(RS_FOGSTART, GpuState_FloatBits(start));
  States().SetRenderState(RS_FOGEND, GpuState_FloatBits(end));
}

ZV_3D_BUILTIN(gpu_get_fog) {
  const double fog[4] = {States().GetRenderState(RS_FOGENABLE) != 0 ? 1.0 : 0.0,
                         GpuState_Unsigned(States().GetRenderState(RS_FOGCOLOR)),
                         GpuState_BitsFloat(States().GetRenderState(RS_FOGSTART)),
                         GpuState_BitsFloat(States().GetRenderState(RS_FOGEND))};
  ScriptNumbers_SetResult(result, fog, 4);
}

ZV_3D_BUILTIN(gpu_get_blendmode) {
  if (!GpuArgs_Expect(result, argc, 0, -1.0, "gpu_get_blendmode() - shouldn't take any arguments")) return;
  const int32_t s = States().GetRenderState(RS_SRCBLEND), d = States().GetRenderState(RS_DESTBLEND);
  // Only a pair that colour and alpha share names a mode; the operations are not read.
  if (s != States().GetRenderState(RS_SRCBLENDALPHA) || d != States().GetRenderState(RS_DESTBLENDALPHA)) return;
  double mode = -1.0;
  if (s == BLEND_ZERO && d == BLEND_INVSRCCOLOR) mode = 3;
  if (s == BLEND_SRCALPHA && d == BLEND_ONE) mode = 1;
  if (s == BLEND_SRCALPHA && d == BLEND_INVSRCCOLOR) mode = 2;
  if (s == BLEND_SRCALPHA && d == BLEND_INVSRCALPHA) mode = 0;
  BkValue_AssignReal(result, mode);
}

ZV_3D_BUILTIN(gpu_get_blendmode_ext) {
  if (!GpuArgs_Expect(result, argc, 0, -1.0, "gpu_get_blendmode_ext() - shouldn't take any arguments")) return;
  const double pair[2] = {GpuState_Unsigned(States().GetRenderState(RS_SRCBLEND)),
                          GpuState_Unsigned(States().GetRenderState(RS_DESTBLEND))};
  ScriptNumbers_SetResult(result, pair, 2);
}

ZV_3D_BUILTIN(gpu_get_blendmode_ext_sepalpha) {
  if (!GpuArgs_Expect(result, argc, 0, -1.0, "gpu_get_blendmode_ext_sepalpha() - shouldn't take any arguments")) return;
  const double factors[4] = {GpuState_Unsigned(States().GetRenderState(RS_SRCBLEND)),
                             GpuState_Unsigned(States().GetRenderState(RS_DESTBLEND)),
                             GpuState_Unsigned(States().GetRenderState(RS_SRCBLENDALPHA)),
                             GpuState_Unsigned(States().GetRenderState(RS_DESTBLENDALPHA))};
  ScriptNumbers_SetResult(result, factors, 4);
}

ZV_3D_BUILTIN(gpu_get_blendequation) {
  if (!GpuArgs_Expect(result, argc, 0, 0.0, "gpu_get_blendequation() - shouldn't take any arguments")) return;
  BkValue_AssignReal(result, OperationToEquation(States().GetRenderState(RS_BLENDOP)));
}

ZV_3D_BUILTIN(gpu_get_blendequation_sepalpha) {
  if (!GpuArgs_Expect(result, argc, 0, -1.0, "gpu_get_blendequation_sepalpha() - shouldn't take any arguments")) return;
  const double equations[2] = {static_cast<double>(OperationToEquation(States().GetRenderState(RS_BLENDOP))),
                               static_cast<double>(OperationToEquation(States().GetRenderState(RS_BLENDOPALPHA)))};
  ScriptNumbers_SetResult(result, equations, 2);
}

ZV_3D_BUILTIN(gpu_get_colorwriteenable) {
  if (!GpuArgs_Expect(result, argc, 0, 0.0, "gpu_get_colorwriteenable_r() - shouldn't take any arguments")) return;
  const int32_t mask = States().GetRenderState(RS_COLORWRITEENABLE);
  const double channels[4] = {(mask & 1) ? 1.0 : 0.0, (mask & 2) ? 1.0 : 0.0, (mask & 4) ? 1.0 : 0.0,
                              (mask & 8) ? 1.0 : 0.0};
  ScriptNumbers_SetResult(result, channels, 4);
}
