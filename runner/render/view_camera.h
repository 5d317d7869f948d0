// A camera: everything needed to look at the room through one view.
//
// A camera keeps a view rectangle in room units with an angle, and the view and
// projection matrices built from them together with their product and the three
// inverses, so readers (mouse mapping, culling, surfaces) never invert per use. Matrices
// are rebuilt lazily: the position, size and angle setters only mark the camera dirty,
// and Rebuild (or Update when drawing) makes the matrices again.
//
// A camera also follows a target (an object's first live instance or one instance) and
// can carry three scripts run around each view's drawing: a script index, a method value
// or a script reference, stored as the setter received it.
//
// Cameras are owned by the camera manager (camera_manager.h). Main thread only.
#pragma once

#include <cstdint>

#include "runner/render/matrix.h"
#include "runner/value/value.h"

// Follow targets below this are object indices, from it on instance ids.
constexpr int32_t kFirstInstanceId = 100000;

struct ViewCamera {
  Matrix4 projMatrix;
  Matrix4 viewMatrix;
  Matrix4 viewProjMatrix;  // viewMatrix x projMatrix
  Matrix4 invProjMatrix;
  Matrix4 invViewMatrix;
  Matrix4 invViewProjMatrix;
  float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
  float speedX = 0, speedY = 0;  // largest follow move per update; negative: unlimited
  float borderX = 0, borderY = 0;
  float angle = 0;  // degrees
  int32_t target = -1;
  int32_t id = -1;  // the slot in the manager; -1 before it is registered
  BkValue beginScript, endScript, updateScript;
  bool is2D = true;
  bool dirty = false;
  bool roomInstance = false;   // cloned from a room's view camera when the room was entered
  bool keepAtRoomEnd = false;  // survives the end of its room (the room is persistent)

  ViewCamera();
  ~ViewCamera();
  ViewCamera(const ViewCamera&) = delete;
  ViewCamera& operator=(const ViewCamera&) = delete;

  // Look-at from z = -16000 at the centre (cx, cy), up turned by the angle; orthographic
  // projection of the view size. Clears `dirty`.
  void BuildOrthographic(float cx, float cy);
  // The same look-at from z = -viewWidth with a perspective projection that shows exactly
  // the view rectangle at z = 0. Clears `dirty`.
  void BuildPerspective(float cx, float cy);
  // Orthographic or perspective (by the projection's perspective term) at the centre.
  void Rebuild();
  void SetViewMatrix(const Matrix4& m);
  void SetProjMatrix(const Matrix4& m);
  // No perspective and no depth mixed into x or y.
  void UpdateIs2D();
  // Makes the camera's matrices the current view and projection (rebuilding when dirty).
  void Update();
  // The projection handed to the device: projMatrix with its second column negated,
  // since targets are drawn with y growing downwards.
  void GetDeviceProjection(Matrix4& out) const;
  // Copies the six matrices, the view rectangle and the angle.
  void CopyTransforms(const ViewCamera& source);

  // Follows the target for one frame (or runs the update script instead).
  void UpdateFollow();
  // Runs a script value with the camera's id as the event object; false for -1.
  bool RunScript(const BkValue& script);
  bool RunBeginScript() { return RunScript(beginScript); }
  bool RunEndScript() { return RunScript(endScript); }
  // Validate (reporting under the builtin's name), then store with its reference.
  void SetBeginScript(const BkValue& value);
  void SetEndScript(const BkValue& value);
  void SetUpdateScript(const BkValue& value);
  // Releases the three scripts (they become undefined).
  void ReleaseScripts();
};

// Accepts a number, a method value or a script reference; otherwise reports
// "<builtin> :: invalid script reference" and answers false.
bool Script_ValidateRef(const BkValue& value, const char* builtinName);

// What a camera needs of the layers above the renderer, lent when they start.
struct CameraServices {
  // Room position of the followed target: an object's first live instance or a live
  // instance by id (bounding box brought up to date); false when there is none.
  bool (*targetPosition)(int32_t target, float* x, float* y) = nullptr;
  // The current room's size; false without a current room.
  bool (*roomSize)(int32_t* width, int32_t* height) = nullptr;
  // Self and other for camera scripts called by index (the camera manager's hidden
  // instance, made at room start); null when none exists.
  BkObjectBase* (*makeScriptInstance)() = nullptr;
  void (*freeScriptInstance)(BkObjectBase* instance) = nullptr;
  // The surface target stack forgets a destroyed camera.
  void (*forgetSurfaceCamera)(int32_t cameraId) = nullptr;
  // The camera ids of the current room's eight views; false without a current room.
  bool (*roomViewCameras)(int32_t ids[8]) = nullptr;
};
CameraServices& Camera_Services();
