// Matrix maths: the one 4x4 layout every transform of the renderer uses.
//
// A Matrix4 is 16 single-precision floats, row-major: element (row r, column c) is at
// index 4r + c. Points are row vectors multiplied on the left, (x', y', z', w') =
// (x, y, z, w) x M, so the translation sits in elements 12, 13 and 14 and A x B applies A
// first. The coordinate system is left-handed (a camera looks along +z) and projections
// map depth into 0..1. Angles are degrees, converted with a single-precision pi/180.
// Everything here works on caller storage: no allocation, no state, no errors reported.
#pragma once

struct Matrix4 {
  float m[16];
};

constexpr float kDegreesToRadians = 0.017453292f;

void Matrix_Identity(Matrix4& out);
// out = a x b; out must not be a or b.
void Matrix_Multiply(Matrix4& out, const Matrix4& a, const Matrix4& b);
// The same product; out may be the same storage as a (never b). Returns out.
Matrix4& Matrix_MultiplyTo(Matrix4& out, const Matrix4& a, const Matrix4& b);
// Inverts m in place; false (m unchanged) when its determinant is exactly zero.
bool Matrix_Inverse(Matrix4& m);
// Degenerate sizes (width or height 0, znear == zfar) give the identity.
void Matrix_BuildOrtho(Matrix4& out, float width, float height, float znear, float zfar);
void Matrix_BuildPerspective(Matrix4& out, float width, float height, float znear, float zfar);
// fov in radians; fov 0, aspect 0 or znear == zfar give the identity.
void Matrix_BuildPerspectiveFov(Matrix4& out, float fov, float aspect, float znear, float zfar);
// No guard: eye == at, a zero up or up along the view direction give non-finite elements.
void Matrix_BuildLookAt(Matrix4& out, const float eye[3], const float at[3], const float up[3]);
void Matrix_BuildRotationZ(Matrix4& out, float angle);
// RotY x RotX x RotZ x Scale x Translate: turned about y, x, z, scaled, then moved.
void Matrix_BuildTransform(Matrix4& out, float x, float y, float z, float xrotation, float yrotation, float zrotation,
                           float xscale, float yscale, float zscale);
// (x, y, z, 1) x m, the w component included.
void Matrix_TransformPoint(const Matrix4& m, float x, float y, float z, float out[4]);
