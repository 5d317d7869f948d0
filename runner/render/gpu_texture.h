// Device textures: the renderer's record of every texture, surface and render target.
//
// A record keeps its format, size and flags and where its pixels come from: a stored
// encoded image (game data pages, run-time images), a CPU pixel copy, or nothing (render
// targets). Its device objects are made lazily, on first preparation, and can be dropped
// and made again at any time: after device loss (their device generation no longer
// matches), when the mip setting of the stage it is sampled on asks for other levels, or
// when its texture group was unloaded. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "runner/render/surface_format.h"

// Record flags.
constexpr uint32_t kGpuTextureFullSize = 0x2;       // the stored image ignores the texture scale
constexpr uint32_t kGpuTextureWantsMips = 0x10;     // mip levels wanted (creation flag 0x20)
constexpr uint32_t kGpuTextureHasMips = 0x20;       // the device texture holds more than one level
constexpr uint32_t kGpuTextureCanMip = 0x40;        // RGBA8 with a pixel source: levels can be generated
constexpr uint32_t kGpuTextureResident = 0x80;      // device objects made and the group told
constexpr uint32_t kGpuTextureProtected = 0x100;    // kept by the table's bulk release
constexpr uint32_t kGpuTextureDepth = 0x200;        // a depth texture
constexpr uint32_t kGpuTextureStoredMips = 0x400;   // the stored image carries its own levels
constexpr uint32_t kGpuTextureOwnDepth = 0x800;     // a render target with a depth buffer of its own
// The old name of the resident bit, as the texture builtins test it.
constexpr uint32_t GPU_TEXTURE_READY = kGpuTextureResident;

// Creation flags of GpuTexture_Create.
constexpr uint32_t kGpuCreateRenderTarget = 0x2;
// Without kGpuCreateRenderTarget: a depth texture. With it: the render target has a depth
// and stencil buffer of its own, used when it is bound as colour and depth target at once.
constexpr uint32_t kGpuCreateDepth = 0x4;
constexpr uint32_t kGpuCreateWantMips = 0x20;
constexpr uint32_t kGpuCreateProtected = 0x40;
constexpr uint32_t kGpuCreateVerbatim = 0x80;  // GpuTexture_CreateFromPixels copies the bytes as given

// Mip modes: the per-stage mip sampler state.
constexpr int32_t kMipModeKeep = -1;  // leave as made
constexpr int32_t kMipModeOff = 0;
constexpr int32_t kMipModeOn = 1;        // every texture that can have them
constexpr int32_t kMipModeWanted = 2;    // textures that want them (kGpuTextureWantsMips)

constexpr int32_t kMaxTextureDimension = 16384;

// The device objects of one texture (GL names, 0: none).
struct GpuTextureDeviceObjects {
  uint32_t texture = 0;       // the texture sampled (colour, or depth for depth textures)
  uint32_t multisampled = 0;  // multisampled colour buffer drawn into, resolved into `texture`
  uint32_t depthStencil = 0;  // a render target's own depth and stencil buffer
  bool renderTarget = false;  // can be drawn into (the render-target view)
  int32_t width = 0, height = 0;
  int32_t levels = 1;
  int32_t samples = 1;
  uint32_t internalFormat = 0;
  int32_t generation = 0;     // the device they were made on
  uint32_t flags = 0;         // kDeviceObjectsUnresolved, kDeviceObjectsMultisampled
};
constexpr uint32_t kDeviceObjectsUnresolved = 0x1;
constexpr uint32_t kDeviceObjectsMultisampled = 0x2;

struct GpuTexture {
  int32_t format = kSurfaceFormatRGBA8Unorm;
  int32_t width = 0;
  int32_t height = 0;
  int32_t mipLimit = 0;  // 0: full chain; n: at most n + 1 levels; stored levels: their count
  int32_t textureIndex = -1;  // the owning texture slot, -1 for none
  int32_t sampleCount = 1;
  uint32_t flags = 0;
  std::unique_ptr<GpuTextureDeviceObjects> device;
  std::unique_ptr<uint8_t[]> pixels;  // the CPU copy: rows of width x bytes per pixel
  size_t pixelBytes = 0;
  const uint8_t* storedImage = nullptr;  // an encoded image the record decodes from
  size_t storedImageBytes = 0;
  bool ownsStoredImage = false;          // freed with the record (else it lies in loaded data)
  // A render target's pixels kept across a device re-creation (its only copy is on the
  // device); uploaded into the new device texture and dropped.
  std::unique_ptr<uint8_t[]> preserved;
  // A render target's whole content is one full clear of this colour (depth 1, stencil 0)
  // since nothing has been drawn into it after the clear.
  bool holdsClear = false;
  uint32_t heldClearColour = 0;
  bool linked = false;
  GpuTexture* next = nullptr;
  GpuTexture* previous = nullptr;
};

