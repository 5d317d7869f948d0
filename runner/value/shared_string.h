// Reference-counted strings.
//
// A string value points to a SharedString that many values share; the record frees
// itself with its last count. Text is zero-terminated UTF-8, measured in bytes. String
// literals of compiled code are made once at program start over text the record does
// not own (top bit of the length), so a literal costs no allocation at run time. An
// owned text lies in the record's own block, right after the record (one allocation).
//
// Counts rise without a lock (copies happen on the main thread only) but drop under
// "MemoryManagerMutex": the collector thread releases strings too.
#pragma once

#include <cstdint>

#include "runner/value/value.h"

struct SharedString {
  char* text;  // an owned text: the bytes right after this record
  int32_t refCount;
  int32_t length;  // bytes in the low 31 bits; top bit set: the text is not owned
};
static_assert(sizeof(SharedString) == 16);

constexpr int32_t SHARED_STRING_NOT_OWNED = INT32_MIN;

inline int32_t SharedString_Length(const SharedString* s) { return s ? (s->length & 0x7FFFFFFF) : 0; }
inline bool SharedString_OwnsText(const SharedString* s) { return s->length >= 0; }
// The text of a record, "" for a null record or text.
inline const char* SharedString_Text(const SharedString* s) { return (s && s->text) ? s->text : ""; }

void SharedString_Release(SharedString* s);
// A new record with room for an owned text of n bytes, uninitialised (terminator written),
// count 1; null when it cannot be allocated. The text lies in the record's own block.
SharedString* SharedString_CreateWithCapacity(int32_t n);
// A new record owning a copy of the text; a null text gives a record with no text.
SharedString* SharedString_CreateFromText(const char* text);
SharedString* SharedString_CreateFromBytes(const char* bytes, int32_t n);

// Makes `v` a string literal over `text` (not copied, never freed).
void BkValue_MakeConstantString(BkValue& v, const char* text);
void BkValue_AssignStringRecordCopy(BkValue& v, const SharedString* record);
// The string part of `+=`: a new record holding v's text followed by other's.
void BkValue_AppendString(BkValue& v, const BkValue& other);
// The string part of `+`: `result` (fresh storage) becomes a new string holding left's
// text followed by right's; neither operand's count is touched.
void BkValue_ConcatStrings(BkValue& result, const BkValue& left, const BkValue& right);
// Makes `v` (fresh storage) a string value over a record the caller created (count 1 taken over).
inline void BkValue_ConstructStringRecord(BkValue& v, SharedString* record) {
  v.kind = KIND_STRING;
  v.str = record;
}
// The text of a string value; "" for any other kind or a string without text.
inline const char* BkValue_StringText(const BkValue& v) {
  return BkValue_Kind(v) == KIND_STRING ? SharedString_Text(v.str) : "";
}

// ---- Text utilities -------------------------------------------------------------------
char* DuplicateCString(const char* text);
const char* GetEmptyCString();
int32_t BoundedStringLength(const char* bytes, int32_t n);

// Growable byte buffer used to build messages.
struct TextBuffer {
  char* data = nullptr;
  int32_t capacity = 0;
  int32_t length = 0;
};
char* TextBuffer_Reserve(TextBuffer& buffer, int32_t n);
void TextBuffer_Append(TextBuffer& buffer, const char* text, int32_t n);
void TextBuffer_AppendValue(TextBuffer& buffer, const BkValue& v);
void TextBuffer_Free(TextBuffer& buffer);
