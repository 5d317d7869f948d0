// What the image tests share: decoded pixels that free themselves, small generated
// images, byte-level damage for corruption tables, and a recorder of the debug console.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runner/base/console.h"
#include "runner/texture/texture_image.h"
#include "tools/images/image_writers.h"

namespace imagetest {

using images::Bytes;

// What a decoder returned: its pixels (freed with the decoder's own free), width and height.
struct Decoded {
  Decoded(uint8_t* p, int32_t w, int32_t h, void (*release)(uint8_t*)) : pixels(p), width(w), height(h), free(release) {}
  ~Decoded() {
    if (pixels && free) free(pixels);
  }
  Decoded(const Decoded&) = delete;
  Decoded& operator=(const Decoded&) = delete;

  // The pixel at (x, y) as 0xAABBGGRR (red in the low byte, as it lies in memory).
  uint32_t At(int32_t x, int32_t y) const {
    uint32_t v;
    std::memcpy(&v, pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4, 4);
    return v;
  }
  Bytes Copy() const { return {pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4}; }

  uint8_t* pixels;
  int32_t width;
  int32_t height;
  void (*free)(uint8_t*);
};

// An RGBA image whose every pixel differs from its neighbours in a different way: smooth
// runs, steps of each size the QOI-style differences cover, repeats and alpha changes.
inline Bytes Varied(int32_t width, int32_t height) {
  Bytes rgba;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const int i = y * width + x;
      const bool repeat = (i / 7) % 3 == 0;
      const int k = repeat ? (i / 7) * 7 : i;
      rgba.push_back(static_cast<uint8_t>(k * 3 + y));
      rgba.push_back(static_cast<uint8_t>(static_cast<uint32_t>(k) * static_cast<uint32_t>(k) % 251));
      rgba.push_back(static_cast<uint8_t>(x * 17 ^ y * 5));
      rgba.push_back(static_cast<uint8_t>(i % 11 == 0 ? 0 : 255 - (k % 40)));
    }
  }
  return rgba;
}

inline Bytes Truncated(Bytes bytes, size_t length) {
  bytes.resize(length < bytes.size() ? length : bytes.size());
  return bytes;
}
inline Bytes WithU32(Bytes bytes, size_t at, uint32_t value) {
  std::memcpy(bytes.data() + at, &value, 4);
  return bytes;
}
inline Bytes WithU16(Bytes bytes, size_t at, uint16_t value) {
  std::memcpy(bytes.data() + at, &value, 2);
  return bytes;
}
inline Bytes WithByte(Bytes bytes, size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}
inline Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One row of a corruption table: a name and the damaged bytes.
struct Damage {
  const char* name;
  Bytes bytes;
};

// Records the debug console while it lives.
class DebugLines final : public tagIConsole {
 public:
  DebugLines() : previous_(DebugConsole_Set(this)) {}
  ~DebugLines() override { DebugConsole_Set(previous_); }
  void Write(const char* text) override { text_ += text; }
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

 private:
  tagIConsole* previous_;
  std::string text_;
};

}  // namespace imagetest
