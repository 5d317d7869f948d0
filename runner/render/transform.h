// The current transform matrices and the render-target clear.
//
// One block of five matrices: view, projection, world, and the products world x view and
// world x view x projection, kept up to date on every change. A change flushes the vertex
// batch first, so vertices already reserved are drawn with the matrices they were written
// for. Main thread only; without a device the setters and the clear do nothing.
#pragma once

#include <cstdint>

#include "runner/render/matrix.h"

enum MatrixKind : int32_t {
  MATRIX_VIEW = 0,
  MATRIX_PROJECTION = 1,
  MATRIX_WORLD = 2,
  MATRIX_WORLD_VIEW = 3,
  MATRIX_WORLD_VIEW_PROJECTION = 4,
};

// Clear flags.
constexpr uint32_t kClearColour = 1;
constexpr uint32_t kClearDepth = 2;
constexpr uint32_t kClearStencil = 4;

void Matrix_Get(int32_t kind, Matrix4& out);
// Matrix kind 0..4 inside the block (the block is contiguous: kind k is pointer(0) + k).
const Matrix4* Matrix_GetPointer(int32_t kind);
// Kinds 0, 1 and 2; others change nothing.
void Matrix_Set(int32_t kind, const Matrix4& matrix);
// Each may be null (left unchanged); one flush and one upload.
void Matrix_SetAll(const Matrix4* world, const Matrix4* view, const Matrix4* projection);
// Sets the block to identities without a device (start-up, tests).
void Matrix_ResetBlock();
// Set whenever the view or the projection changes; cleared by its reader.
bool& Matrix_FrustumDirty();

// Clears colour (red in the lowest byte, alpha in the highest), depth (0..1) and stencil
// (low 8 bits) of the bound targets by `flags`. A viewport covering the whole target uses
// the device clear; a smaller one draws a quad over the viewport only.
void Graphics_Clear(uint32_t colour, float depth, int32_t stencil, uint32_t flags);
