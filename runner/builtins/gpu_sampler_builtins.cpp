// The sampler-state builtins. Each family reads and writes one sampler state (two for the
// filter and the repeat switches, which set both directions) on every stage at once or on
// one stage (`_ext`). An `_ext` stage outside 0..7 is ignored without a message: the
// setter changes nothing and the getter answers its initial number.
#include "runner/base/console.h"
#include "runner/builtins/graphics3d_builtins.h"
#include "runner/builtins/gpu_state_args.h"
#include "runner/render/render_state_manager.h"
#include "runner/value/arguments.h"

namespace {

// How a family turns a script value into its state and back.
enum class Coding {
  Linear,      // bool: 1 linear, 0 point
  Repeat,      // bool: 0 wrap, 1 clamp
  Integer,     // any integer
  Float,       // a real stored as the bits of a 32-bit float
  Anisotropy,  // an integer 1..16; others are refused with a console line
};

struct SamplerFamily {
  int32_t state;
  int32_t secondState;  // -1 when the family writes one state
  Coding coding;
  double getterInitial;
  const char* setMessage;
  const char* setExtMessage;
  const char* getMessage;
  const char* getExtMessage;
};

bool InStageRange(int32_t stage) { return stage >= 0 && stage < kSamplerStageCount; }

// Reads argument `n` as the family's state value; false when the value is refused.
bool ReadValue(const SamplerFamily& family, BkValue* args, int n, int32_t& value) {
  switch (family.coding) {
    case Coding::Linear: value = BkGB(args, n) ? 1 : 0; return true;
    case Coding::Repeat: value = BkGB(args, n) ? 0 : 1; return true;
    case Coding::Integer: value = BkGI32(args, n); return true;
    case Coding::Float: value = GpuState_FloatBits(BkGF(args, n)); return true;
    case Coding::Anisotropy:
      value = BkGI32(args, n);
      if (value >= 1 && value <= 16) return true;
      DebugConsole_Get()->Output("gpu_set_tex_max_aniso() - value must be between 1 and 16\n");
      return false;
  }
  return false;
}

double ShowValue(const SamplerFamily& family, int32_t state) {
  switch (family.coding) {
    case Coding::Linear: return state == 1 ? 1.0 : 0.0;
    case Coding::Repeat: return state == 0 ? 1.0 : 0.0;
    case Coding::Float: return GpuState_BitsFloat(state);
    default: return GpuState_Unsigned(state);
  }
}

void WriteStage(const SamplerFamily& family, int32_t stage, int32_t value) {
  RenderStates().SetSamplerState(stage, family.state, value);
  if (family.secondState >= 0) RenderStates().SetSamplerState(stage, family.secondState, value);
}

void SetAllStages(const SamplerFamily& family, BkValue& result, int argc, BkValue* args) {
  if (!GpuArgs_Expect(result, argc, 1, -1.0, family.setMessage)) return;
  int32_t value = 0;
  if (!ReadValue(family, args, 0, value)) return;
  for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) WriteStage(family, stage, value);
}

void SetOneStage(const SamplerFamily& family, BkValue& result, int argc, BkValue* args) {
  if (!GpuArgs_Expect(result, argc, 2, -1.0, family.setExtMessage)) return;
  const int32_t stage = BkGI32(args, 0);
  int32_t value = 0;
  // The value is checked before the stage: a bad anisotropy is reported on any stage.
  if (!ReadValue(family, args, 1, value) || !InStageRange(stage)) return;
  WriteStage(family, stage, value);
}

void GetStageZero(const SamplerFamily& family, BkValue& result, int argc) {
  if (!GpuArgs_Expect(result, argc, 0, family.getterInitial, family.getMessage)) return;
  BkValue_AssignReal(result, ShowValue(family, RenderStates().GetSamplerState(0, family.state)));
}

void GetOneStage(const SamplerFamily& family, BkValue& result, int argc, BkValue* args) {
  if (!GpuArgs_Expect(result, argc, 1, family.getterInitial, family.getExtMessage)) return;
  const int32_t stage = BkGI32(args, 0);
  if (!InStageRange(stage)) return;
  BkValue_AssignReal(result, ShowValue(family, RenderStates().GetSamplerState(stage, family.state)));
}

constexpr SamplerFamily kTexFilter{SS_MAGFILTER, SS_MINFILTER, Coding::Linear, 0.0,
                                   "gpu_set_texfilter() - should be passed a single parameter",
                                   "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)",
                                   "gpu_get_texfilter() - shouldn't take any arguments",
                                   "gpu_get_texfilter_ext() - wrong number of arguments - should take stage index"};
