// Image requests: the records through which the texture loader drives an asynchronous
// sprite load from its files to the finished sprite, and posts the script event (the
// asynchronous image-loaded event with "filename", "id", "http_status" and "status").
//
// States (TextureLoadManager::ProcessImageRequest): 0 start; 1 waiting for the sprite
// side's data; 2 read the files; 3 reading; 4 decode them; 5 decoding; 6 build the
// sprite; 7 loaded (status 0); 8 sprite deleted meanwhile (-2); 9 cancelled (no event);
// 10 failed, event posted; 11 finished (the loader destroys it); 12 nothing to load or no
// sprite (-3); 13 the file reading was not queued (-4); 14 the decoding was not queued
// (-5); 15 the sprite side refused the images (-6).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum ImageRequestState : int32_t {
  IMGREQ_START = 0,
  IMGREQ_WAITING = 1,
  IMGREQ_READ_FILES = 2,
  IMGREQ_READING = 3,
  IMGREQ_DECODE = 4,
  IMGREQ_DECODING = 5,
  IMGREQ_BUILD = 6,
  IMGREQ_LOADED = 7,
  IMGREQ_SPRITE_DELETED = 8,
  IMGREQ_CANCELLED = 9,
  IMGREQ_FAILED = 10,
  IMGREQ_FINISHED = 11,
  IMGREQ_NOTHING = 12,
  IMGREQ_READ_NOT_QUEUED = 13,
  IMGREQ_DECODE_NOT_QUEUED = 14,
  IMGREQ_BUILD_REFUSED = 15,
};

struct ImageRequest {
  int32_t id = -1;
  int32_t sprite = -1;
  int32_t frameCount = 0;
  int32_t value1 = 0, value2 = 0;  // creation values, kept for the sprite side
  uint8_t decodeImages = 0;        // decode the files, or build the sprite from them at once
  std::string fileName;            // reported in the event
  uint8_t* data = nullptr;         // single-file loads (new[])
  size_t dataSize = 0;
  int32_t transferStatus = 200;
  void* payload = nullptr;         // the sprite side's own data (must be set for multi-file loads)
  std::vector<std::string> files;
  // Made when the files are read, one entry a file.
  std::vector<uint8_t*> fileData;  // new[]
  std::vector<size_t> fileSizes;
  std::vector<uint8_t*> pixels;    // TextureImage_FreePixels
  std::vector<int32_t> widths, heights;
  std::atomic<int32_t> pending{0};
  std::atomic<int32_t> state{IMGREQ_START};
  uint8_t cancelled = 0, spriteDeleted = 0, succeeded = 0;
  ImageRequest* next = nullptr;
  ImageRequest* prev = nullptr;
};

// What the sprite layer lends: whether a sprite exists, and building it from a request
// in state 6 (true on success; it then owns the data and pixels it keeps).
struct ImageRequestSpriteSide {
  bool (*spriteExists)(int32_t sprite) = nullptr;
  bool (*buildSprite)(int32_t sprite, ImageRequest* request) = nullptr;
};
ImageRequestSpriteSide& ImageRequest_SpriteSide();

void ImageRequest_Init(ImageRequest* request, const char* fileName, int32_t sprite, int32_t frameCount,
                       int32_t value1, int32_t value2, bool decodeImages);
// Frees the file name's copy, the per-file arrays and pixels; unless the load succeeded
// also the data blocks (a built sprite owns them otherwise).
void ImageRequest_Destroy(ImageRequest* request);

// The completions of the jobs (any thread): a file's bytes (new[], or null for a missing
// file) and a file's decoded pixels. Data for a request that no longer exists are freed.
void ImageRequest_OnFileArrived(int32_t requestId, int32_t file, uint8_t* data, size_t size);
void ImageRequest_OnPixelsArrived(int32_t requestId, int32_t file, uint8_t* pixels, int32_t width, int32_t height);
