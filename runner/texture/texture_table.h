// The texture table: every texture the runner draws from (pages of the game data, pages
// of texture groups added at run time, surfaces, glyph pages, sprites made at run time)
// has a slot here and is named everywhere by its slot index.
//
// A slot does not always hold a device texture: pages of dynamic groups stay on disk
// until the texture loader brings them in, and any slot can lose its device texture to an
// unload. Drawing code therefore asks Texture_GetForDraw, which makes the texture resident
// on demand and, while it is not ready, lends the slot the device texture of a fallback
// image so that the frame still draws. Main thread only.
//
// Texture arguments of the builtins are a texture index or a page entry; the two travel
// as pointer-sized numbers. A value that is a live page entry's address is a page entry;
// any other number is an index (a made-up number never reads memory).
#pragma once

#include <cstddef>
#include <cstdint>

struct GpuTexture;
class CBitmap32;

struct TextureSlot {
  GpuTexture* device = nullptr;  // null while not resident
  int16_t width = 0, height = 0;  // the image in pixels
  float texelWidth = 0.0f, texelHeight = 0.0f;  // 1 / the device texture's size
  int16_t deviceWidth = 0, deviceHeight = 0;
  int32_t mipCount = 0;        // mip levels stored with a game data page
  int32_t pageIndex = -1;      // game data page; -1 made at run time; -2 page of an added group
  int32_t indexInGroup = 0;    // forms a dynamic page's file name
  int32_t group = -1;          // texture group, -1 for none
  int32_t loadFailed = 0;      // -1 once loading the page failed
  uint8_t inUse = 0;
  uint8_t borrowed = 0;        // `device` is the fallback's, lent for drawing
  uint8_t internalGroup = 0;   // its group's name begins with "__Bk__": always loads on demand
  uint8_t externallyOwned = 0; // a surface's texture: the texture builtins leave it alone
  // While borrowed: the fallback image's region of its own page (u0, v0, u1, v1). Every
  // draw of a borrowing slot shows the whole fallback image, not whatever part of the
  // fallback's page the slot's own coordinates would land on.
  float borrowedUv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  // A game data page's stored image (in the loaded file): an unloaded page is made again
  // from it rather than from a page file.
  const uint8_t* storedImage = nullptr;
  size_t storedSize = 0;
};

constexpr int32_t kTexturePage_RunTime = -1;
constexpr int32_t kTexturePage_AddedGroup = -2;

// A region of a texture page (sprite frames, tileset images, glyphs, embedded images).
// Game data entries lie in the loaded file; the loader rewrites `texture` from the page's
// position in the file to its slot index.
struct TexturePageEntry {
  int16_t x = 0, y = 0, w = 0, h = 0;              // source rectangle in the page
  int16_t xOffset = 0, yOffset = 0;                // where the cropped image lies in the frame
  int16_t cropWidth = 0, cropHeight = 0;           // drawn size of the cropped image (0 reads as 1)
  int16_t frameWidth = 0, frameHeight = 0;         // the whole frame; also the tiling step
  int16_t texture = -1;
};
static_assert(sizeof(TexturePageEntry) == 22, "page entries are read in place from the game data");

// ---- Slots ---------------------------------------------------------------------------
int32_t Texture_SlotCount();
// The first free slot, cleared (group -1, page -1, not in use); the table grows by one
// slot when every slot is taken.
int32_t Texture_AllocSlot();
// A slot for a stored image (decoded on first use); with no image, a 1 x 1 slot with no
// device texture (a page whose pixels lie in a separate file). `scalePng` halves a PNG by
// the global texture scale. The image is borrowed (it lives in the game data).
int32_t Texture_CreateFromImage(const uint8_t* image, size_t size, bool scalePng);
// As above for an image that is present, and which the slot then owns (allocated with
// new[]); -1 when its size cannot be read.
int32_t Texture_CreateFromImageData(uint8_t* image, size_t size);
// Raw pixels when `size` is width x height x bytes per pixel of the format or `flags` has
// 0x80, else a stored image. Only four-byte RGBA pixels (format 6) are uploaded here;
// -1 for what cannot be made.
int32_t Texture_CreateFromPixels(int32_t width, int32_t height, const uint8_t* data, size_t size, int32_t format,
                                 uint32_t flags);
// A 32-bit bitmap's pixels (0xAARRGGBB words); -1 for null.
int32_t Texture_CreateFromBitmap32(const CBitmap32* bitmap);
// White pixels whose alpha is one byte each (glyph pages); -1 when the upload fails.
int32_t Texture_CreateFromAlpha(int32_t width, int32_t height, const uint8_t* alpha);
// An empty texture (transparent), a render target when asked; `secondFlag` gives a render
// target a depth and stencil buffer of its own.
int32_t Texture_CreateRenderTarget(int32_t width, int32_t height, bool renderTarget, bool secondFlag, int32_t format);
// Frees an owned device texture, clears the group's loaded flag and gives a run-time
// slot back; pages keep their slot. Nothing for a bad index.
void Texture_Unload(int32_t index);
// End of the run: every device texture and slot record freed, the table emptied.
void Texture_ReleaseAll();
// Empties the table without touching device textures.
void Texture_FreeTable();
// Drops every device object (display reset); textures upload again on their next use.
void Texture_ReleaseDeviceTextures(bool all);
bool Texture_IsFormatSupported(int32_t format);
// The texture's group state again (the device layer calls it as textures come and go).
void Texture_RefreshGroupState(int32_t index);

// ---- Access and residency ------------------------------------------------------------
// Whether the texture is (or, with `alwaysTrue`, may be treated as) resident; starts its
// load when drawing may (automatic mode, `force`, or an internal group).
bool Texture_EnsureResident(int32_t index, bool alwaysTrue, bool force, bool synchronous, bool wholeGroup);
// The slot ready for drawing: resident, or borrowing the fallback's device texture; null
// when neither can be had. The device texture is uploaded when it is not on the device.
TextureSlot* Texture_GetForDraw(int32_t index, bool alwaysTrue, bool force, bool synchronous, bool wholeGroup);
// The slot when the index is valid and in use; no residency work.
TextureSlot* Texture_GetIfValid(int32_t index);
// The texture's own device texture (never a borrowed one), null when missing.
GpuTexture* Texture_GetGpuTexture(int32_t index);
void Texture_Prefetch(int32_t index);
void Texture_SetPriority(int32_t index, int32_t priority);
// width x texelWidth (height x texelHeight) of a texture or page entry argument; 1.0 when
// there is none.
float Texture_GetUvWidth(intptr_t texture);
float Texture_GetUvHeight(intptr_t texture);

// ---- Page entries --------------------------------------------------------------------
// A new page entry on a texture made at run time; the table owns it until
// Texture_ReleaseAll.
TexturePageEntry* TexturePageEntry_Create(int16_t textureIndex);
// Marks entries that lie in the loaded game data as live page entries.
void TexturePageEntry_Register(TexturePageEntry* entry);
// The page entry at an address handed out as a number; null when no live entry is there.
TexturePageEntry* TexturePageEntry_Find(intptr_t address);
// The texture index a texture argument names: the entry's texture for a page entry,
// else the value itself as an index; -1 for a number at or past the table's end that is
// no live page entry.
int32_t TextureValue_GetIndex(intptr_t value);
