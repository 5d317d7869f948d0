// A camera's matrices: building, setting and applying them.
#include "runner/render/view_camera.h"

#include <cmath>
#include <initializer_list>

#include "runner/render/graphics_core.h"
#include "runner/render/transform.h"

namespace {

// Eye at z = -16000 for the orthographic camera: far enough for every drawing depth
// (-16000..16000) to lie in front of it inside the far plane of 32000.
constexpr float kOrthoEyeZ = -16000.0f;
constexpr float kFarPlane = 32000.0f;

void UpVector(float angle, float up[3]) {
  const float radians = -angle * kDegreesToRadians;
  up[0] = std::sin(radians);
  up[1] = std::cos(radians);
  up[2] = 0.0f;
}

// The inverse, or the matrix itself when it is singular (inverting leaves it unchanged).
Matrix4 InverseOf(const Matrix4& m) {
  Matrix4 inverse = m;
  Matrix_Inverse(inverse);
  return inverse;
}

}  // namespace

ViewCamera::ViewCamera() {
  for (Matrix4* m : {&projMatrix, &viewMatrix, &viewProjMatrix, &invProjMatrix, &invViewMatrix, &invViewProjMatrix})
    Matrix_Identity(*m);
  // A script of -1 is "none".
  for (BkValue* script : {&beginScript, &endScript, &updateScript}) BkValue_ConstructReal(*script, -1.0);
  beginScript.flags = endScript.flags = updateScript.flags = 0;
}

ViewCamera::~ViewCamera() { ReleaseScripts(); }

void ViewCamera::BuildOrthographic(float cx, float cy) {
  const float eye[3] = {cx, cy, kOrthoEyeZ};
  const float at[3] = {cx, cy, 0.0f};
  float up[3];
  UpVector(angle, up);
  Matrix4 view, projection;
  Matrix_BuildLookAt(view, eye, at, up);
  Matrix_BuildOrtho(projection, viewWidth, viewHeight, 0.0f, kFarPlane);
  SetViewMatrix(view);
  SetProjMatrix(projection);
  dirty = false;
}

void ViewCamera::BuildPerspective(float cx, float cy) {
  // Eye at -viewWidth with a projection one unit wide at distance 1: the plane z = 0 then
  // spans exactly the view rectangle. The height's sign is the opposite of the
  // orthographic build's.
  const float eye[3] = {cx, cy, -viewWidth};
  const float at[3] = {cx, cy, 0.0f};
  float up[3];
  UpVector(angle, up);
  Matrix4 view, projection;
  Matrix_BuildLookAt(view, eye, at, up);
  Matrix_BuildPerspective(projection, 1.0f, viewWidth != 0.0f ? -viewHeight / viewWidth : 0.0f, 1.0f, kFarPlane);
  SetViewMatrix(view);
  SetProjMatrix(projection);
  dirty = false;
}

void ViewCamera::Rebuild() {
  const float cx = viewX + viewWidth / 2.0f, cy = viewY + viewHeight / 2.0f;
  if (projMatrix.m[11] == 0.0f)
    BuildOrthographic(cx, cy);
  else
    BuildPerspective(cx, cy);
}

void ViewCamera::SetViewMatrix(const Matrix4& m) {
  viewMatrix = m;
  invViewMatrix = InverseOf(m);
  Matrix_Multiply(viewProjMatrix, viewMatrix, projMatrix);
  invViewProjMatrix = InverseOf(viewProjMatrix);
  UpdateIs2D();
}

void ViewCamera::SetProjMatrix(const Matrix4& m) {
  projMatrix = m;
  invProjMatrix = InverseOf(m);
  Matrix_Multiply(viewProjMatrix, viewMatrix, projMatrix);
  invViewProjMatrix = InverseOf(viewProjMatrix);
  UpdateIs2D();
}

void ViewCamera::UpdateIs2D() {
  const float* p = projMatrix.m;
  const float* v = viewMatrix.m;
  is2D = p[1] == 0.0f && p[2] == 0.0f && p[4] == 0.0f && p[6] == 0.0f && p[8] == 0.0f && p[9] == 0.0f &&
         p[11] == 0.0f && v[2] == 0.0f && v[6] == 0.0f;
}

void ViewCamera::GetDeviceProjection(Matrix4& out) const {
  out = projMatrix;
  for (int row = 0; row < 4; ++row) out.m[row * 4 + 1] = -out.m[row * 4 + 1];
}

void ViewCamera::Update() {
  if (dirty) Rebuild();
  Graphics_SetViewFromMatrices(viewMatrix, projMatrix, &invViewMatrix, &invViewProjMatrix);
  Matrix4 projection;
  GetDeviceProjection(projection);
  Matrix_SetAll(nullptr, &viewMatrix, &projection);
}

void ViewCamera::CopyTransforms(const ViewCamera& source) {
  projMatrix = source.projMatrix;
  viewMatrix = source.viewMatrix;
  viewProjMatrix = source.viewProjMatrix;
  invProjMatrix = source.invProjMatrix;
  invViewMatrix = source.invViewMatrix;
  invViewProjMatrix = source.invViewProjMatrix;
  viewX = source.viewX;
  viewY = source.viewY;
  viewWidth = source.viewWidth;
  viewHeight = source.viewHeight;
  angle = source.angle;
  UpdateIs2D();
}

CameraServices& Camera_Services() {
  static CameraServices services;
  return services;
}
