// Matrix maths: the layout, the builders' degenerate cases and the products' order.
#include <gtest/gtest.h>

#include <cmath>

#include "runner/render/matrix.h"

namespace {

void ExpectPoint(const Matrix4& m, float x, float y, float z, float ex, float ey, float ez, const char* what) {
  float out[4];
  Matrix_TransformPoint(m, x, y, z, out);
  EXPECT_NEAR(out[0] / out[3], ex, 1e-5f) << what;
  EXPECT_NEAR(out[1] / out[3], ey, 1e-5f) << what;
  EXPECT_NEAR(out[2] / out[3], ez, 1e-5f) << what;
}

bool IsIdentity(const Matrix4& m) {
  Matrix4 identity;
  Matrix_Identity(identity);
  for (int i = 0; i < 16; ++i)
    if (m.m[i] != identity.m[i]) return false;
  return true;
}

Matrix4 Translation(float x, float y, float z) {
  Matrix4 m;
  Matrix_BuildTransform(m, x, y, z, 0, 0, 0, 1, 1, 1);
  return m;
}

}  // namespace

TEST(MatrixMaths, DegenerateProjectionsAreTheIdentity) {
  struct Case {
    const char* name;
    float width, height, znear, zfar;
  };
  const Case cases[] = {{"zero width", 0, 360, 0, 1}, {"zero height", 640, 0, 0, 1}, {"near equals far", 640, 360, 5, 5}};
  for (const Case& c : cases) {
    Matrix4 ortho, perspective;
    Matrix_BuildOrtho(ortho, c.width, c.height, c.znear, c.zfar);
    Matrix_BuildPerspective(perspective, c.width, c.height, c.znear, c.zfar);
    EXPECT_TRUE(IsIdentity(ortho)) << c.name;
    EXPECT_TRUE(IsIdentity(perspective)) << c.name;
  }
  Matrix4 fov;
  Matrix_BuildPerspectiveFov(fov, 0.0f, 1.5f, 1, 100);
  EXPECT_TRUE(IsIdentity(fov));
}

TEST(MatrixMaths, OrthoOf640By360HasTheScalesAndDepthTerms) {
  Matrix4 m;
  Matrix_BuildOrtho(m, 640, 360, 0, 32000);
  EXPECT_FLOAT_EQ(m.m[0], 0.003125f);
  EXPECT_NEAR(m.m[5], 0.0055556f, 1e-7f);
  EXPECT_FLOAT_EQ(m.m[10], 1.0f / 32000.0f);
  EXPECT_FLOAT_EQ(m.m[14], 0.0f);
  EXPECT_FLOAT_EQ(m.m[15], 1.0f);
}

TEST(MatrixMaths, PerspectiveMapsNearToDepthZeroAndFarToDepthOne) {
  Matrix4 m;
  Matrix_BuildPerspective(m, 2, 2, 1, 100);
  EXPECT_EQ(m.m[15], 0.0f);
  EXPECT_EQ(m.m[11], 1.0f);
  ExpectPoint(m, 0, 0, 1, 0, 0, 0, "near");
  ExpectPoint(m, 0, 0, 100, 0, 0, 1, "far");
}

TEST(MatrixMaths, TransformWithoutRotationIsScaleThenTranslation) {
  Matrix4 m;
  Matrix_BuildTransform(m, 5, 6, 7, 0, 0, 0, 2, 3, 4);
  const float expected[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m.m[i], expected[i]) << "element " << i;
}

TEST(MatrixMaths, TurningNinetyDegreesAboutZSendsXToMinusY) {
  Matrix4 transform, rotation;
  Matrix_BuildTransform(transform, 0, 0, 0, 0, 0, 90, 1, 1, 1);
  Matrix_BuildRotationZ(rotation, 90);
  ExpectPoint(transform, 1, 0, 0, 0, -1, 0, "transform");
  ExpectPoint(rotation, 1, 0, 0, 0, -1, 0, "rotation");
}

TEST(MatrixMaths, TheLeftFactorOfAProductAppliesFirst) {
  Matrix4 rotation, product;
  Matrix_BuildRotationZ(rotation, 90);
  const Matrix4 translation = Translation(1, 0, 0);
  Matrix_Multiply(product, translation, rotation);
  ExpectPoint(product, 0, 0, 0, 0, -1, 0, "translate, then turn");
  Matrix_Multiply(product, rotation, translation);
  ExpectPoint(product, 0, 0, 0, 1, 0, 0, "turn, then translate");
}

TEST(MatrixMaths, MultiplyToMayWriteIntoItsLeftFactor) {
  Matrix4 a, b, separate;
  Matrix_BuildTransform(a, 1, 2, 3, 10, 20, 30, 1, 2, 3);
  Matrix_BuildTransform(b, -4, 5, 6, 40, 50, 60, 2, 1, 0.5f);
  Matrix_Multiply(separate, a, b);
  Matrix_MultiplyTo(a, a, b);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(a.m[i], separate.m[i]) << "element " << i;
}

TEST(MatrixMaths, ASingularMatrixIsLeftAsItIsAndALookAtInvertsToTheIdentity) {
  Matrix4 singular;
  Matrix_BuildTransform(singular, 1, 2, 3, 0, 0, 0, 1, 1, 1);
  singular.m[4] = singular.m[5] = singular.m[6] = singular.m[7] = 0.0f;  // a zero row
  const Matrix4 before = singular;
  EXPECT_FALSE(Matrix_Inverse(singular));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(singular.m[i], before.m[i]);

  const float eye[3] = {100, 50, -16000}, at[3] = {100, 50, 0}, up[3] = {0.5f, 0.8f, 0};
  Matrix4 view, inverse, product;
  Matrix_BuildLookAt(view, eye, at, up);
  inverse = view;
  ASSERT_TRUE(Matrix_Inverse(inverse));
  Matrix_Multiply(product, inverse, view);
  Matrix4 identity;
  Matrix_Identity(identity);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], identity.m[i], 1e-3f) << "element " << i;
}
