// The QOI-style stored images, written as the runner decodes them (runner/texture/
// qoi_image.cpp lists the operations): runs of a repeated pixel, the index of a pixel the
// table still holds, the smallest difference that reaches the pixel, else a colour
// operation with the channels that changed.
#include <bzlib.h>

#include <cstring>

#include "tools/images/image_writers.h"

namespace images {

namespace {

void PutU16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(Bytes& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}
void SetU32(Bytes& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

struct Pixel {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Pixel&) const = default;
  int Hash() const { return (r ^ g ^ b ^ a) & 63; }
};

// The signed difference of two channels as the decoder adds it (modulo 256).
int Delta(uint8_t to, uint8_t from) { return static_cast<int8_t>(static_cast<uint8_t>(to - from)); }
bool Within(int v, int low, int high) { return v >= low && v <= high; }

// Writes the run operation for `count` writes of the current pixel (count >= 1).
void PutRun(Bytes& out, size_t count) {
  while (count > 0) {
    if (count <= 32) {
      out.push_back(static_cast<uint8_t>(0x40 | (count - 1)));
      return;
    }
    const size_t n = count > 8224 ? 8224 : count;  // 1 + (31 * 256 + 255) + 32
    const size_t field = n - 1 - 32;
    out.push_back(static_cast<uint8_t>(0x60 | (field >> 8)));
    out.push_back(static_cast<uint8_t>(field & 0xFF));
    count -= n;
  }
}

}  // namespace

Bytes WriteQoi(const uint8_t* rgba, int32_t width, int32_t height) {
  Bytes out;
  PutU32(out, 0x716F6966);  // "fioq"
  PutU16(out, static_cast<uint32_t>(width));
  PutU16(out, static_cast<uint32_t>(height));
  PutU32(out, 0);  // the stream's length, set below
  Pixel current;
  Pixel table[64] = {};
  for (Pixel& p : table) p = Pixel{0, 0, 0, 0};
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  size_t i = 0;
  while (i < count) {
    const uint8_t* p = rgba + i * 4;
    const Pixel next{p[0], p[1], p[2], p[3]};
    if (next == current) {
      size_t run = 1;
      while (i + run < count && std::memcmp(rgba + (i + run) * 4, p, 4) == 0) ++run;
      PutRun(out, run);
      i += run;
      continue;
    }
    const int dr = Delta(next.r, current.r), dg = Delta(next.g, current.g), db = Delta(next.b, current.b),
              da = Delta(next.a, current.a);
    if (table[next.Hash()] == next) {
      out.push_back(static_cast<uint8_t>(next.Hash()));
    } else if (da == 0 && Within(dr, -2, 1) && Within(dg, -2, 1) && Within(db, -2, 1)) {
      out.push_back(static_cast<uint8_t>(0x80 | (dr & 3) << 4 | (dg & 3) << 2 | (db & 3)));
      table[next.Hash()] = next;
    } else if (da == 0 && Within(dr, -16, 15) && Within(dg, -8, 7) && Within(db, -8, 7)) {
      out.push_back(static_cast<uint8_t>(0xC0 | (dr & 31)));
      out.push_back(static_cast<uint8_t>((dg & 15) << 4 | (db & 15)));
      table[next.Hash()] = next;
    } else if (Within(dr, -16, 15) && Within(dg, -16, 15) && Within(db, -16, 15) && Within(da, -16, 15)) {
      const uint32_t word = 0xE00000u | uint32_t(dr & 31) << 15 | uint32_t(dg & 31) << 10 | uint32_t(db & 31) << 5 |
                            uint32_t(da & 31);
      out.push_back(static_cast<uint8_t>(word >> 16));
      out.push_back(static_cast<uint8_t>(word >> 8));
      out.push_back(static_cast<uint8_t>(word));
      table[next.Hash()] = next;
    } else {
      const uint8_t changed = static_cast<uint8_t>((dr ? 8 : 0) | (dg ? 4 : 0) | (db ? 2 : 0) | (da ? 1 : 0));
      out.push_back(static_cast<uint8_t>(0xF0 | changed));
      if (dr) out.push_back(next.r);
      if (dg) out.push_back(next.g);
      if (db) out.push_back(next.b);
      if (da) out.push_back(next.a);
      table[next.Hash()] = next;
    }
    current = next;
    ++i;
  }
  SetU32(out, 8, static_cast<uint32_t>(out.size() - 12));
  return out;
}

Bytes WriteQoiCompressed(const uint8_t* rgba, int32_t width, int32_t height) {
  Bytes inner = WriteQoi(rgba, width, height);
  unsigned int length = static_cast<unsigned int>(inner.size() + inner.size() / 100 + 600);
  Bytes out(12 + length);
  BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data() + 12), &length, reinterpret_cast<char*>(inner.data()),
                           static_cast<unsigned int>(inner.size()), 9, 0, 0);
  out.resize(12 + length);
  SetU32(out, 0, 0x716F7A32);  // "2zoq"
  out[4] = inner[4];
  out[5] = inner[5];
  out[6] = inner[6];
  out[7] = inner[7];
  SetU32(out, 8, static_cast<uint32_t>(inner.size()));
  return out;
}

}  // namespace images
