// Sprites made, saved, copied and deleted at run time: image files, surfaces, and the
// errors of operations on sprites that cannot take them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "asset_world.h"
#include "runner/texture/image_file.h"

namespace {

class SpriteFiles : public AssetWorld {
 protected:
  void SetUp() override {
    AssetWorld::SetUp();
    // Two sprites from the game data file: frames on texture pages, no bitmaps of their own.
    loaded = Sprite_Add("spr_loaded", 4, 2, 2)->index;
    vector = Sprite_Add("spr_vector", 4, 2, 1)->index;
    Sprite_GetByIndex(vector)->kind = SPRITE_KIND_VECTOR;
    skeleton = Sprite_Add("spr_skeleton", 4, 2, 1)->index;
    Sprite_GetByIndex(skeleton)->kind = SPRITE_KIND_SKELETON;
    Sprite_MarkLoaded();
    // A sprite made at run time: two 4x2 frames of different colours.
    CSprite* made = AddBitmapSprite("spr_made", 4, 2, 2, 0xFF112233);
    made->GetFrameBitmap(1)->GetPixelBuffer()[0] = 0xFFAABBCC;
    runtime = made->index;
  }
  void TearDown() override {
    for (const std::string& file : files_) std::remove(file.c_str());
    AssetWorld::TearDown();
  }
  std::string File(const char* name) {
    files_.push_back(::testing::TempDir() + "zv_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                     "_" + name);
    std::remove(files_.back().c_str());
    return files_.back();
  }
  static bool Exists(const std::string& file) {
    FILE* f = std::fopen(file.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
  }
  int32_t loaded = -1, vector = -1, skeleton = -1, runtime = -1;

 private:
  std::vector<std::string> files_;
};

TEST_F(SpriteFiles, AStripSavedAndAddedAgainGivesTheSameFrames) {
  const std::string file = File("strip.png");
  Call("sprite_save_strip", {Sprite(runtime), Str(file.c_str())});
  tv::Owned added =
      Call("sprite_add", {Str(file.c_str()), tv::Real(2), tv::Real(0), tv::Real(0), tv::Real(1), tv::Real(2)});
  ASSERT_EQ(RefTypeOf(added), REFTYPE_SPRITE);
  const CSprite* copy = Sprite_GetByIndex(RefIndex(added));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "__newsprite" + std::to_string(copy->index));
  EXPECT_EQ(copy->frameCount, 2);
  EXPECT_EQ(copy->width, 4);
  EXPECT_EQ(copy->height, 2);
  EXPECT_EQ(copy->xOrigin, 1);
  EXPECT_EQ(copy->yOrigin, 2);
  const CSprite* made = Sprite_GetByIndex(runtime);
  for (int32_t frame = 0; frame < 2; ++frame)
    for (int32_t i = 0; i < 8; ++i)
      EXPECT_EQ(copy->GetFrameBitmap(frame)->GetPixelBuffer()[i], made->GetFrameBitmap(frame)->GetPixelBuffer()[i]);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(SpriteFiles, OneSavedFrameIsOneImage) {
  const std::string file = File("frame.png");
  Call("sprite_save", {Sprite(runtime), tv::Real(1), Str(file.c_str())});
  std::unique_ptr<CBitmap32> image = Image_ReadFile(file.c_str());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 4);
  EXPECT_EQ(image->PixelAt(0, 0), 0xFFAABBCCu);
  EXPECT_EQ(image->PixelAt(1, 0), 0xFF112233u);
}

TEST_F(SpriteFiles, FramesWithoutBitmapsAreNotSaved) {
  DebugConsoleRecorder console;
  const std::string frame = File("frame.png"), strip = File("strip.png");
  Call("sprite_save", {Sprite(loaded), tv::Real(0), Str(frame.c_str())});
  Call("sprite_save", {Sprite(runtime), tv::Real(5), Str(frame.c_str())});
  Call("sprite_save_strip", {Sprite(loaded), Str(strip.c_str())});
  EXPECT_EQ(console.text,
            "sprite_save() failed - no bitmap data available\n"
            "sprite_save() failed - no bitmap data available\n"
            "sprite_save_strip() failed - Missing bitmap data\n");
  EXPECT_FALSE(Exists(frame));
  EXPECT_FALSE(Exists(strip));
  Call("sprite_save", {Sprite(vector), tv::Real(0), Str(frame.c_str())});
  Call("sprite_save_strip", {Sprite(skeleton), Str(strip.c_str())});
  EXPECT_EQ(errors.messages(), (std::vector<std::string>{"sprite_save: not supported for vector sprites",
                                                         "sprite_save_strip: not supported for vector sprites"}));
}

TEST_F(SpriteFiles, UnreadableFilesGiveAReferenceToIndexMinusOne) {
  const int32_t before = Sprite_Count();
  for (const char* name : {"sprite_add", "sprite_add_ext"}) {
    tv::Owned added =
        Call(name, {Str("/nonexistent/file.png"), tv::Real(1), tv::Real(0), tv::Real(0), tv::Real(0), tv::Real(0)});
    EXPECT_EQ(RefTypeOf(added), REFTYPE_SPRITE) << name;
    EXPECT_EQ(static_cast<uint32_t>(added.v.bits), 0xFFFFFFFFu) << name;
  }
  EXPECT_EQ(Sprite_Count(), before);
}

TEST_F(SpriteFiles, ReplacingTellsWhatHappenedInTheIndexPart) {
  const std::string file = File("strip.png");
  Call("sprite_save_strip", {Sprite(runtime), Str(file.c_str())});
  auto replace = [&](BkValue sprite, const std::string& from) {
    return RefIndex(Call("sprite_replace",
                         {sprite, Str(from.c_str()), tv::Real(1), tv::Real(0), tv::Real(0), tv::Real(0), tv::Real(0)}));
  };
  EXPECT_EQ(replace(Sprite(loaded), "/nonexistent.png"), 0);
  EXPECT_EQ(Sprite_GetByIndex(loaded)->frameCount, 2) << "a failed replacement changes nothing";
  EXPECT_EQ(replace(Sprite(loaded), file), 1);
  EXPECT_EQ(Sprite_GetByIndex(loaded)->frameCount, 1);
  EXPECT_EQ(Sprite_GetByIndex(loaded)->width, 8);
  EXPECT_EQ(replace(tv::Real(50), file), -1);
}

// What surfaces give in pixels is read back from the device: tests/render/test_surfaces.cpp.
TEST_F(SpriteFiles, SurfacesGiveNoSpriteForAnEmptyRectangleNorFramesToSpritesThatCannotTakeThem) {
  const int32_t surface = Surface_Create(4, 4, -1, kSurfaceDefaultFormat);
  const BkValue s = Ref(REFTYPE_SURFACE, surface);
  const int32_t before = Sprite_Count();
  tv::Owned none = Call("sprite_create_from_surface", {s, tv::Real(0), tv::Real(0), tv::Real(0), tv::Real(2),
                                                       tv::Real(0), tv::Real(0), tv::Real(0), tv::Real(0)});
  EXPECT_EQ(RefIndex(none), -1);
  EXPECT_EQ(Sprite_Count(), before) << "nothing is made for an empty rectangle";
  Call("sprite_add_from_surface",
       {Sprite(loaded), s, tv::Real(0), tv::Real(0), tv::Real(2), tv::Real(2), tv::Real(0), tv::Real(0)});
  Call("sprite_add_from_surface",
       {Sprite(vector), s, tv::Real(0), tv::Real(0), tv::Real(2), tv::Real(2), tv::Real(0), tv::Real(0)});
  EXPECT_EQ(errors.messages(), (std::vector<std::string>{
                                   "sprite_add_from_surface() requires the destination sprite to have been duplicated",
                                   "sprite_add_from_surface: not supported with vector sprites"}));
}

TEST_F(SpriteFiles, OnlySpritesMadeAtRunTimeCanBeDeleted) {
  EXPECT_EQ(Number(Call("sprite_delete", {Sprite(loaded)})), -1);
  EXPECT_TRUE(Sprite_Exists(loaded));
  EXPECT_EQ(Number(Call("sprite_delete", {Sprite(runtime)})), 1);
  EXPECT_FALSE(Sprite_Exists(runtime));
  EXPECT_EQ(Number(Call("sprite_delete", {tv::Real(runtime)})), 0);
}

TEST_F(SpriteFiles, DuplicatesAreIndependentCopies) {
  tv::Owned copy = Call("sprite_duplicate", {Sprite(runtime)});
  CSprite* duplicate = Sprite_GetByIndex(RefIndex(copy));
  ASSERT_NE(duplicate, nullptr);
  EXPECT_EQ(duplicate->frameCount, 2);
  duplicate->GetFrameBitmap(0)->GetPixelBuffer()[0] = 0;
  EXPECT_EQ(Sprite_GetByIndex(runtime)->GetFrameBitmap(0)->GetPixelBuffer()[0], 0xFF112233u);
  EXPECT_EQ(static_cast<uint32_t>(Call("sprite_duplicate", {tv::Real(99)}).v.bits), 0xFFFFFFFFu);
  EXPECT_EQ(RefIndex(Call("sprite_duplicate", {Sprite(vector)})), -1);
  EXPECT_EQ(RefIndex(Call("sprite_duplicate", {Sprite(skeleton)})), -1);
  EXPECT_EQ(errors.messages()[1], "sprite_duplicate: not supported for vector sprites");
  EXPECT_EQ(errors.messages()[2], "sprite_duplicate: not supported for skeleton based sprites");
}

TEST_F(SpriteFiles, AssignAndMergeCheckBothSpritesInOrder) {
  struct Case {
    int32_t destination;
    int32_t source;
    const char* error;  // with %s for the operation
  };
  const Case cases[] = {
      {50, runtime, "Cannot %s to or from non-existing sprite"},
      {vector, skeleton, "sprite_%s: not supported for vector sprites - destination sprite is a vector sprite"},
      {runtime, vector, "sprite_%s: not supported for vector sprites - source sprite is a vector sprite"},
      {skeleton, runtime,
       "sprite_%s: not supported for skeleton based sprites - destination sprite is a skeleton sprite"},
      {runtime, skeleton, "sprite_%s: not supported for skeleton based sprites - source sprite is a skeleton sprite"},
  };
  for (const char* operation : {"assign", "merge"}) {
    for (const Case& c : cases) {
      errors.clear();
      Call((std::string("sprite_") + operation).c_str(), {tv::Real(c.destination), tv::Real(c.source)});
      char expected[200];
      std::snprintf(expected, sizeof expected, c.error, operation);
      EXPECT_EQ(errors.messages().back(), expected);
    }
  }
  errors.clear();
  Call("sprite_merge", {Sprite(loaded), Sprite(runtime)});
  EXPECT_EQ(Sprite_GetByIndex(loaded)->frameCount, 4);
  Call("sprite_assign", {Sprite(loaded), Sprite(runtime)});
  EXPECT_EQ(Sprite_GetByIndex(loaded)->frameCount, 2);
  EXPECT_EQ(Sprite_GetByIndex(loaded)->name, "spr_loaded") << "the destination keeps its name";
  EXPECT_TRUE(errors.empty()) << errors.only();
}

}  // namespace
