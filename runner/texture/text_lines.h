// Texts as code points and their lines: UTF-8 decoding, the breakable white space, and
// the splitting of a text into lines at line breaks and, with a wrap width, at white
// space (Text_SplitLines). A laid-out text is a TextLineList: one code-point buffer that
// every line points into, each line ending at a 0 written into the buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFontZV;

// Code points of a UTF-8 text (a byte that starts no valid sequence stands for itself).
std::vector<int32_t> Utf8_Decode(const char* text);
void Utf8_Append(std::string& out, int32_t code);
// Code points before the terminating 0.
int32_t CodePoints_Length(const int32_t* codes);
bool Text_IsBreakSpace(int32_t code);

struct TextLine {
  int32_t* text = nullptr;  // into the list's buffer, 0-terminated
  float xOffset = 0.0f;
  float y = 0.0f;
  float gap = 0.0f;     // extra advance per space (justified lines)
  float width = 0.0f;
  bool paragraphEnd = false;
  int32_t wordCount = 0;
};

struct TextLineList {
  std::vector<int32_t> buffer;  // code points and the 0s that end the lines
  std::vector<TextLine> lines;  // lines point into the buffer (set once it no longer grows)
  int32_t Count() const { return static_cast<int32_t>(lines.size()); }
  void Free() {
    lines.clear();
    buffer.clear();
  }
};

// Splits a UTF-8 text into lines for the font: at CR, LF and their pairs, and with a
// width of 0 or more, at white space so each line fits the width. A line that cannot
// hold one character stops the split with the "unable to fit" warning (the lines made so
// far stay).
void Text_SplitLines(CFontZV& font, const char* text, int32_t width, TextLineList& list);
