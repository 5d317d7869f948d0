// Splitting a text at one delimiter or at any of several. The pieces are collected first
// and the result array is filled from its last element, so it grows once.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runner/builtins/array_builtin_support.h"
#include "runner/builtins/string_builtins.h"
#include "runner/builtins/string_internal.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/value_holder.h"

namespace {

struct Piece {
  const char* begin;
  const char* end;
};

class Pieces {
 public:
  explicit Pieces(bool removeEmpty) : removeEmpty_(removeEmpty) {}
  void Add(const char* begin, const char* end) {
    if (begin == end && removeEmpty_) return;
    pieces_.push_back({begin, end});
  }
  const std::vector<Piece>& All() const { return pieces_; }

 private:
  bool removeEmpty_;
  std::vector<Piece> pieces_;
};

void MakePieceArray(BkValue& result, const std::vector<Piece>& pieces, BkObjectBase* self) {
  ResultArray_New(result);
  for (auto i = static_cast<int32_t>(pieces.size()) - 1; i >= 0; --i) {
    const Piece& piece = pieces[static_cast<size_t>(i)];
    ValueHolder text;
    StringResult_Assign(text.v, piece.begin, piece.end - piece.begin);
    ValueArray_StoreElement(result, text.v, self, i);
  }
}

// The array of one element, the first argument as it was passed (not converted).
void MakeArrayOfFirst(BkValue& result, const BkValue& first, BkObjectBase* self) {
  ResultArray_New(result);
  ValueArray_StoreElement(result, first, self, 0);
}

}  // namespace

void F_string_split(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<4> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  // A missing delimiter splits nothing, as an empty one does.
  const char* delimiter = argc >= 2 ? BkGS(a.data(), 1) : "";
  const bool removeEmpty = argc >= 3 && BkGB(a.data(), 2);
  const int32_t maximum = argc >= 4 ? BkGI32(a.data(), 3) : INT32_MAX;
  const size_t delimiterLength = std::strlen(delimiter);
  if (maximum <= 0 || delimiterLength == 0) {
    MakeArrayOfFirst(result, a[0], self);
    return;
  }
  const char* end = text + std::strlen(text);
  Pieces pieces(removeEmpty);
  const char* start = text;
  int32_t splits = 0;
  for (const char* p = text; static_cast<size_t>(end - p) >= delimiterLength;) {
    if (std::memcmp(p, delimiter, delimiterLength) != 0) {
      p = Utf8_Next(p);
      continue;
    }
    pieces.Add(start, p);
    p += delimiterLength;
    start = p;
    if (++splits >= maximum) break;
  }
  pieces.Add(start, end);
  MakePieceArray(result, pieces.All(), self);
}

void F_string_split_ext(BkValue& result, BkObjectBase* self, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<4> a(argc, args);
  const char* text = BkGS(a.data(), 0);
  if (BkValue_Kind(a[1]) != KIND_ARRAY) {
    ResultArray_New(result);
    ShowRuntimeError("string_split_ext :: argument 1 is not an array");
    return;
  }
  const bool removeEmpty = argc >= 3 && BkGB(a.data(), 2);
  const int32_t maximum = argc >= 4 ? BkGI32(a.data(), 3) : INT32_MAX;
  if (maximum <= 0) {
    MakeArrayOfFirst(result, a[0], self);
    return;
  }
  // Copied out: an element's toString may change the array and free earlier texts.
  std::vector<std::string> delimiters;
  for (int32_t i = 0; a[1].arr && i < a[1].arr->length; ++i) delimiters.emplace_back(BkGS(a[1].arr->elements, i));

  const char* end = text + std::strlen(text);
  Pieces pieces(removeEmpty);
  const char* start = text;
  int32_t splits = 0;
  for (const char* p = text; splits < maximum;) {
    const auto rest = static_cast<size_t>(end - p);
    bool anyFits = false;
    size_t matched = 0;
    // The first delimiter in array order that matches here ends a piece; empty ones and
    // ones longer than the rest are passed over.
    for (const std::string& d : delimiters) {
      if (d.empty() || d.size() > rest) continue;
      anyFits = true;
      if (std::memcmp(p, d.data(), d.size()) == 0) {
        matched = d.size();
        break;
      }
    }
    if (matched > 0) {
      pieces.Add(start, p);
      p += matched;
      start = p;
      ++splits;
    } else if (anyFits) {
      p = Utf8_Next(p);
    } else {
      break;  // no delimiter fits in what is left
    }
  }
  pieces.Add(start, end);
  MakePieceArray(result, pieces.All(), self);
}
