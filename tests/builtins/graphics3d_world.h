// The struct world with the "3D.." group registered as well (matrices, the matrix stack,
// GPU states and lights), the renderer's requested states, the draw settings, the lights
// and the maps put back to their start values around each test, and helpers that read
// results as numbers.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "builtins/array_world.h"
#include "runner/buffer/ds_map.h"
#include "runner/builtins/graphics3d_builtins.h"
#include "runner/builtins/matrix_stack.h"
#include "runner/render/draw_depth.h"
#include "runner/render/draw_settings.h"
#include "runner/render/lights.h"
#include "runner/render/render_state_manager.h"
#include "runner/script/debug_log.h"

class Graphics3DWorld : public ArrayWorld {
 protected:
  void SetUp() override {
    ArrayWorld::SetUp();
    Function_AddTable(Graphics3DGroup_Builtins());
    MatrixStack_Reset();
    RenderStates().Reset();
    Draw_Settings() = DrawSettings{};
    Draw_Depth() = 0.0f;
    Lights_Reset();
  }
  void TearDown() override {
    DsMap_DestroyAll();
    DebugLog_TakeAll();
    RenderStates().Reset();
    Lights_Reset();
    Draw_Settings() = DrawSettings{};
    Draw_Depth() = 0.0f;
    ArrayWorld::TearDown();
  }

  static double Number(const tv::Owned& r) { return r.kind() == KIND_REAL ? r.v.real : std::nan("kind"); }
  // The numbers of an array result (NaN for an element that is not a number); empty for
  // any other kind.
  static std::vector<double> Reals(const BkValue& v) {
    std::vector<double> out;
    if (BkValue_Kind(v) != KIND_ARRAY || !v.arr) return out;
    for (int32_t i = 0; i < v.arr->length; ++i) {
      const BkValue& e = v.arr->elements[i];
      out.push_back(BkValue_Kind(e) == KIND_REAL ? e.real : std::nan("kind"));
    }
    return out;
  }
  static std::vector<double> Reals(const tv::Owned& r) { return Reals(r.v); }
  // A 16-number matrix array the fixture keeps.
  BkValue MatrixValue(const float m[16]) {
    BkValue v = Array({});
    for (int i = 0; i < 16; ++i) BkValue_ArrayAppend(v, tv::Real(m[i]));
    return v;
  }
  // The single error reported since the last clear, or a note of how many there were.
  std::string OnlyError() const { return errors.only(); }
};
