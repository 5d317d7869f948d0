// The script matrix stack and its builtins. A push with a matrix combines it with the
// current top (the pushed matrix applied first), so nested transforms read inside out.
#include "runner/base/runtime_error.h"
#include "runner/builtins/graphics3d_builtins.h"
#include "runner/builtins/matrix_stack.h"
#include "runner/builtins/matrix_values.h"
#include "runner/value/array.h"

namespace {

struct MatrixStack {
  Matrix4 slots[kMatrixStackPushLimit + 1];  // slot 0 is the base
  int32_t top = 0;
};
MatrixStack g_MatrixStack;

}  // namespace

void MatrixStack_Reset() {
  g_MatrixStack.top = 0;
  Matrix_Identity(g_MatrixStack.slots[0]);
}

const Matrix4& MatrixStack_Top() { return g_MatrixStack.slots[g_MatrixStack.top]; }
int32_t MatrixStack_Depth() { return g_MatrixStack.top; }

ZV_3D_BUILTIN(matrix_stack_push) {
  MatrixStack& stack = g_MatrixStack;
  if (stack.top >= kMatrixStackPushLimit) {
    ShowRuntimeErrorText("matrix_stack_push() - stack is full");
    return;
  }
  if (argc < 1) {
    stack.slots[stack.top + 1] = stack.slots[stack.top];
    ++stack.top;
    return;
  }
  if (!ScriptArray_Is(args[0])) {
    ShowRuntimeErrorText("matrix_stack_push() - argument must be matrix");
    return;
  }
  if (!ScriptArray_HasLength(args[0], 16)) {
    ShowRuntimeErrorText("matrix_stack_push() - matrix not valid");
    return;
  }
  Matrix4 m;
  ScriptMatrix_Read(args[0], m);
  Matrix_Multiply(stack.slots[stack.top + 1], m, stack.slots[stack.top]);
  ++stack.top;
}

ZV_3D_BUILTIN(matrix_stack_pop) {
  // Popping the base leaves an empty stack with the identity base, never a negative top.
  if (--g_MatrixStack.top < 0) MatrixStack_Reset();
}

ZV_3D_BUILTIN(matrix_stack_set) {
  if (argc != 1 || !ScriptArray_Is(args[0])) {
    ShowRuntimeErrorText("matrix_stack_set() - expects matrix");
    return;
  }
  if (!ScriptArray_HasLength(args[0], 16)) {
    ShowRuntimeErrorText("matrix_stack_set() - Illegal matrix");
    return;
  }
  // Read whole before the slot changes: a conversion error part-way leaves the top as it was.
  Matrix4 m;
  ScriptMatrix_Read(args[0], m);
  g_MatrixStack.slots[g_MatrixStack.top] = m;
}

ZV_3D_BUILTIN(matrix_stack_clear) { MatrixStack_Reset(); }

ZV_3D_BUILTIN(matrix_stack_top) { ScriptNumbers_SetResult(result, MatrixStack_Top().m, 16); }

ZV_3D_BUILTIN(matrix_stack_is_empty) { BkValue_AssignReal(result, g_MatrixStack.top == 0 ? 1.0 : 0.0); }
