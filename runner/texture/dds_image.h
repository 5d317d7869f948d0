// DirectDraw Surface images: block-compressed texture pages with their own mip levels.
//
// The runner accepts a header of size 124 whose pixel format block has size 32 and flags
// exactly 4 (a four-character code): "DXT5" gives texture format 5 (block-compressed 3),
// "DX10" with DXGI format 98 gives format 16 (block-compressed 7) and with any other DXGI
// format leaves the caller's format, and the code with all bits set gives format 17 with
// the two header words at offsets 32 and 36. The payload starts at byte 128, or 148 after
// a "DX10" header, and runs to the end of the block.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t kDdsImage_Magic = 0x20534444;  // "DDS "

// Reads the header: size, stored level count (as written; 0 means one level) and format
// (`format` holds the caller's default on entry). False for a block that is not such a
// DDS, or whose header does not fit the block, names a zero or oversized side or more
// levels than halving the larger side down to 1 gives, or whose payload is too short for
// the levels it names (checked for formats 5 and 16, 16 bytes per 4 x 4 block, and for
// format 6, 4 bytes per pixel). `extra1` and `extra2` are written for format 17 only.
bool Dds_ParseHeader(const uint8_t* image, size_t size, int32_t* width, int32_t* height, int32_t* mipCount,
                     int32_t* format, uint32_t* extra1, uint32_t* extra2);
// A new block holding the payload of a DDS that Dds_ParseHeader accepts (with format 6
// as the default), its length in `payloadSize`; null otherwise. Free it with
// Dds_FreePixelData.
uint8_t* Dds_CopyPixelData(const uint8_t* image, size_t size, size_t* payloadSize);
void Dds_FreePixelData(uint8_t* block);
