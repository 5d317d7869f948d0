// Making a record's device objects (SetupD3DTexture): the pixel source, the level count,
// the device texture with its levels, and for render targets the multisampled buffer and
// their own depth buffer.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "runner/render/device.h"
#include "runner/render/device_report.h"
#include "runner/render/gl_api.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/render_target.h"
#include "runner/render/texture_upload.h"
#include "runner/value/platform_services.h"

namespace {

constexpr uint32_t kMagicRaw = 0x20574152;  // "RAW "
constexpr uint32_t kMagicDds = 0x20534444;  // "DDS "

uint32_t ReadU32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 | static_cast<uint32_t>(bytes[2]) << 16 |
         static_cast<uint32_t>(bytes[3]) << 24;
}

// Where the pixels of a set-up come from, and who frees them.
struct PixelSource {
  const uint8_t* pixels = nullptr;
  size_t bytes = 0;  // 0: not known (given by the caller or the record's own copy)
  int32_t width = 0, height = 0;
  uint8_t* decoded = nullptr;  // freed with the image reader
  bool any = false;            // a texture with a source (not a render target)
};

PixelSource SourceFromStoredImage(const GpuTexture& texture) {
  PixelSource source;
  source.any = true;
  source.width = texture.width;
  source.height = texture.height;
  if (texture.storedImageBytes < 4) return source;
  const uint8_t* image = texture.storedImage;
  const uint32_t magic = ReadU32(image);
  if (magic == kMagicRaw) {
    if (texture.storedImageBytes < 16) return source;
    const int64_t width = static_cast<int32_t>(ReadU32(image + 4)), height = static_cast<int32_t>(ReadU32(image + 8));
    const int64_t pixelSize = ReadU32(image + 12) == 1 ? 2 : 4;
    // Only a block that holds all the pixels its header names is read.
    if (width <= 0 || height <= 0 || width > kMaxTextureDimension * 4 || height > kMaxTextureDimension * 4 ||
        static_cast<uint64_t>(width * height * pixelSize) > texture.storedImageBytes - 16)
      return source;
    source.width = static_cast<int32_t>(width);
    source.height = static_cast<int32_t>(height);
    source.pixels = image + 16;
    source.bytes = texture.storedImageBytes - 16;
    return source;
  }
  const GpuImageReader& reader = GpuTexture_ImageReader();
  if (!reader.decode) return source;
  int32_t width = 0, height = 0;
  size_t bytes = 0;
  const bool applyScale = (texture.flags & kGpuTextureFullSize) == 0;
  uint8_t* decoded = reader.decode(image, texture.storedImageBytes, applyScale, &width, &height, &bytes);
  if (!decoded) return source;
  source.decoded = decoded;
  source.pixels = decoded;
  source.bytes = bytes;
  if (magic != kMagicDds) {
    source.width = width;
    source.height = height;
  }
  return source;
}

void FreeSource(PixelSource& source) {
  if (source.decoded && GpuTexture_ImageReader().freePixels) GpuTexture_ImageReader().freePixels(source.decoded);
  source.decoded = nullptr;
}

int32_t FullChainLevels(int32_t width, int32_t height) {
  int32_t levels = 1;
  for (int32_t side = std::max(width, height); side > 1; side /= 2) ++levels;
  return levels;
}

int32_t SupportedSamples(int32_t requested) {
  if (requested <= 0) return 0;
  GLint most = 0;
  gl.GetIntegerv(GL_MAX_SAMPLES, &most);
  return requested <= most ? requested : 0;
}

GLuint MakeRenderbuffer(GLenum internalFormat, int32_t samples, int32_t width, int32_t height) {
  GLuint name = 0;
  gl.GenRenderbuffers(1, &name);
  gl.BindRenderbuffer(GL_RENDERBUFFER, name);
  if (samples > 1)
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat, width, height);
  else
    gl.RenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
  return name;
}

// Stored levels follow level 0 in the source, each the previous one's size halved (GL's
// chain: rounded down, at least 1), as long as the source holds them.
int32_t UploadStoredLevels(GpuTextureDeviceObjects& objects, int32_t format, const PixelSource& source) {
  size_t offset = SurfaceFormat_ImageBytes(format, objects.width, objects.height);
  int32_t w = objects.width, h = objects.height, uploaded = 1;
  for (int32_t level = 1; level < objects.levels; ++level) {
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
    const size_t bytes = SurfaceFormat_ImageBytes(format, w, h);
    if (source.bytes && offset + bytes > source.bytes) break;
    TextureUpload_Level(objects, format, level, 0, 0, w, h, source.pixels + offset, w);
    offset += bytes;
    ++uploaded;
  }
  return uploaded;
}

}  // namespace

