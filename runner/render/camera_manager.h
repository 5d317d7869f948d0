// The camera manager: every camera by id, the camera applied for drawing, and the cameras
// of the current room's views.
//
// A camera's id is its slot. Slots are reused: a new camera takes the first empty slot at
// or after `firstDynamicSlot` (the slots before it hold the cameras that the game data's
// room views made), and the slot array doubles when none is free. Lookups by id happen
// many times a frame (every camera builtin, every view), so GetCamera answers from a
// one-entry cache and the nine view-slot cameras before it scans the slots.
//
// Main thread only. One global manager (Cameras()).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runner/render/view_camera.h"

class BkObjectBase;

// What a room file's view gives its camera.
struct CameraViewDefinition {
  float x = 0, y = 0, width = 0, height = 0;
  float speedX = 0, speedY = 0, borderX = 0, borderY = 0;
  int32_t target = -1;
};

class CameraManager {
 public:
  static constexpr int32_t kViewSlots = 9;  // 0 the default camera, 1..8 views 0..7

  ViewCamera* activeCamera = nullptr;
  BkObjectBase* scriptInstance = nullptr;  // self and other of camera scripts called by index
  std::vector<std::unique_ptr<ViewCamera>> slots = std::vector<std::unique_ptr<ViewCamera>>(1);
  ViewCamera* viewSlotCameras[kViewSlots] = {};
  int32_t firstDynamicSlot = 0;
  int32_t cachedIndex = -1;
  ViewCamera* fallbackCamera = nullptr;

  int32_t Capacity() const { return static_cast<int32_t>(slots.size()); }
  ViewCamera* CreateCamera();
  // Places a camera at `index` (-1: as CreateCamera does), replacing a camera there;
  // an index still out of range after growing leaves the camera unplaced (and frees it).
  void AddCamera(std::unique_ptr<ViewCamera> camera, int32_t index);
  int32_t FindIndex(int32_t id);
  ViewCamera* GetCamera(int32_t id);
  ViewCamera* GetActiveCamera() const { return activeCamera; }
  void SetActiveCamera(int32_t id) { activeCamera = GetCamera(id); }
  ViewCamera* GetFallbackCamera();
  void DestroyCamera(int32_t id);
  void RefreshViewSlots();
  void RoomStart();
  void RoomEnd();
  void DestroyAll();
  ViewCamera* CreateFromRoomView(const CameraViewDefinition& view);
  // A clone that goes with the room being entered; null when no such camera exists.
  ViewCamera* CloneCamera(int32_t id);
  // The saved-state form: the slot count, then per slot a presence word and the camera.
  void Serialize(std::vector<uint8_t>& out) const;
  // Replaces every camera with those of a saved state; false (cameras kept) when the
  // bytes are not a whole saved state.
  bool Deserialize(const uint8_t* data, size_t size);

 private:
  int32_t PlaceInFreeSlot(std::unique_ptr<ViewCamera> camera);
  void FreeSlot(int32_t index);
};

CameraManager& Cameras();
// The camera camera_set_default names (-1 none).
int32_t& Camera_DefaultId();
// Back to the start-up state: no cameras, one empty slot, no default (end of a game).
void Cameras_Reset();
