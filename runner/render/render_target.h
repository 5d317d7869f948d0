// Render targets and texture stages: what the device draws into and samples from.
//
// Render targets form a stack of 9 entries (depth 0 to 8), each naming up to four colour
// textures and one depth texture; the top entry is what the device has bound. Surfaces set
// as targets push an entry and pop it again; the frame begins with the frame render
// target in the entry at the current depth. A colour target bound in slot 0 and as depth
// target at once draws with its own depth and stencil buffer when it was made with one.
// An entry with neither colour nor depth binds the back buffer.
//
// Textures are bound to the eight sampler stages; a stage without a texture samples a
// 16 x 16 opaque white texture. A texture is never sampled while it is a pushed target:
// binding refuses it, and making it a target unbinds it from every stage. Targets and
// stage textures are device-texture records, made or made again just before they are
// bound, so the stack and the stage table stay valid across device re-creation.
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
constexpr int32_t kRenderTargetMaxDepth = 8;
constexpr int32_t kSamplerStages = 8;

// The white stage texture and the frame render target at the window's size (device
// creation); their device objects are dropped on device release, the records kept.
void Graphics_CreateBuiltinTextures();
void Graphics_FreeBuiltinTextures();
void Graphics_CreateWhiteStageTexture();
void Graphics_CreateFrameTarget();
// The frame render target made again at the window's size (display reset).
void Graphics_RecreateFrameTarget();
// The frame render target (null without a device).
GpuTexture* Graphics_FrameTarget();
GpuTexture* Graphics_WhiteStageTexture();

// Colour target `slot` (0 to 3) and, for slot 0, the depth target; slot 0 without a depth
// target uses the colour texture as depth target too. Flushes the batch first; false for
// a slot above 3.
bool Graphics_SetRenderTarget(int32_t slot, GpuTexture* colour, GpuTexture* depth);
// A new top entry copying the one below; false (nothing changes) at depth 8. Binds nothing.
bool Graphics_PushRenderTargets();
// Back to the entry below (never below depth 0), which is bound. Flushes the batch first.
bool Graphics_PopRenderTargets();
void Graphics_ApplyRenderTargets();
int32_t Graphics_RenderTargetDepth();
// Binds the back buffer directly (swap chain set-up): the top entry is emptied.
void Graphics_BindBackBuffer();
// Whether a framebuffer target (not the back buffer) is bound.
bool RenderTarget_IsFramebuffer();
bool RenderTarget_HasDepthStencil();
// Size of the bound target (the back buffer's drawable size for the back buffer).
void RenderTarget_GetSize(int32_t* width, int32_t* height);
// Sets the device viewport and scissor from rectangles given from the top of the target.
void RenderTarget_SetDeviceViewport(int32_t x, int32_t y, int32_t width, int32_t height);
void RenderTarget_SetDeviceScissor(int32_t x, int32_t y, int32_t width, int32_t height);

// The device-texture code's view of the stack: a texture taken out of every colour and
// depth slot up to the current depth (the bound entry is bound again when it changed);
// whether it is a colour target of any of those entries; its device objects are gone.
void RenderTargets_Remove(GpuTexture* texture);
bool RenderTargets_IsColourTarget(GpuTexture* texture);
void RenderTargets_NoteDeviceObjectsGone(GpuTexture* texture);

// What the frame render target holds since the last present. An idle game draws the same
// frame over and over: a full clear to what the target already holds changes nothing, and
// a frame that changed nothing since the last present need not be presented again.
// Drawing into the frame target, clears that change it, writes and remaking it damage it.
void FrameTarget_NoteDrawn();        // a draw call into the bound target
void FrameTarget_Damage();
bool FrameTarget_IsDamaged();
void FrameTarget_MarkPresented();
// Whether the bound target is the frame target and holds exactly this full clear. (Every
// render target also keeps whether it holds one full clear: GpuTexture::holdsClear.)
bool FrameTarget_HoldsClear(uint32_t colour, float depth, int32_t stencil);
void FrameTarget_RecordClear(uint32_t colour, float depth, int32_t stencil);
// Whether the bound colour target (any, the frame target too) holds one full clear of
// this colour with depth 1 and stencil 0.
bool RenderTarget_BoundHoldsClear(uint32_t colour);

// Records the texture for the stage in the render state manager and binds it.
void Graphics_SetStageTexture(int32_t stage, GpuTexture* texture);
// Binds a texture (null: the white stage texture) to a stage. Not forced, binding the
// texture the stage holds costs nothing, and a texture that is a target of a pushed
// entry is refused with a message. A texture without device objects samples white.
void Graphics_BindStageTexture(int32_t stage, GpuTexture* texture, bool forced);
// Every stage samples the white texture (start of each frame).
void Graphics_ResetStageTextures();
GpuTexture* Graphics_GetBoundStageTexture(int32_t stage);
// A stage holding the texture forgets it (its device objects went away): the next bind
// binds it again.
void Graphics_ForgetStageTexture(GpuTexture* texture);
// Forgets what the stages hold on the device (code that bound textures itself).
void Graphics_InvalidateStageBindings();
// Stage binds carried out since the counter was last reset ("tswaps" of the overlay).
int32_t& Graphics_TextureSwaps();
// The texture unit device-texture uploads bind on, so they never disturb a stage.
constexpr int32_t kUploadTextureUnit = 15;
