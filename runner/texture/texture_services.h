// What the texture layer needs from the layers above it, lent by the application at
// start: page files, the job workers, the sprites that stand in for missing textures,
// and the script event of finished image loads. Each entry may be null (a program
// without the application): files then read as missing and no job is queued, so every
// load runs on the calling thread.
#pragma once

#include <cstdint>
#include <vector>

using TextureJobFunction = void (*)(void* argument);

struct TextureServices {
  // The whole file of that name, looked up in the save area first and then beside the
  // game data; false when it is in neither place or cannot be read. Any thread.
  bool (*readFile)(const char* name, std::vector<uint8_t>& out) = nullptr;
  // Queues a job on a worker, as a member of `token` (-1 none), to run once the tokens
  // in `dependencies` are gone; false when it was not queued.
  bool (*pushJob)(TextureJobFunction function, void* argument, int32_t token, const int32_t* dependencies,
                  int32_t dependencyCount) = nullptr;
  int32_t (*newTaskToken)() = nullptr;
  void (*releaseTaskToken)(int32_t token) = nullptr;
  // The texture of a sprite's first frame (the stand-in for textures that are not ready),
  // -1 when the sprite does not exist or has no frame.
  int32_t (*spriteFirstTexture)(int32_t sprite) = nullptr;
  // Posts the asynchronous image-loaded event with its four map entries.
  void (*postImageLoaded)(const char* fileName, int32_t sprite, int32_t httpStatus, int32_t status) = nullptr;
};

TextureServices& TextureServices_Lend();
