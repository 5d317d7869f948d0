// A camera following its target, once per frame for each visible view.
#include <algorithm>
#include <cmath>

#include "runner/render/view_camera.h"

namespace {

// The new left (or top) edge on one axis: the target at `position` keeps `border` from
// both edges, or is centred when the borders leave no room between them.
float FollowAxis(float position, float edge, float size, float border) {
  if (2.0f * border >= size) return position - size / 2.0f;
  if (position - border < edge) return position - border;
  if (edge + size < position + border) return position + border - size;
  return edge;
}

// Kept inside the room; a view larger than the room ends up at room size - view size,
// which is negative: the far edge wins.
float ClampToRoom(float edge, float size, bool haveRoom, int32_t roomSize) {
  edge = std::max(edge, 0.0f);
  if (haveRoom && edge + size > static_cast<float>(roomSize)) edge = static_cast<float>(roomSize) - size;
  return edge;
}

// At most `speed` towards `wanted`; a negative speed is unlimited.
float LimitSpeed(float wanted, float current, float speed) {
  if (speed < 0.0f || std::fabs(wanted - current) <= speed) return wanted;
  return wanted > current ? current + speed : current - speed;
}

}  // namespace

void ViewCamera::UpdateFollow() {
  if (RunScript(updateScript)) {
    if (dirty) Rebuild();
    return;
  }
  const CameraServices& services = Camera_Services();
  float x = 0, y = 0;
  if (target < 0 || !services.targetPosition || !services.targetPosition(target, &x, &y)) {
    if (dirty) Rebuild();
    return;
  }
  const float ix = std::floor(x), iy = std::floor(y);
  int32_t roomWidth = 0, roomHeight = 0;
  const bool haveRoom = services.roomSize && services.roomSize(&roomWidth, &roomHeight);
  float nx = FollowAxis(ix, viewX, viewWidth, borderX);
  float ny = FollowAxis(iy, viewY, viewHeight, borderY);
  nx = ClampToRoom(nx, viewWidth, haveRoom, roomWidth);
  ny = ClampToRoom(ny, viewHeight, haveRoom, roomHeight);
  nx = LimitSpeed(nx, viewX, speedX);
  ny = LimitSpeed(ny, viewY, speedY);
  viewX = nx;
  viewY = ny;
  const float cx = nx + viewWidth / 2.0f, cy = ny + viewHeight / 2.0f;
  if (projMatrix.m[11] == 0.0f)
    BuildOrthographic(cx, cy);
  else
    BuildPerspective(cx, cy);
}
