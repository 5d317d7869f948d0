// The camera manager's slots, lookups and room bookkeeping.
#include "runner/render/camera_manager.h"

#include <algorithm>

namespace {

void ReleaseCamera(ViewCamera& camera) { camera.ReleaseScripts(); }

}  // namespace

CameraManager& Cameras() {
  static auto* manager = new CameraManager;
  return *manager;
}

int32_t& Camera_DefaultId() {
  static int32_t id = -1;
  return id;
}

void Cameras_Reset() {
  Cameras().DestroyAll();
  Cameras().slots.resize(1);
  Cameras().firstDynamicSlot = 0;
  Camera_DefaultId() = -1;
}

int32_t CameraManager::PlaceInFreeSlot(std::unique_ptr<ViewCamera> camera) {
  int32_t index = -1;
  for (int32_t i = std::max(firstDynamicSlot, 0); i < Capacity(); ++i)
    if (!slots[static_cast<size_t>(i)]) {
      index = i;
      break;
    }
  if (index < 0) {
    index = Capacity();
    slots.resize(slots.size() * 2);
  }
  camera->id = index;
  slots[static_cast<size_t>(index)] = std::move(camera);
  cachedIndex = index;
  return index;
}

ViewCamera* CameraManager::CreateCamera() {
  const int32_t index = PlaceInFreeSlot(std::make_unique<ViewCamera>());
  return slots[static_cast<size_t>(index)].get();
}

void CameraManager::AddCamera(std::unique_ptr<ViewCamera> camera, int32_t index) {
  if (!camera) return;
  if (index == -1) {
    PlaceInFreeSlot(std::move(camera));
    return;
  }
  if (index >= Capacity()) {
    size_t grown = slots.size() * 2;
    if (grown <= static_cast<size_t>(index)) grown = static_cast<size_t>(index) + 16;
    slots.resize(grown);
  }
  if (index < 0 || index >= Capacity()) return;
  if (slots[static_cast<size_t>(index)]) DestroyCamera(slots[static_cast<size_t>(index)]->id);
  camera->id = index;
  slots[static_cast<size_t>(index)] = std::move(camera);
}

int32_t CameraManager::FindIndex(int32_t id) {
  if (id == -1) return -1;
  if (cachedIndex >= 0 && cachedIndex < Capacity()) {
    const ViewCamera* cached = slots[static_cast<size_t>(cachedIndex)].get();
    if (cached && cached->id == id) return cachedIndex;
  }
  for (int32_t i = 0; i < Capacity(); ++i) {
    const ViewCamera* camera = slots[static_cast<size_t>(i)].get();
    if (camera && camera->id == id) {
      cachedIndex = i;
      return i;
    }
  }
  return -1;
}

ViewCamera* CameraManager::GetCamera(int32_t id) {
  if (cachedIndex >= 0 && cachedIndex < Capacity()) {
    ViewCamera* cached = slots[static_cast<size_t>(cachedIndex)].get();
    if (cached && cached->id == id) return cached;
  }
  for (ViewCamera* camera : viewSlotCameras)
    if (camera && camera->id == id) return camera;
  if (id == -1) return nullptr;
  const int32_t index = FindIndex(id);
  return index >= 0 ? slots[static_cast<size_t>(index)].get() : nullptr;
}

ViewCamera* CameraManager::GetFallbackCamera() {
  if (!fallbackCamera) fallbackCamera = CreateCamera();
  return fallbackCamera;
}

void CameraManager::FreeSlot(int32_t index) {
  std::unique_ptr<ViewCamera>& slot = slots[static_cast<size_t>(index)];
  if (!slot) return;
  ReleaseCamera(*slot);
  slot.reset();
  if (cachedIndex == index) cachedIndex = -1;
}

void CameraManager::DestroyCamera(int32_t id) {
  const int32_t index = FindIndex(id);
  if (index < 0) return;
  ViewCamera* camera = slots[static_cast<size_t>(index)].get();
  if (activeCamera == camera) activeCamera = nullptr;
  if (fallbackCamera == camera) fallbackCamera = nullptr;
  if (Camera_Services().forgetSurfaceCamera) Camera_Services().forgetSurfaceCamera(camera->id);
  // The view-slot entries are refreshed below; until then none may point at freed memory.
  for (ViewCamera*& entry : viewSlotCameras)
    if (entry == camera) entry = nullptr;
  FreeSlot(index);
  RefreshViewSlots();
}

