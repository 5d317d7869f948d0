// The typed read/write interface of a buffer, as the value core uses it.
//
// Saved game states and the binary form of values go through a buffer's typed write and
// read, so the value core sees buffers only through this interface. The buffer subsystem
// supplies the real buffers; `MemoryBuffer` (memory_buffer.h) is a plain growable one.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

// Data type codes of the typed read and write.
enum BufferDataType : int32_t {
  BUFFER_U32 = 5,     // unsigned 32-bit
  BUFFER_S32 = 6,     // signed 32-bit
  BUFFER_F64 = 9,     // 64-bit float
  BUFFER_STRING = 11, // text with terminator
  BUFFER_U64 = 12,    // 64-bit integer
};

class IBuffer {
 public:
  virtual ~IBuffer() = default;
  // Writes the value at the position in that data type; the value is converted to the
  // type as the argument readers convert builtin arguments.
  virtual void Write(int32_t type, const BkValue& value) = 0;
  // Reads the next value of that data type into the buffer's scratch value and returns it:
  // a number (kind real) for the 32-bit types and type 9, an int64 for type 12.
  virtual BkValue* Read(int32_t type) = 0;
  // Writes the text as type 11.
  virtual void WriteString(const char* text) = 0;
  // Reads a type-11 text; the pointer stays valid until the buffer changes.
  virtual const char* ReadString() = 0;
  // Moves the position to base + offset (base 0 = start).
  virtual void Seek(int32_t base, int32_t offset) = 0;
};
