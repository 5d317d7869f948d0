// gpu_get_state and gpu_set_state: every render and sampler state copied into a map
// container under its key, and a map's entries copied back into the requested states.
// A map from gpu_get_state restores every state it captured; a hand-made map may hold any
// subset. Both hold the lock of the indexed containers for their whole run.
#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/base/runtime_error.h"
#include "runner/buffer/ds_map.h"
#include "runner/builtins/graphics3d_builtins.h"
#include "runner/builtins/gpu_state_args.h"
#include "runner/render/render_state_manager.h"
#include "runner/value/arguments.h"
#include "runner/value/shared_string.h"

namespace {

struct StateKey {
  const char* key;
  int32_t index;
  bool isFloat;
};

// The blend operations (states 36 and 37) are not in the map.
constexpr StateKey kRenderStateKeys[] = {
    {"blendenable", RS_ALPHABLENDENABLE, false}, {"ztestenable", RS_ZTESTENABLE, false},
    {"zfunc", RS_ZFUNC, false},                   {"zwriteenable", RS_ZWRITEENABLE, false},
    {"fogenable", RS_FOGENABLE, false},           {"fogcolor", RS_FOGCOLOR, false},
    {"fogstart", RS_FOGSTART, true},              {"fogend", RS_FOGEND, true},
    {"cullmode", RS_CULLMODE, false},             {"srcblend", RS_SRCBLEND, false},
    {"destblend", RS_DESTBLEND, false},           {"srcblendalpha", RS_SRCBLENDALPHA, false},
    {"destblendalpha", RS_DESTBLENDALPHA, false}, {"sepalphaenable", RS_SEPARATEALPHABLENDENABLE, false},
    {"colorwriteenable", RS_COLORWRITEENABLE, false}, {"alphatestenable", RS_ALPHATESTENABLE, false},
    {"alphatestref", RS_ALPHAREF, false},         {"alphatestfunc", RS_ALPHAFUNC, false},
    {"stencilenable", RS_STENCILENABLE, false},   {"stencilfunc", RS_STENCILFUNC, false},
    {"stencilref", RS_STENCILREF, false},         {"stencilreadmask", RS_STENCILMASK, false},
    {"stencilwritemask", RS_STENCILWRITEMASK, false}, {"stencilfail", RS_STENCILFAIL, false},
    {"stencilzfail", RS_STENCILZFAIL, false},     {"stencilpass", RS_STENCILPASS, false},
};

// Sampler keys are followed by the stage number ("magfilter3"). Their order matters when
// reading a map back: the first key that is a prefix of the map key wins.
constexpr StateKey kSamplerStateKeys[] = {
    {"magfilter", SS_MAGFILTER, false}, {"minfilter", SS_MINFILTER, false}, {"mipfilter", SS_MIPFILTER, false},
    {"addressu", SS_ADDRESSU, false},   {"addressv", SS_ADDRESSV, false},   {"mipmip", SS_MINMIP, true},
    {"maxmip", SS_MAXMIP, true},        {"mipbias", SS_MIPBIAS, true},      {"maxaniso", SS_MAXANISOTROPY, false},
    {"mipenable", SS_MIPENABLE, false},
};

double StateNumber(const StateKey& key, int32_t value) {
  return key.isFloat ? GpuState_BitsFloat(value) : GpuState_Unsigned(value);
}

// The entry's value read as a builtin argument of the state's kind.
int32_t EntryStateValue(const StateKey& key, BkValue& value) {
  return key.isFloat ? GpuState_FloatBits(BkGF(&value, 0)) : BkGI32(&value, 0);
}

void ApplyEntry(const char* text, BkValue& value) {
  for (const StateKey& key : kRenderStateKeys) {
    if (std::strcmp(text, key.key) == 0) {
      RenderStates().SetRenderState(key.index, EntryStateValue(key, value));
      return;
    }
  }
  for (const StateKey& key : kSamplerStateKeys) {
    const size_t length = std::strlen(key.key);
    if (std::strncmp(text, key.key, length) != 0) continue;
    // No digits reads as stage 0; a stage outside 0..7 is ignored by the manager.
    const int32_t stage = static_cast<int32_t>(std::strtol(text + length, nullptr, 10));
    RenderStates().SetSamplerState(stage, key.index, EntryStateValue(key, value));
    return;
  }
}

}  // namespace

ZV_3D_BUILTIN(gpu_get_state) {
  BkValue_AssignReal(result, -1.0);
  MutexLock lock(DsMutex());
  const int32_t index = DsMap_Create();
  DsMap* map = DsMap_GetByIndex(index);
  for (const StateKey& key : kRenderStateKeys)
    DsMap_AddReal(map, key.key, StateNumber(key, RenderStates().GetRenderState(key.index)));
  for (const StateKey& key : kSamplerStateKeys) {
    for (int32_t stage = 0; stage < kSamplerStageCount; ++stage) {
      const std::string name = key.key + std::to_string(stage);
      DsMap_AddReal(map, name.c_str(), StateNumber(key, RenderStates().GetSamplerState(stage, key.index)));
    }
  }
  BkValue_AssignReal(result, index);
}

ZV_3D_BUILTIN(gpu_set_state) {
  if (!GpuArgs_Expect(result, argc, 1, -1.0, "gpu_set_state() - wrong number of arguments - should take ds_map")) return;
  MutexLock lock(DsMutex());
  const DsMap* map = DsMap_GetByIndex(BkGI32(args, 0));
  if (!map) {
    ShowRuntimeErrorText("gpu_set_state() - ds_map index is invalid");
    return;
  }
  for (int32_t position = 0; const DsMapEntry* entry = DsMap_EntryAt(map, position); ++position) {
    if (BkValue_Kind(entry->key) != KIND_STRING) continue;
    BkValue value = entry->value;  // a bitwise view for the argument readers, as a call passes it
    ApplyEntry(BkValue_StringText(entry->key), value);
  }
}
