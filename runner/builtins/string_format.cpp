// Conversion to text and formatting: `string`, "@@string@@", `string_ext`,
// `string_format`, and the placeholder formatter they share with show_debug_message.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runner/builtins/string_builtins.h"
#include "runner/builtins/string_internal.h"
#include "runner/builtins/string_text.h"
#include "runner/base/runtime_error.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/convert.h"
#include "runner/value/memory.h"
#include "runner/value/value_holder.h"
#include "runner/script/calls.h"

namespace {

// [SECTION] Placeholder texts.

// The texts "{0}", "{1}", ... made once and shared by every format call; extended when a
// call has more arguments than it holds, never shrunk. Each entry has room for any
// 32-bit index, so placeholders from "{1000}" on are whole too.
struct Placeholder {
  char text[16];
  int32_t length;
};
std::vector<Placeholder> g_PlaceholderCache;

void PlaceholderCache_Extend(int32_t count) {
  for (auto i = static_cast<int32_t>(g_PlaceholderCache.size()); i < count; ++i) {
    Placeholder p;
    p.length = std::snprintf(p.text, sizeof p.text, "{%d}", i);
    g_PlaceholderCache.push_back(p);
  }
}

// The argument whose placeholder begins the text at q, or -1. Only one placeholder can
// begin there (they differ in their digits), so the digits after the brace pick the
// candidate and its cached text decides.
int32_t PlaceholderAt(const char* q, int32_t count) {
  if (q[0] != '{') return -1;
  int64_t index = 0;
  int digits = 0;
  for (const char* d = q + 1; *d >= '0' && *d <= '9'; ++d) {
    if (++digits > 10) return -1;
    index = index * 10 + (*d - '0');
  }
  if (digits == 0 || index >= count) return -1;
  const Placeholder& p = g_PlaceholderCache[static_cast<size_t>(index)];
  return std::strncmp(q, p.text, static_cast<size_t>(p.length)) == 0 ? static_cast<int32_t>(index) : -1;
}

bool IsBrace(char c) { return c == '{' || c == '}'; }
bool IsDoubledBrace(const char* q) { return IsBrace(q[0]) && q[1] == q[0]; }

// [SECTION] Conversion.

// The text form of any value, written into a 256-byte output that grows; freed however
// the write ends (a struct's toString may throw).
struct TextForm {
  TextOutput out;
  explicit TextForm(const BkValue& v) {
    out.data = static_cast<char*>(ZV_ALLOC_UNZEROED(256));
    out.data[0] = '\0';
    out.capacity = 256;
    BkValue_WriteAsText(out, v);
  }
  ~TextForm() { TextOutput_Free(out); }
  TextForm(const TextForm&) = delete;
  TextForm& operator=(const TextForm&) = delete;
};

// `string` and "@@string@@": they differ only in what doubled braces give.
void ConvertToString(BkValue& result, int argc, BkValue* args, bool escape) {
  // With no argument there is nothing to convert: the empty string.
  if (argc <= 0) {
    StringResult_Assign(result, "", 0);
    return;
  }
  const BkValue& first = args[0];
  if (BkValue_Kind(first) != KIND_STRING) {
    TextForm form(first);
    StringResult_Assign(result, form.out.data, form.out.position);
    return;
  }
  if (argc == 1) {
    BkValue_Assign(result, first);  // the same string, one more reference
    return;
  }
  std::vector<const char*> texts(static_cast<size_t>(argc - 1));
  for (int i = 1; i < argc; ++i) texts[static_cast<size_t>(i - 1)] = BkGS(args, i);
  StringBuilder out;
  String_FormatPlaceholders(out.Buffer(), SharedString_Text(first.str), texts.data(), argc - 1, escape);
  StringResult_Assign(result, out);
}

// `string_format`'s width and precision past which a result would only be padding; a
// real needs at most a few hundred characters.
constexpr int64_t kMaxFormatField = 1 << 20;

}  // namespace

