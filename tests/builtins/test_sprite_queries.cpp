// Sprite queries and edits: the three argument strengths, playback speed, nine-slice
// settings, origin, bounding box and collision mask, and the refresh of the instances
// that collide with an edited sprite.
#include <gtest/gtest.h>

#include "asset_world.h"
#include "runner/instance/collision_spatial.h"
#include "runner/instance/collision_tree.h"
#include "runner/instance/instance.h"
#include "runner/sprite/nine_slice.h"
#include "runner/texture/bitmap.h"

namespace {

class SpriteQueries : public AssetWorld {
 protected:
  void SetUp() override {
    AssetWorld::SetUp();
    CSprite* s = Sprite_Add("spr_player", 32, 48, 4);
    s->xOrigin = 16;
    s->yOrigin = 40;
    s->bboxMode = BBOX_MODE_MANUAL;
    s->bboxLeft = 2.5f;
    s->bboxTop = 3;
    s->bboxRight = 29;
    s->bboxBottom = 47;
    s->playbackSpeed = 15;
    s->playbackSpeedType = 0;
    player = s->index;
  }
  int32_t player = -1;
};

TEST_F(SpriteQueries, GettersReadTheSpriteRecord) {
  struct Case {
    const char* name;
    double expected;
  };
  const Case cases[] = {
      {"sprite_exists", 1},          {"sprite_get_number", 4},       {"sprite_get_width", 32},
      {"sprite_get_height", 48},     {"sprite_get_xoffset", 16},     {"sprite_get_yoffset", 40},
      {"sprite_get_bbox_mode", 2},   {"sprite_get_bbox_left", 2.5},  {"sprite_get_bbox_top", 3},
      {"sprite_get_bbox_right", 29}, {"sprite_get_bbox_bottom", 47}, {"sprite_get_speed", 15},
      {"sprite_get_speed_type", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Number(Call(c.name, {Sprite(player)})), c.expected) << c.name;
    // Plain numbers still name sprites.
    EXPECT_EQ(Number(Call(c.name, {tv::Real(player)})), c.expected) << c.name;
  }
  EXPECT_EQ(Call("sprite_get_name", {Sprite(player)}).text(), "spr_player");
  EXPECT_TRUE(errors.empty()) << errors.only();
}

// Each getter reads its sprite at one of three strengths: quiet (no report), typed (only
// wrong types reported) or strict (wrong types and missing sprites reported).
TEST_F(SpriteQueries, MissingSpritesAreReportedAsEachGetterReadsThem) {
  struct Case {
    const char* name;
    bool reportsRange;
    bool reportsType;
    double missing;
  };
  const Case cases[] = {
      {"sprite_exists", false, false, 0},         {"sprite_get_number", false, true, -1},
      {"sprite_get_width", false, true, -1},      {"sprite_get_height", true, true, -1},
      {"sprite_get_xoffset", true, true, -1},     {"sprite_get_bbox_mode", true, true, -1},
      {"sprite_get_bbox_bottom", true, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    EXPECT_EQ(Number(Call(c.name, {tv::Real(99)})), c.missing);
    if (c.reportsRange) {
      EXPECT_EQ(errors.only(),
                std::string(c.name) + " argument 1 invalid reference to (sprite) - requested 99 max is 1");
    } else {
      EXPECT_TRUE(errors.empty()) << errors.only();
    }
    errors.clear();
    EXPECT_EQ(Number(Call(c.name, {Ref(REFTYPE_FONT, 0)})), c.missing);
    if (c.reportsType) {
      EXPECT_EQ(errors.messages().front(),
                std::string(c.name) + " argument 1 incorrect type (font) expecting a sprite");
    } else {
      EXPECT_TRUE(errors.empty()) << errors.only();
    }
  }
  errors.clear();
  EXPECT_EQ(Call("sprite_get_name", {tv::Real(99)}).text(), "<undefined>");
  EXPECT_EQ(Number(Call("sprite_exists", {tv::Undefined()})), 0);
  EXPECT_EQ(Number(Call("sprite_exists", {tv::Real(-1)})), 0);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(SpriteQueries, ADeletedSlotIsAnInvalidReferenceForStrictReaders) {
  const int32_t gone = Sprite_Add("spr_gone", 1, 1, 1)->index;
  Sprite_Delete(gone);
  EXPECT_EQ(Number(Call("sprite_get_height", {Sprite(gone)})), -1);
  EXPECT_EQ(errors.only(), "sprite_get_height argument 1 invalid reference to (sprite) - requested 1 max is 2");
}

TEST_F(SpriteQueries, PlaybackComesFromTheDrivingSequenceWhenThereIsOne) {
  Call("sprite_set_speed", {Sprite(player), tv::Real(8), tv::Real(1)});
  EXPECT_EQ(Number(Call("sprite_get_speed", {Sprite(player)})), 8);
  CSprite* sprite = Sprite_GetByIndex(player);
  sprite->sequence = std::make_unique<SpriteSequence>();
  sprite->sequence->playbackSpeed = 3;
  sprite->sequence->playbackSpeedType = 0;
  EXPECT_EQ(Number(Call("sprite_get_speed", {Sprite(player)})), 3);
  EXPECT_EQ(Number(Call("sprite_get_speed_type", {Sprite(player)})), 0);
  // Setting writes both.
  Call("sprite_set_speed", {Sprite(player), tv::Real(20), tv::Real(1)});
  EXPECT_EQ(sprite->playbackSpeed, 20);
  EXPECT_EQ(sprite->sequence->playbackSpeedType, 1);
  EXPECT_EQ(Number(Call("sprite_get_speed_type", {Sprite(player)})), 1);
}

TEST_F(SpriteQueries, PlaybackOfAMissingSpriteIsPrintedOnTheConsole) {
  DebugConsoleRecorder console;
  errors.clear();
  EXPECT_EQ(Number(Call("sprite_get_speed", {tv::Real(7)})), -1);
  Call("sprite_set_speed", {tv::Real(7), tv::Real(1), tv::Real(0)});
  EXPECT_EQ(console.text, "Sprite id 7 not found\nSprite id 7 not found\n");
}

TEST_F(SpriteQueries, GetTpeChecksItsArgumentsAndAlwaysGivesZero) {
  EXPECT_EQ(Number(Call("sprite_get_tpe", {Sprite(player), tv::Real(0)})), 0);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Number(Call("sprite_get_tpe", {Sprite(player), Str("0")})), 0);
  EXPECT_EQ(errors.only(), "sprite_get_tpe argument 1 should be a Real!");
}

TEST_F(SpriteQueries, NineSliceSettingsAreMadeOnFirstReadAndKeptBySprite) {
  tv::Owned first = Call("sprite_get_nineslice", {Sprite(player)});
  ASSERT_EQ(first.kind(), KIND_STRUCT);
  EXPECT_TRUE(Object_IsNineSlice(first.object()));
  EXPECT_EQ(Call("sprite_get_nineslice", {Sprite(player)}).object(), first.object()) << "the same struct each time";
  EXPECT_TRUE(GC_IsRoot(first.object())) << "the sprite keeps it alive";

  tv::Owned made = Call("sprite_nineslice_create", {});
  EXPECT_EQ(Number(Call("sprite_set_nineslice", {Sprite(player), made.v})), -1);
  EXPECT_EQ(Sprite_GetByIndex(player)->nineSlice, made.object());
  EXPECT_FALSE(GC_IsRoot(first.object())) << "the replaced struct is the collector's again";
  Call("sprite_set_nineslice", {Sprite(player), tv::Real(-1)});
  EXPECT_EQ(Sprite_GetByIndex(player)->nineSlice, nullptr);
  EXPECT_FALSE(GC_IsRoot(made.object()));
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(SpriteQueries, NineSliceBuiltinsReportTheirMisuse) {
  DebugConsoleRecorder console;
  Call("sprite_get_nineslice", {Sprite(player), tv::Real(1)});
  Call("sprite_set_nineslice", {Sprite(player)});
  EXPECT_EQ(errors.messages(),
            (std::vector<std::string>{
                "Invalid number of arguments to sprite_get_nineslice() - should be 1 argument",
                "Invalid number of arguments passed to sprite_set_nineslice() - should be 2 arguments"}));
  errors.clear();
  Call("sprite_set_nineslice", {Sprite(player), tv::Struct(NewStruct())});
  Call("sprite_set_nineslice", {Sprite(player), tv::Real(0)});
  EXPECT_EQ(console.text,
            "Invalid second argument passed to sprite_set_nineslice() - should be a nineslice object\n"
            "Invalid second argument passed to sprite_set_nineslice() - should be a nineslice object\n");
  EXPECT_EQ(Sprite_GetByIndex(player)->nineSlice, nullptr);
}

TEST_F(SpriteQueries, OriginAndBoxEditsRefreshTheInstancesThatCollideWithTheSprite) {
  CObjInstance* bySprite = Instance_Create(parentObject);
  bySprite->state.spriteIndex = player;
  CObjInstance* byMask = Instance_Create(parentObject);
  byMask->state.spriteIndex = -1;
  byMask->state.maskIndex = player;
  CObjInstance* otherMask = Instance_Create(parentObject);
  otherMask->state.spriteIndex = player;
  otherMask->state.maskIndex = player + 1;  // its mask, not its sprite, decides
  // Solid, so that a refresh puts them on the pending-bounds list of the collision trees.
  for (CObjInstance* i : {bySprite, byMask, otherMask}) i->instanceFlags |= INSTANCE_FLAG_SOLID;
  auto clear = [&] {
    Collision_FlushPending();
    for (CObjInstance* i : {bySprite, byMask, otherMask}) i->instanceFlags &= ~INSTANCE_FLAG_BBOX_DIRTY;
  };
  auto refreshed = [](CObjInstance* i) {
    return (i->instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) && CollisionPending_Contains(i);
  };
  const std::vector<std::pair<const char*, std::vector<BkValue>>> edits = {
      {"sprite_set_offset", {Sprite(player), tv::Real(1), tv::Real(2)}},
      {"sprite_set_bbox_mode", {Sprite(player), tv::Real(1)}},
      {"sprite_set_bbox", {Sprite(player), tv::Real(0), tv::Real(0), tv::Real(4), tv::Real(4)}},
      {"sprite_collision_mask",
       {Sprite(player), tv::Real(0), tv::Real(2), tv::Real(0), tv::Real(0), tv::Real(8), tv::Real(8), tv::Real(1),
        tv::Real(0)}},
  };
  for (const auto& [name, arguments] : edits) {
    SCOPED_TRACE(name);
    clear();
    std::vector<BkValue> a = arguments;
    std::vector<BkValue*> pointers;
    for (BkValue& v : a) pointers.push_back(&v);
    tv::Owned result;
    CallBuiltinByIndex(nullptr, nullptr, &result.v, static_cast<int>(a.size()), IndexOf(name), pointers.data());
    EXPECT_TRUE(refreshed(bySprite));
    EXPECT_TRUE(refreshed(byMask));
    EXPECT_FALSE(refreshed(otherMask));
  }
  EXPECT_EQ(Sprite_GetByIndex(player)->xOrigin, 1);
  EXPECT_EQ(Sprite_GetByIndex(player)->boundingRadius, 56) << "origin (1, 2) to corner (32, 48), rounded up";
}

TEST_F(SpriteQueries, BoundingBoxModesAndManualBoxes) {
  CSprite* sprite = AddBitmapSprite("spr_dot", 8, 8, 1, 0);
  sprite->GetFrameBitmap(0)->GetPixelBuffer()[3 * 8 + 5] = 0xFF0000FF;  // one opaque pixel at (5, 3)
  const BkValue s = Sprite(sprite->index);
  Call("sprite_set_bbox_mode", {s, tv::Real(BBOX_MODE_FULL_IMAGE)});
  EXPECT_EQ(Number(Call("sprite_get_bbox_right", {s})), 7);
  Call("sprite_set_bbox_mode", {s, tv::Real(BBOX_MODE_AUTOMATIC)});
  EXPECT_EQ(Number(Call("sprite_get_bbox_left", {s})), 5);
  EXPECT_EQ(Number(Call("sprite_get_bbox_top", {s})), 3);
  // A box only takes in manual mode; invalid modes change nothing.
  Call("sprite_set_bbox", {s, tv::Real(1), tv::Real(1), tv::Real(6), tv::Real(6)});
  EXPECT_EQ(Number(Call("sprite_get_bbox_left", {s})), 5);
  Call("sprite_set_bbox_mode", {s, tv::Real(7)});
  EXPECT_EQ(Number(Call("sprite_get_bbox_mode", {s})), BBOX_MODE_AUTOMATIC);
  Call("sprite_set_bbox_mode", {s, tv::Real(BBOX_MODE_MANUAL)});
  Call("sprite_set_bbox", {s, tv::Real(1), tv::Real(1), tv::Real(6), tv::Real(6)});
  EXPECT_EQ(Number(Call("sprite_get_bbox_left", {s})), 1);
  EXPECT_EQ(Number(Call("sprite_get_bbox_bottom", {s})), 6);
}

TEST_F(SpriteQueries, CollisionMaskOrdersItsEdgesAndPassesTheToleranceAsAlpha) {
  const BkValue s = Sprite(player);
  Call("sprite_collision_mask", {s, tv::Real(1), tv::Real(BBOX_MODE_MANUAL), tv::Real(10), tv::Real(9), tv::Real(2),
                                 tv::Real(1), tv::Real(0), tv::Real(128)});
  const CSprite* sprite = Sprite_GetByIndex(player);
  EXPECT_EQ(sprite->mask.left, 2);
  EXPECT_EQ(sprite->mask.right, 10);
  EXPECT_EQ(sprite->mask.top, 1);
  EXPECT_EQ(sprite->mask.bottom, 9);
  EXPECT_TRUE(sprite->mask.separateMasks);
  EXPECT_EQ(sprite->mask.alphaThreshold, 0x80000000u);
  EXPECT_EQ(sprite->maskSetting, SPRITE_MASK_PRECISE);
  EXPECT_EQ(Number(Call("sprite_get_bbox_left", {s})), 2);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(SpriteQueries, CollisionMaskRulesBySpriteKind) {
  CSprite* skeleton = Sprite_Add("spr_spine", 10, 10, 1);
  skeleton->kind = SPRITE_KIND_SKELETON;
  CSprite* vector = Sprite_Add("spr_vector", 10, 10, 1);
  vector->kind = SPRITE_KIND_VECTOR;
  struct Case {
    int32_t sprite;
    double mode;
    double kind;
    const char* error;
    int32_t maskSetting;
  };
  const Case cases[] = {
      {skeleton->index, 0, 1,
       "sprite_collision_mask: bboxmode must be bboxmode_fullimage or bboxmode_manual for Spine sprites", 0},
      {skeleton->index, 1, 2,
       "sprite_collision_mask: kind must be bboxkind_rectangular or bboxkind_spine for Spine sprites", 0},
      {skeleton->index, 2, 4, nullptr, SPRITE_MASK_SKELETON},
      {vector->index, 1, 1, "sprite_collision_mask: not supported for this sprite type", 0},
      {player, 1, 4, "sprite_collision_mask: kind cannot be bboxkind_spine for bitmap sprites", SPRITE_MASK_PRECISE},
      {player, 1, 1, nullptr, SPRITE_MASK_RECTANGLE},
  };
  for (const Case& c : cases) {
    errors.clear();
    Call("sprite_collision_mask", {Sprite(c.sprite), tv::Real(0), tv::Real(c.mode), tv::Real(0), tv::Real(0),
                                   tv::Real(4), tv::Real(4), tv::Real(c.kind), tv::Real(0)});
    if (c.error) {
      EXPECT_EQ(errors.only(), c.error);
    } else {
      EXPECT_TRUE(errors.empty()) << errors.only();
    }
    EXPECT_EQ(Sprite_GetByIndex(c.sprite)->maskSetting, c.maskSetting) << c.sprite << " kind " << c.kind;
  }
  errors.clear();
  Call("sprite_set_bbox_mode", {Sprite(skeleton->index), tv::Real(0)});
  EXPECT_EQ(errors.only(),
            "sprite_set_bbox_mode: bboxmode_automatic cannot be set on Spine sprites (except via the IDE)");
}

TEST_F(SpriteQueries, AlphaComesFromTheSourcesColoursFrameByFrame) {
  CSprite* target = AddBitmapSprite("spr_target", 2, 1, 2, 0xFFFFFFFF);
  CSprite* mask = AddBitmapSprite("spr_mask", 2, 1, 1, 0xFF000000);
  mask->GetFrameBitmap(0)->GetPixelBuffer()[1] = 0xFF306090;  // mean of 0x30, 0x60, 0x90 is 0x60
  Call("sprite_set_alpha_from_sprite", {Sprite(target->index), Sprite(mask->index)});
  for (int32_t frame = 0; frame < 2; ++frame) {
    EXPECT_EQ(target->GetFrameBitmap(frame)->PixelAt(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(target->GetFrameBitmap(frame)->PixelAt(1, 0), 0x60FFFFFFu);
  }
  // Sprites of the game data file have no bitmaps of their own.
  Call("sprite_set_alpha_from_sprite", {Sprite(player), Sprite(mask->index)});
  Call("sprite_set_alpha_from_sprite", {Sprite(target->index), Sprite(player)});
  EXPECT_EQ(errors.messages(),
            (std::vector<std::string>{
                "sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated",
                "sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated"}));
}

}  // namespace
