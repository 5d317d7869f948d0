// The texture pages of the game data file: "TPAG" (page entries: a count, then the file
// offset of each 22-byte entry) and "TXTR" (a count, then the file offset of each page
// record of seven 32-bit words: flags (bit 0: a PNG page is halved by the global texture
// scale), mip count, data size, width, height, index within its group, file offset of
// the stored image, 0 when the page lies in a separate file).
//
// Every offset and size is checked against the file: a record outside it fails the load
// with the reader's message. A page whose stored image does not decode gets a slot
// anyway and draws the fallback texture. Page entries are read and rewritten in place
// (their `texture` field from page position to slot index) once all chunks are read.
#pragma once

#include <cstdint>
#include <vector>

#include "runner/data/game_data_reader.h"

struct TexturePageEntry;

// Forgets the pages and entries of a previous file (the load begins).
void TexturePages_Reset();
bool TexturePages_LoadEntries(const GameDataChunk& chunk);  // "TPAG"
bool TexturePages_LoadPages(const GameDataChunk& chunk);    // "TXTR"
// After all chunks: entries get their slot indices, groups their slots, the fallback
// image is found.
void TexturePages_Finish();
// The page entry at a file offset (any chunk that names one): checked to lie inside the
// file at an even offset, remembered for the slot rewrite, live as a texture argument.
// Null after reporting through the reader otherwise.
TexturePageEntry* TexturePages_EntryAt(GameDataReader& in, uint64_t offset);
// The slot index of each page of the file, in file order.
const std::vector<int32_t>& TexturePages_Slots();
