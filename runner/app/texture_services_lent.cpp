// What the application lends the texture layer (see runner/texture/texture_services.h):
// page files from the save area or beside the game data, the job workers, and the first
// frame of the sprite that stands in for textures that are not ready.
#include <cstdio>

#include "runner/app/job_manager.h"
#include "runner/builtins/platform_files.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/texture_services.h"
#include "runner/texture/texture_table.h"

namespace {

bool ReadWholeFile(const char* name, std::vector<uint8_t>& out) {
  const std::string path = PlatformFile_Resolve(name);
  if (path.empty()) return false;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  out.clear();
  uint8_t block[65536];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) out.insert(out.end(), block, block + got);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

bool PushJob(TextureJobFunction function, void* argument, int32_t token, const int32_t* dependencies,
             int32_t dependencyCount) {
  JobManager& jobs = JobManager_Global();
  if (!jobs.Initialised() || jobs.WorkerCount() == 0) return false;
  return jobs.PushJob(function, 0, argument, token, dependencies, dependencyCount, false) >= 0;
}

int32_t SpriteFirstTexture(int32_t index) {
  const CSprite* sprite = Sprite_GetByIndex(index);
  if (!sprite || sprite->frameCount <= 0) return -1;
  const TexturePageEntry* entry = sprite->GetFramePageEntry(0);
  return entry ? entry->texture : -1;
}

bool Lend() {
  TextureServices& services = TextureServices_Lend();
  services.readFile = ReadWholeFile;
  services.pushJob = PushJob;
  services.newTaskToken = [] { return JobManager_Global().CreateTaskToken(); };
  services.releaseTaskToken = [](int32_t token) { JobManager_Global().ReleaseTaskToken(token); };
  services.spriteFirstTexture = SpriteFirstTexture;
  return true;
}

[[maybe_unused]] const bool g_TextureServicesLent = Lend();

}  // namespace
