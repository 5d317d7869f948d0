#include "runner/room/layer_element_clip.h"

#include <algorithm>

#include "runner/render/camera_manager.h"
#include "runner/render/graphics_core.h"
#include "runner/render/transform.h"
#include "runner/render/vertex_batch.h"
#include "runner/render/view_camera.h"
#include "runner/room/room.h"
#include "runner/room/room_state.h"

namespace {

// The clip rectangle (left, top, right, bottom, inclusive) in window pixels as x, y,
// width, height: room and UI layers are already in pixels; other layers are scaled by the
// camera's view to its port; a UI layer's corners go through the GUI view.
void ScissorBox(const RoomLayer& layer, const float clip[4], float box[4]) {
  const GraphicsView& view = Graphics_View();
  float sx = 1, sy = 1, ox = 0, oy = 0;
  if (layer.kind != 1 && layer.kind != 4) {
    const ViewCamera* camera = Cameras().GetActiveCamera();
    if (camera && camera->viewWidth != 0 && camera->viewHeight != 0) {
      sx = static_cast<float>(view.viewport[2]) / camera->viewWidth;
      sy = static_cast<float>(view.viewport[3]) / camera->viewHeight;
    }
  }
  const CRoom* room = CurrentRoom_Get();
  if (room && room->viewsEnabled) {
    ox = static_cast<float>(view.viewport[0]);
    oy = static_cast<float>(view.viewport[1]);
  }
  float left = clip[0] * sx + ox, top = clip[1] * sy + oy;
  float width = (clip[2] - clip[0] + 1) * sx, height = (clip[3] - clip[1] + 1) * sy;
  if (layer.kind == 4) {
    Matrix4 m;
    Matrix_Get(MATRIX_VIEW, m);
    const float hw = static_cast<float>(view.renderWidth) / 2.0f, hh = static_cast<float>(view.renderHeight) / 2.0f;
    auto mapX = [&](float x, float y) { return x * m.m[0] + y * m.m[4] + m.m[12] + hw; };
    auto mapY = [&](float x, float y) { return x * m.m[1] + y * m.m[5] + m.m[13] + hh; };
    const float right = left + width, bottom = top + height;
    const float mappedLeft = mapX(left, top), mappedTop = mapY(left, top);
    width = mapX(right, bottom) - mappedLeft;
    height = mapY(right, bottom) - mappedTop;
    left = mappedLeft;
    top = mappedTop;
  }
  box[0] = left;
  box[1] = top;
  box[2] = width;
  box[3] = height;
}

}  // namespace

ElementClip::ElementClip() {
  for (int32_t i = 0; i < 4; ++i) saved_[i] = Graphics_View().scissor[i];
}

void ElementClip::Apply(const RoomLayer& layer, const LayerElement& element) {
  if (!element.hasClipRect) {
    End();
    return;
  }
  if (active_ && std::equal(element.clipRect, element.clipRect + 4, rect_)) return;
  std::copy(element.clipRect, element.clipRect + 4, rect_);
  active_ = true;
  float box[4];
  ScissorBox(layer, element.clipRect, box);
  // What is batched was meant for the scissor it was drawn under.
  Batch_Flush();
  Graphics_SetScissorRect(static_cast<int32_t>(box[0]), static_cast<int32_t>(box[1]), static_cast<int32_t>(box[2]),
                          static_cast<int32_t>(box[3]));
}

void ElementClip::End() {
  if (!active_) return;
  active_ = false;
  Batch_Flush();
  Graphics_SetScissorRect(saved_[0], saved_[1], saved_[2], saved_[3]);
}
