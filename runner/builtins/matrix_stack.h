// The script matrix stack behind the matrix_stack_* builtins: a base slot and at most 50
// pushed entries. It is separate from the renderer's current matrices: no stack operation
// changes them; a script that wants the top drawn passes it to matrix_set. It lasts for
// the whole run, across rooms.
#pragma once

#include <cstdint>

#include "runner/render/matrix.h"

constexpr int32_t kMatrixStackPushLimit = 50;

// Empty, with the identity in the base slot.
void MatrixStack_Reset();
const Matrix4& MatrixStack_Top();
// 0 when empty.
int32_t MatrixStack_Depth();
