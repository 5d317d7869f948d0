// View_ApplyCamera and its cache of ready 2D camera matrices.
#include "runner/render/view_apply.h"

#include <cmath>
#include <memory>

#include "runner/render/camera_manager.h"
#include "runner/render/graphics_core.h"
#include "runner/value/operators.h"

namespace {

constexpr int32_t kCacheEntries = 16;

struct CacheEntry {
  std::unique_ptr<ViewCamera> camera;  // null while the entry is empty
  int64_t stamp = -1;                  // frame of its last use
};

CacheEntry* Cache() {
  static auto* entries = new CacheEntry[kCacheEntries];
  return entries;
}

bool Near(float a, float b) { return std::fabs(static_cast<double>(a) - b) <= g_CompareEpsilon; }

bool Shows(const ViewCamera& camera, float x, float y, float width, float height, float angle) {
  return Near(camera.viewHeight, height) && Near(camera.viewWidth, width) && Near(camera.viewX, x) &&
         Near(camera.viewY, y) && Near(camera.angle, angle);
}

void ApplyPerspective(float x, float y, float width, float height, float angle, ViewCamera* camera) {
  const float radians = -angle * kDegreesToRadians;
  const float eye[3] = {x + width / 2.0f, y + height / 2.0f, -width};
  const float at[3] = {x + width / 2.0f, y + height / 2.0f, 0.0f};
  const float up[3] = {std::sin(radians), std::cos(radians), 0.0f};
  Matrix4 view, projection;
  Matrix_BuildLookAt(view, eye, at, up);
  Matrix_BuildPerspective(projection, 1.0f, width != 0.0f ? -height / width : 0.0f, 1.0f, 32000.0f);
  camera->SetViewMatrix(view);
  camera->SetProjMatrix(projection);
  camera->Update();
  GraphicsView& graphics = Graphics_View();
  graphics.viewRect[0] = x;
  graphics.viewRect[1] = y;
  graphics.viewRect[2] = width;
  graphics.viewRect[3] = height;
  graphics.viewAngle = angle;
  Graphics_SetCullRect(x, y, width, height, angle);
}

}  // namespace

void View_ApplyCamera(float x, float y, float width, float height, float angle, ViewCamera* camera) {
  if (!camera) return;
  if (!camera->is2D) {
    ApplyPerspective(x, y, width, height, angle, camera);
    return;
  }
  const int64_t frame = Graphics_View().frameCount;
  CacheEntry* cache = Cache();
  for (int32_t i = 0; i < kCacheEntries; ++i) {
    if (cache[i].camera && Shows(*cache[i].camera, x, y, width, height, angle)) {
      cache[i].stamp = frame;
      camera->CopyTransforms(*cache[i].camera);
      camera->Update();
      return;
    }
  }
  camera->viewX = x;
  camera->viewY = y;
  camera->viewWidth = width;
  camera->viewHeight = height;
  camera->angle = angle;
  camera->BuildOrthographic(x + width / 2.0f, y + height / 2.0f);
  camera->Update();
  // The first empty entry, else the least recently used (the first of equals).
  CacheEntry* slot = nullptr;
  for (int32_t i = 0; i < kCacheEntries && !slot; ++i)
    if (!cache[i].camera) slot = &cache[i];
  if (!slot) {
    slot = &cache[0];
    for (int32_t i = 1; i < kCacheEntries; ++i)
      if (cache[i].stamp < slot->stamp) slot = &cache[i];
  }
  if (!slot->camera) slot->camera = std::make_unique<ViewCamera>();
  slot->stamp = frame;
  slot->camera->CopyTransforms(*camera);
}

ViewCamera* View_DefaultCamera() {
  ViewCamera* camera = Cameras().GetCamera(Camera_DefaultId());
  return camera ? camera : Cameras().GetFallbackCamera();
}

ViewCamera* View_ApplyDefaultCamera(float x, float y, float width, float height, float angle) {
  ViewCamera* previous = Cameras().activeCamera;
  ViewCamera* camera = View_DefaultCamera();
  View_ApplyCamera(x, y, width, height, angle, camera);
  Cameras().activeCamera = camera;
  return previous;
}

int32_t ViewApplyCache_Find(float x, float y, float width, float height, float angle) {
  for (int32_t i = 0; i < kCacheEntries; ++i)
    if (Cache()[i].camera && Shows(*Cache()[i].camera, x, y, width, height, angle)) return i;
  return -1;
}

void ViewApplyCache_Stamps(int64_t out[16]) {
  for (int32_t i = 0; i < kCacheEntries; ++i) out[i] = Cache()[i].camera ? Cache()[i].stamp : -1;
}

void ViewApplyCache_Clear() {
  for (int32_t i = 0; i < kCacheEntries; ++i) Cache()[i] = CacheEntry{};
}
