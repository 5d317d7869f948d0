// Replacing occurrences of a search text: String_ReplaceText and the two builtins over it.
#include <algorithm>
#include <cstring>

#include "runner/builtins/string_builtins.h"
#include "runner/builtins/string_internal.h"
#include "runner/builtins/string_text.h"
#include "runner/value/arguments.h"
#include "runner/value/memory.h"
#include "runner/value/value_holder.h"

namespace {

// The result block: starts at 256 bytes and, when an append does not fit, grows to the
// larger of twice its capacity and the size needed.
struct ReplaceOutput {
  char* data = static_cast<char*>(ZV_ALLOC_UNZEROED(256));
  size_t length = 0;
  size_t capacity = 256;

  void Append(const char* bytes, size_t n) {
    if (length + n + 1 > capacity) {
      capacity = std::max(capacity * 2, length + n + 1);
      data = static_cast<char*>(ZV_REALLOC(data, capacity));
    }
    std::memcpy(data + length, bytes, n);
    length += n;
  }
  // Terminates the text and shrinks the block to it; the block passes to the caller.
  char* Finish() {
    data[length] = '\0';
    return static_cast<char*>(ZV_REALLOC(data, length + 1));
  }
};

void Replace(BkValue& result, int argc, BkValue* args, bool all) {
  FixedArguments<3> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  const char* search = BkGS(a.data(), 1);
  const char* replacement = BkGS(a.data(), 2);
  char* replaced = String_ReplaceText(text, search, replacement, all);
  StringResult_Assign(result, replaced);
  MemoryManager_Free(replaced);
}

}  // namespace

char* String_ReplaceText(const char* text, const char* search, const char* replacement, bool all) {
  const size_t searchLength = std::strlen(search);
  if (searchLength == 0) return DuplicateCString(text);
  const size_t replacementLength = std::strlen(replacement);
  const char* end = text + std::strlen(text);
  ReplaceOutput out;
  const char* q = text;  // scan position, always a character start
  const char* u = text;  // first byte not yet copied
  while (static_cast<size_t>(end - q) >= searchLength) {
    if (std::memcmp(q, search, searchLength) == 0) {
      out.Append(u, static_cast<size_t>(q - u));
      out.Append(replacement, replacementLength);
      q += searchLength;
      u = q;
      if (!all) break;
    } else {
      q = Utf8_Next(q);
    }
    // Only a character starting with the search text's first byte can begin a match.
    while (*q && *q != search[0]) q = Utf8_Next(q);
  }
  out.Append(u, static_cast<size_t>(end - u));
  return out.Finish();
}

void F_string_replace(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  Replace(result, argc, args, false);
}

void F_string_replace_all(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  Replace(result, argc, args, true);
}
