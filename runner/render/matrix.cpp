// Matrix maths (see matrix.h).
#include "runner/render/matrix.h"

#include <cmath>

namespace {

void Zero(Matrix4& out) {
  for (float& v : out.m) v = 0.0f;
}

void Normalise(float v[3]) {
  const float scale = 1.0f / std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  v[0] *= scale;
  v[1] *= scale;
  v[2] *= scale;
}

void Cross(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

void Matrix_Identity(Matrix4& out) {
  Zero(out);
  out.m[0] = out.m[5] = out.m[10] = out.m[15] = 1.0f;
}

void Matrix_Multiply(Matrix4& out, const Matrix4& a, const Matrix4& b) { Matrix_MultiplyTo(out, a, b); }

Matrix4& Matrix_MultiplyTo(Matrix4& out, const Matrix4& a, const Matrix4& b) {
  for (int r = 0; r < 4; ++r) {
    // The row of a is read whole before the row of out is written, so out may be a.
    const float a0 = a.m[4 * r], a1 = a.m[4 * r + 1], a2 = a.m[4 * r + 2], a3 = a.m[4 * r + 3];
    for (int c = 0; c < 4; ++c) out.m[4 * r + c] = a0 * b.m[c] + a1 * b.m[4 + c] + a2 * b.m[8 + c] + a3 * b.m[12 + c];
  }
  return out;
}

bool Matrix_Inverse(Matrix4& matrix) {
  const float* m = matrix.m;
  float inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // inv holds the adjugate (the transposed cofactors): inv[4k] is the cofactor of m[k].
  const float determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  if (determinant == 0.0f) return false;
  const float scale = 1.0f / determinant;
  for (int i = 0; i < 16; ++i) matrix.m[i] = inv[i] * scale;
  return true;
}

void Matrix_BuildOrtho(Matrix4& out, float width, float height, float znear, float zfar) {
  if (width == 0.0f || height == 0.0f || znear == zfar) {
    Matrix_Identity(out);
    return;
  }
  Zero(out);
  out.m[0] = 2.0f / width;
  out.m[5] = 2.0f / height;
  out.m[10] = 1.0f / (zfar - znear);
  out.m[14] = znear / (znear - zfar);
  out.m[15] = 1.0f;
}

void Matrix_BuildPerspective(Matrix4& out, float width, float height, float znear, float zfar) {
  if (width == 0.0f || height == 0.0f || znear == zfar) {
    Matrix_Identity(out);
    return;
  }
  Zero(out);
  out.m[0] = 2.0f * znear / width;
  out.m[5] = 2.0f * znear / height;
  out.m[10] = zfar / (zfar - znear);
  out.m[11] = 1.0f;
  out.m[14] = -znear * zfar / (zfar - znear);
}

void Matrix_BuildPerspectiveFov(Matrix4& out, float fov, float aspect, float znear, float zfar) {
  if (fov == 0.0f || aspect == 0.0f || znear == zfar) {
    Matrix_Identity(out);
    return;
  }
  Zero(out);
  const float t = std::tan(fov * 0.5f);
  out.m[5] = 1.0f / t;
  out.m[0] = (1.0f / t) / aspect;
  out.m[10] = zfar / (zfar - znear);
  out.m[11] = 1.0f;
  out.m[14] = -znear * zfar / (zfar - znear);
}

void Matrix_BuildLookAt(Matrix4& out, const float eye[3], const float at[3], const float up[3]) {
  float z[3] = {at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]};
  Normalise(z);
  float u[3] = {up[0], up[1], up[2]};
  Normalise(u);
  float x[3], y[3];
  Cross(u, z, x);
  Normalise(x);
  Cross(z, x, y);
  Normalise(y);
  out.m[0] = x[0], out.m[1] = y[0], out.m[2] = z[0], out.m[3] = 0.0f;
  out.m[4] = x[1], out.m[5] = y[1], out.m[6] = z[1], out.m[7] = 0.0f;
  out.m[8] = x[2], out.m[9] = y[2], out.m[10] = z[2], out.m[11] = 0.0f;
  out.m[12] = -Dot(x, eye), out.m[13] = -Dot(y, eye), out.m[14] = -Dot(z, eye), out.m[15] = 1.0f;
}

void Matrix_BuildRotationZ(Matrix4& out, float angle) {
  const float theta = angle * kDegreesToRadians;
  const float c = std::cos(theta), s = std::sin(theta);
  Zero(out);
  out.m[0] = c;
  out.m[1] = -s;
  out.m[4] = s;
  out.m[5] = c;
  out.m[10] = 1.0f;
  out.m[15] = 1.0f;
}

void Matrix_BuildTransform(Matrix4& out, float x, float y, float z, float xrotation, float yrotation, float zrotation,
                           float xscale, float yscale, float zscale) {
  const float sX = -std::sin(-xrotation * kDegreesToRadians), cX = std::cos(xrotation * kDegreesToRadians);
  const float sY = -std::sin(-yrotation * kDegreesToRadians), cY = std::cos(yrotation * kDegreesToRadians);
  const float sZ = -std::sin(-zrotation * kDegreesToRadians), cZ = std::cos(zrotation * kDegreesToRadians);
  out.m[0] = (cZ * cY + sX * sY * sZ) * xscale;
  out.m[1] = (sX * sY * cZ - sZ * cY) * yscale;
  out.m[2] = sY * cX * zscale;
  out.m[3] = 0.0f;
  out.m[4] = sZ * cX * xscale;
  out.m[5] = cZ * cX * yscale;
  out.m[6] = -sX * zscale;
  out.m[7] = 0.0f;
  out.m[8] = (sX * sZ * cY - cZ * sY) * xscale;
  out.m[9] = (sZ * sY + sX * cZ * cY) * yscale;
  out.m[10] = cY * cX * zscale;
  out.m[11] = 0.0f;
  out.m[12] = x;
  out.m[13] = y;
  out.m[14] = z;
  out.m[15] = 1.0f;
}

void Matrix_TransformPoint(const Matrix4& m, float x, float y, float z, float out[4]) {
  for (int c = 0; c < 4; ++c) out[c] = x * m.m[c] + y * m.m[4 + c] + z * m.m[8 + c] + m.m[12 + c];
}
