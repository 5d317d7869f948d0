// Code points and line splitting (see text_lines.h).
#include "runner/texture/text_lines.h"

#include "runner/base/console.h"
#include "runner/texture/font.h"

namespace {

constexpr int32_t kNoWrapWidth = 10000000;
constexpr int32_t kCR = 13, kLF = 10, kSpace = 32;

bool IsLineBreak(int32_t c) { return c == kCR || c == kLF; }

}  // namespace

std::vector<int32_t> Utf8_Decode(const char* text) {
  std::vector<int32_t> codes;
  const auto* p = reinterpret_cast<const unsigned char*>(text ? text : "");
  while (*p) {
    const int32_t lead = *p;
    const int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? (lead < 0xF0 ? 2 : 0) : lead >= 0xC0 ? 1 : 0;
    int32_t code = extra ? lead & (0x3F >> extra) : lead;
    int taken = 0;
    while (taken < extra && (p[1 + taken] & 0xC0) == 0x80) code = (code << 6) | (p[1 + taken++] & 0x3F);
    // A cut sequence stands for its lead byte; the bytes after it are read anew.
    if (taken < extra) {
      code = lead;
      taken = 0;
    }
    codes.push_back(code);
    p += 1 + taken;
  }
  return codes;
}

void Utf8_Append(std::string& out, int32_t code) {
  const auto c = static_cast<uint32_t>(code);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

int32_t CodePoints_Length(const int32_t* codes) {
  int32_t n = 0;
  while (codes && codes[n]) ++n;
  return n;
}

bool Text_IsBreakSpace(int32_t c) {
  switch (c) {
    case 0: case 9: case 10: case 11: case 12: case 13: case 32:
    case 0x85: case 0x1680: case 0x180E: case 0x2028: case 0x2029: case 0x205F: case 0x3000:
      return true;
    default:
      // U+2007 (figure space) does not break.
      return (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200D);
  }
}

void Text_SplitLines(CFontZV& font, const char* text, int32_t width, TextLineList& list) {
  list.Free();
  list.buffer = Utf8_Decode(text);
  const int32_t length = static_cast<int32_t>(list.buffer.size());
  list.buffer.push_back(0);
  int32_t* b = list.buffer.data();
  const bool wrap = width >= 0;
  const int32_t w = wrap ? width : kNoWrapWidth;
  std::vector<int32_t> starts;
  int32_t start = 0;
  int32_t remembered = b[0];
  while (start < length) {
    int32_t i = start;
    int32_t sum = 0;
    if (!wrap) {
      while (i < length && !IsLineBreak(b[i])) ++i;
    } else {
      int32_t previous = -1;
      for (; i < length && b[i] == kSpace && sum < w; ++i, previous = kSpace) sum += font.GetKernedAdvance(previous, kSpace);
      previous = -1;
      for (; i < length && sum < w && !IsLineBreak(b[i]); previous = b[i], ++i) sum += font.GetKernedAdvance(previous, b[i]);
    }
    // The remembered character changes only when the scan moved: a break met at once is
    // the second half of a CR LF or LF CR pair when it differs from the break before it.
    // (With wrapping too, so a CR LF pair in a wrapped text makes no extra empty line.)
    if (i != start) remembered = b[i];
    if ((remembered == kLF && b[i] == kCR) || (remembered == kCR && b[i] == kLF)) {
      remembered = 0;
      start = i + 1;
      continue;
    }
    if (!wrap) {
      if (i < length) remembered = b[i];
      b[i] = 0;
      starts.push_back(start);
      start = i + 1;
      continue;
    }
    if (sum > w) --i;
    if (IsLineBreak(b[i])) {
      remembered = b[i];
      b[i] = 0;
      starts.push_back(start);
    } else if (i == start) {
      DebugConsole_Get()->Output("string \"%s\" with width %d - unable to fit\ncallstack - %s\n", text ? text : "", w, "");
      break;
    } else {
      if (i < length && !Text_IsBreakSpace(b[i])) {
        // A word was cut: break before it, or keep a word that began the line whole.
        int32_t k = i - 1;
        while (k > start && !Text_IsBreakSpace(b[k])) --k;
        if (k > start) {
          i = k;
        } else {
          while (i < length && !Text_IsBreakSpace(b[i])) ++i;
        }
      }
      if (i > start) {
        int32_t end = i;
        while (end > start && Text_IsBreakSpace(b[end - 1])) --end;
        remembered = b[i];
        b[end] = 0;
        b[i] = 0;
        starts.push_back(start);
      }
    }
    start = i + 1;
  }
  list.lines.resize(starts.size());
  for (size_t n = 0; n < starts.size(); ++n) list.lines[n].text = b + starts[n];
}
