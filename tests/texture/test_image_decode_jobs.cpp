// Image decode jobs and image requests on the job workers of a started game: a job calls
// back once with the pixels (a PNG halved by the global texture scale when asked, a
// QOI-style image never), refuses what it cannot queue, and an image request reads and
// decodes its files on the workers and finishes with its event.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "runner/app/runner_session.h"
#include "runner/texture/decode_jobs.h"
#include "runner/texture/image_request.h"
#include "runner/texture/image_scale.h"
#include "runner/texture/program_images.h"
#include "runner/texture/texture_device.h"
#include "runner/texture/texture_load_manager.h"
#include "runner/texture/texture_services.h"
#include "texture_page_world.h"
#include "tools/images/image_writers.h"

namespace {

struct Arrival {
  std::mutex lock;
  std::vector<uint8_t> pixels;
  int32_t width = 0, height = 0;
  int64_t user = 0;
  uint8_t flag = 0;
  std::atomic<int> calls{0};
};
Arrival g_Arrival;

void Arrived(uint8_t* pixels, int32_t width, int32_t height, int64_t user, uint8_t flag) {
  {
    std::lock_guard<std::mutex> guard(g_Arrival.lock);
    g_Arrival.width = width;
    g_Arrival.height = height;
    g_Arrival.user = user;
    g_Arrival.flag = flag;
    g_Arrival.pixels.assign(pixels, pixels ? pixels + size_t(width) * size_t(height) * 4 : pixels);
  }
  TextureImage_FreePixels(pixels);
  g_Arrival.calls.fetch_add(1);
}

bool WaitForCalls(int calls) {
  for (int i = 0; i < 2000 && g_Arrival.calls.load() < calls; ++i) usleep(1000);
  return g_Arrival.calls.load() >= calls;
}

std::vector<uint8_t> Gradient(int32_t width, int32_t height) {
  std::vector<uint8_t> rgba;
  for (int32_t i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {uint8_t(i), uint8_t(i * 3), 7, 255});
  return rgba;
}

class ImageDecodeJobs : public TexturePageWorld {
 protected:
  void SetUp() override {
    TexturePageWorld::SetUp();
    g_Arrival.calls = 0;
  }
};

TEST_F(ImageDecodeJobs, AJobDecodesOnAWorkerAndCallsBackOnce) {
  const std::vector<uint8_t> rgba = Gradient(8, 4);
  const std::vector<uint8_t> png = images::WritePng(rgba.data(), 8, 4);
  const std::vector<uint8_t> qoi = images::WriteQoi(rgba.data(), 8, 4);
  const int32_t savedScale = Texture_GlobalScale;
  Texture_GlobalScale = 2;
  ASSERT_TRUE(Png_QueueDecodeJob(png.data(), png.size(), Arrived, 77, -1, 1));
  ASSERT_TRUE(WaitForCalls(1));
  EXPECT_EQ(g_Arrival.width, 4) << "halved by the global texture scale";
  EXPECT_EQ(g_Arrival.height, 2);
  EXPECT_EQ(g_Arrival.user, 77);
  ASSERT_TRUE(Qoi_QueueDecodeJob(qoi.data(), qoi.size(), Arrived, 78, -1, 1));
  ASSERT_TRUE(WaitForCalls(2));
  Texture_GlobalScale = savedScale;
  EXPECT_EQ(g_Arrival.width, 8) << "a QOI-style image is never scaled";
  EXPECT_EQ(g_Arrival.flag, 1);
  EXPECT_EQ(g_Arrival.pixels, rgba);

  const std::vector<uint8_t> cut(png.begin(), png.begin() + 30);
  ASSERT_TRUE(Png_QueueDecodeJob(cut.data(), cut.size(), Arrived, 79, -1, 0));
  ASSERT_TRUE(WaitForCalls(3));
  EXPECT_EQ(g_Arrival.width, -1) << "a failed decode calls back with nothing";
  EXPECT_TRUE(g_Arrival.pixels.empty());

  EXPECT_FALSE(Png_QueueDecodeJob(nullptr, 10, Arrived, 0, -1, 0));
  EXPECT_FALSE(Gif_QueueDecodeJob(png.data(), 0, Arrived, 0, -1, 0));
  EXPECT_FALSE(Image_QueueDecodeJob(png.data(), png.size(), nullptr, 0, -1, 0));
  usleep(20000);
  EXPECT_EQ(g_Arrival.calls.load(), 3) << "nothing refused is called back";
}

struct PostedEvent {
  std::string fileName;
  int32_t sprite = 0, httpStatus = 0, status = 1;
  int count = 0;
};
PostedEvent g_Event;

TEST_F(ImageDecodeJobs, AnImageRequestReadsDecodesBuildsAndPostsItsEvent) {
  TextureServices& services = TextureServices_Lend();
  const auto savedPost = services.postImageLoaded;
  services.postImageLoaded = [](const char* name, int32_t sprite, int32_t http, int32_t status) {
    g_Event = {name, sprite, http, status, g_Event.count + 1};
  };
  ImageRequestSpriteSide& side = ImageRequest_SpriteSide();
  side.spriteExists = [](int32_t sprite) { return sprite == 5; };
  // The sprite side checks that both frames arrived decoded; a built sprite owns the
  // files' data, which this one lets go of at once.
  side.buildSprite = [](int32_t, ImageRequest* r) {
    const bool built = r->pixels.size() == 2 && r->pixels[0] && r->pixels[1] && r->widths[1] == 3;
    if (built)
      for (uint8_t*& data : r->fileData) {
        delete[] data;
        data = nullptr;
      }
    return built;
  };
  const std::vector<uint8_t> rgba = Gradient(3, 3);
  const std::vector<uint8_t> png = images::WritePng(rgba.data(), 3, 3);
  for (const char* name : {"frame_0.png", "frame_1.png"})
    std::ofstream(PageFolder() + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

  TextureLoadManager& loader = TextureLoadManager_Global();
  auto run = [&](int32_t sprite, bool withPayload, bool deleteSprite) {
    auto* request = new ImageRequest;
    ImageRequest_Init(request, "frames.json", sprite, 2, 0, 0, true);
    int payload = 0;
    request->payload = withPayload ? &payload : nullptr;
    request->files = {"frame_0.png", "frame_1.png"};
    loader.ProcessImageRequest(request, true);
    request->state = IMGREQ_READ_FILES;  // the sprite side has its list
    if (deleteSprite) loader.CancelImageRequests(sprite);
    const int before = g_Event.count;
    for (int i = 0; i < 2000 && g_Event.count == before; ++i) {
      loader.Update();
      usleep(1000);
    }
    for (int i = 0; i < 10 && loader.ImageRequestCount() > 0; ++i) loader.Update();
    return g_Event.count > before;
  };
  ASSERT_TRUE(run(5, true, false));
  EXPECT_EQ(g_Event.status, 0);
  EXPECT_EQ(g_Event.fileName, "frames.json");
  EXPECT_EQ(g_Event.sprite, 5);
  EXPECT_EQ(g_Event.httpStatus, 200);
  ASSERT_TRUE(run(5, true, true));
  EXPECT_EQ(g_Event.status, -2) << "the sprite was deleted meanwhile";
  ASSERT_TRUE(run(5, false, false));
  EXPECT_EQ(g_Event.status, -3) << "nothing to load";
  ASSERT_TRUE(run(6, true, false));
  EXPECT_EQ(g_Event.status, -3) << "the sprite is gone";
  EXPECT_EQ(loader.ImageRequestCount(), 0);
  services.postImageLoaded = savedPost;
  side = ImageRequestSpriteSide{};
}

TEST_F(ImageDecodeJobs, TheProgramCarriesItsOwnImages) {
  const uint8_t* table = ProgramImages_Table();
  EXPECT_TRUE(ProgramImages_Contains(table + 100));
  EXPECT_FALSE(ProgramImages_Contains(&g_Arrival));
  for (int32_t n : {0, 14, 15, 16}) {
    GpuTexture* texture = EmbeddedImage_Decode(n);
    ASSERT_NE(texture, nullptr) << n;
    EXPECT_TRUE(TextureDevice_MakeResident(texture)) << "image " << n << " decodes";
    TextureDevice_Free(texture);
  }
  EXPECT_EQ(EmbeddedImage_Decode(kProgramImageCount), nullptr);
}

}  // namespace
