// Paragraph layout for text elements (see text_layout.h).
//
// Lines are written one after another into the list's one buffer, each ending at a 0:
// with wrapping, words are joined by single spaces (runs of spaces collapse) and a word
// cut into pieces ends each piece at a 0. Lines point into it once it is complete.
#include "runner/texture/text_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runner/texture/draw_colour.h"
#include "runner/texture/font.h"
#include "runner/texture/text_sdf.h"
#include "runner/texture/text_draw.h"

namespace {

constexpr int32_t kCR = 13, kLF = 10, kSpace = 32;

struct Span {
  size_t begin, end;  // [begin, end) of the decoded text
};

// Paragraphs: the text cut at every CR or LF (a CR LF or LF CR pair is one break); the
// rest after the last break is a paragraph only when it is not empty.
std::vector<Span> Paragraphs(const std::vector<int32_t>& codes) {
  std::vector<Span> paragraphs;
  size_t start = 0;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] != kCR && codes[i] != kLF) continue;
    paragraphs.push_back({start, i});
    if (i + 1 < codes.size() && (codes[i + 1] == kCR || codes[i + 1] == kLF) && codes[i + 1] != codes[i]) ++i;
    start = i + 1;
  }
  if (start < codes.size()) paragraphs.push_back({start, codes.size()});
  return paragraphs;
}

class Layout {
 public:
  Layout(CFontZV& font, const TextLayoutParams& p, TextLineList& list, size_t capacity)
      : font_(font), p_(p), list_(list) {
    list_.Free();
    list_.buffer.reserve(capacity);
    lineHeight_ = static_cast<float>(font.lineHeight);
    space_ = static_cast<float>(font.GetCharAdvance(kSpace)) * font.scaleX + p.characterSpacing;
    bareSpace_ = static_cast<float>(font.GetCharAdvance(kSpace)) * font.scaleX;
    frameWidth_ = static_cast<float>(p.width);
  }

  void Plain(const std::vector<int32_t>& codes, const std::vector<Span>& paragraphs) {
    for (size_t k = 0; k < paragraphs.size(); ++k) {
      const size_t at = Write(codes, paragraphs[k].begin, paragraphs[k].end);
      const float w = static_cast<float>(font_.GetTextWidth(list_.buffer.data() + at, p_.characterSpacing));
      Append(at, w, 0);
      if (k + 1 == paragraphs.size()) EndParagraph();
    }
  }

  void Wrapped(const std::vector<int32_t>& codes, const std::vector<Span>& paragraphs) {
    for (const Span& paragraph : paragraphs) {
      size_t i = paragraph.begin;
      while (i < paragraph.end && codes[i] == kSpace) ++i;
      if (i == paragraph.end) {
        // Nothing but spaces: no line, but the paragraph still takes its room.
        y_ += lineHeight_ + p_.lineSpacing + p_.paragraphSpacing;
        continue;
      }
      const size_t linesBefore = list_.lines.size();
      while (i < paragraph.end) {
        size_t end = i;
        while (end < paragraph.end && codes[end] != kSpace) ++end;
        PlaceWord(codes, i, end);
        // Runs of spaces count as one.
        while (end < paragraph.end && codes[end] == kSpace) ++end;
        i = end;
      }
      if (!current_.empty()) {
        const size_t at = WriteCurrent();
        Append(at, font_.MeasureRun(list_.buffer.data() + at, CodePoints_Length(list_.buffer.data() + at),
                                     p_.characterSpacing), static_cast<int32_t>(current_.size()));
        current_.clear();
        currentWidth_ = 0.0f;
      }
      if (list_.lines.size() > linesBefore) EndParagraph();
    }
  }

