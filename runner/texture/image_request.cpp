// Image requests (see image_request.h) and their steps in the texture loader.
#include "runner/texture/image_request.h"

#include <cstring>
#include <thread>

#include "runner/texture/decode_jobs.h"
#include "runner/texture/texture_image.h"
#include "runner/texture/texture_load_manager.h"
#include "runner/texture/texture_services.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

struct FileContext {
  int32_t requestId;
  int32_t file;
  std::string name;
};

void ReadOneFile(void* argument) {
  auto* context = static_cast<FileContext*>(argument);
  std::vector<uint8_t> bytes;
  TextureServices& services = TextureServices_Lend();
  uint8_t* data = nullptr;
  if (services.readFile && services.readFile(context->name.c_str(), bytes) && !bytes.empty()) {
    data = new uint8_t[bytes.size()];
    std::memcpy(data, bytes.data(), bytes.size());
  }
  ImageRequest_OnFileArrived(context->requestId, context->file, data, data ? bytes.size() : 0);
  delete context;
}

void PixelsArrived(uint8_t* pixels, int32_t width, int32_t height, int64_t user, uint8_t /*flag*/) {
  ImageRequest_OnPixelsArrived(static_cast<int32_t>(user >> 32), static_cast<int32_t>(user & 0xFFFFFFFF), pixels,
                               width, height);
}

// Moves the request on once every file has arrived (re-queued rather than blocking a
// worker while files are still being read).
void WaitJob(void* argument) {
  const auto id = static_cast<int32_t>(reinterpret_cast<intptr_t>(argument));
  TextureLoadManager& loader = TextureLoadManager_Global();
  Guard guard(loader.Lock());
  ImageRequest* request = loader.FindRequest(id);
  if (!request) return;
  if (request->pending.load() > 0) {
    std::this_thread::yield();
    TextureServices& services = TextureServices_Lend();
    if (!services.pushJob || !services.pushJob(WaitJob, argument, -1, nullptr, 0))
      request->state.exchange(IMGREQ_READ_NOT_QUEUED);
    return;
  }
  request->state.exchange(request->decodeImages ? IMGREQ_DECODE : IMGREQ_BUILD);
}

void FinishJob(void* argument) {
  const auto id = static_cast<int32_t>(reinterpret_cast<intptr_t>(argument));
  TextureLoadManager& loader = TextureLoadManager_Global();
  Guard guard(loader.Lock());
  if (ImageRequest* request = loader.FindRequest(id)) request->state.exchange(IMGREQ_BUILD);
}

void PostEvent(const ImageRequest* request, int32_t status) {
  TextureServices& services = TextureServices_Lend();
  if (services.postImageLoaded)
    services.postImageLoaded(request->fileName.c_str(), request->sprite, request->transferStatus, status);
}

void ReadFiles(ImageRequest* request) {
  const size_t count = request->files.size();
  request->fileData.assign(count, nullptr);
  request->fileSizes.assign(count, 0);
  request->pixels.assign(count, nullptr);
  request->widths.assign(count, 0);
  request->heights.assign(count, 0);
  request->pending = static_cast<int32_t>(count);
  TextureServices& services = TextureServices_Lend();
  for (size_t i = 0; i < count; ++i) {
    auto* context = new FileContext{request->id, static_cast<int32_t>(i), request->files[i]};
    if (services.pushJob && services.pushJob(ReadOneFile, context, -1, nullptr, 0)) continue;
    ReadOneFile(context);  // not queued: read here
  }
}

void DecodeFiles(ImageRequest* request) {
  TextureServices& services = TextureServices_Lend();
  const int32_t token = services.newTaskToken ? services.newTaskToken() : -1;
  for (size_t i = 0; i < request->fileData.size(); ++i) {
    const uint8_t* data = request->fileData[i];
    const size_t size = request->fileSizes[i];
    if (!data || size == 0) continue;
    const DecodeJobKind kind = DecodeJob_KindOf(TextureImage_GetKind(data, size));
    const int64_t user = int64_t{request->id} << 32 | static_cast<uint32_t>(i);
    DecodeJob_Queue(kind, data, size, PixelsArrived, user, token, 1);
  }
  if (services.releaseTaskToken && token >= 0) services.releaseTaskToken(token);
  request->state.exchange(IMGREQ_DECODING);
  const auto argument = reinterpret_cast<void*>(static_cast<intptr_t>(request->id));
  if (!services.pushJob || !services.pushJob(FinishJob, argument, -1, token >= 0 ? &token : nullptr, token >= 0 ? 1 : 0))
    request->state.exchange(IMGREQ_DECODE_NOT_QUEUED);
}

}  // namespace

ImageRequestSpriteSide& ImageRequest_SpriteSide() {
  static ImageRequestSpriteSide side;
  return side;
}

void ImageRequest_Init(ImageRequest* request, const char* fileName, int32_t sprite, int32_t frameCount,
                       int32_t value1, int32_t value2, bool decodeImages) {
  request->fileName = fileName ? fileName : "";
  request->sprite = sprite;
  request->frameCount = frameCount < 0 ? 0 : frameCount;
  request->value1 = value1;
  request->value2 = value2;
  request->decodeImages = decodeImages ? 1 : 0;
  request->transferStatus = 200;
  request->state = IMGREQ_START;
  request->cancelled = request->spriteDeleted = request->succeeded = 0;
  request->id = TextureLoadManager_Global().NextImageRequestId();
}

