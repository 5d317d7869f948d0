// The texture log lines: the device-texture layer calls these while the texture debug
// level is not 0, when it flushes or unpacks a device texture.
#pragma once

struct GpuTexture;

// "Texture flushed - Group: ..." for a texture a group lists; for other textures only
// when the level is above 1.
void Texture_LogFlushed(const GpuTexture* texture);
// The same with "Texture unpacked".
void Texture_LogUnpacked(const GpuTexture* texture);
