// The texture loader: group and texture requests (see texture_load_manager.h).
#include "runner/texture/texture_load_manager.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "runner/base/console.h"
#include "runner/render/gpu_texture.h"
#include "runner/render/vertex_batch.h"
#include "runner/texture/decode_jobs.h"
#include "runner/texture/image_request.h"
#include "runner/texture/texture_device.h"
#include "runner/texture/texture_group.h"
#include "runner/texture/texture_image.h"
#include "runner/texture/texture_services.h"
#include "runner/texture/texture_table.h"

int32_t g_TextureDebugLevel = 0;
uint32_t g_RunnerDebugOutputFlags = 0;

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

int32_t NextId(int32_t& counter) {
  const int32_t id = counter;
  // Ids wrap to 0 rather than become negative.
  counter = counter == INT32_MAX ? 0 : counter + 1;
  return id;
}

bool OwnsDevice(const TextureSlot* slot) { return slot && slot->device && !slot->borrowed; }

void FreeData(TextureRequest* request) {
  uint8_t* data = request->data.exchange(nullptr);
  if (data && !request->borrowedData) delete[] data;
  request->size = 0;
}

void FreePixels(TextureRequest* request) { TextureImage_FreePixels(request->pixels.exchange(nullptr)); }

// The page file name of a slot (see the group kinds); false for a page of an added group
// that comes from a buffer, whose bytes go to `buffer`.
bool PageFileName(const TextureSlot& slot, int32_t texture, std::string& name, TexturePageBytes& buffer) {
  char text[260];
  const TextureGroup* group = TextureGroup_Get(slot.group);
  if (group && group->kind == TEXTUREGROUP_KIND_ADDED) {
    size_t position = 0;
    while (position < group->textures.size() && group->textures[position] != texture) ++position;
    if (position < group->pageBuffers.size() && group->pageBuffers[position]) {
      buffer = group->pageBuffers[position];
      return false;
    }
    name = position < group->pageFiles.size() ? group->pageFiles[position] : std::string();
    return true;
  }
  if (group && !group->directory.empty())
    std::snprintf(text, sizeof text, "%s/%s_%d%s", group->directory.c_str(), group->name.c_str(), slot.indexInGroup,
                  group->extension.c_str());
  else if (group)
    std::snprintf(text, sizeof text, "%s_%d%s", group->name.c_str(), slot.indexInGroup, group->extension.c_str());
  else
    std::snprintf(text, sizeof text, "texture_%d.bktex", slot.pageIndex);
  name = text;
  return true;
}

struct FileReadJob {
  int32_t requestId;
  std::string name;
};

void ReadFileJob(void* argument) {
  auto* job = static_cast<FileReadJob*>(argument);
  std::vector<uint8_t> bytes;
  uint8_t* data = nullptr;
  size_t size = 0;
  TextureServices& services = TextureServices_Lend();
  if (services.readFile && services.readFile(job->name.c_str(), bytes) && !bytes.empty()) {
    data = new uint8_t[bytes.size()];
    std::memcpy(data, bytes.data(), bytes.size());
    size = bytes.size();
  }
  TextureLoadManager_Global().OnPageFileLoaded(data, size, job->requestId);
  delete job;
}

void PageDecoded(uint8_t* pixels, int32_t width, int32_t height, int64_t user, uint8_t /*flag*/) {
  TextureLoadManager_Global().OnPageDecoded(pixels, width, height, static_cast<int32_t>(user));
}

// Gives the slot the device texture made from the request's data; false when the data
// name no image this table can make.
bool MakeDeviceTexture(TextureRequest* request) {
  TextureSlot* slot = request->slot;
  uint8_t* data = request->data.exchange(nullptr);
  const size_t size = request->size.exchange(0);
  if (g_TextureDebugLevel > 0)
    DebugConsole_Printf("Loaded texture - %s - %d(%08x)\n", request->fileName.c_str(), static_cast<int>(size),
                        static_cast<unsigned>(size));
  GpuTexture* device = TextureDevice_CreateFromImage(data, size, !request->borrowedData, true);
  if (!device) {
    if (!request->borrowedData) delete[] data;
    return false;
  }
  device->textureIndex = request->texture;
  const int32_t width = device->width, height = device->height;
  slot->width = slot->deviceWidth = static_cast<int16_t>(width);
  slot->height = slot->deviceHeight = static_cast<int16_t>(height);
  slot->texelWidth = 1.0f / static_cast<float>(width);
  slot->texelHeight = 1.0f / static_cast<float>(height);
  slot->device = device;
  slot->borrowed = 0;
  slot->loadFailed = 0;
  return true;
}

}  // namespace

