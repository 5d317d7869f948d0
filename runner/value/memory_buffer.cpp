// The in-memory buffer: typed values packed at a moving position.
#include "runner/value/memory_buffer.h"

#include <algorithm>
#include <cstring>

#include "runner/value/convert.h"
#include "runner/value/shared_string.h"

namespace {

// The argument readers' conversions: numbers read as they are, other kinds convert.
double ValueAsReal(const BkValue& v) { return BkValue_Kind(v) == KIND_REAL ? v.real : BkValue_ToReal(v); }

int64_t ValueAsInt64(const BkValue& v) {
  switch (BkValue_Kind(v)) {
    case KIND_REAL:
    case KIND_BOOL:
      return static_cast<int64_t>(v.real);
    case KIND_INT32:
      return v.i32;
    case KIND_INT64:
    case KIND_PTR:
    case KIND_REF:
      return v.i64;
    default:
      return BkValue_ToInt64(v);
  }
}

}  // namespace

MemoryBuffer::MemoryBuffer() { BkValue_ConstructUndefined(scratch_); scratch_.flags = 0; }

MemoryBuffer::~MemoryBuffer() { BkValue_Free(scratch_); }

void MemoryBuffer::WriteBytes(const void* data, size_t n) {
  if (position_ + n > bytes_.size()) bytes_.resize(position_ + n);
  std::memcpy(bytes_.data() + position_, data, n);
  position_ += n;
}

void MemoryBuffer::ReadBytes(void* data, size_t n) {
  std::memset(data, 0, n);
  const size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
  const size_t taken = std::min(n, available);
  if (taken) std::memcpy(data, bytes_.data() + position_, taken);
  position_ += taken;
}

void MemoryBuffer::Write(int32_t type, const BkValue& value) {
  switch (type) {
    case BUFFER_U32: {
      const uint32_t u = static_cast<uint32_t>(ValueAsInt64(value));
      WriteBytes(&u, sizeof u);
      break;
    }
    case BUFFER_S32: {
      const int32_t i = static_cast<int32_t>(ValueAsInt64(value));
      WriteBytes(&i, sizeof i);
      break;
    }
    case BUFFER_F64: {
      const double d = ValueAsReal(value);
      WriteBytes(&d, sizeof d);
      break;
    }
    case BUFFER_STRING:
      WriteString(BkValue_Kind(value) == KIND_STRING ? BkValue_StringText(value) : "");
      break;
    case BUFFER_U64: {
      const int64_t i = ValueAsInt64(value);
      WriteBytes(&i, sizeof i);
      break;
    }
    default:
      break;
  }
}

BkValue* MemoryBuffer::Read(int32_t type) {
  BkValue_Free(scratch_);
  scratch_.flags = 0;
  switch (type) {
    case BUFFER_U32: {
      uint32_t u;
      ReadBytes(&u, sizeof u);
      BkValue_ConstructReal(scratch_, u);
      break;
    }
    case BUFFER_S32: {
      int32_t i;
      ReadBytes(&i, sizeof i);
      BkValue_ConstructReal(scratch_, i);
      break;
    }
    case BUFFER_F64: {
      double d;
      ReadBytes(&d, sizeof d);
      BkValue_ConstructReal(scratch_, d);
      break;
    }
    case BUFFER_STRING:
      BkValue_ConstructCString(scratch_, ReadString());
      break;
    case BUFFER_U64: {
      int64_t i;
      ReadBytes(&i, sizeof i);
      BkValue_ConstructInt64(scratch_, i);
      break;
    }
    default:
      BkValue_ConstructUndefined(scratch_);
      break;
  }
  return &scratch_;
}

void MemoryBuffer::WriteString(const char* text) {
  const char* t = text ? text : "";
  WriteBytes(t, std::strlen(t) + 1);
}

const char* MemoryBuffer::ReadString() {
  if (position_ >= bytes_.size()) return "";
  const char* start = reinterpret_cast<const char*>(bytes_.data() + position_);
  const void* end = std::memchr(start, 0, bytes_.size() - position_);
  if (!end) {
    // An unterminated tail: terminate it so the text ends inside the buffer.
    bytes_.push_back(0);
    start = reinterpret_cast<const char*>(bytes_.data() + position_);
    end = bytes_.data() + bytes_.size() - 1;
  }
  position_ = static_cast<const uint8_t*>(end) - bytes_.data() + 1;
  return start;
}

void MemoryBuffer::Seek(int32_t base, int32_t offset) {
  int64_t origin = 0;
  if (base == 1) origin = static_cast<int64_t>(position_);
  if (base == 2) origin = static_cast<int64_t>(bytes_.size());
  const int64_t target = std::clamp<int64_t>(origin + offset, 0, static_cast<int64_t>(bytes_.size()));
  position_ = static_cast<size_t>(target);
}
