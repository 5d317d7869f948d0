// The matrix builtins: build, combine and invert script matrices, transform a point, and
// read and write the renderer's current view, projection and world matrices.
//
// The builders with an optional result array compute first and then either return a new
// array or overwrite the one given; a result array of the wrong length is reported and
// left as it was.
#include "runner/base/runtime_error.h"
#include "runner/builtins/graphics3d_builtins.h"
#include "runner/builtins/matrix_values.h"
#include "runner/render/graphics_core.h"
#include "runner/render/transform.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"

namespace {

// Returns the matrix as the result, or writes it into the array at `resultIndex` when the
// call passed one.
void DeliverMatrix(BkValue& result, int argc, BkValue* args, int resultIndex, const Matrix4& m, const char* message) {
  if (argc <= resultIndex) {
    ScriptNumbers_SetResult(result, m.m, 16);
    return;
  }
  if (!ScriptArray_HasLength(args[resultIndex], 16)) {
    ShowRuntimeErrorText(message);
    return;
  }
  ScriptNumbers_WriteInto(args[resultIndex], m.m, 16);
}

// Matrix type codes of matrix_get and matrix_set: view, projection or world.
bool IsMatrixType(int32_t type) { return type >= MATRIX_VIEW && type <= MATRIX_WORLD; }

// The body of matrix_set once the type is known good.
void Matrix_SetFromScript(int32_t type, const BkValue& value) {
  if (!ScriptArray_Is(value)) {
    ShowRuntimeErrorText("Illegal argument type, expecting matrix");
    return;
  }
  if (!ScriptArray_HasLength(value, 16)) {
    ShowRuntimeErrorText("Illegal matrix");
    return;
  }
  Matrix4 m;
  ScriptMatrix_Read(value, m);
  if (type == MATRIX_WORLD) {
    Matrix_Set(MATRIX_WORLD, m);
  } else if (type == MATRIX_PROJECTION) {
    Matrix4 view;
    Matrix_Get(MATRIX_VIEW, view);
    Matrix_Set(MATRIX_PROJECTION, m);
    Graphics_SetViewFromMatrices(view, m, nullptr, nullptr);
  } else {
    Matrix4 projection;
    Matrix_Get(MATRIX_PROJECTION, projection);
    Matrix_Set(MATRIX_VIEW, m);
    // The culling view expects y growing downwards: the projection's second column flips.
    for (int32_t row = 0; row < 4; ++row) projection.m[4 * row + 1] = -projection.m[4 * row + 1];
    Graphics_SetViewFromMatrices(m, projection, nullptr, nullptr);
  }
}

}  // namespace

ZV_3D_BUILTIN(matrix_get) {
  if (argc != 1 && argc != 2) {
    ShowRuntimeError("matrix_get::Illegal argument count expected 1 or 2 got %d", argc);
    return;
  }
  const int32_t type = BkGI32(args, 0);
  if (!IsMatrixType(type)) {
    ShowRuntimeErrorText("Illegal matrix type");
    return;
  }
  Matrix4 m;
  Matrix_Get(type, m);
  DeliverMatrix(result, argc, args, 1, m, "matrix_get::Illegal result matrix, expecting an array with 16 elements");
}

ZV_3D_BUILTIN(matrix_set) {
  // Registered with two arguments; a native caller may still pass fewer.
  if (argc < 2) {
    ShowRuntimeError("matrix_set::Illegal argument count expected 2 got %d", argc);
    return;
  }
  const int32_t type = BkGI32(args, 0);
  if (!IsMatrixType(type)) {
    ShowRuntimeErrorText("Illegal matrix type");
    return;
  }
  Matrix_SetFromScript(type, args[1]);
}

ZV_3D_BUILTIN(matrix_build_identity) {
  Matrix4 m;
  Matrix_Identity(m);
  ScriptNumbers_SetResult(result, m.m, 16);
}