template <typename T>
void RequestList<T>::Append(T* request) {
  request->prev = tail;
  request->next = nullptr;
  if (tail)
    tail->next = request;
  else
    head = request;
  tail = request;
  ++count;
}

template <typename T>
void RequestList<T>::Remove(T* request) {
  if (request->prev)
    request->prev->next = request->next;
  else
    head = request->next;
  if (request->next)
    request->next->prev = request->prev;
  else
    tail = request->prev;
  request->next = request->prev = nullptr;
  --count;
}

template struct RequestList<TextureRequest>;
template struct RequestList<GroupRequest>;
template struct RequestList<ImageRequest>;

TextureRequest::~TextureRequest() {
  FreeData(this);
  FreePixels(this);
}

TextureLoadManager& TextureLoadManager_Global() {
  static auto* manager = new TextureLoadManager;
  return *manager;
}

void TextureLoadManager_Reset() {
  TextureLoadManager& manager = TextureLoadManager_Global();
  manager.Clear();
  manager.Init();
}

void TextureLoadManager::Init() {
  autoloadTextures = true;
  textureDebug = false;
  asyncTextures = true;
  defaultSprite = -1;
}

void TextureLoadManager::Clear() {
  Guard guard(lock_);
  while (TextureRequest* request = textures_.head) {
    textures_.Remove(request);
    delete request;
  }
  while (GroupRequest* request = groups_.head) {
    groups_.Remove(request);
    delete request;
  }
  while (ImageRequest* request = images_.head) {
    images_.Remove(request);
    ImageRequest_Destroy(request);
    delete request;
  }
}

int32_t TextureLoadManager::NextTextureRequestId() { return NextId(nextTextureId_); }
int32_t TextureLoadManager::NextGroupRequestId() { return NextId(nextGroupId_); }
int32_t TextureLoadManager::NextImageRequestId() { return NextId(nextImageId_); }

// ---- Groups ----------------------------------------------------------------------------

bool TextureLoadManager::LoadGroup(int32_t group, bool prefetch, bool async) {
  TextureGroup* record = TextureGroup_Get(group);
  if (!record) {
    DebugConsole_Printf("TextureLoadManager::LoadGroup(): Texture group with index %d not found\n", group);
    return false;
  }
  if (record->kind == TEXTUREGROUP_KIND_DEFAULT) {
    DebugConsole_Printf(
        "TextureLoadManager::LoadGroup(): Only dynamic groups can be loaded with texturegroup_load() - \"%s\" is of "
        "type Default\n",
        record->name.c_str());
    return true;
  }
  if (record->loaded && (!prefetch || record->fetched)) return true;
  if (FindGroupRequest(group, prefetch) >= 0) return false;
  auto* request = new GroupRequest;
  request->group = group;
  request->prefetch = prefetch ? 1 : 0;
  request->id = NextGroupRequestId();
  const bool result = ProcessGroupRequest(request, async);
  if (async) return result;
  delete request;
  return record->loaded && (!prefetch || record->fetched);
}

bool TextureLoadManager::UnloadGroup(int32_t group) {
  TextureGroup* record = TextureGroup_Get(group);
  if (!record) {
    DebugConsole_Printf("TextureLoadManager::UnloadGroup(): Texture group with index %d not found\n", group);
    return false;
  }
  if (record->kind == TEXTUREGROUP_KIND_DEFAULT) {
    DebugConsole_Printf(
        "TextureLoadManager::UnloadGroup(): Texture group %s is in the game data file and can't be unloaded\n",
        record->name.c_str());
    return false;
  }
  CancelGroupRequests(group, true);
  // No quad waiting in the batch may still need the pages.
  Batch_Flush();
  for (int32_t texture : record->textures)
    if (Texture_GetIfValid(texture)) Texture_Unload(texture);
  TextureGroup_RefreshState(group);
  return true;
}

int32_t TextureLoadManager::GetGroupStatus(int32_t group) {
  TextureGroup* record = TextureGroup_Get(group);
  if (!record) return -1;
  if (record->fetched) return TEXTUREGROUP_STATUS_FETCHED;
  Guard guard(lock_);
  for (GroupRequest* request = groups_.head; request; request = request->next)
    if (request->group == group) return record->loaded ? TEXTUREGROUP_STATUS_LOADED : TEXTUREGROUP_STATUS_LOADING;
  return record->loaded ? TEXTUREGROUP_STATUS_LOADED : TEXTUREGROUP_STATUS_UNLOADED;
}

