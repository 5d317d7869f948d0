// Reference-counted strings and the small text utilities of the value code.
#include "runner/value/shared_string.h"

#include <climits>
#include <cstring>
#include <new>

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

// An owned text lives in the record's own block, right after the record: a string costs
// one allocation and one free, and its text shares the record's cache line. The record's
// text pointer still leads to it, so readers do not know the difference; only the
// release frees the two together.
SharedString* SharedString_CreateWithCapacity(int32_t n) {
  const size_t bytes = sizeof(SharedString) + static_cast<size_t>(n) + 1;
  auto* s = static_cast<SharedString*>(MemoryManager_Alloc(bytes, __FILE__, __LINE__, false));
  if (!s) return nullptr;
  s->text = reinterpret_cast<char*>(s + 1);
  s->refCount = 1;
  s->length = n;
  s->text[n] = '\0';
  return s;
}

void SharedString_Release(SharedString* s) {
  MemoryManager_Lock();
  if (--s->refCount == 0) {
    // An owned text is part of the record's block; a literal's text is not ours.
    s->text = nullptr;
    s->length = 0;
    MemoryManager_Free(s);
  }
  MemoryManager_Unlock();
}

SharedString* SharedString_CreateFromBytes(const char* bytes, int32_t n) {
  SharedString* s = SharedString_CreateWithCapacity(n);
  if (s && n > 0) memcpy(s->text, bytes, static_cast<size_t>(n));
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

namespace {

// A new record holding the texts of two string values (or of null records) one after the
// other; null when it cannot be allocated.
SharedString* JoinTexts(const SharedString* first, const SharedString* second) {
  const int32_t l1 = SharedString_Length(first);
  const int32_t l2 = SharedString_Length(second);
  if (l1 > INT32_MAX - 1 - l2) throw std::bad_alloc();  // beyond what a record can hold
  SharedString* joined = SharedString_CreateWithCapacity(l1 + l2);
  if (!joined) return nullptr;
  if (first && first->text) memcpy(joined->text, first->text, static_cast<size_t>(l1));
  if (second && second->text) memcpy(joined->text + l1, second->text, static_cast<size_t>(l2));
  return joined;
}

}  // namespace

void BkValue_AppendString(BkValue& v, const BkValue& other) {
  SharedString* mine = v.str;
  SharedString* joined = JoinTexts(mine, other.str);
  if (!joined) return;  // the failed allocation was reported; v keeps its text
  v.kind = KIND_STRING;
  v.str = joined;
  // Released last: `other` may be `v` itself, or share its record.
  if (mine) SharedString_Release(mine);
}

void BkValue_ConcatStrings(BkValue& result, const BkValue& left, const BkValue& right) {
  result.kind = KIND_STRING;
  result.flags = left.flags;  // as a copy of the left operand would carry
  result.str = JoinTexts(left.str, right.str);
  if (!result.str) BkValue_SetUndefined(result);  // the failed allocation was reported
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
