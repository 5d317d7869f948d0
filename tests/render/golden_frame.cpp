// Golden-frame comparison (see golden_frame.h).
#include "golden_frame.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "runner/render/readback.h"
#include "runner/texture/bitmap.h"
#include "runner/texture/image_file.h"
#include "runner/texture/png_file.h"

namespace {

// CBitmap32 words are 0xAARRGGBB; frame pixels carry red in the lowest byte.
uint32_t FromBitmapWord(uint32_t argb) {
  return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
  return true;
}

bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, int32_t width, int32_t height) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  return write_png_file(path.c_str(), reinterpret_cast<const uint8_t*>(pixels.data()), width, height, -1);
}

}  // namespace

std::vector<uint32_t> ReadFrameTarget(int32_t width, int32_t height) {
  int32_t format = -1;
  std::unique_ptr<uint8_t[]> bytes = Graphics_ReadScreenRect(0, 0, width, height, &format);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (bytes) std::memcpy(pixels.data(), bytes.get(), pixels.size() * 4);
  return pixels;
}

::testing::AssertionResult MatchesGoldenFrame(const std::string& name, const std::vector<uint32_t>& pixels,
                                              int32_t width, int32_t height, int tolerance) {
  const std::string reference = std::string(ZV_GOLDEN_DIR) + "/" + name + ".png";
  const std::string actualPath = std::string(ZV_GOLDEN_OUT) + "/" + name + ".actual.png";
  const std::string differencePath = std::string(ZV_GOLDEN_OUT) + "/" + name + ".difference.png";
  if (!std::filesystem::exists(reference)) {
    WritePng(reference, pixels, width, height);
    return ::testing::AssertionFailure() << "no reference frame existed: " << reference
                                         << " was made from this frame; look at it by eye and commit it";
  }
  std::unique_ptr<CBitmap32> expected = Image_ReadFile(reference.c_str());
  if (!expected || expected->GetWidth() != width || expected->GetHeight() != height) {
    WritePng(actualPath, pixels, width, height);
    return ::testing::AssertionFailure() << "the reference " << reference << " is not a " << width << " x "
                                         << height << " image; the actual frame is " << actualPath;
  }
  std::vector<uint32_t> difference(pixels.size());
  int32_t mismatches = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t want = FromBitmapWord(expected->GetPixelBuffer()[i]);
    if (Near(pixels[i], want, tolerance)) {
      // Dimmed reference: the picture stays recognisable around the red pixels.
      difference[i] = 0xFF000000u | ((want >> 2) & 0x003F3F3Fu);
    } else {
      difference[i] = 0xFF0000FFu;
      ++mismatches;
    }
  }
  if (mismatches == 0) return ::testing::AssertionSuccess();
  WritePng(actualPath, pixels, width, height);
  WritePng(differencePath, difference, width, height);
  return ::testing::AssertionFailure() << mismatches << " pixels differ from " << reference << " by more than "
                                       << tolerance << " in a channel; actual frame " << actualPath
                                       << ", difference " << differencePath;
}