void ImageRequest_Destroy(ImageRequest* request) {
  for (uint8_t* pixels : request->pixels) TextureImage_FreePixels(pixels);
  request->pixels.clear();
  if (!request->succeeded) {
    for (uint8_t* data : request->fileData) delete[] data;
    delete[] request->data;
  }
  request->data = nullptr;
  request->fileData.clear();
  request->fileSizes.clear();
  request->widths.clear();
  request->heights.clear();
  request->fileName.clear();
}

void ImageRequest_OnFileArrived(int32_t requestId, int32_t file, uint8_t* data, size_t size) {
  TextureLoadManager& loader = TextureLoadManager_Global();
  Guard guard(loader.Lock());
  ImageRequest* request = loader.FindRequest(requestId);
  if (!request || file < 0 || static_cast<size_t>(file) >= request->fileData.size()) {
    delete[] data;
    return;
  }
  request->fileData[static_cast<size_t>(file)] = data;
  request->fileSizes[static_cast<size_t>(file)] = data ? size : 0;
  request->pending.fetch_sub(1);
}

void ImageRequest_OnPixelsArrived(int32_t requestId, int32_t file, uint8_t* pixels, int32_t width, int32_t height) {
  TextureLoadManager& loader = TextureLoadManager_Global();
  Guard guard(loader.Lock());
  ImageRequest* request = loader.FindRequest(requestId);
  if (!request || file < 0 || static_cast<size_t>(file) >= request->pixels.size()) {
    TextureImage_FreePixels(pixels);
    return;
  }
  request->pixels[static_cast<size_t>(file)] = pixels;
  request->widths[static_cast<size_t>(file)] = width;
  request->heights[static_cast<size_t>(file)] = height;
}

ImageRequest* TextureLoadManager::FindRequest(int32_t id) {
  Guard guard(lock_);
  for (ImageRequest* request = images_.head; request; request = request->next)
    if (request->id == id) return request;
  return nullptr;
}

void TextureLoadManager::CancelImageRequests(int32_t sprite) {
  Guard guard(lock_);
  for (ImageRequest* request = images_.head; request; request = request->next)
    if (request->sprite == sprite) request->spriteDeleted = 1;
}

bool TextureLoadManager::ProcessImageRequest(ImageRequest* request, bool async) {
  bool result = false;
  for (;;) {
    const int32_t state = request->state.load();
    switch (state) {
      case IMGREQ_START:
        request->state = IMGREQ_WAITING;
        if (async) {
          Guard guard(lock_);
          images_.Append(request);
          return true;
        }
        break;
      case IMGREQ_READ_FILES:
      case IMGREQ_DECODE:
        if (request->cancelled) {
          request->state = IMGREQ_CANCELLED;
        } else if (request->spriteDeleted) {
          request->state = IMGREQ_SPRITE_DELETED;
        } else if (!request->payload || request->files.empty()) {
          request->state = IMGREQ_NOTHING;
        } else if (state == IMGREQ_READ_FILES) {
          // The list must exist before the first arrival can land; the reads follow.
          request->state = IMGREQ_READING;
          ReadFiles(request);
          TextureServices& services = TextureServices_Lend();
          const auto argument = reinterpret_cast<void*>(static_cast<intptr_t>(request->id));
          if (!services.pushJob || !services.pushJob(WaitJob, argument, -1, nullptr, 0)) {
            if (request->pending.load() > 0)
              request->state = IMGREQ_READ_NOT_QUEUED;
            else
              request->state = request->decodeImages ? IMGREQ_DECODE : IMGREQ_BUILD;
          }
        } else {
          DecodeFiles(request);
        }
        break;
      case IMGREQ_BUILD: {
        ImageRequestSpriteSide& side = ImageRequest_SpriteSide();
        if (request->cancelled)
          request->state = IMGREQ_CANCELLED;
        else if (request->spriteDeleted)
          request->state = IMGREQ_SPRITE_DELETED;
        else if (!side.spriteExists || !side.spriteExists(request->sprite))
          request->state = IMGREQ_NOTHING;
        else
          request->state = side.buildSprite && side.buildSprite(request->sprite, request) ? IMGREQ_LOADED
                                                                                          : IMGREQ_BUILD_REFUSED;
        break;
      }
      case IMGREQ_LOADED:
        PostEvent(request, 0);
        request->succeeded = 1;
        request->state = IMGREQ_FINISHED;
        result = true;
        break;
      case IMGREQ_SPRITE_DELETED:
        PostEvent(request, -2);
        request->state = IMGREQ_FINISHED;
        result = true;
        break;
      case IMGREQ_CANCELLED:
        request->state = IMGREQ_FINISHED;
        result = true;
        break;
      case IMGREQ_FAILED:
        request->state = IMGREQ_FINISHED;
        break;
      case IMGREQ_NOTHING:
      case IMGREQ_READ_NOT_QUEUED:
      case IMGREQ_DECODE_NOT_QUEUED:
      case IMGREQ_BUILD_REFUSED:
        PostEvent(request, -3 - (state - IMGREQ_NOTHING));
        request->state = IMGREQ_FAILED;
        break;
      default:  // waiting (1, 3, 5) or finished (11)
        return result;
    }
    if (async || request->state.load() == IMGREQ_FINISHED) return result;
  }
}
