// The decode of one 2048 x 2048 texture page of each stored form, as the device-texture
// layer asks for it when the page is first drawn: the decoder's whole call, from the
// stored bytes to 32-bit pixels, then the pixels freed.
//
//   BM_PageDecode/raw    "RAW " 32-bit pixels copied out
//   BM_PageDecode/fioq   the QOI-style stream
//   BM_PageDecode/2zoq   the same compressed with bzip2 (decompression included)
//   BM_PageDecode/png    through the shared PNG reader (Png_DecodeImage, Png_FreeDecoder)
//   BM_PageDecode/jpeg   quality 90, the page's colours without alpha
//   BM_PageDecode/gif    the page in 256 colours with a transparent index, bleeding on
//   BM_PageDecode/dds    a DXT5 page with its mip levels: header check and payload copy
//
// The page is a made-up sprite page (tools/images/sample_page.h): round sprites of flat,
// shaded and noisy colour with outlines and transparent gaps. Figures: MB_per_s, the
// decoded bytes (16 MiB a page; for DDS the payload) per second of CPU time, which a
// loaded machine disturbs less than wall time; ms_per_page; stored_KB, the page's size
// as stored.
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "runner/texture/dds_image.h"
#include "runner/texture/png_image.h"
#include "runner/texture/texture_image.h"
#include "tools/images/image_writers.h"
#include "tools/images/sample_page.h"

namespace {

constexpr int32_t kSide = 2048;

enum Form { kRaw, kQoi, kQoiCompressed, kPng, kJpeg, kGif, kDds, kFormCount };
const char* const kFormNames[kFormCount] = {"raw", "fioq", "2zoq", "png", "jpeg", "gif", "dds"};

images::Bytes GifPage(const images::Bytes& rgba) {
  images::GifLayout layout;
  layout.screenWidth = layout.width = kSide;
  layout.screenHeight = layout.height = kSide;
  // 3-3-2 bits of red, green and blue; index 0 is the transparent one.
  for (int i = 0; i < 256; ++i)
    layout.colours.push_back({static_cast<uint8_t>((i >> 5) * 36), static_cast<uint8_t>(((i >> 2) & 7) * 36),
                              static_cast<uint8_t>((i & 3) * 85)});
  layout.transparent = 0;
  layout.indices.resize(static_cast<size_t>(kSide) * kSide);
  for (size_t i = 0; i < layout.indices.size(); ++i) {
    const uint8_t* p = &rgba[i * 4];
    const int index = (p[0] >> 5) << 5 | (p[1] >> 5) << 2 | (p[2] >> 6);
    layout.indices[i] = static_cast<uint8_t>(p[3] == 0 ? 0 : (index == 0 ? 1 : index));
  }
  return images::WriteGif(layout);
}

images::Bytes DdsPage() {
  // BC3 blocks of every level down to 1 x 1: 4 x 4 pixels in 16 bytes.
  size_t bytes = 0;
  uint32_t levels = 0;
  for (int32_t side = kSide; side >= 1; side = (side + 1) / 2, ++levels) {
    bytes += static_cast<size_t>((side + 3) / 4) * static_cast<size_t>((side + 3) / 4) * 16;
    if (side == 1) break;
  }
  images::Bytes payload(bytes);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  return images::WriteDds("DXT5", kSide, kSide, levels + 1, payload);
}

const images::Bytes& Page(Form form) {
  static std::vector<images::Bytes> pages = [] {
    const images::Bytes rgba = images::SamplePage(kSide, kSide, 7);
    images::Bytes rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    std::vector<images::Bytes> made(kFormCount);
    made[kRaw] = images::WriteRaw(rgba.data(), kSide, kSide, 0);
    made[kQoi] = images::WriteQoi(rgba.data(), kSide, kSide);
    made[kQoiCompressed] = images::WriteQoiCompressed(rgba.data(), kSide, kSide);
    made[kPng] = images::WritePng(rgba.data(), kSide, kSide);
    made[kJpeg] = images::WriteJpeg(rgb.data(), kSide, kSide, 3, 90, false);
    made[kGif] = GifPage(rgba);
    made[kDds] = DdsPage();
    return made;
  }();
  return pages[form];
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One decode the way the device-texture layer makes it; the bytes it produced, 0 on failure.
size_t DecodeOnce(Form form, const images::Bytes& page) {
  int32_t width = 0, height = 0;
  if (form == kPng) {
    const uint8_t* pixels = Png_DecodeImage(page.data(), page.size(), &width, &height, false);
    benchmark::DoNotOptimize(pixels);
    Png_FreeDecoder();
    return pixels ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0;
  }
  if (form == kDds) {
    size_t payload = 0;
    int32_t levels = 0, format = 6;
    if (!Dds_ParseHeader(page.data(), page.size(), &width, &height, &levels, &format, nullptr, nullptr)) return 0;
    uint8_t* block = Dds_CopyPixelData(page.data(), page.size(), &payload);
    benchmark::DoNotOptimize(block);
    Dds_FreePixelData(block);
    return block ? payload : 0;
  }
  uint8_t* pixels = TextureImage_Decode(page.data(), page.size(), &width, &height, false);
  benchmark::DoNotOptimize(pixels);
  TextureImage_FreePixels(pixels);
  return pixels ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0;
}

void BM_PageDecode(benchmark::State& state) {
  const auto form = static_cast<Form>(state.range(0));
  const images::Bytes& page = Page(form);
  const size_t produced = DecodeOnce(form, page);
  if (produced == 0) {
    state.SkipWithError("the page did not decode");
    return;
  }
  const double cpuStart = ThreadCpuSeconds();
  for (auto _ : state) benchmark::DoNotOptimize(DecodeOnce(form, page));
  const double seconds = ThreadCpuSeconds() - cpuStart;
  const auto pages = static_cast<double>(state.iterations());
  state.SetLabel(kFormNames[form]);
  state.counters["MB_per_s"] = static_cast<double>(produced) * pages / seconds / 1e6;
  state.counters["ms_per_page"] = seconds * 1e3 / pages;
  state.counters["stored_KB"] = static_cast<double>(page.size()) / 1024.0;
}
BENCHMARK(BM_PageDecode)->DenseRange(0, kFormCount - 1)->Unit(benchmark::kMillisecond);

}  // namespace