  void Finish(float* outWidth, float* outHeight) {
    const float total = y_ - p_.lineSpacing - p_.paragraphSpacing;
    const int32_t vertical = (p_.alignment >> 8) & 0xFF;
    // Vertical alignment needs a frame height, and only wrapped text has one.
    if (p_.wrap && p_.height != kTextFrameUnlimited && vertical != 0) {
      const float shift = vertical == 1 ? (static_cast<float>(p_.height) - total) * 0.5f
                                        : vertical == 2 ? static_cast<float>(p_.height) - total : 0.0f;
      for (TextLine& line : list_.lines) line.y += shift;
    }
    // Lines align against the frame when wrapping into a width, else against the widest.
    const float room = p_.wrap && p_.width != kTextFrameUnlimited ? frameWidth_ : maxWidth_;
    const int32_t horizontal = p_.alignment & 0xFF;
    for (TextLine& line : list_.lines) {
      if (horizontal == TEXT_LAYOUT_CENTRE) line.xOffset = (room - line.width) * 0.5f;
      else if (horizontal == TEXT_LAYOUT_RIGHT) line.xOffset = room - line.width;
      else if (horizontal == TEXT_LAYOUT_JUSTIFY && !line.paragraphEnd && line.wordCount > 1)
        line.gap = (room - line.width) / static_cast<float>(line.wordCount - 1);
    }
    if (outWidth) *outWidth = maxWidth_;
    if (outHeight) *outHeight = total;
    // The buffer is complete: the lines can point into it.
    for (size_t n = 0; n < list_.lines.size(); ++n) list_.lines[n].text = list_.buffer.data() + starts_[n];
  }

 private:
  // Copies codes[begin, end) and a 0 into the buffer; where the copy starts.
  size_t Write(const std::vector<int32_t>& codes, size_t begin, size_t end) {
    const size_t at = list_.buffer.size();
    list_.buffer.insert(list_.buffer.end(), codes.begin() + static_cast<ptrdiff_t>(begin),
                        codes.begin() + static_cast<ptrdiff_t>(end));
    list_.buffer.push_back(0);
    return at;
  }

  // The words of the current line, joined by single spaces.
  size_t WriteCurrent() {
    const size_t at = list_.buffer.size();
    for (size_t w = 0; w < current_.size(); ++w) {
      if (w > 0) list_.buffer.push_back(kSpace);
      list_.buffer.insert(list_.buffer.end(), current_[w].begin(), current_[w].end());
    }
    list_.buffer.push_back(0);
    return at;
  }

  void Append(size_t at, float width, int32_t words) {
    TextLine line;
    line.y = y_;
    line.width = width;
    line.wordCount = words;
    list_.lines.push_back(line);
    starts_.push_back(at);
    maxWidth_ = std::max(maxWidth_, width);
    y_ += lineHeight_ + p_.lineSpacing;
  }

  void EndParagraph() {
    list_.lines.back().paragraphEnd = true;
    y_ += p_.paragraphSpacing;
  }

  void FlushCurrent() {
    if (current_.empty()) return;
    Append(WriteCurrent(), currentWidth_, static_cast<int32_t>(current_.size()));
    current_.clear();
    currentWidth_ = 0.0f;
  }

  void PlaceWord(const std::vector<int32_t>& codes, size_t begin, size_t end) {
    std::vector<int32_t> word(codes.begin() + static_cast<ptrdiff_t>(begin), codes.begin() + static_cast<ptrdiff_t>(end));
    word.push_back(0);
    const float o = font_.MeasureRun(word.data(), static_cast<int32_t>(end - begin), p_.characterSpacing);
    word.pop_back();
    const float needed = current_.empty() ? currentWidth_ + o : currentWidth_ + bareSpace_ + o;
    if (needed <= frameWidth_) {
      currentWidth_ = (current_.empty() ? currentWidth_ : currentWidth_ + space_) + o;
      current_.push_back(std::move(word));
      return;
    }
    if (p_.breakWords == 1 && o > frameWidth_) {
      FlushCurrent();
      BreakWord(word);
      return;
    }
    if (!current_.empty()) {
      FlushCurrent();
      current_.push_back(std::move(word));
      currentWidth_ = o;
    } else {
      // A single word wider than the frame: a line of its own.
      current_.push_back(std::move(word));
      currentWidth_ = o;
      FlushCurrent();
    }
  }

