// The declarations of a GLSL stage the runner's tables need, read from its source text:
// plain uniforms (with their shape), samplers, and the vertex stage's inputs.
//
// This is no GLSL compiler: it reads top-level declarations only (outside braces, after
// comments and preprocessor lines are taken out), which is where GLSL 330 puts them.
// Uniform blocks are passed over; the runner does not set them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datafile {

struct GlslUniform {
  std::string name;
  int32_t kind = 5;  // 1 bool, 2 int, 5 float
  int32_t columns = 1;
  int32_t rows = 1;      // 1 for scalars and vectors, N for an NxN matrix
  int32_t elements = 0;  // array length; 0 = not an array
};

struct GlslStage {
  std::vector<GlslUniform> uniforms;
  std::vector<std::string> samplers;
  std::vector<std::string> inputs;  // `in` variables, in declaration order
};

// False with `error` set for a uniform whose type the runner cannot set (a non-square
// matrix, a struct) or an array whose length is not a number.
bool ReadGlslDeclarations(const std::string& source, GlslStage& out, std::string& error);

}  // namespace datafile
