// The texture page world (see texture_page_world.h).
#include "texture_page_world.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "runner/app/game_data.h"
#include "runner/app/runner_session.h"
#include "runner/data/game_data_view.h"
#include "runner/render/device.h"
#include "runner/render/graphics_core.h"
#include "runner/render/matrix.h"
#include "runner/render/readback.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/transform.h"
#include "runner/script/runner_globals.h"
#include "runner/texture/draw_colour.h"
#include "runner/texture/texture_group.h"
#include "runner/texture/texture_load_manager.h"
#include "runner/texture/texture_pages_chunk.h"
#include "runner/texture/texture_table.h"
#include "tools/images/image_writers.h"

namespace {

std::vector<uint8_t>& GameBytes() {
  static std::vector<uint8_t> bytes;
  return bytes;
}

std::vector<uint8_t> Solid(int32_t width, int32_t height, Rgb colour) {
  std::vector<uint8_t> rgba;
  for (int32_t i = 0; i < width * height; ++i)
    rgba.insert(rgba.end(), {static_cast<uint8_t>(colour.r), static_cast<uint8_t>(colour.g),
                             static_cast<uint8_t>(colour.b), 255});
  return rgba;
}

datafile::TextureImageDescription Image(const std::string& name, int32_t width, int32_t height,
                                        std::vector<uint8_t> rgba, const std::string& group = "") {
  datafile::TextureImageDescription image;
  image.name = name;
  image.width = width;
  image.height = height;
  image.rgba = std::move(rgba);
  image.group = group;
  return image;
}

}  // namespace

datafile::GameDescription TexturePageWorld::Game() {
  datafile::GameDescription game;
  game.header.windowWidth = kPageWorldWidth;
  game.header.windowHeight = kPageWorldHeight;
  datafile::RoomDescription room;
  room.name = "rmPages";
  room.width = kPageWorldWidth;
  room.height = kPageWorldHeight;
  game.rooms.push_back(room);
  datafile::TexturesDescription& textures = game.textures;
  textures.pageSize = 16;
  textures.images.push_back(Image("red", 4, 4, Solid(4, 4, kRed)));
  textures.images.push_back(Image("green", 4, 4, Solid(4, 4, kGreen)));
  std::vector<uint8_t> quads;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const Rgb c = y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kYellow);
      quads.insert(quads.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
    }
  textures.images.push_back(Image("quads", 4, 4, quads));
  // On a page of its own, so that unloading the other pages keeps it.
  textures.images.push_back(Image("fallback", 2, 2, Solid(2, 2, kMagenta), "Builtin"));
  datafile::TextureImageDescription broken = Image("broken", 8, 8, {});
  // A whole header, then image data that fail their checksum.
  broken.storedPage = images::WritePng(Solid(8, 8, kGreen).data(), 8, 8);
  for (size_t i = 50; i < broken.storedPage.size() - 12; ++i) broken.storedPage[i] ^= 0x5A;
  textures.images.push_back(broken);
  textures.images.push_back(Image("blue", 4, 4, Solid(4, 4, kBlue), "Level1"));
  datafile::TextureGroupDescription level;
  level.name = "Level1";
  level.kind = 1;
  level.directory = "pages";
  textures.groups.push_back(level);
  datafile::TextureGroupDescription builtin;
  builtin.name = "Builtin";
  textures.groups.push_back(builtin);
  textures.embedded["fallbacktexture"] = "fallback";
  return game;
}

const std::string& TexturePageWorld::PageFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/zv_texture_pages_XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made ? made : "/tmp");
  }();
  return folder;
}

