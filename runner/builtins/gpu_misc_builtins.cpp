// The flush builtins, the draw depth, sprite culling, the GPU state stack and the scissor
// rectangle. The depth, the culling switch and the scissor are not part of the state
// stack: a pop leaves them as they are.
#include "runner/base/runtime_error.h"
#include "runner/builtins/graphics3d_builtins.h"
#include "runner/builtins/gpu_state_args.h"
#include "runner/render/draw_depth.h"
#include "runner/render/draw_settings.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/graphics_core.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/vertex_batch.h"
#include "runner/script/debug_log.h"
#include "runner/texture/texture_table.h"
#include "runner/value/arguments.h"
#include "runner/value/convert.h"
#include "runner/value/object.h"
#include "runner/value/struct_runtime.h"
#include "runner/value/struct_setup.h"

namespace {

// The debugger's message kind of renderer notices.
constexpr int kDebugLogKindNotice = 4;

// Render targets (surfaces) stay on the device: their pixels exist only there, so
// releasing them would lose what was drawn into them.
bool KeptByTextureFlush(const GpuTexture* texture) {
  return (texture->flags & kGpuTextureProtected) != 0 || (texture->device && texture->device->renderTarget);
}

// Every other texture slot's device texture leaves the device; the records stay and are
// made resident again from their stored images when next drawn.
void ReleaseDeviceTextures() {
  for (int32_t index = 0; index < Texture_SlotCount(); ++index) {
    GpuTexture* texture = Texture_GetGpuTexture(index);
    if (texture && !KeptByTextureFlush(texture)) GpuTexture_Release(texture);
  }
}

// Reads a member of the scissor struct; false when the struct does not have it.
bool ScissorMember(BkObjectBase* object, const char* name, int32_t& out) {
  const BkValue* member = object->FindMemberByName(name);
  if (!member || BkValue_Kind(*member) == KIND_UNSET) return false;
  out = BkValue_ToInt32(*member);
  return true;
}

}  // namespace

ZV_3D_BUILTIN(draw_texture_flush) {
  BkValue_AssignReal(result, 0.0);
  Batch_Flush();
  ReleaseDeviceTextures();
  DebugLog_Add(kDebugLogKindNotice, "Flushed all textures");
}

ZV_3D_BUILTIN(draw_flush) {
  BkValue_AssignReal(result, 0.0);
  Batch_Flush();
}

ZV_3D_BUILTIN(gpu_set_sprite_cull) {
  if (!GpuArgs_Expect(result, argc, 1, -1.0, "gpu_set_sprite_cull() - should be given a single parameter")) return;
  Draw_Settings().spriteCullDisabled = !BkGB(args, 0);
}

ZV_3D_BUILTIN(gpu_get_sprite_cull) {
  if (!GpuArgs_Expect(result, argc, 0, 0.0, "gpu_get_sprite_cull() - shouldn't take any arguments")) return;
  BkValue_AssignReal(result, Draw_Settings().spriteCullDisabled ? 0.0 : 1.0);
}

ZV_3D_BUILTIN(gpu_set_depth) {
  if (!GpuArgs_Expect(result, argc, 1, -1.0,
                      "gpu_set_depth() - wrong number of parameters (takes a single numeric parameter)"))
    return;
  Draw_Depth() = static_cast<float>(BkGR(args, 0));
}

ZV_3D_BUILTIN(gpu_get_depth) {
  if (!GpuArgs_Expect(result, argc, 0, 0.0, "gpu_get_depth() - shouldn't take any arguments")) return;
  BkValue_AssignReal(result, Draw_Depth());
}

ZV_3D_BUILTIN(gpu_push_state) { RenderStates().PushState(); }

// Textures are not bound again: a script's pop restores states, not stage textures.
ZV_3D_BUILTIN(gpu_pop_state) { RenderStates().PopState(false); }

ZV_3D_BUILTIN(gpu_set_scissor) {
  Batch_Flush();
  int32_t x = 0, y = 0, w = 0, h = 0;
  if (argc >= 1 && BkValue_Kind(args[0]) == KIND_STRUCT && args[0].obj) {
    BkObjectBase* rect = args[0].obj;
    // A struct lacking a member changes nothing.
    if (!ScissorMember(rect, "x", x) || !ScissorMember(rect, "y", y) || !ScissorMember(rect, "w", w) ||
        !ScissorMember(rect, "h", h))
      return;
  } else if (argc == 4) {
    x = BkGI32(args, 0);
    y = BkGI32(args, 1);
    w = BkGI32(args, 2);
    h = BkGI32(args, 3);
  } else {
    // Neither form: refused rather than reading arguments that were not passed.
    ShowRuntimeErrorText("gpu_set_scissor() - should be passed a struct with x, y, w and h or four parameters");
    return;
  }
  Graphics_SetScissorRect(x, y, w, h);
}

ZV_3D_BUILTIN(gpu_get_scissor) {
  BkValue rect;
  rect.flags = 0;
  BkValue_ConstructStruct(rect, StructObject_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT));
  Struct_InitPlainObject(rect);
  BkValue_Free(result);
  result = rect;
  const int32_t* scissor = Graphics_View().scissor;
  rect.obj->SetMemberInt("x", scissor[0], 7);
  rect.obj->SetMemberInt("y", scissor[1], 7);
  rect.obj->SetMemberInt("w", scissor[2], 7);
  rect.obj->SetMemberInt("h", scissor[3], 7);
}
