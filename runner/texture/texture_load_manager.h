// The texture load manager: loads and unloads texture groups, keeps the pending load
// requests, and holds the settings `texturegroup_set_mode` writes.
//
// Loading here is synchronous: a group is loaded (and with prefetch made resident)
// before the call returns. The real manager hands the work to job workers; the
// builtins reach its pending requests only through the two flag operations.
#pragma once

#include <cstdint>
#include <vector>

// Group status codes (`texturegroup_status_*`).
enum TextureGroupStatus : int32_t {
  TEXTUREGROUP_STATUS_UNLOADED = 0,
  TEXTUREGROUP_STATUS_LOADING = 1,
  TEXTUREGROUP_STATUS_LOADED = 2,
  TEXTUREGROUP_STATUS_FETCHED = 3,
};

struct TextureLoadRequest {
  int32_t texture = -1;
  int32_t group = -1;
  bool flagged = false;  // cancelled: the worker drops it
};

class TextureLoadManager {
 public:
  bool implicitLoad = true;        // textures load on first draw
  bool debug = false;              // the manager's own debug output
  int32_t placeholderSprite = -1;  // drawn (first frame) while a texture is not resident

  // True when loading was started or done.
  bool LoadGroup(int32_t group, bool prefetch, bool implicitSetting);
  // True on success.
  bool UnloadGroup(int32_t group);
  // -1 when it cannot be determined, else a TextureGroupStatus.
  int32_t GetGroupStatus(int32_t group);
  // Sets the flag of the pending requests of the group, or of the texture and of its
  // group's requests.
  void FlagGroupRequests(int32_t group, bool on);
  void FlagTextureRequests(int32_t texture, bool on);

  std::vector<TextureLoadRequest> pending;
};

TextureLoadManager& TextureLoadManager_Global();
// Back to the start-up settings with no pending requests.
void TextureLoadManager_Reset();

// The runner's texture debug level: 0 off, 1 logs grouped textures, above 1 all.
extern int32_t g_TextureDebugLevel;
// The runner's debug-output flags; `texturegroup_set_mode` sets and clears bits 0x80 and
// 0x40000000.
extern uint32_t g_RunnerDebugOutputFlags;
