// Sprite fonts drawn through the real frame and read back: each character is a frame of
// the sprite, placed by the sprite's origin, coloured, faded, scaled, turned and spaced as
// the text asks, and measured by the frames' visible part when proportional.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "render_world.h"
#include "runner/render/draw_settings.h"
#include "runner/render/matrix.h"
#include "runner/render/transform.h"
#include "runner/render/vertex_batch.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_fonts.h"
#include "runner/texture/draw_colour.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/text_draw.h"
#include "runner/texture/text_lines.h"
#include "runner/texture/texture_table.h"

namespace sprite_font_draw {

constexpr int32_t kFrameW = 4, kFrameH = 6;
constexpr uint32_t kFrameColours[3] = {Rgba(255, 0, 0), Rgba(0, 255, 0), Rgba(0, 0, 255)};
const Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// A sprite of three solid frames (red, green, blue) side by side on one texture, with
// the origin given. With `inset` each frame's visible part is its middle two columns,
// the rest cropped away as a packer trims transparent edges.
int32_t MakeSprite(int32_t xOrigin, int32_t yOrigin, bool inset = false) {
  std::vector<uint32_t> pixels(static_cast<size_t>(3 * kFrameW * kFrameH));
  for (int32_t y = 0; y < kFrameH; ++y)
    for (int32_t x = 0; x < 3 * kFrameW; ++x) pixels[static_cast<size_t>(y * 3 * kFrameW + x)] = kFrameColours[x / kFrameW];
  const int32_t texture = Texture_CreateFromPixels(3 * kFrameW, kFrameH, reinterpret_cast<const uint8_t*>(pixels.data()),
                                                   pixels.size() * 4, 6, 0);
  EXPECT_GE(texture, 0);
  CSprite* sprite = Sprite_Add("sGlyphs", kFrameW, kFrameH, 3);
  for (int16_t f = 0; f < 3; ++f) {
    TexturePageEntry* entry = TexturePageEntry_Create(static_cast<int16_t>(texture));
    entry->x = static_cast<int16_t>(f * kFrameW + (inset ? 1 : 0));
    entry->w = entry->cropWidth = inset ? 2 : kFrameW;
    entry->xOffset = inset ? 1 : 0;
    entry->h = entry->cropHeight = kFrameH;
    entry->frameWidth = kFrameW;
    entry->frameHeight = kFrameH;
    sprite->framePageEntries.push_back(entry);
  }
  sprite->xOrigin = xOrigin;
  sprite->yOrigin = yOrigin;
  return sprite->index;
}

class SpriteFontDraw : public RenderWorld {
 protected:
  void TearDown() override {
    for (int32_t font : fonts) Font_Delete(font);
    for (int32_t sprite : sprites) Sprite_Delete(sprite);
    Text_ResetState();
  }
  // The font "ABC" over a new sprite: A red, B green, C blue.
  int32_t Font(int32_t xOrigin = 0, int32_t yOrigin = 0, int32_t separation = 2, bool proportional = false,
               bool inset = false) {
    sprites.push_back(MakeSprite(xOrigin, yOrigin, inset));
    const int32_t font = Font_AddFromSpriteMap(sprites.back(), "ABC", proportional, separation);
    EXPECT_GE(font, 0);
    fonts.push_back(font);
    return font;
  }
  static void Draw(int32_t font, const std::function<void()>& draw) {
    DrawFrame([&] {
      Font_SetCurrent(font);
      draw();
    });
  }
  std::vector<int32_t> fonts, sprites;
};

TEST_F(SpriteFontDraw, EachCharacterDrawsItsOwnFrameSpacedByTheSeparation) {
  const int32_t font = Font();
  Draw(font, [] { Text_Draw(10, 8, "CAB", -1, -1); });
  // Frames are 4 wide and advance 4 + 2: C at 10, A at 16, B at 22, gaps between.
  EXPECT_TRUE(PixelNear(PixelAt(11, 10), kBlue));
  EXPECT_TRUE(PixelNear(PixelAt(17, 10), kRed));
  EXPECT_TRUE(PixelNear(PixelAt(23, 10), kGreen));
  EXPECT_TRUE(PixelNear(PixelAt(15, 10), kBlack)) << "the separation is left empty";
  EXPECT_TRUE(PixelNear(PixelAt(11, 7), kBlack)) << "the line's top is at y";
  EXPECT_TRUE(PixelNear(PixelAt(11, 13), kBlue));
  EXPECT_TRUE(PixelNear(PixelAt(11, 14), kBlack)) << "a frame is as tall as the sprite";
}

TEST_F(SpriteFontDraw, ASpaceAndAMissingCharacterOnlyMoveThePenOrNothing) {
  const int32_t font = Font();
  // A space advances by the widest frame (4 + 2); "Z" has no frame and no stand-in glyph.
  Draw(font, [] { Text_Draw(10, 8, "A BZC", -1, -1); });
  EXPECT_TRUE(PixelNear(PixelAt(11, 10), kRed));
  EXPECT_TRUE(PixelNear(PixelAt(17, 10), kBlack));
  EXPECT_TRUE(PixelNear(PixelAt(23, 10), kGreen));
  EXPECT_TRUE(PixelNear(PixelAt(29, 10), kBlue)) << "the missing character took no room";
}

TEST_F(SpriteFontDraw, TheSpritesOriginLandsOnTheDrawPoint) {
  const int32_t font = Font(2, 3);
  Draw(font, [] { Text_Draw(10, 8, "A", -1, -1); });
  // The frame's top-left is the origin up and left of (10, 8).
  EXPECT_TRUE(PixelNear(PixelAt(8, 5), kRed));
  EXPECT_TRUE(PixelNear(PixelAt(11, 10), kRed));
  EXPECT_TRUE(PixelNear(PixelAt(12, 10), kBlack));
  EXPECT_TRUE(PixelNear(PixelAt(8, 11), kBlack));
}

TEST_F(SpriteFontDraw, TheDrawColourAndAlphaBlendTheFrames) {
  const int32_t font = Font();
  Draw(font, [] {
    Draw_SetColour(Rgba(255, 255, 0) & 0xFFFFFF);  // yellow keeps red and green, takes blue away
    Draw_SetAlpha(0.5);
    Text_Draw(10, 8, "ABC", -1, -1);
  });
  // Half over the opaque black frame: the target's alpha blends to 0.75 as well.
  EXPECT_TRUE(PixelNear(PixelAt(11, 10), {128, 0, 0, 191}, 3));
  EXPECT_TRUE(PixelNear(PixelAt(17, 10), {0, 128, 0, 191}, 3));
  EXPECT_TRUE(PixelNear(PixelAt(23, 10), {0, 0, 0, 191}, 3));
}

TEST_F(SpriteFontDraw, ScaledTextScalesTheFramesAndTheirAdvance) {
  const int32_t font = Font();
  Draw(font, [] { Text_DrawTransformed(4, 4, "AB", -1, -1, 2.0f, 2.0f, 0.0f); });
  // A is 8 x 12 at 4; B starts at 4 + 2 x 6. (Edge pixels of a stretched frame blend
  // with the frame beside it on the texture: the interior is checked.)
  EXPECT_TRUE(PixelNear(PixelAt(9, 14), kRed));
  EXPECT_TRUE(PixelNear(PixelAt(9, 17), kBlack));
  EXPECT_TRUE(PixelNear(PixelAt(13, 10), kBlack));
  EXPECT_TRUE(PixelNear(PixelAt(18, 10), kGreen));
}

TEST_F(SpriteFontDraw, TurnedTextRunsAlongItsAngle) {
  const int32_t font = Font();
  // A quarter turn counter-clockwise: the line runs up the screen from (10, 40), the
  // frames' top edges on it and their bodies to its right.
  Draw(font, [] { Text_DrawTransformed(10, 40, "AB", -1, -1, 1.0f, 1.0f, 90.0f); });
  EXPECT_TRUE(PixelNear(PixelAt(12, 38), kRed));
  EXPECT_TRUE(PixelNear(PixelAt(12, 32), kGreen));
  EXPECT_TRUE(PixelNear(PixelAt(8, 38), kBlack)) << "nothing on the other side of the line";
}

TEST_F(SpriteFontDraw, TheColourFormsPlaceFramesLikeThePlainOnesAndShadeThem) {
  const int32_t font = Font(2, 3);
  Draw(font, [] { Text_DrawColour(10, 8, "AB", -1, -1, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, 1.0); });
  // The same place as draw_text: the origin on the pen. Top white, bottom black.
  EXPECT_TRUE(PixelNear(PixelAt(8, 5), {255, 0, 0, 255}, 50));
  EXPECT_TRUE(PixelNear(PixelAt(14, 5), {0, 255, 0, 255}, 50));
  EXPECT_LT(PixelAt(8, 10).r, PixelAt(8, 5).r) << "darker towards the bottom";
  EXPECT_TRUE(PixelNear(PixelAt(12, 8), kBlack)) << "the separation is left empty";
}

TEST_F(SpriteFontDraw, TurnedPlainAndColourFormsTurnTheFrameAboutTheSpritesOrigin) {
  const int32_t font = Font(2, 3);
  // The origin at (20, 30), a quarter turn: the frame covers x 17..22 and y 28..31.
  const std::function<void()> forms[] = {
      [] { Text_DrawTransformed(20, 30, "A", -1, -1, 1.0f, 1.0f, 90.0f); },
      [] { Text_DrawTransformedColour(20, 30, "A", -1, -1, 1.0f, 1.0f, 90.0f, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0); },
  };
  for (const auto& form : forms) {
    Draw(font, form);
    EXPECT_TRUE(PixelNear(PixelAt(18, 29), kRed));
    EXPECT_TRUE(PixelNear(PixelAt(21, 30), kRed));
    for (auto [x, y] : {std::pair{16, 30}, {23, 30}, {20, 27}, {20, 32}})
      EXPECT_TRUE(PixelNear(PixelAt(x, y), kBlack)) << x << "," << y;
  }
}

TEST_F(SpriteFontDraw, ATextElementLinePutsTheFramesTopLeftAtItsPosition) {
  const int32_t font = Font(2, 3);
  const std::vector<int32_t> codes = Utf8_Decode("A B");
  std::vector<int32_t> line(codes);
  line.push_back(0);
  // Character spacing 1 after every character, word spacing 3 after the space.
  Draw(font, [&] { Font_GetByIndex(font)->DrawTextSpaced(10, 8, line.data(), 0xFFFFFF, 1.0f, 1.0f, 3.0f, nullptr, false); });
  EXPECT_TRUE(PixelNear(PixelAt(10, 8), kRed));
  EXPECT_TRUE(PixelNear(PixelAt(9, 8), kBlack));
  // A (6 + 1), the space (6 + 1 + 3): B at 10 + 17.
  EXPECT_TRUE(PixelNear(PixelAt(27, 8), kGreen));
  EXPECT_TRUE(PixelNear(PixelAt(26, 8), kBlack));
}

TEST_F(SpriteFontDraw, AProportionalFontMeasuresEachFramesVisiblePart) {
  const int32_t whole = Font(0, 0, 1, false, true);
  const int32_t proportional = Font(0, 0, 1, true, true);
  Font_SetCurrent(whole);
  EXPECT_EQ(Text_GetWidth("AB", -1, 0), 2 * (kFrameW + 1));
  Font_SetCurrent(proportional);
  EXPECT_EQ(Text_GetWidth("AB", -1, 0), 2 * (2 + 1));
  // The visible part of each frame starts at the pen: no empty column before A.
  Draw(proportional, [] { Text_Draw(10, 8, "AB", -1, -1); });
  EXPECT_TRUE(PixelNear(PixelAt(10, 10), kRed));
  EXPECT_TRUE(PixelNear(PixelAt(12, 10), kBlack));
  EXPECT_TRUE(PixelNear(PixelAt(13, 10), kGreen));
}

// Guards the fault where sprite-font frames far outside the view were still written to
// the batch, whatever the sprite-cull switch said.
TEST_F(SpriteFontDraw, FramesOutsideTheViewAreSkippedUnlessSpriteCullingIsOff) {
  const int32_t font = Font(2, 3);
  const std::function<void(float, float)> forms[] = {
      [](float x, float y) { Text_Draw(x, y, "ABC", -1, -1); },
      [](float x, float y) { Text_DrawColour(x, y, "ABC", -1, -1, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0); },
      [](float x, float y) { Text_DrawTransformed(x, y, "ABC", -1, -1, 2.0f, 2.0f, 30.0f); },
      [](float x, float y) {
        Text_DrawTransformedColour(x, y, "ABC", -1, -1, 1.0f, 1.0f, 30.0f, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0);
      },
  };
  bool& cullDisabled = Draw_Settings().spriteCullDisabled;
  for (size_t i = 0; i < std::size(forms); ++i) {
    for (const bool disabled : {false, true}) {
      int32_t written = -1;
      Draw(font, [&] {
        cullDisabled = disabled;
        // Vertices are counted as the batch draws them.
        Batch_Flush();
        const int32_t before = Batch_Stats().verticesThisFrame;
        forms[i](300.0f, 200.0f);
        Batch_Flush();
        written = Batch_Stats().verticesThisFrame - before;
        cullDisabled = false;
      });
      if (disabled)
        EXPECT_GT(written, 0) << "form " << i << ": with culling off every frame is written";
      else
        EXPECT_EQ(written, 0) << "form " << i;
    }
  }
}

TEST_F(SpriteFontDraw, FramesTheWorldMatrixOrAnEdgeBringsIntoViewAreDrawn) {
  const int32_t font = Font(2, 3);
  // Half of A hangs over the left edge: the rest still shows.
  Draw(font, [] { Text_Draw(0, 10, "A", -1, -1); });
  EXPECT_TRUE(PixelNear(PixelAt(0, 8), kRed));
  // Drawn far off the view, moved into it by the world matrix.
  Matrix4 moved, identity;
  Matrix_BuildTransform(moved, -290, -190, 0, 0, 0, 0, 1, 1, 1);
  Matrix_Identity(identity);
  Draw(font, [&] {
    Matrix_Set(MATRIX_WORLD, moved);
    Text_Draw(300, 200, "B", -1, -1);
    Text_DrawColour(310, 200, "C", -1, -1, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0);
    Batch_Flush();
    Matrix_Set(MATRIX_WORLD, identity);
  });
  EXPECT_TRUE(PixelNear(PixelAt(9, 8), kGreen));
  EXPECT_TRUE(PixelNear(PixelAt(19, 8), kBlue));
}

}  // namespace sprite_font_draw
