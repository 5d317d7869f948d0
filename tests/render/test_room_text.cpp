// Text elements drawn by the room through the real frame: a TrueType font added at run
// time at two sizes, left, centre and right aligned and wrapped in their frames, turned
// and scaled about their origin, and wrapped text clipped to its frame through the
// stencil; the scenes are compared with reference frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "golden_frame.h"
#include "render_world.h"
#include "runner/app/runner_session.h"
#include "runner/render/device.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/vertex_batch.h"
#include "runner/room/room.h"
#include "runner/room/room_state.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/text_draw.h"
#include "runner/texture/text_layout.h"
#include "tools/datafile/game_description.h"

namespace room_text {

constexpr int32_t kFrameWidth = 128, kFrameHeight = 96;
constexpr uint32_t kBackground = 0xFF301A10u;  // red 16, green 26, blue 48

// One room: a dark colour background under an empty layer the tests put text elements on.
datafile::GameDescription TextScene() {
  datafile::GameDescription game;
  game.header.windowWidth = kFrameWidth;
  game.header.windowHeight = kFrameHeight;
  datafile::RoomDescription room;
  room.name = "rText";
  room.width = kFrameWidth;
  room.height = kFrameHeight;
  datafile::RoomLayerDescription background;
  background.name = "Back";
  background.type = 1;
  background.depth = 100;
  background.colour = kBackground;
  datafile::RoomLayerDescription text;
  text.name = "Text";
  text.type = 2;
  text.depth = 0;
  room.layers = {text, background};
  game.rooms = {room};
  return game;
}

struct TextPlacement {
  float x = 0, y = 0;
  int32_t font = -1;
  const char* text = "";
  uint32_t colour = 0xFFFFFF;
  uint32_t alignment = TEXT_LAYOUT_LEFT;
  float frameWidth = -1, frameHeight = -1;
  bool wrap = false;
  float xScale = 1, yScale = 1, angle = 0, alpha = 1;
  int32_t origin = 0;
};

class RoomText : public ::testing::Test {
 protected:
  std::vector<uint8_t> bytes;
  int32_t small = -1, large = -1;
  void SetUp() override {
    bytes = datafile::BuildGameData(TextScene());
    RunnerSessionOptions options;
    options.window = true;
    ASSERT_TRUE(Runner_StartFromMemory(bytes.data(), bytes.size(), options));
    ASSERT_TRUE(Graphics_DeviceReady()) << "no graphics device: the offscreen driver's OpenGL is missing";
    small = Font_AddFromFile("DejaVuSans.ttf", 8, false, false, 32, 127);
    large = Font_AddFromFile("DejaVuSans.ttf", 14, false, false, 32, 127);
    ASSERT_GE(small, 0);
    ASSERT_GE(large, 0);
  }
  void TearDown() override {
    Font_Delete(small);
    Font_Delete(large);
    Text_ResetState();
    Runner_Shutdown();
  }
  static int32_t Add(const TextPlacement& placed) {
    CRoom* room = CurrentRoom_Get();
    RoomLayer* layer = room->FindLayerByName("Text");
    if (!layer) {
      ADD_FAILURE() << "no text layer";
      return -1;
    }
    LayerElement element;
    element.type = LAYER_ELEMENT_TEXT;
    element.x = placed.x;
    element.y = placed.y;
    element.fontIndex = placed.font;
    element.text = placed.text;
    element.blend = static_cast<int32_t>(placed.colour);
    element.alpha = placed.alpha;
    element.alignment = placed.alignment;
    element.frameWidth = placed.frameWidth;
    element.frameHeight = placed.frameHeight;
    element.wrap = placed.wrap;
    element.xScale = placed.xScale;
    element.yScale = placed.yScale;
    element.angle = placed.angle;
    element.origin = placed.origin;
    return room->AddLayerElement(layer, element);
  }
  static std::vector<uint32_t> Frame() { return ReadFrameTarget(kFrameWidth, kFrameHeight); }
  // Rows holding a pixel of `colour` (within a tolerance) brighter than the background.
  static std::vector<int32_t> RowsOf(const std::vector<uint32_t>& frame, uint32_t colour) {
    std::vector<int32_t> rows;
    for (int32_t y = 0; y < kFrameHeight; ++y)
      for (int32_t x = 0; x < kFrameWidth; ++x) {
        const uint32_t p = frame[static_cast<size_t>(y * kFrameWidth + x)];
        bool near = true;
        for (int shift : {0, 8, 16})
          near = near && std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF)) < 40;
        if (near) {
          rows.push_back(y);
          break;
        }
      }
    return rows;
  }
};

TEST_F(RoomText, TextElementsAlignAndWrapInTheirFramesAtTwoSizes) {
  Add({.x = 4, .y = 2, .font = small, .text = "left", .colour = 0xFFFFFF, .alignment = TEXT_LAYOUT_LEFT,
       .frameWidth = 120, .frameHeight = 14, .wrap = true});
  Add({.x = 4, .y = 15, .font = small, .text = "centre", .colour = 0x40E0FF, .alignment = TEXT_LAYOUT_CENTRE,
       .frameWidth = 120, .frameHeight = 14, .wrap = true});
  Add({.x = 4, .y = 28, .font = small, .text = "right", .colour = 0xFFE040, .alignment = TEXT_LAYOUT_RIGHT,
       .frameWidth = 120, .frameHeight = 14, .wrap = true});
  Add({.x = 4, .y = 42, .font = large, .text = "wrapped in a frame", .colour = 0x4080FF,
       .alignment = TEXT_LAYOUT_CENTRE, .frameWidth = 120, .frameHeight = 50, .wrap = true});
  ASSERT_EQ(Runner_RunFrames(1), 1);
  EXPECT_TRUE(MatchesGoldenFrame("room_text_aligned", Frame(), kFrameWidth, kFrameHeight));
}