// The image description the texture table keeps for a slot.
struct GpuImageInfo {
  int32_t width = 0, height = 0;
  int32_t bitsPerPixel = 0;
  int32_t mipCount = 0;
  int32_t format = 0;
};

inline bool GpuTexture_IsReady(const GpuTexture* texture) {
  return texture && (texture->flags & kGpuTextureResident) != 0;
}

// A new record (no device objects yet). Width or height 0 gives a 0 x 0 record.
GpuTexture* GpuTexture_Create(int32_t width, int32_t height, int32_t mipLimit, uint32_t creationFlags, int32_t format);
// A record filled from pixels of `format` (with kGpuCreateVerbatim copied as given, else
// through Graphics_CopySurface); null when they cannot be copied.
GpuTexture* GpuTexture_CreateFromPixels(const uint8_t* pixels, size_t bytes, int32_t width, int32_t height,
                                        GpuImageInfo* info, int32_t format, uint32_t creationFlags);
// Copies w x h source pixels into the texture's pixel copy (rows clipped to both), repeats
// the source's last column and row beside it so filtering at the edge reads the edge, and
// uploads the copy when the texture is on the device. False, with a message, for a
// format mismatch or too few bytes.
bool Graphics_CopySurface(GpuTexture* texture, int32_t width, int32_t height, const uint8_t* pixels, size_t bytes,
                          int32_t format);
// Uploads a rectangle of the pixel copy. False only without a texture or pixel copy.
bool GpuTexture_UploadRect(GpuTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);

// Makes the device objects from the pixel source (pixels given, else the stored image or
// the pixel copy; none: a render target).
void SetupD3DTexture(GpuTexture* texture, int32_t mipMode, const uint8_t* pixels, int32_t width, int32_t height);
// Re-makes the device objects when they are missing, belong to an older device or do not
// match the mip mode; with `resolve`, resolves multisampled drawing into the texture.
void GpuTexture_Prepare(GpuTexture* texture, bool resolve, int32_t mipMode, const uint8_t* pixels = nullptr,
                        int32_t width = 0, int32_t height = 0);
void GpuTexture_EnsureReady(GpuTexture* texture);
void GpuTexture_EnsureReadyWithData(GpuTexture* texture, const uint8_t* pixels, int32_t width, int32_t height);

void GpuTexture_FreeDeviceObjects(GpuTexture* texture);
// Drops every reference the renderer holds (batch, target stack) and the device objects;
// the record stays and can be made again.
void GpuTexture_Release(GpuTexture* texture);
// Deletes the record; refused (runtime error, kept) while it is a pushed colour target.
// False when refused. A record not made by the functions here (held by value) only loses
// its device objects.
bool GpuTexture_Free(GpuTexture* texture);

// Device release: the device objects of every record are dropped, the records kept. With
// `keepTargetPixels` the pixels of render targets are read back first and put back when
// they are next made (the device is being made anew, not shut down).
void GpuTexture_ReleaseAllDeviceObjects(bool keepTargetPixels);
// How many records exist (tests and leaks).
int32_t GpuTexture_Count();

int32_t Graphics_ComputeMaxTextureSize();

// The log lines of flushed and unpacked device textures: installed while the texture
// debug level is not 0, null otherwise.
using GpuTextureLogLine = void (*)(const GpuTexture* texture);
void GpuTexture_SetLog(GpuTextureLogLine flushed, GpuTextureLogLine unpacked);
// Tells the owning slot's texture group that the texture became resident or was flushed.
using GpuTextureResidency = void (*)(int32_t textureIndex, bool resident);
void GpuTexture_SetResidencyListener(GpuTextureResidency listener);
// How many releases were performed (tests, debug counters).
int32_t GpuTexture_ReleaseCount();

// Reads the stored images the record cannot read itself (the texture layer lends its
// decoders). `readHeader` gives size, stored level count and format; `decode` gives
// 32-bit pixels (or a DDS payload) in a block freed with `freePixels`.
struct GpuImageReader {
  bool (*readHeader)(const uint8_t* image, size_t bytes, int32_t* width, int32_t* height, int32_t* levels,
                     int32_t* format) = nullptr;
  uint8_t* (*decode)(const uint8_t* image, size_t bytes, bool applyScale, int32_t* width, int32_t* height,
                     size_t* pixelBytes) = nullptr;
  void (*freePixels)(uint8_t* pixels) = nullptr;
};
void GpuTexture_SetImageReader(const GpuImageReader& reader);
const GpuImageReader& GpuTexture_ImageReader();
// A record of a stored image, sized from its header; no pixels are decoded. Null for an
// image of no known kind. The image must outlive the record unless the caller sets
// ownsStoredImage (then it was allocated with new[] and goes with the record).
GpuTexture* TextureImage_CreateGpuTexture(const uint8_t* image, size_t bytes, GpuImageInfo* info, bool applyScale);
