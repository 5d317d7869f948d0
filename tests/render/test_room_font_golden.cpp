// Text elements in fonts of the game data file, drawn by the room through the real frame
// and compared with reference frames: a font the data builder rasterised from a DejaVu
// file named in the manifest, and a distance-field font with an outline and a drop
// shadow, each left, centre and right aligned and wrapped in a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden_frame.h"
#include "runner/app/runner_session.h"
#include "runner/render/device.h"
#include "runner/room/room.h"
#include "runner/room/room_state.h"
#include "runner/texture/font_files.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/text_draw.h"
#include "runner/texture/text_layout.h"
#include "tools/datafile/font_raster.h"
#include "tools/datafile/game_description.h"
#include "tools/datafile/manifest.h"
#include "tools/datafile/sdf_shaders.h"

namespace room_font_golden {

constexpr int32_t kFrameWidth = 128, kFrameHeight = 96;
constexpr uint32_t kBackground = 0xFF301A10u;  // red 16, green 26, blue 48

// A dark room with an empty text layer, the SDF shaders, and two fonts from the DejaVu
// file through the manifest's font section: "fntBody" (10 points) and "fntTitle" (12
// points, distance fields over 6 pixels).
bool MakeScene(datafile::GameDescription& game, std::string& error) {
  const std::string dejavu = SystemFont_Path("DejaVuSans.ttf");
  if (dejavu.empty()) {
    error = "the DejaVu fonts are not installed";
    return false;
  }
  const std::string manifest = R"({ "name": "gFonts", "window": {"width": 128, "height": 96},
      "rooms": [ { "name": "rText", "width": 128, "height": 96, "layers": [
          { "name": "Text", "type": 2, "depth": 0 },
          { "name": "Back", "type": 1, "depth": 100, "colour": )" + std::to_string(kBackground) + R"( } ] } ],
      "sdfShaders": true,
      "fonts": [
          { "name": "fntBody", "file": ")" + dejavu + R"(", "size": 10, "ranges": [[32, 127]] },
          { "name": "fntTitle", "file": ")" + dejavu + R"(", "size": 12, "ranges": [[32, 127]],
            "sdf": true, "spread": 6 } ] })";
  return datafile::ParseGameManifest(manifest, game, error) && datafile::RasteriseFonts(game, ".", error);
}

struct TextPlacement {
  float x = 0, y = 0;
  const char* font = "";
  const char* text = "";
  uint32_t colour = 0xFFFFFF;
  uint32_t alignment = TEXT_LAYOUT_LEFT;
  float frameWidth = -1, frameHeight = -1;
};

class RoomFontGolden : public ::testing::Test {
 protected:
  std::vector<uint8_t> bytes;
  void SetUp() override {
    datafile::GameDescription game;
    std::string error;
    ASSERT_TRUE(MakeScene(game, error)) << error;
    bytes = datafile::BuildGameData(game);
    RunnerSessionOptions options;
    options.window = true;
    ASSERT_TRUE(Runner_StartFromMemory(bytes.data(), bytes.size(), options));
    ASSERT_TRUE(Graphics_DeviceReady()) << "no graphics device: the offscreen driver's OpenGL is missing";
    ASSERT_GE(Font_FindByName("fntBody"), 0);
    ASSERT_GE(Font_FindByName("fntTitle"), 0);
  }
  void TearDown() override {
    Text_ResetState();
    Runner_Shutdown();
  }
  static void Add(const TextPlacement& placed) {
    CRoom* room = CurrentRoom_Get();
    RoomLayer* layer = room ? room->FindLayerByName("Text") : nullptr;
    ASSERT_NE(layer, nullptr) << "no text layer";
    LayerElement element;
    element.type = LAYER_ELEMENT_TEXT;
    element.x = placed.x;
    element.y = placed.y;
    element.fontIndex = Font_FindByName(placed.font);
    element.text = placed.text;
    element.blend = static_cast<int32_t>(placed.colour);
    element.alignment = placed.alignment;
    element.frameWidth = placed.frameWidth;
    element.frameHeight = placed.frameHeight;
    element.wrap = placed.frameWidth > 0;
    room->AddLayerElement(layer, element);
  }
  // Left, centre and right lines, then a wrapped paragraph, in one font.
  static void AddAlignedAndWrapped(const char* font, float lineStep, float wrappedHeight) {
    Add({.x = 4, .y = 2, .font = font, .text = "left", .colour = 0xFFFFFF, .alignment = TEXT_LAYOUT_LEFT,
         .frameWidth = 120, .frameHeight = lineStep});
    Add({.x = 4, .y = 2 + lineStep, .font = font, .text = "centre", .colour = 0x40E0FF,
         .alignment = TEXT_LAYOUT_CENTRE, .frameWidth = 120, .frameHeight = lineStep});
    Add({.x = 4, .y = 2 + 2 * lineStep, .font = font, .text = "right", .colour = 0xFFE040,
         .alignment = TEXT_LAYOUT_RIGHT, .frameWidth = 120, .frameHeight = lineStep});
    Add({.x = 4, .y = 4 + 3 * lineStep, .font = font, .text = "wrapped in its frame", .colour = 0x80FF80,
         .alignment = TEXT_LAYOUT_CENTRE, .frameWidth = 120, .frameHeight = wrappedHeight});
  }
  static std::vector<uint32_t> Frame() { return ReadFrameTarget(kFrameWidth, kFrameHeight); }
};

TEST_F(RoomFontGolden, ADataFileFontAlignsAndWrapsInItsFrames) {
  AddAlignedAndWrapped("fntBody", 14, 40);
  ASSERT_EQ(Runner_RunFrames(1), 1);
  EXPECT_TRUE(MatchesGoldenFrame("room_text_data_font", Frame(), kFrameWidth, kFrameHeight));
}

TEST_F(RoomFontGolden, AnSdfFontDrawsItsOutlineAndShadowAlignedAndWrapped) {
  CFontZV* title = Font_GetByIndex(Font_FindByName("fntTitle"));
  ASSERT_TRUE(title->IsSdf());
  FontEffectParams& effects = title->effects;
  effects.enabled = true;
  effects.outlineEnable = true;
  effects.outlineDistance = 1.5f;
  effects.outlineColour = 0x000000;  // black
  effects.dropShadowEnable = true;
  effects.dropShadowOffsetX = 2;
  effects.dropShadowOffsetY = 2;
  effects.dropShadowSoftness = 3;
  effects.dropShadowColour = 0x0000C0;  // dark red
  effects.dropShadowAlpha = 0.8f;
  AddAlignedAndWrapped("fntTitle", 19, 36);
  ASSERT_EQ(Runner_RunFrames(1), 1);
  EXPECT_TRUE(MatchesGoldenFrame("room_text_sdf_effects", Frame(), kFrameWidth, kFrameHeight));
}

}  // namespace room_font_golden
