// Cameras by id. Ids are slots; destroyed cameras leave their slot empty.
#include "runner/render/camera_manager.h"

#include <memory>
#include <vector>

namespace {
std::vector<std::unique_ptr<Camera>>& Cameras() {
  static auto* cameras = new std::vector<std::unique_ptr<Camera>>;
  return *cameras;
}
}  // namespace

Camera* CameraManager_GetCamera(int32_t id) {
  if (id < 0 || static_cast<size_t>(id) >= Cameras().size()) return nullptr;
  return Cameras()[static_cast<size_t>(id)].get();
}

int32_t CameraManager_CreateCamera(bool temporary) {
  auto camera = std::make_unique<Camera>();
  camera->id = static_cast<int32_t>(Cameras().size());
  camera->temporary = temporary;
  Cameras().push_back(std::move(camera));
  return static_cast<int32_t>(Cameras().size()) - 1;
}

void CameraManager_DestroyAll() { Cameras().clear(); }
