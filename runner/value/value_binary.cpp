// The binary form of a value, written into saved game states: the whole kind word, then
// a payload whose form depends on the kind. Structs and the other object kinds write
// nothing after the kind, so they come back as an empty struct value.
#include <cstdint>

#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/ibuffer.h"
#include "runner/value/memory.h"
#include "runner/value/shared_string.h"
#include "runner/value/value.h"

namespace {

BkValue Number(double d) {
  BkValue v;
  v.flags = 0;
  BkValue_ConstructReal(v, d);
  return v;
}

BkValue Integer64(int64_t i) {
  BkValue v;
  v.flags = 0;
  BkValue_ConstructInt64(v, i);
  return v;
}

}  // namespace

void BkValue_WriteBinary(const BkValue& v, IBuffer* buffer) {
  buffer->Write(BUFFER_U32, Number(static_cast<double>(v.kind)));
  switch (BkValue_Kind(v)) {
    case KIND_REAL:
    case KIND_BOOL:
      buffer->Write(BUFFER_F64, Number(v.real));
      break;
    case KIND_STRING:
      buffer->WriteString(SharedString_Text(v.str));
      break;
    case KIND_ARRAY:
      if (!v.arr) break;
      buffer->Write(BUFFER_S32, Number(v.arr->length));
      for (int32_t i = 0; i < v.arr->length; ++i) BkValue_WriteBinary(v.arr->elements[i], buffer);
      break;
    case KIND_PTR:
    case KIND_INT64:
    case KIND_REF:
      buffer->Write(BUFFER_U64, Integer64(v.i64));
      break;
    case KIND_INT32:
      buffer->Write(BUFFER_S32, Number(v.i32));
      break;
    default:
      break;
  }
}

void BkValue_ReadBinary(BkValue& v, IBuffer* buffer) {
  v.bits = 0;
  v.kind = static_cast<uint32_t>(BkValue_ToInt64(*buffer->Read(BUFFER_S32)));
  if (v.kind > 15) return;  // an unset value (or a corrupt kind) ends here
  switch (v.kind) {
    case KIND_REAL:
    case KIND_BOOL:
      v.real = BkValue_ToReal(*buffer->Read(BUFFER_F64));
      break;
    case KIND_STRING:
      v.str = SharedString_CreateFromText(buffer->ReadString());
      break;
    case KIND_ARRAY: {
      ValueArray* array = ValueArray_Create();
      v.arr = array;
      int32_t count = BkValue_ToInt32(*buffer->Read(BUFFER_S32));
      if (count < 0) count = 0;
      ValueArray_EnsureLength(array, count);
      for (int32_t i = 0; i < count; ++i) BkValue_ReadBinary(array->elements[i], buffer);
      break;
    }
    case KIND_PTR:
    case KIND_INT64:
    case KIND_REF:
      v.i64 = BkValue_ToInt64(*buffer->Read(BUFFER_U64));
      break;
    case KIND_INT32:
      v.i32 = BkValue_ToInt32(*buffer->Read(BUFFER_S32));
      break;
    default:
      break;
  }
}
