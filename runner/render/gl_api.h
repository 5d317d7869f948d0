// The OpenGL 3.3 core entry points the device layer calls, loaded through SDL from the
// driver of the current context.
//
// Nothing links against a GL library: SDL opens the driver with the window's context and
// GL_Load fills this table from it, so the runner builds and starts (headless, no window)
// on a machine without OpenGL. Every entry is called through `gl.`, e.g. gl.Clear(mask).
// The table belongs to the one context of the game window; it is loaded again whenever
// that context is made anew (device re-creation).
#pragma once

#define GL_GLEXT_PROTOTYPES 1  // declarations only, for the entry points' types
#include <SDL_opengl.h>

// X(member, GL function) for every entry point the device layer uses.
#define ZV_GL_FUNCTIONS(X)                                                                \
  X(GetError, glGetError) X(GetString, glGetString) X(GetIntegerv, glGetIntegerv)        \
  X(Enable, glEnable) X(Disable, glDisable) X(Viewport, glViewport) X(Scissor, glScissor) \
  X(DepthRange, glDepthRange) X(ClearColor, glClearColor) X(ClearDepth, glClearDepth)     \
  X(ClearStencil, glClearStencil) X(Clear, glClear) X(ColorMask, glColorMask)            \
  X(DepthMask, glDepthMask) X(DepthFunc, glDepthFunc) X(StencilMask, glStencilMask)      \
  X(StencilFunc, glStencilFunc) X(StencilOp, glStencilOp)                                 \
  X(BlendFuncSeparate, glBlendFuncSeparate) X(BlendEquationSeparate, glBlendEquationSeparate) \
  X(BlendColor, glBlendColor) X(CullFace, glCullFace) X(FrontFace, glFrontFace)          \
  X(PolygonMode, glPolygonMode) X(GenBuffers, glGenBuffers) X(DeleteBuffers, glDeleteBuffers) \
  X(BindBuffer, glBindBuffer) X(BufferData, glBufferData) X(BufferSubData, glBufferSubData) \
  X(MapBufferRange, glMapBufferRange) X(UnmapBuffer, glUnmapBuffer)                       \
  X(BindBufferBase, glBindBufferBase) X(GenVertexArrays, glGenVertexArrays)               \
  X(DeleteVertexArrays, glDeleteVertexArrays) X(BindVertexArray, glBindVertexArray)       \
  X(VertexAttribPointer, glVertexAttribPointer) X(VertexAttribIPointer, glVertexAttribIPointer) \
  X(EnableVertexAttribArray, glEnableVertexAttribArray)                                   \
  X(DisableVertexAttribArray, glDisableVertexAttribArray) X(CreateShader, glCreateShader) \
  X(ShaderSource, glShaderSource) X(CompileShader, glCompileShader)                      \
  X(GetShaderiv, glGetShaderiv) X(GetShaderInfoLog, glGetShaderInfoLog)                   \
  X(DeleteShader, glDeleteShader) X(CreateProgram, glCreateProgram)                       \
  X(AttachShader, glAttachShader) X(BindAttribLocation, glBindAttribLocation)             \
  X(LinkProgram, glLinkProgram) X(GetProgramiv, glGetProgramiv)                           \
  X(GetProgramInfoLog, glGetProgramInfoLog) X(DeleteProgram, glDeleteProgram)             \
  X(UseProgram, glUseProgram) X(GetUniformLocation, glGetUniformLocation)                 \
  X(GetAttribLocation, glGetAttribLocation) X(Uniform1i, glUniform1i)                     \
  X(Uniform1fv, glUniform1fv) X(Uniform2fv, glUniform2fv) X(Uniform3fv, glUniform3fv)  \
  X(Uniform4fv, glUniform4fv) X(Uniform1iv, glUniform1iv) X(Uniform2iv, glUniform2iv)     \
  X(Uniform3iv, glUniform3iv) X(Uniform4iv, glUniform4iv)                                 \
  X(UniformMatrix2fv, glUniformMatrix2fv) X(UniformMatrix3fv, glUniformMatrix3fv)         \
  X(UniformMatrix4fv, glUniformMatrix4fv)                                                 \
  X(GetUniformBlockIndex, glGetUniformBlockIndex) X(UniformBlockBinding, glUniformBlockBinding) \
  X(GenTextures, glGenTextures) X(DeleteTextures, glDeleteTextures)                       \
  X(BindTexture, glBindTexture) X(ActiveTexture, glActiveTexture)                         \
  X(TexImage2D, glTexImage2D) X(TexSubImage2D, glTexSubImage2D)                           \
  X(TexParameteri, glTexParameteri) X(GenSamplers, glGenSamplers)                         \
  X(DeleteSamplers, glDeleteSamplers) X(BindSampler, glBindSampler)                       \
  X(SamplerParameteri, glSamplerParameteri) X(SamplerParameterf, glSamplerParameterf)     \
  X(SamplerParameterfv, glSamplerParameterfv) X(GenFramebuffers, glGenFramebuffers)       \
  X(DeleteFramebuffers, glDeleteFramebuffers) X(BindFramebuffer, glBindFramebuffer)       \
  X(FramebufferTexture2D, glFramebufferTexture2D)                                         \
  X(FramebufferRenderbuffer, glFramebufferRenderbuffer)                                   \
  X(CheckFramebufferStatus, glCheckFramebufferStatus)                                     \
  X(GenRenderbuffers, glGenRenderbuffers) X(DeleteRenderbuffers, glDeleteRenderbuffers)   \
  X(BindRenderbuffer, glBindRenderbuffer) X(RenderbufferStorage, glRenderbufferStorage)   \
  X(DrawArrays, glDrawArrays) X(ReadPixels, glReadPixels) X(PixelStorei, glPixelStorei)   \
  X(Finish, glFinish) X(Flush, glFlush) X(DrawBuffers, glDrawBuffers)                   \
  X(GetStringi, glGetStringi) X(CompressedTexImage2D, glCompressedTexImage2D)             \
  X(CompressedTexSubImage2D, glCompressedTexSubImage2D) X(BlitFramebuffer, glBlitFramebuffer) \
  X(RenderbufferStorageMultisample, glRenderbufferStorageMultisample) X(ReadBuffer, glReadBuffer)

struct GlFunctions {
#define ZV_GL_MEMBER(member, function) decltype(&::function) member = nullptr;
  ZV_GL_FUNCTIONS(ZV_GL_MEMBER)
#undef ZV_GL_MEMBER
};

// The table of the current context; all null before GL_Load and after GL_Unload.
extern GlFunctions gl;

// Fills the table from the current context. False (and the name of the first missing
// entry point in *missing) when the driver lacks one.
bool GL_Load(const char** missing);
void GL_Unload();
