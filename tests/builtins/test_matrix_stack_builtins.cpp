// The script matrix stack: pushes combine with the top, the fiftieth push is the last,
// popping and clearing fall back to the identity base, and the stack never touches the
// renderer's current matrices.
#include <gtest/gtest.h>

#include "builtins/graphics3d_world.h"

using tv::Real;

namespace {

class MatrixStackBuiltins : public Graphics3DWorld {
 protected:
  tv::Owned Translation(double x, double y, double z) {
    return Call("matrix_build", {Real(x), Real(y), Real(z), Real(0), Real(0), Real(0), Real(1), Real(1), Real(1)});
  }
  tv::Owned RotationZ(double degrees) {
    return Call("matrix_build", {Real(0), Real(0), Real(0), Real(0), Real(0), Real(degrees), Real(1), Real(1), Real(1)});
  }
  std::vector<double> TopTransforms(double x, double y, double z) {
    tv::Owned top = Call("matrix_stack_top", {});
    return Reals(Call("matrix_transform_vertex", {top.v, Real(x), Real(y), Real(z)}));
  }
  double IsEmpty() { return Number(Call("matrix_stack_is_empty", {})); }
};

std::vector<double> Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

TEST_F(MatrixStackBuiltins, StartsEmptyWithTheIdentityOnTop) {
  EXPECT_EQ(IsEmpty(), 1.0);
  EXPECT_EQ(Reals(Call("matrix_stack_top", {})), Identity());
}

TEST_F(MatrixStackBuiltins, ALaterPushIsAppliedFirst) {
  tv::Owned t = Translation(10, 0, 0);
  tv::Owned r = RotationZ(90);
  Call("matrix_stack_push", {t.v});
  Call("matrix_stack_push", {r.v});
  // R x T: (1, 0, 0) is turned to (0, -1, 0) and then moved by 10.
  const std::vector<double> p = TopTransforms(1, 0, 0);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NEAR(p[0], 10, 1e-5);
  EXPECT_NEAR(p[1], -1, 1e-5);
  EXPECT_EQ(IsEmpty(), 0.0);
  Call("matrix_stack_pop", {});
  EXPECT_EQ(TopTransforms(1, 0, 0), (std::vector<double>{11, 0, 0}));
  EXPECT_TRUE(errors.empty()) << OnlyError();
}

TEST_F(MatrixStackBuiltins, APushWithoutAMatrixRepeatsTheTop) {
  tv::Owned t = Translation(0, 5, 0);
  Call("matrix_stack_push", {t.v});
  Call("matrix_stack_push", {});
  EXPECT_EQ(TopTransforms(0, 0, 0), (std::vector<double>{0, 5, 0}));
  Call("matrix_stack_pop", {});
  EXPECT_EQ(TopTransforms(0, 0, 0), (std::vector<double>{0, 5, 0}));
}

TEST_F(MatrixStackBuiltins, TheFiftyFirstPushIsRefusedAndTheTopStays) {
  tv::Owned t = Translation(1, 0, 0);
  for (int i = 0; i < kMatrixStackPushLimit; ++i) Call("matrix_stack_push", {t.v});
  EXPECT_TRUE(errors.empty()) << OnlyError();
  Call("matrix_stack_push", {t.v});
  EXPECT_EQ(OnlyError(), "matrix_stack_push() - stack is full");
  EXPECT_EQ(TopTransforms(0, 0, 0), (std::vector<double>{50, 0, 0}));
  EXPECT_EQ(MatrixStack_Depth(), kMatrixStackPushLimit);
}

TEST_F(MatrixStackBuiltins, PoppingAnEmptyStackKeepsItEmptyWithTheIdentityBase) {
  tv::Owned t = Translation(3, 0, 0);
  Call("matrix_stack_set", {t.v});
  Call("matrix_stack_pop", {});
  Call("matrix_stack_pop", {});
  EXPECT_EQ(IsEmpty(), 1.0);
  EXPECT_EQ(Reals(Call("matrix_stack_top", {})), Identity());
  EXPECT_EQ(MatrixStack_Depth(), 0);
}

TEST_F(MatrixStackBuiltins, SetReplacesTheTopAndClearRestoresTheIdentity) {
  tv::Owned t = Translation(0, 0, 9);
  Call("matrix_stack_set", {t.v});
  EXPECT_EQ(Reals(Call("matrix_stack_top", {})), Reals(t));
  EXPECT_EQ(IsEmpty(), 1.0) << "setting the base pushes nothing";
  Call("matrix_stack_push", {});
  Call("matrix_stack_clear", {});
  EXPECT_EQ(IsEmpty(), 1.0);
  EXPECT_EQ(Reals(Call("matrix_stack_top", {})), Identity());
}

TEST_F(MatrixStackBuiltins, BadMatricesAreReportedAndChangeNothing) {
  tv::Owned t = Translation(2, 0, 0);
  Call("matrix_stack_push", {t.v});
  BkValue short3 = Numbers({1, 2, 3});
  struct Case {
    const char* name;
    std::vector<BkValue> arguments;
    const char* message;
  };
  const Case cases[] = {
      {"matrix_stack_push", {Real(1)}, "matrix_stack_push() - argument must be matrix"},
      {"matrix_stack_push", {short3}, "matrix_stack_push() - matrix not valid"},
      {"matrix_stack_set", {Real(1)}, "matrix_stack_set() - expects matrix"},
      {"matrix_stack_set", {}, "matrix_stack_set() - expects matrix"},
      {"matrix_stack_set", {short3}, "matrix_stack_set() - Illegal matrix"},
  };
  for (const Case& c : cases) {
    errors.clear();
    CallWith(c.name, c.arguments);
    EXPECT_EQ(OnlyError(), c.message) << c.name;
    EXPECT_EQ(MatrixStack_Depth(), 1) << c.name;
    EXPECT_EQ(TopTransforms(0, 0, 0), (std::vector<double>{2, 0, 0})) << c.name;
  }
}

}  // namespace
