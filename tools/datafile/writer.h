// Writes game data files: a FORM container of tagged chunks, little-endian, with every
// reference between records a file offset (0 = none).
//
// The file is built in one byte buffer in order. A chunk's body is appended while the
// chunk is open; records that point at records written later reserve a 32-bit slot and
// patch it once the target's offset is known. Strings go to one pool, written as the
// "STRG" chunk when the file is finished; every string reference is patched then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace datafile {

class Writer {
 public:
  // Opens a chunk; everything appended until EndChunk is its body.
  void BeginChunk(const char tag[4]);
  void EndChunk();

  // File offset of the next byte appended.
  uint32_t Here() const { return static_cast<uint32_t>(bytes_.size()); }

  void U8(uint8_t value);
  void U16(uint16_t value);
  void I32(int32_t value);
  void U32(uint32_t value);
  void F32(float value);
  void U64(uint64_t value);
  void Bytes(const void* data, size_t size);
  // Zero bytes up to the next multiple of `alignment`.
  void Align(uint32_t alignment);

  // A 32-bit slot to patch later; Patch writes a value there, PatchHere the current offset.
  uint32_t Reserve32();
  void Patch(uint32_t slot, uint32_t value);
  void PatchHere(uint32_t slot) { Patch(slot, Here()); }

  // A 32-bit file offset of a zero-terminated UTF-8 copy of `text` (strings are pooled:
  // equal texts share one copy). Resolved when the file is finished.
  void String(const std::string& text);
  // The 32-bit offset 0 ("none").
  void NoString() { U32(0); }

  // Closes the file: writes the string pool as "STRG" (a count, then the offsets of its
  // entries; each entry is a 32-bit length followed by the text and a zero byte; string
  // references point at the text), patches every reference and the FORM length.
  std::vector<uint8_t> Finish();

 private:
  std::vector<uint8_t> bytes_ = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
  int64_t openChunk_ = -1;  // offset of the open chunk's length word
  std::map<std::string, std::vector<uint32_t>> stringUses_;
  std::vector<std::string> stringOrder_;
};

}  // namespace datafile
