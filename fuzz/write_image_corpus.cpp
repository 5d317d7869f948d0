// fuzz_image_seeds <folder>: writes the image decoders' seed inputs with the image
// writers, one small file per stored form and per layout a decoder treats apart: RGBA,
// palette with transparency, 1-bit grey and interlaced 16-bit PNGs; baseline colour and
// progressive grey JPEGs; GIFs with a global map and a transparent index, and with a
// local map, interlaced, off the screen's corner; "fioq" and "2zoq"; 32- and 16-bit
// "RAW "; DDS pages in DXT5 with mip levels, BC7 and the all-bits code; the sprite-only
// kind. fuzz/image_corpus holds its output and the inputs fuzzing found.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/images/image_writers.h"
#include "tools/images/sample_page.h"

namespace {

using images::Bytes;

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The RGBA page's colour samples without alpha, `components` bytes a pixel.
Bytes Samples(const Bytes& rgba, int components) {
  Bytes out;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    if (components == 1) {
      out.push_back(static_cast<uint8_t>((rgba[i] + rgba[i + 1] + rgba[i + 2]) / 3));
    } else {
      out.insert(out.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    }
  }
  return out;
}

images::PngLayout PalettePng() {
  images::PngLayout layout;
  layout.width = 12;
  layout.height = 5;
  layout.colourType = 3;
  layout.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
  layout.transparency = {255, 128, 0};
  for (int i = 0; i < 60; ++i) layout.rows.push_back(static_cast<uint8_t>(i % 4));
  return layout;
}

images::PngLayout GreyBitsPng() {
  images::PngLayout layout;
  layout.width = 16;
  layout.height = 3;
  layout.colourType = 0;
  layout.bitDepth = 1;
  layout.rows = {0xA5, 0x0F, 0xFF, 0x00, 0x3C, 0xC3};
  return layout;
}

images::PngLayout Interlaced16Png(const Bytes& rgba, int32_t side) {
  images::PngLayout layout;
  layout.width = layout.height = side;
  layout.bitDepth = 16;
  layout.interlaced = true;
  for (uint8_t byte : rgba) layout.rows.insert(layout.rows.end(), {byte, static_cast<uint8_t>(255 - byte)});
  return layout;
}

images::GifLayout Gif(bool local, bool interlaced, int32_t offset) {
  images::GifLayout layout;
  layout.screenWidth = 10 + offset;
  layout.screenHeight = 9 + offset;
  layout.left = layout.top = offset;
  layout.width = 10;
  layout.height = 9;
  layout.colours = {{0, 0, 0}, {255, 255, 255}, {200, 30, 30}, {30, 200, 30}};
  layout.localColours = local;
  layout.interlaced = interlaced;
  layout.transparent = local ? -1 : 3;
  for (int i = 0; i < 90; ++i) layout.indices.push_back(static_cast<uint8_t>((i / 3 + i % 7) % 4));
  return layout;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_image_seeds <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  constexpr int32_t kSide = 16;
  const Bytes page = images::SamplePage(kSide, kSide, 3, 8);
  const uint8_t* rgba = page.data();

  WriteFile(folder / "rgba.png", images::WritePng(rgba, kSide, kSide));
  WriteFile(folder / "palette.png", images::WritePngLayout(PalettePng()));
  WriteFile(folder / "grey1.png", images::WritePngLayout(GreyBitsPng()));
  WriteFile(folder / "interlaced16.png", images::WritePngLayout(Interlaced16Png(page, kSide)));
  WriteFile(folder / "colour.jpg", images::WriteJpeg(Samples(page, 3).data(), kSide, kSide, 3, 80, false));
  WriteFile(folder / "grey_progressive.jpg", images::WriteJpeg(Samples(page, 1).data(), kSide, kSide, 1, 60, true));
  WriteFile(folder / "global.gif", images::WriteGif(Gif(false, false, 0)));
  WriteFile(folder / "local_interlaced.gif", images::WriteGif(Gif(true, true, 2)));
  WriteFile(folder / "page.fioq", images::WriteQoi(rgba, kSide, kSide));
  WriteFile(folder / "page.2zoq", images::WriteQoiCompressed(rgba, kSide, kSide));
  WriteFile(folder / "rgba.raw", images::WriteRaw(rgba, 4, 4, 0));
  WriteFile(folder / "rgba4.raw", images::WriteRaw(rgba, 4, 4, 1));
  // 8 x 8 in DXT5 with its four levels: blocks of 4, 1, 1 and 1.
  WriteFile(folder / "dxt5.dds", images::WriteDds("DXT5", 8, 8, 4, Bytes(7 * 16, 0x5A)));
  WriteFile(folder / "bc7.dds", images::WriteDds("DX10", 4, 4, 1, Bytes(16, 0x33), 98));
  WriteFile(folder / "allbits.dds", images::WriteDds("\xFF\xFF\xFF\xFF", 4, 4, 1, Bytes(64, 0x11)));
  Bytes spriteOnly = {0x13, 0xAB, 0xA1, 0x5C, 0, 0, 0, 20, 0, 0, 10, 0, 0, 0, 0, 0};
  WriteFile(folder / "sprite_only.bin", spriteOnly);
  return 0;
}
