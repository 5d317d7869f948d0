// Layer builtins that choose the room the layer builtins act on and force one drawing
// depth for tile and layer drawing.
#include "runner/room/layer_builtin_args.h"
#include "runner/room/layer_builtins.h"
#include "runner/value/arguments.h"

ZV_LAYER_BUILTIN_IMPL(layer_set_target_room) {
  // Registered without a count check: a call without the room changes nothing.
  if (argc < 1) return;
  LayerTargetRoom = BkGI32(args, 0);
}

ZV_LAYER_BUILTIN_IMPL(layer_get_target_room) { BkValue_AssignReal(result, LayerTargetRoom); }

ZV_LAYER_BUILTIN_IMPL(layer_reset_target_room) { LayerTargetRoom = -1; }

ZV_LAYER_BUILTIN_IMPL(layer_force_draw_depth) {
  if (!LayerArgs_CheckCount(argc, 2, "layer_force_draw_depth() - takes two parameters")) return;
  LayerForceDrawDepth = BkGB(args, 0);
  LayerForcedDepth = LayerDepth_Clamp(static_cast<float>(BkGI32(args, 1)));
}

ZV_LAYER_BUILTIN_IMPL(layer_is_draw_depth_forced) { BkValue_AssignReal(result, LayerForceDrawDepth ? 1 : 0); }

ZV_LAYER_BUILTIN_IMPL(layer_get_forced_depth) { BkValue_AssignReal(result, LayerForcedDepth); }