  // Cuts a word into pieces that each fit the frame width (at least one character each);
  // every piece but the last is a line, the last starts the current line.
  void BreakWord(const std::vector<int32_t>& word) {
    const float spacing = std::trunc(p_.characterSpacing);
    size_t start = 0;
    while (start < word.size()) {
      float width = 0.0f;
      int32_t previous = -1;
      size_t end = start;
      while (end < word.size()) {
        const float add = static_cast<float>(font_.GetKernedAdvance(previous, word[end])) * font_.scaleX + spacing;
        if (end > start && width + add > frameWidth_) break;
        width += add;
        previous = word[end];
        ++end;
      }
      current_.assign(1, std::vector<int32_t>(word.begin() + static_cast<ptrdiff_t>(start),
                                              word.begin() + static_cast<ptrdiff_t>(end)));
      currentWidth_ = width;
      if (end < word.size()) FlushCurrent();
      start = end;
    }
  }

  CFontZV& font_;
  const TextLayoutParams& p_;
  TextLineList& list_;
  float lineHeight_ = 0.0f, space_ = 0.0f, bareSpace_ = 0.0f, frameWidth_ = 0.0f;
  float y_ = 0.0f, maxWidth_ = 0.0f;
  std::vector<size_t> starts_;  // where each line's text starts in the buffer
  std::vector<std::vector<int32_t>> current_;  // the words of the line being filled
  float currentWidth_ = 0.0f;
};

}  // namespace

void Text_LayoutParagraphs(const char* text, TextLineList& list, const TextLayoutParams& params, float* outWidth,
                           float* outHeight) {
  CFontZV& font = Font_ResolveCurrent();
  const std::vector<int32_t> codes = Utf8_Decode(text);
  const std::vector<Span> paragraphs = Paragraphs(codes);
  Layout layout(font, params, list, 2 * codes.size() + paragraphs.size() + 1);
  if (params.wrap) layout.Wrapped(codes, paragraphs);
  else layout.Plain(codes, paragraphs);
  layout.Finish(outWidth, outHeight);
}

void Text_DrawLines(float x, float y, const TextLineList& list, float characterSpacing,
                    const FontEffectParams* effects, bool raised) {
  CFontZV& font = Font_ResolveCurrent();
  const DrawColourState& colour = DrawColour_State();
  const bool shadow = TextSdf_NeedsShadowPass(font, effects);
  for (int pass = shadow ? 0 : 1; pass <= 1; ++pass) {
    float dx = 0.0f, dy = 0.0f;
    if (pass == 0) TextSdf_ShadowOffset(font, effects, &dx, &dy);
    if (font.IsSdf()) TextSdf_Begin(font, pass == 0, effects);
    for (const TextLine& line : list.lines) {
      if (!*line.text) continue;
      font.DrawTextSpaced(x + dx + line.xOffset, y + dy + line.y, line.text, colour.colour, colour.alpha,
                          characterSpacing, line.gap, effects, raised);
    }
    if (font.IsSdf()) TextSdf_End();
  }
}

void Text_MeasureWrapped(const char* text, int32_t font, int32_t width, bool wrap, int32_t breakWords,
                         float characterSpacing, float lineSpacing, float paragraphSpacing, float* outWidth,
                         float* outHeight) {
  const int32_t previous = Font_GetCurrentIndex();
  Font_SetCurrent(font);
  TextLayoutParams params;
  params.width = width;
  params.wrap = wrap;
  params.breakWords = breakWords;
  params.characterSpacing = characterSpacing;
  params.lineSpacing = lineSpacing;
  params.paragraphSpacing = paragraphSpacing;
  TextLineList list;
  Text_LayoutParagraphs(text, list, params, outWidth, outHeight);
  Font_SetCurrent(previous);
}

void Text_MeasureWithFont(const char* text, int32_t font, float characterSpacing, float lineSpacing,
                          float paragraphSpacing, float* outWidth, float* outHeight) {
  Text_MeasureWrapped(text, font, kTextFrameUnlimited, false, 0, characterSpacing, lineSpacing, paragraphSpacing,
                      outWidth, outHeight);
}