bool TextureLoadManager::ProcessGroupRequest(GroupRequest* request, bool async) {
  bool result = false;
  for (;;) {
    TextureGroup* group = TextureGroup_Get(request->group);
    switch (request->state) {
      case 0:
        if (!group) {
          request->state = 5;
          break;
        }
        for (int32_t texture : group->textures) {
          if (texture < 0 || texture >= Texture_SlotCount()) continue;
          auto* textureRequest = new TextureRequest;
          textureRequest->texture = texture;
          textureRequest->prefetch = request->prefetch;
          textureRequest->id = NextTextureRequestId();
          ProcessTextureRequest(textureRequest, async);
          if (!async) delete textureRequest;
        }
        request->state = 1;
        if (async) {
          Guard guard(lock_);
          groups_.Append(request);
          return true;
        }
        break;
      case 1:
        if (request->cancelled) {
          request->state = 3;
        } else if (!group) {
          request->state = 5;
        } else {
          TextureGroup_RefreshState(request->group);
          if (group->failed)
            request->state = 6;
          else if (group->loaded && (!request->prefetch || group->fetched))
            request->state = 2;
          else if (!async)
            // Everything ran already: a group that is still not loaded (a texture index
            // outside the table) never will be, so the wait ends as a failure.
            request->state = 6;
        }
        break;
      case 2:
      case 3:
        request->state = 4;
        result = true;
        break;
      case 5:
      case 6:
        request->state = 4;
        result = false;
        break;
      default:
        return result;
    }
    if (async || request->state == 4) return result;
  }
}

int32_t TextureLoadManager::FindGroupRequest(int32_t group, bool prefetch) {
  Guard guard(lock_);
  for (GroupRequest* request = groups_.head; request; request = request->next)
    if (request->group == group && (!prefetch || request->prefetch)) return request->id;
  return -1;
}

void TextureLoadManager::CancelGroupRequest(GroupRequest* request, bool alsoTextures) {
  Guard guard(lock_);
  request->cancelled = 1;
  if (!alsoTextures) return;
  for (TextureRequest* texture = textures_.head; texture; texture = texture->next) {
    const TextureSlot* slot = Texture_GetIfValid(texture->texture);
    if (slot && slot->group == request->group) texture->cancelled = 1;
  }
}

void TextureLoadManager::CancelGroupRequests(int32_t group, bool alsoTextures) {
  Guard guard(lock_);
  for (GroupRequest* request = groups_.head; request; request = request->next)
    if (request->group == group) CancelGroupRequest(request, alsoTextures);
}

void TextureLoadManager::CancelTextureRequests(int32_t texture, bool alsoGroup) {
  Guard guard(lock_);
  for (TextureRequest* request = textures_.head; request; request = request->next) {
    if (request->texture != texture) continue;
    request->cancelled = 1;
    if (!alsoGroup || !request->slot) continue;
    for (GroupRequest* group = groups_.head; group; group = group->next)
      if (group->group == request->slot->group) group->cancelled = 1;
  }
}

// ---- Texture requests --------------------------------------------------------------------

TextureRequest* TextureLoadManager::FindTextureRequest(int32_t id) {
  Guard guard(lock_);
  for (TextureRequest* request = textures_.head; request; request = request->next)
    if (request->id == id) return request;
  return nullptr;
}

TextureRequest* TextureLoadManager::FindPrefetchTextureRequest(int32_t texture) {
  Guard guard(lock_);
  for (TextureRequest* request = textures_.head; request; request = request->next)
    if (request->texture == texture && request->prefetch && request->id >= 0) return request;
  return nullptr;
}

bool TextureLoadManager::ReadPageFile(TextureRequest* request, bool async) {
  TextureSlot* slot = request->slot;
  // A game data page keeps its stored image: it is made again from there.
  if (slot->storedImage) {
    request->borrowedData = true;
    request->data = const_cast<uint8_t*>(slot->storedImage);
    request->size = slot->storedSize;
    return true;
  }
  TexturePageBytes buffer;
  std::string name;
  if (!PageFileName(*slot, request->texture, name, buffer)) {
    request->data = new uint8_t[buffer->size()];
    std::memcpy(request->data.load(), buffer->data(), buffer->size());
    request->size = buffer->size();
    return !buffer->empty();
  }
  request->fileName = name;
  TextureServices& services = TextureServices_Lend();
  if (async && services.pushJob) {
    request->state = TEXREQ_READING;
    auto* job = new FileReadJob{request->id, name};
    if (services.pushJob(ReadFileJob, job, -1, nullptr, 0)) return true;
    delete job;
    request->state = TEXREQ_LOCATE;
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!services.readFile || !services.readFile(name.c_str(), bytes) || bytes.empty()) return false;
  request->data = new uint8_t[bytes.size()];
  std::memcpy(request->data.load(), bytes.data(), bytes.size());
  request->size = bytes.size();
  return true;
}

