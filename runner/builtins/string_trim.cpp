// Trimming: white space by default, or the strings of an array given as a second argument.
#include <cstring>

#include "runner/builtins/string_builtins.h"
#include "runner/builtins/string_internal.h"
#include "runner/builtins/string_text.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"

namespace {

enum class TrimEnds { Start, End, Both };

// Each builtin's own message texts, exactly as scripts have always seen them.
struct TrimMessages {
  const char* argumentCount;
  const char* notStrings;
};

bool AllStrings(const ValueArray* list) {
  for (int32_t i = 0; i < list->length; ++i)
    if (BkValue_Kind(list->elements[i]) != KIND_STRING) return false;
  return true;
}

// Bytes of the element's text when it begins at p within `rest` bytes, else 0. Empty
// elements never match: removing one would change nothing and the trim would not end.
size_t ElementMatchAt(const BkValue& element, const char* p, size_t rest) {
  const char* text = SharedString_Text(element.str);
  const size_t length = std::strlen(text);
  return length > 0 && length <= rest && std::memcmp(p, text, length) == 0 ? length : 0;
}

const char* SkipWhitespace(const char* p) {
  while (*p && Utf8_IsWhitespace(p)) p = Utf8_Next(p);
  return p;
}

// The end of the last character from p on that is not white space (p when there is none).
const char* EndOfLastNonWhitespace(const char* p) {
  const char* end = p;
  while (*p) {
    const char* next = Utf8_Next(p);
    if (!Utf8_IsWhitespace(p)) end = next;
    p = next;
  }
  return end;
}

void Trim(BkValue& result, int argc, BkValue* args, TrimEnds ends, const TrimMessages& messages) {
  if (argc != 1 && argc != 2) {
    ShowRuntimeError("%s", messages.argumentCount);
    return;
  }
  const char* text = BkGS(args, 0);
  if (argc == 1) {
    const char* begin = ends == TrimEnds::End ? text : SkipWhitespace(text);
    const char* end = ends == TrimEnds::Start ? begin + std::strlen(begin) : EndOfLastNonWhitespace(begin);
    StringResult_Assign(result, begin, end - begin);
    return;
  }
  const ValueArray* list = Arg_GetArray(args, 1, false);
  if (!list) return;
  const int32_t skip = ends == TrimEnds::End ? 0 : String_TrimStartList(text, list);
  const int32_t keep = skip < 0                  ? -1
                       : ends == TrimEnds::Start ? static_cast<int32_t>(std::strlen(text + skip))
                                                 : String_TrimEndList(text + skip, list);
  if (keep < 0) {
    ShowRuntimeError("%s", messages.notStrings);
    return;
  }
  StringResult_Assign(result, text + skip, keep);
}

}  // namespace

int32_t String_TrimStartList(const char* text, const ValueArray* list) {
  if (!AllStrings(list)) return -1;
  const char* p = text;
  size_t rest = std::strlen(text);
  for (bool removed = true; removed;) {
    removed = false;
    for (int32_t i = 0; i < list->length && !removed; ++i) {
      const size_t length = ElementMatchAt(list->elements[i], p, rest);
      if (length == 0) continue;
      p += length;
      rest -= length;
      removed = true;
    }
  }
  return static_cast<int32_t>(p - text);
}

int32_t String_TrimEndList(const char* text, const ValueArray* list) {
  if (!AllStrings(list)) return -1;
  size_t rest = std::strlen(text);
  for (bool removed = true; removed;) {
    removed = false;
    for (int32_t i = 0; i < list->length && !removed; ++i) {
      const BkValue& element = list->elements[i];
      const size_t length = std::strlen(SharedString_Text(element.str));
      if (length > rest || ElementMatchAt(element, text + rest - length, length) == 0) continue;
      rest -= length;
      removed = true;
    }
  }
  return static_cast<int32_t>(rest);
}

void F_string_trim(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  Trim(result, argc, args, TrimEnds::Both,
       {"string_trim :: function expects either 1 or 2 arguments", "string_trim :: argument1 should be an array of strings"});
}

void F_string_trim_start(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  Trim(result, argc, args, TrimEnds::Start,
       {"string_trim_start:: function expects either 1 or 2 arguments",
        "string_trim_start :: argument1 should be an array of strings"});
}

void F_string_trim_end(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  Trim(result, argc, args, TrimEnds::End,
       {"string_trim_end :: function expects either 1 or 2 arguments",
        "string_trim_end :: argument1 should be an array of strings"});
}
