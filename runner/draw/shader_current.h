// The current shader: the one scripts set, whose program replaces the built-in set for
// every draw, and the built-in values uploaded to it when it becomes current.
//
// A shader is made pending first and current when the pending one is applied (the
// vertex batch is flushed first, so vertices already reserved draw with the shader they
// were written for). Main thread only.
#pragma once

#include <cstdint>

struct ShaderRecord;

void Shader_SetPending(ShaderRecord* shader);
// Flushes the batch and makes the pending shader current: reports its build error, binds
// the batch texture to its base-texture stage and uploads its built-in uniforms.
void Shader_ApplyPending();
ShaderRecord* Shader_Current();
// Whether a shader of the game is current.
inline bool Shader_IsSet() { return Shader_Current() != nullptr; }
// The shader builtins as runner code calls them: by index (-1 or an index without a
// shader resets).
void Shader_Set(int32_t index);
void Shader_Reset();
// Drops the current and pending shader without touching the device (the table empties).
void Shader_ForgetCurrent();
