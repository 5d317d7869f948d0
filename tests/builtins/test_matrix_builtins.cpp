// The matrix builtins as scripts call them: building, combining, inverting and
// transforming script matrices, result arrays written in place, and the errors each
// builtin names for wrong counts, wrong kinds and wrong lengths. The current matrices
// (matrix_get, matrix_set) need a device and are tested with the renderer.
#include <gtest/gtest.h>

#include <cmath>

#include "builtins/graphics3d_world.h"

using tv::Real;
using tv::Undefined;

namespace {

class MatrixBuiltins : public Graphics3DWorld {};

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

std::vector<double> IdentityNumbers() { return std::vector<double>(kIdentity, kIdentity + 16); }

TEST_F(MatrixBuiltins, BuildWithoutMovementEqualsTheIdentity) {
  tv::Owned identity = Call("matrix_build_identity", {});
  EXPECT_EQ(Reals(identity), IdentityNumbers());
  tv::Owned built =
      Call("matrix_build", {Real(0), Real(0), Real(0), Real(0), Real(0), Real(0), Real(1), Real(1), Real(1)});
  EXPECT_EQ(Reals(built), IdentityNumbers());
  EXPECT_TRUE(errors.empty()) << OnlyError();
}

TEST_F(MatrixBuiltins, ABuiltTransformTurnsBeforeItMoves) {
  tv::Owned m =
      Call("matrix_build", {Real(10), Real(20), Real(0), Real(0), Real(0), Real(90), Real(1), Real(1), Real(1)});
  tv::Owned point = Call("matrix_transform_vertex", {m.v, Real(1), Real(0), Real(0)});
  const std::vector<double> p = Reals(point);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NEAR(p[0], 10, 1e-5);
  EXPECT_NEAR(p[1], 19, 1e-5);
  EXPECT_NEAR(p[2], 0, 1e-5);
}

TEST_F(MatrixBuiltins, MultiplyingByTheIdentityRoundsEveryElementToSinglePrecision) {
  BkValue a = Array({});
  for (int i = 0; i < 16; ++i) BkValue_ArrayAppend(a, Real(i == 3 ? 0.1 : i));
  tv::Owned identity = Call("matrix_build_identity", {});
  tv::Owned product = Call("matrix_multiply", {a, identity.v});
  const std::vector<double> p = Reals(product);
  ASSERT_EQ(p.size(), 16u);
  EXPECT_EQ(p[3], 0.10000000149011612);
  EXPECT_EQ(p[5], 5.0);
}

TEST_F(MatrixBuiltins, TheInverseUndoesAMatrixAndASingularOneGivesUndefined) {
  tv::Owned m = Call("matrix_build", {Real(5), Real(-3), Real(2), Real(30), Real(0), Real(45), Real(2), Real(2), Real(2)});
  tv::Owned inverse = Call("matrix_inverse", {m.v});
  tv::Owned back = Call("matrix_multiply", {m.v, inverse.v});
  const std::vector<double> p = Reals(back);
  ASSERT_EQ(p.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(p[i], kIdentity[i], 1e-5) << i;

  const float zeros[16] = {};
  BkValue target = MatrixValue(kIdentity);
  tv::Owned singular = Call("matrix_inverse", {MatrixValue(zeros), target});
  EXPECT_EQ(singular.kind(), KIND_UNDEFINED);
  EXPECT_EQ(Reals(target), IdentityNumbers()) << "the result array is left as it was";
  EXPECT_TRUE(errors.empty()) << OnlyError();
}

TEST_F(MatrixBuiltins, AResultArrayIsFilledInPlaceOnlyWhenItHoldsSixteenElements) {
  const float seven[16] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  BkValue target = MatrixValue(seven);
  tv::Owned written =
      Call("matrix_build", {Real(0), Real(0), Real(0), Real(0), Real(0), Real(0), Real(1), Real(1), Real(1), target});
  EXPECT_EQ(written.kind(), KIND_UNDEFINED);
  EXPECT_EQ(Reals(target), IdentityNumbers());
  EXPECT_TRUE(errors.empty()) << OnlyError();

  BkValue shortArray = Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  tv::Owned refused = Call(
      "matrix_build", {Real(0), Real(0), Real(0), Real(0), Real(0), Real(0), Real(1), Real(1), Real(1), shortArray});
  EXPECT_EQ(refused.kind(), KIND_UNDEFINED);
  EXPECT_EQ(OnlyError(), "matrix_build::Illegal result matrix, expecting an array with 16 elements");
  EXPECT_EQ(Reals(shortArray).size(), 15u);
  EXPECT_EQ(Reals(shortArray)[0], 1.0);
}

TEST_F(MatrixBuiltins, TransformVertexWithAFourthComponentWritesFourValues) {
  const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  BkValue m = MatrixValue(moved);
  BkValue target = Numbers({0, 0, 0, 0});
  tv::Owned r = Call("matrix_transform_vertex", {m, Real(1), Real(2), Real(3), Undefined(), target});
  EXPECT_EQ(r.kind(), KIND_UNDEFINED);
  EXPECT_EQ(Reals(target), (std::vector<double>{6, 8, 10, 1})) << "undefined w is 1";
  tv::Owned direction = Call("matrix_transform_vertex", {m, Real(1), Real(2), Real(3), Real(0)});
  EXPECT_EQ(Reals(direction), (std::vector<double>{1, 2, 3, 0})) << "w 0 drops the translation";
  tv::Owned tooFew = Call("matrix_transform_vertex", {m, Real(1), Real(2)});
  EXPECT_EQ(tooFew.kind(), KIND_UNDEFINED);
  EXPECT_TRUE(errors.empty()) << OnlyError();
}

TEST_F(MatrixBuiltins, ProjectionsRefuseZeroSizesAndBuildOtherwise) {
  tv::Owned flat = Call("matrix_build_projection_perspective", {Real(0), Real(10), Real(1), Real(100)});
  EXPECT_EQ(flat.kind(), KIND_UNDEFINED);
  EXPECT_EQ(OnlyError(), "matrix_build_projection_perspective() - can't have width or height of zero");
  errors.clear();
  tv::Owned noFov = Call("matrix_build_projection_perspective_fov", {Real(60), Real(0), Real(1), Real(100)});
  EXPECT_EQ(noFov.kind(), KIND_UNDEFINED);
  EXPECT_EQ(OnlyError(), "matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
  errors.clear();
  tv::Owned ortho = Call("matrix_build_projection_ortho", {Real(0), Real(10), Real(1), Real(100)});
  EXPECT_EQ(Reals(ortho), IdentityNumbers()) << "a degenerate orthographic projection is the identity";
  tv::Owned fov = Call("matrix_build_projection_perspective_fov", {Real(90), Real(1), Real(1), Real(100)});
  ASSERT_EQ(Reals(fov).size(), 16u);
  EXPECT_NEAR(Reals(fov)[0], 1.0, 1e-5) << "90 degrees: cot(45) on the diagonal";
  EXPECT_NEAR(Reals(fov)[11], 1.0, 1e-6);
  tv::Owned lookat =
      Call("matrix_build_lookat", {Real(0), Real(0), Real(-10), Real(0), Real(0), Real(0), Real(0), Real(1), Real(0)});
  tv::Owned eye = Call("matrix_transform_vertex", {lookat.v, Real(0), Real(0), Real(0)});
  EXPECT_EQ(Reals(eye), (std::vector<double>{0, 0, 10})) << "the target lies 10 ahead of the eye";
  EXPECT_TRUE(errors.empty()) << OnlyError();
}

TEST_F(MatrixBuiltins, WrongCountsKindsAndLengthsAreReportedByName) {
  const float m16[16] = {};
  struct Case {
    const char* name;
    std::vector<BkValue> arguments;
    const char* message;
  };
  BkValue m = MatrixValue(m16);
  BkValue short15 = Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  const Case cases[] = {
      {"matrix_get", {}, "matrix_get::Illegal argument count expected 1 or 2 got 0"},
      {"matrix_get", {Real(3)}, "Illegal matrix type"},
      {"matrix_get", {Real(0), short15}, "matrix_get::Illegal result matrix, expecting an array with 16 elements"},
      {"matrix_set", {Real(-1), m}, "Illegal matrix type"},
      {"matrix_set", {Real(2), Real(4)}, "Illegal argument type, expecting matrix"},
      {"matrix_set", {Real(2), short15}, "Illegal matrix"},
      {"matrix_set", {Real(2)}, "matrix_set::Illegal argument count expected 2 got 1"},
      {"matrix_build", {Real(1)}, "matrix_build::Illegal argument count expected 9 or 10 got 1"},
      {"matrix_build_lookat", {Real(1), Real(2)}, "matrix_build_lookat::Illegal argument count expected 9 or 10 got 2"},
      {"matrix_build_projection_ortho", {Real(1)},
       "matrix_build_projection_ortho::Illegal argument count expected 4 or 5 got 1"},
      {"matrix_build_projection_ortho", {Real(1), Real(1), Real(1), Real(2), short15},
       "matrix_build_projection_ortho::Illegal result matrix, expecting an array with 16 elements"},
      {"matrix_build_projection_perspective", {},
       "matrix_build_projection_perspective::Illegal argument count expected 4 or 5 got 0"},
      {"matrix_build_projection_perspective_fov", {Real(1)},
       "matrix_build_projection_perspective_fov::Illegal argument count expected 4 or 5 got 1"},
      {"matrix_multiply", {m}, "Illegal argument count expected 2 or 3 got 1"},
      {"matrix_multiply", {m, Real(2)}, "Illegal argument type expected array"},
      {"matrix_multiply", {m, short15}, "Illegal matrix expected array with 16 elements"},
      {"matrix_multiply", {m, m, Real(0)}, "matrix_multiply::Illegal result matrix, expecting an array with 16 elements"},
      {"matrix_inverse", {}, "matrix_inverse: Illegal argument count expected 1 got 0"},
      {"matrix_inverse", {Real(1)}, "matrix_inverse: Illegal argument type expected array"},
      {"matrix_inverse", {short15}, "matrix_inverse: Illegal matrix expected array with 16 elements"},
      {"matrix_transform_vertex", {Real(0), Real(1), Real(2), Real(3)}, "Illegal argument type"},
      {"matrix_transform_vertex", {short15, Real(1), Real(2), Real(3)},
       "matrix_transform_vertex::Illegal matrix, expecting an array with 16 elements"},
      {"matrix_transform_vertex", {m, Real(1), Real(2), Real(3), Real(1), short15},
       "matrix_transform_vertex::Illegal result matrix, expecting an array with 4 elements"},
  };
  for (const Case& c : cases) {
    errors.clear();
    tv::Owned r = CallWith(c.name, c.arguments);
    EXPECT_EQ(r.kind(), KIND_UNDEFINED) << c.name << ": " << c.message;
    EXPECT_EQ(OnlyError(), c.message) << c.name;
  }
  EXPECT_EQ(Reals(short15).size(), 15u) << "a refused result array keeps its elements";
  EXPECT_EQ(Reals(short15)[14], 15.0);
}

TEST_F(MatrixBuiltins, NonNumberElementsAreConvertedAsNumbers) {
  BkValue m = Array({});
  for (int i = 0; i < 16; ++i) BkValue_ArrayAppend(m, i % 5 == 0 ? tv::Bool(true) : Real(0));
  BkValue_ArrayAppend(m, Real(0));  // 17 elements: multiply refuses it
  tv::Owned refused = Call("matrix_multiply", {m, m});
  EXPECT_EQ(OnlyError(), "Illegal matrix expected array with 16 elements");
  BkValue identityOfBools = Array({});
  for (int i = 0; i < 16; ++i) BkValue_ArrayAppend(identityOfBools, i % 5 == 0 ? tv::Bool(true) : tv::Int32(0));
  errors.clear();
  tv::Owned product = Call("matrix_multiply", {identityOfBools, identityOfBools});
  EXPECT_EQ(Reals(product), IdentityNumbers());
  EXPECT_TRUE(errors.empty()) << OnlyError();
}

}  // namespace
