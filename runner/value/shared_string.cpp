// Reference-counted strings and the small text utilities of the value code.
#include "runner/value/shared_string.h"

#include <cstring>

#include "runner/value/convert.h"
#include "runner/value/memory.h"

namespace {

SharedString* NewRecord(char* text, int32_t length) {
  auto* s = static_cast<SharedString*>(MemoryManager_Alloc(sizeof(SharedString), __FILE__, __LINE__, false));
  if (!s) return nullptr;
  s->text = text;
  s->refCount = 1;
  s->length = length;
  return s;
}

}  // namespace

void SharedString_Release(SharedString* s) {
  MemoryManager_Lock();
  if (--s->refCount == 0) {
    if (s->length >= 0 && s->text) MemoryManager_Free(s->text);
    s->text = nullptr;
    s->length = 0;
    MemoryManager_Free(s);
  }
  MemoryManager_Unlock();
}

SharedString* SharedString_CreateWithCapacity(int32_t n) {
  char* text = static_cast<char*>(MemoryManager_Alloc(static_cast<size_t>(n) + 1, __FILE__, __LINE__, false));
  text[n] = '\0';
  return NewRecord(text, n);
}

SharedString* SharedString_CreateFromBytes(const char* bytes, int32_t n) {
  SharedString* s = SharedString_CreateWithCapacity(n);
  if (n > 0) memcpy(s->text, bytes, static_cast<size_t>(n));
  return s;
}

SharedString* SharedString_CreateFromText(const char* text) {
  if (!text) return NewRecord(nullptr, 0);
  return SharedString_CreateFromBytes(text, static_cast<int32_t>(strlen(text)));
}

void BkValue_MakeConstantString(BkValue& v, const char* text) {
  v.kind = KIND_STRING;
  const int32_t length = text ? (static_cast<int32_t>(strlen(text)) | SHARED_STRING_NOT_OWNED) : 0;
  v.str = NewRecord(const_cast<char*>(text), length);
}

void BkValue_ConstructCString(BkValue& v, const char* text) {
  v.kind = KIND_STRING;
  v.str = SharedString_CreateFromText(text);
}

void BkValue_AssignCString(BkValue& v, const char* text) {
  BkValue_Free(v);
  BkValue_ConstructUndefined(v);
  BkValue_ConstructCString(v, text);
}

void BkValue_AssignStringRecordCopy(BkValue& v, const SharedString* record) {
  BkValue_Free(v);
  v.kind = KIND_STRING;
  v.str = (record && record->text) ? SharedString_CreateFromBytes(record->text, SharedString_Length(record))
                                   : SharedString_CreateFromText(nullptr);
}

void BkValue_AppendString(BkValue& v, const BkValue& other) {
  SharedString* mine = v.str;
  const SharedString* theirs = other.str;
  const int32_t l1 = SharedString_Length(mine);
  const int32_t l2 = SharedString_Length(theirs);
  SharedString* joined = SharedString_CreateWithCapacity(l1 + l2);
  if (mine && mine->text) memcpy(joined->text, mine->text, static_cast<size_t>(l1));
  if (theirs && theirs->text) memcpy(joined->text + l1, theirs->text, static_cast<size_t>(l2));
  v.kind = KIND_STRING;
  v.str = joined;
  // Released last: `other` may be `v` itself, or share its record.
  if (mine) SharedString_Release(mine);
}

char* DuplicateCString(const char* text) {
  if (!text) return nullptr;
  const size_t n = strlen(text) + 1;
  char* copy = static_cast<char*>(MemoryManager_Alloc(n, __FILE__, __LINE__, false));
  memcpy(copy, text, n);
  return copy;
}

const char* GetEmptyCString() { return ""; }

int32_t BoundedStringLength(const char* bytes, int32_t n) {
  const void* zero = memchr(bytes, 0, static_cast<size_t>(n));
  return zero ? static_cast<int32_t>(static_cast<const char*>(zero) - bytes) : n;
}

char* TextBuffer_Reserve(TextBuffer& buffer, int32_t n) {
  if (buffer.capacity - buffer.length - 1 < n) {
    int32_t capacity = buffer.capacity == 0 ? n + n / 2 : buffer.capacity + buffer.capacity / 2;
    if (capacity < buffer.length + n) capacity = (buffer.length + n) + (buffer.length + n) / 2;
    // Room for the terminator beyond the wanted bytes.
    if (capacity < buffer.length + n + 1) capacity = buffer.length + n + 1;
    char* block = static_cast<char*>(MemoryManager_Alloc(static_cast<size_t>(capacity), __FILE__, __LINE__, true));
    if (buffer.data) {
      memcpy(block, buffer.data, static_cast<size_t>(buffer.capacity));
      MemoryManager_Free(buffer.data);
    }
    buffer.data = block;
    buffer.capacity = capacity;
  }
  return buffer.data + buffer.length;
}

void TextBuffer_Append(TextBuffer& buffer, const char* text, int32_t n) {
  char* at = TextBuffer_Reserve(buffer, n);
  memcpy(at, text, static_cast<size_t>(n));
  at[n] = '\0';
  buffer.length += n;
}

void TextBuffer_AppendValue(TextBuffer& buffer, const BkValue& v) {
  TextOutput out;
  BkValue_WriteAsText(out, v);
  TextBuffer_Append(buffer, out.data ? out.data : "", static_cast<int32_t>(out.position));
  TextOutput_Free(out);
}

void TextBuffer_Free(TextBuffer& buffer) {
  MemoryManager_Free(buffer.data);
  buffer = TextBuffer{};
}
