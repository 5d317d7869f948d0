// The texture loader: brings texture pages that are not in memory onto the device. It
// keeps three request lists (texture pages, whole groups, and the image requests of
// asynchronous sprite loads), advances each request one step per frame on the main
// thread (Update), and lets job workers read page files and decode images. A request
// runs to its end at once when the caller needs the result (synchronous mode).
//
// Locking: the lists, request states and results are guarded by the recursive
// "TextureLoadMutex". Requests are added and removed on the main thread only; workers
// take the lock only to find their request by id and store what they made. Request
// fields a worker writes are atomics; `state` is the signal the main thread reads.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

struct TextureSlot;
struct ImageRequest;

// Group status codes (`texturegroup_status_*`).
enum TextureGroupStatus : int32_t {
  TEXTUREGROUP_STATUS_UNLOADED = 0,
  TEXTUREGROUP_STATUS_LOADING = 1,
  TEXTUREGROUP_STATUS_LOADED = 2,
  TEXTUREGROUP_STATUS_FETCHED = 3,
};

// Image kinds a texture request decodes (`format`).
enum TextureRequestFormat : int32_t {
  TEXFORMAT_NONE = -1,
  TEXFORMAT_PNG = 1,
  TEXFORMAT_QOI = 2,
  TEXFORMAT_GIF = 3,
  TEXFORMAT_JPEG = 4,
  TEXFORMAT_SPRITE_ONLY = 5,
};

struct GroupRequest {
  int32_t id = -1;
  int32_t group = -1;
  uint8_t prefetch = 0;  // also make the device textures ready
  int32_t state = 0;
  uint8_t cancelled = 0;
  GroupRequest* next = nullptr;
  GroupRequest* prev = nullptr;
};

struct TextureRequest {
  int32_t id = -1;
  int32_t texture = -1;
  uint8_t prefetch = 0;
  std::string fileName;
  std::atomic<uint8_t*> data{nullptr};  // the page's encoded bytes (new[]), owned until handed on
  std::atomic<size_t> size{0};
  std::atomic<uint8_t*> pixels{nullptr};  // decoded by a job (TextureImage_FreePixels)
  std::atomic<int32_t> width{0}, height{0};
  int32_t format = TEXFORMAT_NONE;
  std::atomic<int32_t> state{0};
  uint8_t cancelled = 0;
  bool borrowedData = false;  // `data` lies in the game data: never freed here
  TextureSlot* slot = nullptr;
  TextureRequest* next = nullptr;
  TextureRequest* prev = nullptr;
  ~TextureRequest();
};

// Texture request states.
enum TextureRequestState : int32_t {
  TEXREQ_START = 0,
  TEXREQ_LOCATE = 1,
  TEXREQ_READING = 2,
  TEXREQ_START_DECODE = 3,
  TEXREQ_DECODING = 4,
  TEXREQ_MAKE_TEXTURE = 5,
  TEXREQ_PIXELS_ARRIVED = 6,
  TEXREQ_MAKE_READY = 7,
  TEXREQ_DONE = 8,
  TEXREQ_CANCELLED = 9,
  TEXREQ_FINISHED = 10,
  TEXREQ_FAILED_NO_SLOT = 11,
  TEXREQ_FAILED_NO_DATA = 12,
  TEXREQ_FAILED_DECODE = 13,
  TEXREQ_FAILED_OTHER = 14,
};

template <typename T>
struct RequestList {
  T* head = nullptr;
  T* tail = nullptr;
  int32_t count = 0;
  void Append(T* request);
  void Remove(T* request);
};

class TextureLoadManager {
 public:
  bool autoloadTextures = true;  // drawing an unloaded texture starts its load
  bool textureDebug = false;
  bool asyncTextures = true;     // requests run on the workers
  int32_t defaultSprite = -1;    // stands in for textures that are not ready; -1 built-in

  void Init();
  void CreateMutex() {}  // the lock is a member, made with the manager

  bool LoadGroup(int32_t group, bool prefetch, bool async);
  bool UnloadGroup(int32_t group);
  int32_t GetGroupStatus(int32_t group);
  void Update();
  bool ProcessGroupRequest(GroupRequest* request, bool async);
  bool ProcessTextureRequest(TextureRequest* request, bool async);
  bool ProcessImageRequest(ImageRequest* request, bool async);
  int32_t FindGroupRequest(int32_t group, bool prefetch);
  TextureRequest* FindTextureRequest(int32_t id);
  ImageRequest* FindRequest(int32_t id);
  // The first texture request for the texture with `prefetch` set, or null.
  TextureRequest* FindPrefetchTextureRequest(int32_t texture);
  void CancelGroupRequest(GroupRequest* request, bool alsoTextures);
  void CancelGroupRequests(int32_t group, bool alsoTextures);
  void CancelTextureRequests(int32_t texture, bool alsoGroup);
  void CancelImageRequests(int32_t sprite);
  // Completions from the workers (any thread).
  void OnPageFileLoaded(uint8_t* data, size_t size, int32_t requestId);
  void OnPageDecoded(uint8_t* pixels, int32_t width, int32_t height, int32_t requestId);

  int32_t NextTextureRequestId();
  int32_t NextGroupRequestId();
  int32_t NextImageRequestId();
  // The heads of the lists, for walking them under Lock() (tests, the debug overlay).
  TextureRequest* FirstTextureRequest() { return textures_.head; }
  GroupRequest* FirstGroupRequest() { return groups_.head; }
  // Counts of the lists (tests).
  int32_t TextureRequestCount() const { return textures_.count; }
  int32_t GroupRequestCount() const { return groups_.count; }
  int32_t ImageRequestCount() const { return images_.count; }
  // Ends every request and drops them (end of the run, tests).
  void Clear();

  std::recursive_mutex& Lock() { return lock_; }

 private:
  // One step of a texture request; true when the request is finished (state 10).
  void StepTexture(TextureRequest* request, bool async, bool* result);
  void StepImage(ImageRequest* request, bool async, bool* result);
  bool ReadPageFile(TextureRequest* request, bool async);

  RequestList<TextureRequest> textures_;
  RequestList<GroupRequest> groups_;
  RequestList<ImageRequest> images_;
  int32_t nextTextureId_ = 0;
  int32_t nextGroupId_ = 0;
  int32_t nextImageId_ = 0;
  std::recursive_mutex lock_;  // "TextureLoadMutex"
};

TextureLoadManager& TextureLoadManager_Global();
// Back to the start-up settings with no requests.
void TextureLoadManager_Reset();

// The runner's texture debug level: 0 off, 1 logs grouped textures, above 1 all.
extern int32_t g_TextureDebugLevel;
// The runner's debug-output flags; `texturegroup_set_mode` sets and clears bits 0x80 and
// 0x40000000.
extern uint32_t g_RunnerDebugOutputFlags;
