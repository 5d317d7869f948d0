// A growable in-memory buffer behind the IBuffer interface: values are stored little
// endian at the position, which advances; reading past the end gives zeros and "".
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runner/value/ibuffer.h"

class MemoryBuffer : public IBuffer {
 public:
  MemoryBuffer();
  ~MemoryBuffer() override;
  void Write(int32_t type, const BkValue& value) override;
  BkValue* Read(int32_t type) override;
  void WriteString(const char* text) override;
  const char* ReadString() override;
  // Base 0 the start, 1 the current position, 2 the end; the result is clamped to [0, size].
  void Seek(int32_t base, int32_t offset) override;

  size_t Size() const { return bytes_.size(); }
  size_t Position() const { return position_; }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  void WriteBytes(const void* data, size_t n);
  void ReadBytes(void* data, size_t n);

  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
  BkValue scratch_;
};