void String_FormatPlaceholders(TextBuffer& output, const char* format, const char* const* texts, int32_t count,
                               bool escape) {
  if (!format) return;
  if (count <= 0) {
    TextBuffer_Append(output, format, static_cast<int32_t>(std::strlen(format)));
    return;
  }
  PlaceholderCache_Extend(count);
  TextBuffer_Reserve(output, 128);
  auto copy = [&output](const char* begin, const char* end) {
    if (end > begin) TextBuffer_Append(output, begin, static_cast<int32_t>(end - begin));
  };
  const char* q = format;  // scan position
  const char* u = format;  // first byte not yet copied
  while (*q) {
    const int32_t index = PlaceholderAt(q, count);
    if (index >= 0) {
      copy(u, q);
      const char* text = texts[index] ? texts[index] : "";
      copy(text, text + std::strlen(text));
      q += g_PlaceholderCache[static_cast<size_t>(index)].length;
      u = q;
    } else if (IsDoubledBrace(q)) {
      // A doubled brace is passed over as a pair in both modes, so "{{0}}" never holds a
      // placeholder; only with escaping does the pair come out as one brace.
      if (escape) {
        copy(u, q + 1);
        u = q + 2;
      }
      q += 2;
    } else {
      q = Utf8_Next(q);
    }
    while (*q && !IsBrace(*q)) q = Utf8_Next(q);
  }
  copy(u, q);
}

void F_string(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  ConvertToString(result, argc, args, true);
}

void F_internal_string(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  ConvertToString(result, argc, args, false);
}

void F_string_ext(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<2> a(argc, args);
  if (BkValue_Kind(a[0]) != KIND_STRING) {
    ShowRuntimeError("string_ext :: argument 0 is not a string");
    return;
  }
  if (BkValue_Kind(a[1]) != KIND_ARRAY) {
    ShowRuntimeError("string_ext :: argument 1 is not an array");
    return;
  }
  // Copied out: an element's toString may change the array and free earlier texts.
  std::vector<std::string> owned;
  for (int32_t i = 0; a[1].arr && i < a[1].arr->length; ++i) owned.emplace_back(BkGS(a[1].arr->elements, i));
  std::vector<const char*> texts;
  texts.reserve(owned.size());
  for (const std::string& s : owned) texts.push_back(s.c_str());
  StringBuilder out;
  String_FormatPlaceholders(out.Buffer(), SharedString_Text(a[0].str), texts.data(), static_cast<int32_t>(texts.size()),
                            true);
  StringResult_Assign(result, out);
}

void F_string_format(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  FixedArguments<3> a(argc, args);
  if (BkValue_Kind(a[0]) == KIND_STRING) {
    StringResult_Assign(result, SharedString_Text(a[0].str));
    return;
  }
  const double x = BkGR(a.data(), 0);
  const int64_t total = std::max(BkGI32(a.data(), 1), 0);
  const int64_t decimals = std::max(BkGI32(a.data(), 2), 0);
  // "%W.Pf": the decimals and the point come on top of the total when there are decimals.
  const int64_t width = decimals > 0 ? total + decimals + 1 : total;
  const int w = static_cast<int>(std::min(width, kMaxFormatField));
  const int p = static_cast<int>(std::min(decimals, kMaxFormatField));
  const int n = std::snprintf(nullptr, 0, "%*.*f", w, p, x);
  if (n < 0) {
    StringResult_Assign(result, "", 0);
    return;
  }
  std::vector<char> text(static_cast<size_t>(n) + 1);
  std::snprintf(text.data(), text.size(), "%*.*f", w, p, x);
  StringResult_Assign(result, text.data(), n);
}

namespace {

// Compiled code converts values to text through "@@string@@" without a table lookup.
[[maybe_unused]] const bool g_StringFormatLent = Calls_SetStringFormatBuiltin(F_internal_string);

}  // namespace