void CameraManager::RefreshViewSlots() {
  int32_t ids[8];
  if (!Camera_Services().roomViewCameras || !Camera_Services().roomViewCameras(ids)) return;
  const int32_t defaultIndex = FindIndex(Camera_DefaultId());
  viewSlotCameras[0] = defaultIndex >= 0 ? slots[static_cast<size_t>(defaultIndex)].get() : nullptr;
  for (int32_t view = 0; view < 8; ++view) {
    const int32_t index = ids[view] == -1 ? -1 : FindIndex(ids[view]);
    viewSlotCameras[view + 1] = index >= 0 ? slots[static_cast<size_t>(index)].get() : nullptr;
  }
}

void CameraManager::RoomStart() {
  if (!scriptInstance && Camera_Services().makeScriptInstance) scriptInstance = Camera_Services().makeScriptInstance();
  RefreshViewSlots();
}

void CameraManager::RoomEnd() {
  if (scriptInstance && Camera_Services().freeScriptInstance) Camera_Services().freeScriptInstance(scriptInstance);
  scriptInstance = nullptr;
  for (int32_t i = std::max(firstDynamicSlot, 0); i < Capacity(); ++i) {
    const ViewCamera* camera = slots[static_cast<size_t>(i)].get();
    if (camera && camera->roomInstance && !camera->keepAtRoomEnd) DestroyCamera(camera->id);
  }
  for (ViewCamera*& entry : viewSlotCameras) entry = nullptr;
}

void CameraManager::DestroyAll() {
  for (int32_t i = 0; i < Capacity(); ++i) FreeSlot(i);
  activeCamera = nullptr;
  if (scriptInstance && Camera_Services().freeScriptInstance) Camera_Services().freeScriptInstance(scriptInstance);
  scriptInstance = nullptr;
  fallbackCamera = nullptr;
  cachedIndex = -1;
  for (ViewCamera*& entry : viewSlotCameras) entry = nullptr;
}

ViewCamera* CameraManager::CreateFromRoomView(const CameraViewDefinition& view) {
  ViewCamera* camera = CreateCamera();
  camera->viewX = view.x;
  camera->viewY = view.y;
  camera->viewWidth = view.width;
  camera->viewHeight = view.height;
  camera->speedX = view.speedX;
  camera->speedY = view.speedY;
  camera->borderX = view.borderX;
  camera->borderY = view.borderY;
  camera->target = view.target;
  camera->angle = 0;
  camera->BuildOrthographic(view.x + view.width / 2.0f, view.y + view.height / 2.0f);
  return camera;
}

ViewCamera* CameraManager::CloneCamera(int32_t id) {
  const ViewCamera* source = GetCamera(id);
  if (!source) return nullptr;
  // Copy what the clone needs before the slot array may grow under `source`.
  const ViewCamera& from = *source;
  const float rect[9] = {from.viewX,  from.viewY,   from.viewWidth, from.viewHeight, from.speedX,
                         from.speedY, from.borderX, from.borderY,   from.angle};
  const int32_t target = from.target;
  const bool keep = from.keepAtRoomEnd;
  const Matrix4 view = from.viewMatrix, projection = from.projMatrix;
  BkValue scripts[3];
  BkValue_InitCopy(scripts[0], from.beginScript);
  BkValue_InitCopy(scripts[1], from.endScript);
  BkValue_InitCopy(scripts[2], from.updateScript);

  ViewCamera* clone = CreateCamera();
  clone->viewX = rect[0];
  clone->viewY = rect[1];
  clone->viewWidth = rect[2];
  clone->viewHeight = rect[3];
  clone->speedX = rect[4];
  clone->speedY = rect[5];
  clone->borderX = rect[6];
  clone->borderY = rect[7];
  clone->angle = rect[8];
  clone->target = target;
  clone->SetBeginScript(scripts[0]);
  clone->SetEndScript(scripts[1]);
  clone->SetUpdateScript(scripts[2]);
  for (BkValue& script : scripts) BkValue_Free(script);
  clone->SetViewMatrix(view);
  clone->SetProjMatrix(projection);
  clone->roomInstance = true;
  clone->keepAtRoomEnd = keep;
  return clone;
}