TEST_F(RoomText, TextElementsTurnAndScaleAboutTheirOriginAndTakeTheirAlpha) {
  Add({.x = 64, .y = 30, .font = small, .text = "turned", .colour = 0x60FF60, .xScale = 2, .yScale = 1.5f,
       .angle = 30, .origin = 4});
  Add({.x = 4, .y = 60, .font = large, .text = "half", .colour = 0xFFFFFF, .alpha = 0.5f});
  Add({.x = 70, .y = 60, .font = large, .text = "clipped text", .colour = 0x4040FF, .frameWidth = 54,
       .frameHeight = 20, .wrap = true});
  ASSERT_EQ(Runner_RunFrames(1), 1);
  EXPECT_TRUE(MatchesGoldenFrame("room_text_transformed", Frame(), kFrameWidth, kFrameHeight));
}

TEST_F(RoomText, WrappedTextThatOverflowsItsFrameIsClippedAndTheStatesComeBack) {
  Add({.x = 4, .y = 4, .font = large, .text = "one two three four five six", .colour = 0x40FFFF,
       .frameWidth = 60, .frameHeight = 20, .wrap = true});
  const int32_t colourWrite = RenderStates().GetRenderState(RS_COLORWRITEENABLE);
  ASSERT_EQ(Runner_RunFrames(1), 1);
  const std::vector<int32_t> rows = RowsOf(Frame(), 0xFF40FFFF);
  ASSERT_FALSE(rows.empty()) << "the first line shows";
  EXPECT_GE(rows.front(), 4);
  EXPECT_LE(rows.back(), 4 + 20 + 1) << "nothing below the frame";
  EXPECT_EQ(RenderStates().GetRenderState(RS_STENCILENABLE), 0);
  EXPECT_EQ(RenderStates().GetRenderState(RS_COLORWRITEENABLE), colourWrite);
}

TEST_F(RoomText, UnwrappedTextIsNotClippedByItsFrame) {
  Add({.x = 4, .y = 4, .font = large, .text = "one\ntwo\nthree", .colour = 0x40FFFF, .frameWidth = 60,
       .frameHeight = 10, .wrap = false});
  ASSERT_EQ(Runner_RunFrames(1), 1);
  const std::vector<int32_t> rows = RowsOf(Frame(), 0xFF40FFFF);
  ASSERT_FALSE(rows.empty());
  EXPECT_GT(rows.back(), 4 + 10 + 20) << "all three lines show";
}

TEST_F(RoomText, WrappedTextOverflowingItsFrameByAtMostTwoPixelsIsNotClipped) {
  float width = 0, height = 0;
  Text_MeasureWrapped("overflow", large, kTextFrameUnlimited, true, 0, 0, 0, 0, &width, &height);
  ASSERT_GT(width, 10);
  const int32_t id = Add({.x = 4, .y = 4, .font = large, .text = "overflow", .colour = 0xFFFFFF, .wrap = true});
  // A clip draws its frame into the stencil before and after the text, each a batch of its
  // own. The first frames of a room also upload glyphs and textures: they are let pass.
  auto framePasses = [] {
    EXPECT_EQ(Runner_RunFrames(2), 2);
    const int32_t before = Batch_FlushCount();
    EXPECT_EQ(Runner_RunFrames(1), 1);
    return Batch_FlushCount() - before;
  };
  const int32_t unframedFlushes = framePasses();
  const std::vector<uint32_t> unframed = Frame();
  LayerElement* element = CurrentRoom_Get()->FindElementById(id);
  ASSERT_NE(element, nullptr);
  element->frameWidth = std::ceil(width) - 2;
  element->frameHeight = std::ceil(height) - 2;
  EXPECT_EQ(framePasses(), unframedFlushes) << "two pixels over is within the frame";
  EXPECT_EQ(Frame(), unframed);
  element = CurrentRoom_Get()->FindElementById(id);
  element->frameWidth = std::floor(width / 2);
  EXPECT_GT(framePasses(), unframedFlushes) << "half the width is clipped";
  EXPECT_NE(Frame(), unframed) << "and cuts the word";
}

// Regression guard: ending a clip must clear the whole frame from the stencil. Clearing
// only where it still held the reference left the marks the first text's glyphs raised,
// and pixels of the first text's colour then showed inside the second text's frame.
TEST_F(RoomText, TwoClippedTextsInOneFrameLeaveNoMarksForEachOther) {
  Add({.x = 4, .y = 4, .font = large, .text = "MMMM MMMM MMMM", .colour = 0x4040FF, .frameWidth = 100,
       .frameHeight = 16, .wrap = true});
  // Turned upside down below the first, its overflowing lines run up over the first text.
  Add({.x = 104, .y = 60, .font = large, .text = "MMMM MMMM MMMM MMMM", .colour = 0x40FF40, .frameWidth = 100,
       .frameHeight = 16, .wrap = true, .angle = 180});
  ASSERT_EQ(Runner_RunFrames(1), 1);
  const std::vector<uint32_t> frame = Frame();
  const std::vector<int32_t> red = RowsOf(frame, 0xFF4040FF);
  ASSERT_FALSE(red.empty()) << "the first text shows";
  EXPECT_LT(red.back(), 4 + 16 + 2) << "nothing of the first text outside its frame";
  const std::vector<int32_t> green = RowsOf(frame, 0xFF40FF40);
  ASSERT_FALSE(green.empty()) << "the second text's last line shows";
  EXPECT_GE(green.front(), 60 - 16 - 2) << "nothing of the second text above its frame";
}

}  // namespace room_text
