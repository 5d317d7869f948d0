// The texture log lines, printed on the output console.
#include "runner/builtins/texture_log.h"

#include "runner/render/gpu_texture.h"
#include "runner/base/console.h"
#include "runner/texture/texture_group.h"
#include "runner/texture/texture_load_manager.h"

namespace {

void LogTexture(const GpuTexture* texture, const char* grouped, const char* ungrouped) {
  if (!texture || texture->textureIndex == -1) return;
  if (const TextureGroup* group = TextureGroup_FindByTexture(texture->textureIndex)) {
    DebugConsole_Printf(grouped, group->name.c_str(), texture->textureIndex, texture->width, texture->height);
    return;
  }
  if (g_TextureDebugLevel > 1) DebugConsole_Printf(ungrouped, texture->textureIndex, texture->width, texture->height);
}

}  // namespace

void Texture_LogFlushed(const GpuTexture* texture) {
  LogTexture(texture, "Texture flushed - Group: \"%s\", Texture ID: %d, Width: %d, Height %d\n",
             "Texture flushed - Group: None, Texture ID: %d, Width: %d, Height %d\n");
}

void Texture_LogUnpacked(const GpuTexture* texture) {
  LogTexture(texture, "Texture unpacked - Group: \"%s\", Texture ID: %d, Width: %d, Height %d\n",
             "Texture unpacked - Group: None, Texture ID: %d, Width: %d, Height %d\n");
}
