// Render targets and texture stages, as far as the frame needs them: the frame render
// target every frame draws into, the back buffer it is presented to, the stack of target
// bindings, and the textures bound to the eight sampler stages.
//
// A framebuffer target is drawn upside down (the target block of the shaders flips y), so
// its row 0 is the top of the picture, as in every texture: it reads back top row first
// and samples the right way up. The back buffer is drawn the right way up. Viewport and
// scissor rectangles are given from the top; for the back buffer they are turned into
// GL's bottom-up rows here. Main thread only.
#pragma once

#include <cstdint>

struct GpuTexture;

constexpr int32_t kRenderTargetSlots = 4;

// The white stage texture and the frame render target at the window's size.
void Graphics_CreateBuiltinTextures();
void Graphics_FreeBuiltinTextures();
// The frame render target made again at the window's size (display reset).
void Graphics_RecreateFrameTarget();
// The frame render target (null without a device).
GpuTexture* Graphics_FrameTarget();

// Colour target `slot` and the depth target; null leaves the slot empty. With every
// colour slot empty the back buffer is bound. Flushes the batch first.
void Graphics_SetRenderTarget(int32_t slot, GpuTexture* colour, GpuTexture* depth);
void Graphics_PushRenderTargets();
void Graphics_PopRenderTargets();
// Binds the back buffer directly (swap chain set-up); the binding stack is unchanged.
void Graphics_BindBackBuffer();
// Whether a framebuffer target (not the back buffer) is bound.
bool RenderTarget_IsFramebuffer();
bool RenderTarget_HasDepthStencil();
// Size of the bound colour target (the back buffer's drawable size for the back buffer).
void RenderTarget_GetSize(int32_t* width, int32_t* height);
// Sets the device viewport and scissor from rectangles given from the top of the target.
void RenderTarget_SetDeviceViewport(int32_t x, int32_t y, int32_t width, int32_t height);
void RenderTarget_SetDeviceScissor(int32_t x, int32_t y, int32_t width, int32_t height);

// What the frame render target holds since the last present. An idle game draws the same
// frame over and over: a full clear to what the target already holds changes nothing, and
// a frame that changed nothing since the last present need not be presented again.
// Drawing into the frame target, clears that change it, writes and remaking it damage it.
void FrameTarget_NoteDrawn();        // a draw call into the bound target
void FrameTarget_Damage();
bool FrameTarget_IsDamaged();
void FrameTarget_MarkPresented();
// Whether the bound target is the frame target and holds exactly this full clear.
bool FrameTarget_HoldsClear(uint32_t colour, float depth, int32_t stencil);
void FrameTarget_RecordClear(uint32_t colour, float depth, int32_t stencil);

// Binds a texture to a sampler stage (the white stage texture for null or a texture
// without a device texture) and records it in the render state manager.
void Graphics_SetStageTexture(int32_t stage, GpuTexture* texture);
void Graphics_ResetStageTextures();
// Forgets what stage 0 holds on the device (code that bound a texture there itself).
void Graphics_InvalidateStageBindings();