void TextureLoadManager::StepTexture(TextureRequest* request, bool async, bool* result) {
  TextureSlot* slot = request->slot;
  const int32_t state = request->state;
  auto done = [&](int32_t next) { request->state = next; };
  // The common checks of the states that make the texture (3, 5, 6).
  auto settled = [&]() -> bool {
    if (request->cancelled) {
      FreeData(request);
      FreePixels(request);
      done(TEXREQ_CANCELLED);
      return true;
    }
    if (!slot) {
      done(TEXREQ_FAILED_NO_SLOT);
      return true;
    }
    if (OwnsDevice(slot)) {
      FreeData(request);
      const bool hadPixels = request->pixels.load() != nullptr;
      FreePixels(request);
      done(request->prefetch && !hadPixels ? TEXREQ_MAKE_READY : TEXREQ_DONE);
      return true;
    }
    if (!request->data.load()) {
      slot->loadFailed = -1;
      done(TEXREQ_FAILED_NO_DATA);
      return true;
    }
    return false;
  };
  switch (state) {
    case TEXREQ_START:
      request->slot = Texture_GetIfValid(request->texture);
      done(request->slot ? TEXREQ_LOCATE : TEXREQ_FAILED_NO_SLOT);
      break;
    case TEXREQ_LOCATE:
      if (request->cancelled) {
        done(TEXREQ_CANCELLED);
      } else if (!slot) {
        done(TEXREQ_FAILED_NO_SLOT);
      } else if (OwnsDevice(slot)) {
        done(request->prefetch ? TEXREQ_MAKE_READY : TEXREQ_DONE);
      } else if (!ReadPageFile(request, async)) {
        slot->loadFailed = -1;
        done(TEXREQ_FAILED_NO_DATA);
      } else if (request->state != TEXREQ_READING) {
        done(async && request->prefetch ? TEXREQ_START_DECODE : TEXREQ_MAKE_TEXTURE);
      }
      break;
    case TEXREQ_START_DECODE: {
      if (settled()) break;
      const uint8_t* data = request->data.load();
      const size_t size = request->size.load();
      TextureImageKind kind = TextureImage_GetKind(data, size);
      DecodeJobKind job = DecodeJob_KindOf(kind);
      if (kind == TextureImageKind::SpriteOnly) request->format = TEXFORMAT_SPRITE_ONLY;
      if (job == DecodeJobKind::None) {
        done(TEXREQ_MAKE_TEXTURE);
        break;
      }
      request->format = job == DecodeJobKind::Png ? TEXFORMAT_PNG
                        : job == DecodeJobKind::Qoi ? TEXFORMAT_QOI
                        : job == DecodeJobKind::Gif ? TEXFORMAT_GIF
                                                    : TEXFORMAT_JPEG;
      // The state is set first: the job may finish before the push returns.
      done(TEXREQ_DECODING);
      if (!DecodeJob_Queue(job, data, size, PageDecoded, request->id, -1, 1)) done(TEXREQ_MAKE_TEXTURE);
      break;
    }
    case TEXREQ_MAKE_TEXTURE:
      if (settled()) break;
      if (!MakeDeviceTexture(request)) {
        slot->loadFailed = -1;
        done(TEXREQ_FAILED_DECODE);
        break;
      }
      done(request->prefetch ? TEXREQ_MAKE_READY : TEXREQ_DONE);
      break;
    case TEXREQ_PIXELS_ARRIVED: {
      if (settled()) break;
      uint8_t* pixels = request->pixels.exchange(nullptr);
      const int32_t width = request->width, height = request->height;
      if (!MakeDeviceTexture(request) || !TextureDevice_SetPixels(slot->device, pixels, width, height)) {
        TextureImage_FreePixels(pixels);
        slot->loadFailed = -1;
        done(TEXREQ_FAILED_DECODE);
        break;
      }
      TextureImage_FreePixels(pixels);
      // The decoded size wins: a PNG halved by the global scale is smaller than its header.
      slot->width = slot->deviceWidth = static_cast<int16_t>(width);
      slot->height = slot->deviceHeight = static_cast<int16_t>(height);
      slot->texelWidth = 1.0f / static_cast<float>(width);
      slot->texelHeight = 1.0f / static_cast<float>(height);
      done(TEXREQ_DONE);
      break;
    }
    case TEXREQ_MAKE_READY:
      if (request->cancelled) {
        done(TEXREQ_CANCELLED);
        break;
      }
      if (OwnsDevice(slot) && !TextureDevice_MakeResident(slot->device)) {
        // The stored image does not decode: the page is broken, the fallback draws.
        TextureDevice_Free(slot->device);
        slot->device = nullptr;
        slot->loadFailed = -1;
        done(TEXREQ_FAILED_DECODE);
        break;
      }
      done(TEXREQ_DONE);
      break;
    case TEXREQ_DONE:
    case TEXREQ_CANCELLED:
      if (slot) TextureGroup_RefreshState(slot->group);
      *result = slot != nullptr;
      done(TEXREQ_FINISHED);
      break;
    case TEXREQ_FAILED_NO_SLOT:
    case TEXREQ_FAILED_NO_DATA:
    case TEXREQ_FAILED_DECODE:
    case TEXREQ_FAILED_OTHER:
      if (slot) TextureGroup_RefreshState(slot->group);
      *result = false;
      done(TEXREQ_FINISHED);
      break;
    default:  // waiting on a worker (2, 4) or finished (10)
      break;
  }
}

