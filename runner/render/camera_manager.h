// Cameras, as the room builtins see them: an id and the flags that decide whether a
// camera goes with its room when the room's cameras are reset.
#pragma once

#include <cstdint>

struct Camera {
  int32_t id = -1;
  bool temporary = false;  // cloned for a room; destroyed with the room's cameras unless kept
  bool keep = false;
};

// The camera with that id, null when none.
Camera* CameraManager_GetCamera(int32_t id);
// Makes a camera and returns its id.
int32_t CameraManager_CreateCamera(bool temporary);
void CameraManager_DestroyAll();