ZV_3D_BUILTIN(matrix_build) {
  if (argc != 9 && argc != 10) {
    ShowRuntimeError("matrix_build::Illegal argument count expected 9 or 10 got %d", argc);
    return;
  }
  float a[9];
  for (int i = 0; i < 9; ++i) a[i] = BkGF(args, i);
  Matrix4 m;
  Matrix_BuildTransform(m, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
  DeliverMatrix(result, argc, args, 9, m, "matrix_build::Illegal result matrix, expecting an array with 16 elements");
}

ZV_3D_BUILTIN(matrix_build_lookat) {
  if (argc != 9 && argc != 10) {
    ShowRuntimeError("matrix_build_lookat::Illegal argument count expected 9 or 10 got %d", argc);
    return;
  }
  float a[9];
  for (int i = 0; i < 9; ++i) a[i] = BkGF(args, i);
  Matrix4 m;
  Matrix_BuildLookAt(m, a, a + 3, a + 6);
  DeliverMatrix(result, argc, args, 9, m,
                "matrix_build_lookat::Illegal result matrix, expecting an array with 16 elements");
}

ZV_3D_BUILTIN(matrix_build_projection_ortho) {
  if (argc != 4 && argc != 5) {
    ShowRuntimeError("matrix_build_projection_ortho::Illegal argument count expected 4 or 5 got %d", argc);
    return;
  }
  Matrix4 m;
  Matrix_BuildOrtho(m, BkGF(args, 0), BkGF(args, 1), BkGF(args, 2), BkGF(args, 3));
  DeliverMatrix(result, argc, args, 4, m,
                "matrix_build_projection_ortho::Illegal result matrix, expecting an array with 16 elements");
}

ZV_3D_BUILTIN(matrix_build_projection_perspective) {
  if (argc != 4 && argc != 5) {
    ShowRuntimeError("matrix_build_projection_perspective::Illegal argument count expected 4 or 5 got %d", argc);
    return;
  }
  const float width = BkGF(args, 0), height = BkGF(args, 1), znear = BkGF(args, 2), zfar = BkGF(args, 3);
  if (width == 0.0f || height == 0.0f) {
    ShowRuntimeErrorText("matrix_build_projection_perspective() - can't have width or height of zero");
    return;
  }
  Matrix4 m;
  Matrix_BuildPerspective(m, width, height, znear, zfar);
  DeliverMatrix(result, argc, args, 4, m,
                "matrix_build_projection_perspective::Illegal result matrix, expecting an array with 16 elements");
}

ZV_3D_BUILTIN(matrix_build_projection_perspective_fov) {
  if (argc != 4 && argc != 5) {
    ShowRuntimeError("matrix_build_projection_perspective_fov::Illegal argument count expected 4 or 5 got %d", argc);
    return;
  }
  const float fov = BkGF(args, 0), aspect = BkGF(args, 1), znear = BkGF(args, 2), zfar = BkGF(args, 3);
  if (fov == 0.0f || aspect == 0.0f) {
    ShowRuntimeErrorText("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
    return;
  }
  Matrix4 m;
  Matrix_BuildPerspectiveFov(m, fov * kDegreesToRadians, aspect, znear, zfar);
  DeliverMatrix(result, argc, args, 4, m,
                "matrix_build_projection_perspective_fov::Illegal result matrix, expecting an array with 16 elements");
}

ZV_3D_BUILTIN(matrix_multiply) {
  if (argc != 2 && argc != 3) {
    ShowRuntimeError("Illegal argument count expected 2 or 3 got %d", argc);
    return;
  }
  if (!ScriptArray_Is(args[0]) || !ScriptArray_Is(args[1])) {
    ShowRuntimeErrorText("Illegal argument type expected array");
    return;
  }
  if (!ScriptArray_HasLength(args[0], 16) || !ScriptArray_HasLength(args[1], 16)) {
    ShowRuntimeErrorText("Illegal matrix expected array with 16 elements");
    return;
  }
  Matrix4 a, b, product;
  ScriptMatrix_Read(args[0], a);
  ScriptMatrix_Read(args[1], b);
  Matrix_Multiply(product, a, b);
  DeliverMatrix(result, argc, args, 2, product,
                "matrix_multiply::Illegal result matrix, expecting an array with 16 elements");
}

ZV_3D_BUILTIN(matrix_inverse) {
  if (argc != 1 && argc != 2) {
    ShowRuntimeError("matrix_inverse: Illegal argument count expected 1 got %d", argc);
    return;
  }
  if (!ScriptArray_Is(args[0])) {
    ShowRuntimeErrorText("matrix_inverse: Illegal argument type expected array");
    return;
  }
  if (!ScriptArray_HasLength(args[0], 16)) {
    ShowRuntimeErrorText("matrix_inverse: Illegal matrix expected array with 16 elements");
    return;
  }
  Matrix4 m;
  ScriptMatrix_Read(args[0], m);
  // A singular matrix has no inverse: the result stays undefined and no array is touched.
  if (!Matrix_Inverse(m)) return;
  DeliverMatrix(result, argc, args, 1, m, "matrix_inverse::Illegal result matrix, expecting an array with 16 elements");
}

ZV_3D_BUILTIN(matrix_transform_vertex) {
  if (argc < 4 || argc > 6) return;
  if (!ScriptArray_Is(args[0])) {
    ShowRuntimeErrorText("Illegal argument type");
    return;
  }
  // A shorter array would be read past its end; it is refused like the other matrix inputs.
  if (ValueArray_Length(args[0].arr) < 16) {
    ShowRuntimeErrorText("matrix_transform_vertex::Illegal matrix, expecting an array with 16 elements");
    return;
  }
  Matrix4 m;
  ScriptMatrix_Read(args[0], m);
  const float x = BkGF(args, 1), y = BkGF(args, 2), z = BkGF(args, 3);
  const float* e = m.m;
  if (argc == 4) {
    const float point[3] = {x * e[0] + y * e[4] + z * e[8] + e[12], x * e[1] + y * e[5] + z * e[9] + e[13],
                            x * e[2] + y * e[6] + z * e[10] + e[14]};
    ScriptNumbers_SetResult(result, point, 3);
    return;
  }
  const float w = BkValue_Kind(args[4]) == KIND_UNDEFINED ? 1.0f : BkGF(args, 4);
  const float point[4] = {x * e[0] + y * e[4] + z * e[8] + w * e[12], x * e[1] + y * e[5] + z * e[9] + w * e[13],
                          x * e[2] + y * e[6] + z * e[10] + w * e[14], x * e[3] + y * e[7] + z * e[11] + w * e[15]};
  if (argc == 6 && ScriptArray_Is(args[5])) {
    if (!ScriptArray_HasLength(args[5], 4)) {
      ShowRuntimeErrorText("matrix_transform_vertex::Illegal result matrix, expecting an array with 4 elements");
      return;
    }
    ScriptNumbers_WriteInto(args[5], point, 4);
    return;
  }
  ScriptNumbers_SetResult(result, point, 4);
}
