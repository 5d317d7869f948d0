// Building shader records into device programs, finding their uniforms and samplers,
// and setting uniform values on the current shader.
//
// Uniform and sampler lookups are linear and meant to be made once: scripts keep the
// handles. Setters write into the program's CPU copies; the device sees the values at
// the next draw with the program. Main thread only.
#pragma once

#include <cstdint>

struct ShaderRecord;

// Makes the record's program: true when it has one; otherwise the record keeps the error
// text (the stage's build error, or the device's refusal with the compiler's log).
bool Shader_Build(ShaderRecord* shader);
// Shader_Build, then the built-in handles; what the shader loader calls for every record.
bool Shader_BuildAndBindBuiltins(ShaderRecord* shader);
// The index of the first uniform named `name` or "_" + `name`; -1 when none.
int32_t Shader_GetUniformIndex(const ShaderRecord* shader, const char* name);
// The register of the first sampler named `name` or "sampler__" + `name`; -1 when none.
int32_t Shader_GetSamplerIndex(const ShaderRecord* shader, const char* name);

// Setters on the current shader: false when the index is negative, no shader is current,
// the shader has no program, or the index is past its uniforms.
// `count` values (1 to 4, more taken as 4), missing ones 0.
bool Shader_SetUniformF(int32_t index, int32_t count, double x, double y, double z, double w);
bool Shader_SetUniformI(int32_t index, int32_t count, double x, double y, double z, double w);
// The entry the built-in switches go through; the same as Shader_SetUniformI.
bool Shader_SetUniformBuiltinI(int32_t index, int32_t count, double x, double y, double z, double w);
// More values than the uniform holds are reported as a runtime error; when the report
// returns, the values are written as far as the uniform holds them.
bool Shader_SetUniformFArray(int32_t index, int32_t count, const float* values);
bool Shader_SetUniformIArray(int32_t index, int32_t count, const int32_t* values);
// `count` 4x4 float matrices.
bool Shader_SetUniformMatrix(int32_t index, int32_t count, const float* matrices);

// Raises the record's build error as a runtime error naming the shader and the stage.
void Shader_ReportBuildError(const ShaderRecord* shader);