void TexturePageWorld::SetUpTestSuite() {
  const datafile::GameDescription game = Game();
  for (const auto& [name, bytes] : datafile::TexturePageFiles(game.textures)) {
    const std::filesystem::path path = std::filesystem::path(PageFolder()) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  GameBytes() = datafile::BuildGameData(game);
  RunnerSessionOptions options;
  options.window = true;
  ASSERT_TRUE(Runner_StartFromMemory(GameBytes().data(), GameBytes().size(), options));
  // Page files are looked up beside the game data file.
  Game_Identity().gameFilePath = PageFolder() + "/game.zvd";
}

void TexturePageWorld::TearDownTestSuite() {
  Runner_Shutdown();
  std::filesystem::remove_all(PageFolder());
}

void TexturePageWorld::SetUp() {
  ASSERT_TRUE(Graphics_DeviceReady()) << "no graphics device: the offscreen driver's OpenGL is missing";
  RenderStates().Reset();
  RenderStates().SetRenderState(RS_BLENDOP, BLENDOP_ADD);
  RenderStates().SetRenderState(RS_BLENDOPALPHA, BLENDOP_ADD);
  // Point sampling: every drawn pixel is exactly one texel.
  RenderStates().SetSamplerState(0, SS_MAGFILTER, 0);
  RenderStates().SetSamplerState(0, SS_MINFILTER, 0);
  RenderStates().ApplyAll();
  Matrix4 identity;
  Matrix_Identity(identity);
  Matrix_Set(MATRIX_WORLD, identity);
  Graphics_SetDeviceViewport(0, 0, kPageWorldWidth, kPageWorldHeight);
  Graphics_SetupView(0, 0, kPageWorldWidth, kPageWorldHeight, 0);
  Draw_ResetState();
  TextureLoadManager& loader = TextureLoadManager_Global();
  loader.Init();
}

void TexturePageWorld::TearDown() {
  TextureLoadManager& loader = TextureLoadManager_Global();
  // Whatever a test left loading finishes before the next one looks.
  for (int i = 0; i < 200 && loader.TextureRequestCount() + loader.GroupRequestCount() > 0; ++i) {
    loader.Update();
    usleep(1000);
  }
  loader.Init();
}

TexturePageEntry* TexturePageWorld::Entry(const std::string& image) {
  // The builder writes the entries in image order; their offsets are the TPAG list.
  const datafile::GameDescription game = Game();
  size_t position = 0;
  while (position < game.textures.images.size() && game.textures.images[position].name != image) ++position;
  // The runner reads (and rewrites) its own copy of the file.
  const GameDataView file = GameData_View();
  uint64_t at = 8;
  while (at + 8 <= file.size) {
    uint32_t length = 0;
    file.ReadU32(at + 4, &length);
    if (std::memcmp(file.base + at, "TPAG", 4) == 0) {
      uint32_t offset = 0;
      file.ReadU32(at + 12 + position * 4, &offset);
      return TexturePageEntry_Find(reinterpret_cast<intptr_t>(file.base + offset));
    }
    at += 8 + length;
  }
  return nullptr;
}

int32_t TexturePageWorld::GroupIndex(const std::string& name) {
  int32_t index = -1;
  TextureGroup_FindByName(name.c_str(), &index);
  return index;
}

void TexturePageWorld::DrawFrame(const std::function<void()>& draw) {
  ASSERT_TRUE(Graphics_StartFrame());
  Graphics_Clear(0xFF000000u, 1.0f, 0, kClearColour | kClearDepth | kClearStencil);
  draw();
  ASSERT_TRUE(Graphics_EndFrame(true));
}

Rgb TexturePageWorld::PixelAt(int32_t x, int32_t y) {
  int32_t format = -1;
  std::unique_ptr<uint8_t[]> bytes = Graphics_ReadScreenRect(x, y, 1, 1, &format);
  if (!bytes) return {-1, -1, -1};
  return {bytes[0], bytes[1], bytes[2]};
}

::testing::AssertionResult ColourNear(const Rgb& actual, const Rgb& expected, int tolerance) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "colour (" << actual.r << ", " << actual.g << ", " << actual.b
                                       << ") expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                       << ")";
}