void SetupD3DTexture(GpuTexture* texture, int32_t mipMode, const uint8_t* pixels, int32_t width, int32_t height) {
  if (!texture) return;
  texture->flags &= ~kGpuTextureHasMips;
  PixelSource source;
  if (pixels) {
    source.pixels = pixels;
    source.width = width;
    source.height = height;
    source.any = true;
  } else if (texture->storedImage) {
    source = SourceFromStoredImage(*texture);
  } else if (texture->pixels) {
    source.pixels = texture->pixels.get();
    source.bytes = texture->pixelBytes;
    source.width = texture->width;
    source.height = texture->height;
    source.any = true;
  } else {
    source.width = texture->width;
    source.height = texture->height;
  }
  if (source.width > kMaxTextureDimension || source.height > kMaxTextureDimension) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "Attempting to create a texture of size %d x %d in SetupD3DTexture, this is bigger than the maximum "
                  "allowable dimension (%d)\n",
                  texture->width, texture->height, kMaxTextureDimension);
    ShowMessageBoxUtf8(text);
    FreeSource(source);
    return;
  }
  const DeviceFormat device = SurfaceFormat_ToDevice(texture->format);
  if (device.internalFormat == GL_RGBA8 && source.any) texture->flags |= kGpuTextureCanMip;

  auto objects = std::make_unique<GpuTextureDeviceObjects>();
  objects->width = std::max(source.width, 1);
  objects->height = std::max(source.height, 1);
  objects->internalFormat = device.internalFormat;
  if ((texture->flags & kGpuTextureCanMip) &&
      (mipMode == kMipModeOn || (mipMode == kMipModeWanted && (texture->flags & kGpuTextureWantsMips)))) {
    objects->levels = FullChainLevels(objects->width, objects->height);
    if (texture->mipLimit > 0) objects->levels = std::min(objects->levels, texture->mipLimit + 1);
  }
  if (texture->flags & kGpuTextureStoredMips) objects->levels = std::max(texture->mipLimit, 1);
  const bool isDepth = (texture->flags & kGpuTextureDepth) != 0;
  const bool isTarget = !source.any && !isDepth;

  if (Graphics_Device().context) {
    const uint32_t internalFormat = isDepth ? static_cast<uint32_t>(GL_DEPTH24_STENCIL8) : device.internalFormat;
    if (texture->storedImage && !source.pixels && !pixels) {
      // A stored image that does not decode gets no device texture: its stages sample the
      // white texture instead of undefined pixels.
    } else if (!internalFormat || !SurfaceFormat_DeviceSupports(isDepth ? kSurfaceFormatDepth : texture->format)) {
      // No device format (format 7, or compression the driver lacks): no texture.
      CheckHResult(GL_INVALID_ENUM, "GR_D3D_Device->CreateTexture2D", __FILE__, __LINE__);
    } else {
      gl.GenTextures(1, &objects->texture);
      gl.ActiveTexture(GL_TEXTURE0 + kUploadTextureUnit);
      gl.BindTexture(GL_TEXTURE_2D, objects->texture);
      const DeviceFormat made = isDepth ? SurfaceFormat_ToDevice(kSurfaceFormatDepth) : device;
      int32_t w = objects->width, h = objects->height;
      for (int32_t level = 0; level < objects->levels; ++level) {
        if (made.blockCompressed)
          gl.CompressedTexImage2D(GL_TEXTURE_2D, level, made.internalFormat, w, h, 0,
                                  static_cast<GLsizei>(SurfaceFormat_ImageBytes(texture->format, w, h)), nullptr);
        else
          gl.TexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(made.internalFormat), w, h, 0, made.uploadFormat,
                        made.uploadType, nullptr);
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
      }
      // Sampling reads only the levels made (the sampler's mip filter then sees a whole chain).
      gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
      gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, objects->levels - 1);
      ZV_CHECK_GL("GR_D3D_Device->CreateTexture2D");
      const bool sourceFitsLevel0 =
          !source.bytes || SurfaceFormat_ImageBytes(texture->format, objects->width, objects->height) <= source.bytes;
      if (source.pixels && sourceFitsLevel0) {
        TextureUpload_Level(*objects, texture->format, 0, 0, 0, objects->width, objects->height, source.pixels,
                            objects->width);
        if (objects->levels > 1) {
          if (texture->flags & kGpuTextureStoredMips)
            UploadStoredLevels(*objects, texture->format, source);
          else
            TextureUpload_GenerateLevels(*objects, source.pixels, objects->width, objects->height);
          texture->flags |= kGpuTextureHasMips;
        }
      }
      if (isTarget) {
        objects->renderTarget = true;
        const int32_t samples = SupportedSamples(Graphics_Device().requestedMultisample);
        if (samples > 1) {
          objects->multisampled = MakeRenderbuffer(device.internalFormat, samples, objects->width, objects->height);
          objects->samples = samples;
          objects->flags |= kDeviceObjectsMultisampled;
          texture->sampleCount = samples;
        }
        if (texture->flags & kGpuTextureOwnDepth)
          objects->depthStencil = MakeRenderbuffer(GL_DEPTH24_STENCIL8, objects->samples, objects->width, objects->height);
        ZV_CHECK_GL("GR_D3D_Device->CreateRenderTargetView");
        // A target made anew after a device change gets back what it held.
        if (texture->preserved && device.internalFormat == GL_RGBA8)
          TextureUpload_Level(*objects, texture->format, 0, 0, 0, objects->width, objects->height,
                              texture->preserved.get(), objects->width);
      }
    }
  }
  texture->preserved.reset();
  objects->generation = Graphics_Device().generation;
  texture->device = std::move(objects);
  FreeSource(source);
  GpuTexture_NoteResident(texture);
}