bool TextureLoadManager::ProcessTextureRequest(TextureRequest* request, bool async) {
  bool result = false;
  if (async) {
    const bool first = request->state == TEXREQ_START;
    StepTexture(request, true, &result);
    if (first) {
      Guard guard(lock_);
      textures_.Append(request);
      return true;
    }
    return result;
  }
  // Synchronous: every state that waits for a worker is skipped, so this ends.
  while (request->state != TEXREQ_FINISHED) StepTexture(request, false, &result);
  return result;
}

void TextureLoadManager::OnPageFileLoaded(uint8_t* data, size_t size, int32_t requestId) {
  Guard guard(lock_);
  TextureRequest* request = FindTextureRequest(requestId);
  if (!request || request->state != TEXREQ_READING) {
    delete[] data;
    return;
  }
  if (!data || size == 0) {
    delete[] data;
    if (request->slot) request->slot->loadFailed = -1;
    request->state = TEXREQ_FAILED_NO_DATA;
    return;
  }
  request->data = data;
  request->size = size;
  request->state = request->prefetch ? TEXREQ_START_DECODE : TEXREQ_MAKE_TEXTURE;
}

void TextureLoadManager::OnPageDecoded(uint8_t* pixels, int32_t width, int32_t height, int32_t requestId) {
  Guard guard(lock_);
  TextureRequest* request = FindTextureRequest(requestId);
  if (!request || request->state != TEXREQ_DECODING) {
    TextureImage_FreePixels(pixels);
    return;
  }
  if (!pixels) {
    if (request->slot) request->slot->loadFailed = -1;
    request->state = TEXREQ_FAILED_DECODE;
    return;
  }
  request->pixels = pixels;
  request->width = width;
  request->height = height;
  request->state = TEXREQ_PIXELS_ARRIVED;
}

// ---- The frame step ----------------------------------------------------------------------

void TextureLoadManager::Update() {
  {
    Guard guard(lock_);
    for (TextureRequest* request = textures_.head; request;) {
      TextureRequest* next = request->next;
      bool result = false;
      StepTexture(request, true, &result);
      if (request->state == TEXREQ_FINISHED) {
        textures_.Remove(request);
        delete request;
      }
      request = next;
    }
  }
  {
    Guard guard(lock_);
    for (ImageRequest* request = images_.head; request;) {
      ImageRequest* next = request->next;
      ProcessImageRequest(request, true);
      if (request->state == IMGREQ_FINISHED) {
        images_.Remove(request);
        ImageRequest_Destroy(request);
        delete request;
      }
      request = next;
    }
  }
  {
    Guard guard(lock_);
    for (GroupRequest* request = groups_.head; request;) {
      GroupRequest* next = request->next;
      ProcessGroupRequest(request, true);
      if (request->state == 4) {
        groups_.Remove(request);
        delete request;
      }
      request = next;
    }
  }
}
