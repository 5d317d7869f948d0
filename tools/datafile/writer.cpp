#include "tools/datafile/writer.h"

#include <cstring>
#include <stdexcept>

namespace datafile {

void Writer::BeginChunk(const char tag[4]) {
  if (openChunk_ >= 0) throw std::logic_error("datafile: a chunk is already open");
  Bytes(tag, 4);
  openChunk_ = Reserve32();
}

void Writer::EndChunk() {
  if (openChunk_ < 0) throw std::logic_error("datafile: no chunk is open");
  const uint32_t slot = static_cast<uint32_t>(openChunk_);
  Patch(slot, Here() - slot - 4);
  openChunk_ = -1;
}

void Writer::U8(uint8_t value) { bytes_.push_back(value); }
void Writer::U16(uint16_t value) { Bytes(&value, 2); }
void Writer::I32(int32_t value) { Bytes(&value, 4); }
void Writer::U32(uint32_t value) { Bytes(&value, 4); }
void Writer::F32(float value) { Bytes(&value, 4); }
void Writer::U64(uint64_t value) { Bytes(&value, 8); }

// The machines this builds on are little-endian, as the file is.
void Writer::Bytes(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + size);
}

void Writer::Align(uint32_t alignment) {
  while (bytes_.size() % alignment != 0) bytes_.push_back(0);
}

uint32_t Writer::Reserve32() {
  const uint32_t slot = Here();
  U32(0);
  return slot;
}

void Writer::Patch(uint32_t slot, uint32_t value) {
  if (slot + 4 > bytes_.size()) throw std::out_of_range("datafile: patch outside the file");
  std::memcpy(&bytes_[slot], &value, 4);
}

void Writer::String(const std::string& text) {
  auto [it, inserted] = stringUses_.try_emplace(text);
  if (inserted) stringOrder_.push_back(text);
  it->second.push_back(Reserve32());
}

std::vector<uint8_t> Writer::Finish() {
  if (openChunk_ >= 0) throw std::logic_error("datafile: a chunk is still open");
  BeginChunk("STRG");
  U32(static_cast<uint32_t>(stringOrder_.size()));
  const uint32_t table = Here();
  for (size_t i = 0; i < stringOrder_.size(); ++i) U32(0);
  for (size_t i = 0; i < stringOrder_.size(); ++i) {
    const std::string& text = stringOrder_[i];
    Align(4);
    Patch(table + static_cast<uint32_t>(i) * 4, Here());
    U32(static_cast<uint32_t>(text.size()));
    const uint32_t textOffset = Here();
    Bytes(text.c_str(), text.size() + 1);
    for (uint32_t use : stringUses_[text]) Patch(use, textOffset);
  }
  EndChunk();
  Patch(4, Here() - 8);
  std::vector<uint8_t> out;
  out.swap(bytes_);
  return out;
}

}  // namespace datafile