constexpr SamplerFamily kTexRepeat{SS_ADDRESSU, SS_ADDRESSV, Coding::Repeat, 0.0,
                                   "gpu_set_texrepeat() - should be passed a single parameter",
                                   "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)",
                                   "gpu_get_texrepeat() - shouldn't take any arguments",
                                   "gpu_get_texrepeat_ext() - wrong number of arguments - should take stage index"};
constexpr SamplerFamily kTexMipFilter{
    SS_MIPFILTER, -1, Coding::Integer, -1.0, "gpu_set_texmipfilter() - should be passed a single parameter",
    "gpu_set_texmipfilter_ext() - incorrect number of parameters, should be (stage,filter)",
    "gpu_get_texmipfilter() - shouldn't take any arguments",
    "gpu_get_texmipfilter_ext() - incorrect number of parameters, should take stage index"};
constexpr SamplerFamily kTexMipBias{
    SS_MIPBIAS, -1, Coding::Float, -1.0, "gpu_set_texmipbias() - should be passed a single parameter",
    "gpu_set_texmipbias_ext() - incorrect number of parameters, should be (stage,bias)",
    "gpu_get_texmipbias() - shouldn't take any parameters",
    "gpu_get_texmipbias_ext() - incorrect number of parameters, should take stage index"};
constexpr SamplerFamily kTexMinMip{
    SS_MINMIP, -1, Coding::Float, -1.0, "gpu_set_texminmip() - should be passed a single parameter",
    "gpu_set_texminmip_ext() - incorrect number of parameters, should be (stage,minmip)",
    "gpu_get_texminmip() - shouldn't take any parameters",
    "gpu_get_texminmip_ext() - incorrect number of parameters, should take stage index"};
constexpr SamplerFamily kTexMaxMip{SS_MAXMIP, -1, Coding::Float, -1.0,
                                   "gpu_set_texmaxmip() - should be passed a single parameter",
                                   "gpu_set_texmaxmip_ext() - incorrect number of parameters, should be (stage,maxmip)",
                                   "gpu_get_texmaxmip() - shouldn't take any parameters",
                                   "gpu_get_texmaxmip_ext() - should take stage index"};
constexpr SamplerFamily kTexMaxAniso{
    SS_MAXANISOTROPY, -1, Coding::Anisotropy, -1.0, "gpu_set_texmaxaniso() - should be passed a single parameter",
    "gpu_set_texmaxaniso_ext() - incorrect number of parameters, should be (stage,maxaniso)",
    "gpu_get_texmaxaniso() - shouldn't take any parameters", "gpu_get_texmaxaniso_ext() - should take stage index"};
constexpr SamplerFamily kTexMipEnable{
    SS_MIPENABLE, -1, Coding::Integer, -1.0, "gpu_set_texmipenable() - should be passed a single parameter",
    "gpu_set_texmipenable_ext() - incorrect number of parameters, should be (stage,mipenable)",
    "gpu_get_texmipenable() - shouldn't take any parameters", "gpu_get_texmipenable_ext() - should take stage index"};

}  // namespace

#define ZV_3D_SAMPLER_FAMILY_BODIES(base, family)                                             \
  ZV_3D_BUILTIN(gpu_set_##base) { SetAllStages(family, result, argc, args); }               \
  ZV_3D_BUILTIN(gpu_set_##base##_ext) { SetOneStage(family, result, argc, args); }          \
  ZV_3D_BUILTIN(gpu_get_##base) { GetStageZero(family, result, argc); }                     \
  ZV_3D_BUILTIN(gpu_get_##base##_ext) { GetOneStage(family, result, argc, args); }

ZV_3D_SAMPLER_FAMILY_BODIES(texfilter, kTexFilter)
ZV_3D_SAMPLER_FAMILY_BODIES(texrepeat, kTexRepeat)
ZV_3D_SAMPLER_FAMILY_BODIES(tex_mip_filter, kTexMipFilter)
ZV_3D_SAMPLER_FAMILY_BODIES(tex_mip_bias, kTexMipBias)
ZV_3D_SAMPLER_FAMILY_BODIES(tex_min_mip, kTexMinMip)
ZV_3D_SAMPLER_FAMILY_BODIES(tex_max_mip, kTexMaxMip)
ZV_3D_SAMPLER_FAMILY_BODIES(tex_max_aniso, kTexMaxAniso)
ZV_3D_SAMPLER_FAMILY_BODIES(tex_mip_enable, kTexMipEnable)
