// Sequence elements drawn by the room through the real frame: the element's position
// and the sequence's origin, keys at the head, clip masks through the stencil, nine-slice
// sprites under scaled nodes, instance tracks, and the state the drawing leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "golden_frame.h"
#include "render_world.h"
#include "runner/app/runner_session.h"
#include "runner/instance/instance.h"
#include "runner/render/device.h"
#include "runner/render/render_state_manager.h"
#include "runner/render/transform.h"
#include "runner/room/room.h"
#include "runner/room/room_state.h"
#include "runner/room/sequence_element_draw.h"
#include "runner/sequence/sequence_manager.h"
#include "runner/sequence/sequence_object_stack.h"
#include "runner/sprite/nine_slice.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/text_draw.h"
#include "runner/texture/texture_table.h"
#include "runner/value/object.h"
#include "tools/datafile/game_description.h"

namespace room_sequences {

constexpr int32_t kFrameWidth = 128, kFrameHeight = 96;
constexpr uint32_t kBackground = 0xFF301A10u;  // red 16, green 26, blue 48
constexpr uint32_t kRed = 0xFF2828DCu, kGreen = 0xFF3CC828u, kBlue = 0xFFE65032u, kYellow = 0xFF20E0F0u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// One room: a colour background under an empty layer for the sequence elements, and an
// instance of an object showing sprite 0 (made before anything else once the game runs).
datafile::GameDescription SequenceScene() {
  datafile::GameDescription game;
  game.header.windowWidth = kFrameWidth;
  game.header.windowHeight = kFrameHeight;
  datafile::ObjectDescription object;
  object.name = "oPuppet";
  object.sprite = 0;
  game.objects.push_back(object);
  datafile::RoomDescription room;
  room.name = "rSequences";
  room.width = kFrameWidth;
  room.height = kFrameHeight;
  datafile::RoomInstanceDescription puppet;
  puppet.object = "oPuppet";
  puppet.x = 110;
  puppet.y = 80;
  room.instances = {puppet};
  datafile::RoomLayerDescription background;
  background.name = "Back";
  background.type = 1;
  background.depth = 100;
  background.colour = kBackground;
  datafile::RoomLayerDescription instances;
  instances.name = "Instances";
  instances.type = 2;
  instances.depth = 50;
  instances.instances = {0};
  datafile::RoomLayerDescription sequences;
  sequences.name = "Sequences";
  sequences.type = 2;
  sequences.depth = 0;
  room.layers = {sequences, instances, background};
  game.rooms = {room};
  return game;
}

// A sprite of one frame filled with `colour`, its origin at (xOrigin, yOrigin); its index.
int32_t AddFilledSprite(const char* name, int32_t width, int32_t height, uint32_t colour, int32_t xOrigin = 0,
                        int32_t yOrigin = 0, uint32_t border = 0, int32_t borderWidth = 0) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width * height), colour);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (x < borderWidth || y < borderWidth || x >= width - borderWidth || y >= height - borderWidth)
        pixels[static_cast<size_t>(y * width + x)] = border;
  const int32_t texture = Texture_CreateFromPixels(width, height, reinterpret_cast<const uint8_t*>(pixels.data()),
                                                   pixels.size() * 4, 6, 0);
  if (texture < 0) return -1;
  TexturePageEntry* entry = TexturePageEntry_Create(static_cast<int16_t>(texture));
  entry->w = entry->cropWidth = entry->frameWidth = static_cast<int16_t>(width);
  entry->h = entry->cropHeight = entry->frameHeight = static_cast<int16_t>(height);
  CSprite* sprite = Sprite_Add(name, width, height, 1);
  sprite->framePageEntries = {entry};
  sprite->xOrigin = xOrigin;
  sprite->yOrigin = yOrigin;
  return sprite->index;
}

// A key from `time` lasting `length` whose first channel holds `value`.
SequenceKeyframe Key(float time, float length, int32_t value, bool stretch = false) {
  SequenceKeyframe key;
  key.time = time;
  key.length = length;
  key.stretch = stretch;
  key.channels[0].value = value;
  return key;
}

SequenceTrack* Graphic(SequenceAsset& sequence, SequenceTrack* parent, int32_t sprite) {
  SequenceTrack* track = Sequence_AddTrack(sequence, parent, SEQ_TRACK_GRAPHIC, "graphic");
  track->keys.keys = {Key(0, sequence.length, sprite)};
  return track;
}

// A real parameter track of `parent` holding (x, y) over the whole sequence.
void Parameter(SequenceAsset& sequence, SequenceTrack* parent, const char* name, float x, float y) {
  SequenceTrack* track = Sequence_AddTrack(sequence, parent, SEQ_TRACK_REAL, name);
  SequenceKeyframe key;
  key.length = sequence.length;
  key.channels[0].real = x;
  key.channels[1].real = y;
  track->keys.keys = {key};
}

// A clip mask whose mask shows `maskSprite`; its subject track, for the caller to fill.
SequenceTrack* ClipMask(SequenceAsset& sequence, SequenceTrack* parent, int32_t maskSprite) {
  SequenceTrack* clip = Sequence_AddTrack(sequence, parent, SEQ_TRACK_CLIP_MASK, "clip");
  Graphic(sequence, Sequence_AddTrack(sequence, clip, SEQ_TRACK_CLIP_MASK_MASK, "mask"), maskSprite);
  return Sequence_AddTrack(sequence, clip, SEQ_TRACK_CLIP_MASK_SUBJECT, "subject");
}

SequenceAsset* NewSequence(const char* name, float length = 60) {
  SequenceAsset* sequence = SequenceManager::AddSequence(name);
  sequence->length = length;
  return sequence;
}

class RoomSequences : public ::testing::Test {
 protected:
  std::vector<uint8_t> bytes;
  int32_t puppetSprite = -1, red = -1, blue = -1, leftHalf = -1, topHalf = -1, nineSlice = -1;

  void SetUp() override {
    bytes = datafile::BuildGameData(SequenceScene());
    RunnerSessionOptions options;
    options.window = true;
    ASSERT_TRUE(Runner_StartFromMemory(bytes.data(), bytes.size(), options));
    ASSERT_TRUE(Graphics_DeviceReady()) << "no graphics device: the offscreen driver's OpenGL is missing";
    puppetSprite = AddFilledSprite("sprPuppet", 12, 12, kGreen, 6, 6);
    red = AddFilledSprite("sprRed", 12, 12, kRed, 6, 6);
    blue = AddFilledSprite("sprBlue", 12, 12, kBlue, 6, 6);
    leftHalf = AddFilledSprite("sprLeftHalf", 6, 12, kWhite);
    topHalf = AddFilledSprite("sprTopHalf", 12, 6, kWhite);
    // Three-pixel yellow borders around a red centre.
    nineSlice = AddFilledSprite("sprPanel", 12, 12, kRed, 0, 0, kYellow, 3);
    CSprite* panel = Sprite_GetByIndex(nineSlice);
    panel->SetNineSlice(CNineSliceData_Create());
    panel->nineSlice->SetMemberBool("enabled", true, 7);
    for (const char* side : {"left", "top", "right", "bottom"}) panel->nineSlice->SetMemberReal(side, 3, 7);
    ASSERT_EQ(puppetSprite, 0);
  }
  void TearDown() override { Runner_Shutdown(); }

  // A sequence element of `sequence` at (x, y) on the sequence layer, built; its instance.
  static SequenceInstance* Place(const SequenceAsset* sequence, float x, float y, float head = 0,
                                 int32_t* elementId = nullptr) {
    CRoom* room = CurrentRoom_Get();
    RoomLayer* layer = room->FindLayerByName("Sequences");
    LayerElement element;
    element.type = LAYER_ELEMENT_SEQUENCE;
    element.sequence = sequence ? sequence->index : 12345;
    element.x = x;
    element.y = y;
    element.headPosition = head;
    const int32_t id = room->AddLayerElement(layer, element);
    LayerElement* placed = room->FindElementById(id, &layer);
    room->BuildElementRuntime(layer, placed);
    if (elementId) *elementId = id;
    return SequenceManager::GetInstance(placed->sequenceInstance);
  }
  static std::vector<uint32_t> Frame() {
    EXPECT_EQ(Runner_RunFrames(1), 1);
    return ReadFrameTarget(kFrameWidth, kFrameHeight);
  }
  static uint32_t At(const std::vector<uint32_t>& frame, int32_t x, int32_t y) {
    return frame[static_cast<size_t>(y * kFrameWidth + x)];
  }
};

::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>(actual >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF)) > 3)
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not 0x" << expected;
  return ::testing::AssertionSuccess();
}

TEST_F(RoomSequences, AnElementsInstanceLivesFromItsBuildToItsRelease) {
  SequenceAsset* sequence = NewSequence("seqLife");
  int32_t elementId = -1;
  SequenceInstance* instance = Place(sequence, 0, 0, 7, &elementId);
  ASSERT_NE(instance, nullptr);
  const int32_t instanceId = instance->id;
  EXPECT_EQ(instance->headPosition, 7) << "the element's head starts the instance";
  CRoom* room = CurrentRoom_Get();
  EXPECT_EQ(room->sequenceElementIds, std::vector<int32_t>{elementId});
  LayerElement* element = room->FindElementById(elementId);
  CRoom::ReleaseElementRuntime(room, element);
  EXPECT_EQ(SequenceManager::GetInstance(instanceId), nullptr);
  EXPECT_EQ(element->sequenceInstance, -1);
  EXPECT_TRUE(room->sequenceElementIds.empty());
}

TEST_F(RoomSequences, TracksAreMovedByTheElementPositionLessTheSequenceOrigin) {
  SequenceAsset* sequence = NewSequence("seqPlaced");
  sequence->originX = 20;
  sequence->originY = 10;
  Graphic(*sequence, nullptr, red);
  ASSERT_NE(Place(sequence, 100, 50), nullptr);
  const std::vector<uint32_t> frame = Frame();
  // The frame's top-left corner lands at (100 - 20, 50 - 10) whatever the sprite's origin.
  EXPECT_TRUE(Near(At(frame, 80, 40), kRed));
  EXPECT_TRUE(Near(At(frame, 91, 51), kRed));
  EXPECT_TRUE(Near(At(frame, 79, 45), kBackground));
  EXPECT_TRUE(Near(At(frame, 85, 39), kBackground));
  EXPECT_TRUE(Near(At(frame, 92, 45), kBackground));
}

TEST_F(RoomSequences, TheKeyAtTheHeadChoosesWhatIsDrawn) {
  struct Case {
    const char* what;
    float head;
    uint32_t expected;
  };
  const Case cases[] = {
      {"a stretch key lasts until the next key", 7, kRed},
      {"the next key takes over at its start", 8, kBlue},
      {"at a head equal to the length the last key is still drawn", 10, kBlue},
  };
  for (const Case& c : cases) {
    SequenceAsset* sequence = NewSequence(c.what, 10);
    SequenceTrack* track = Sequence_AddTrack(*sequence, nullptr, SEQ_TRACK_GRAPHIC, "graphic");
    track->keys.keys = {Key(0, 1, red, true), Key(8, 2, blue)};
    int32_t elementId = -1;
    ASSERT_NE(Place(sequence, 10, 10, c.head, &elementId), nullptr);
    EXPECT_TRUE(Near(At(Frame(), 15, 15), c.expected)) << c.what;
    CRoom* room = CurrentRoom_Get();
    CRoom::ReleaseElementRuntime(room, room->FindElementById(elementId));
    room->RemoveElement(elementId);
  }
}

// A sprite of two frames, red then blue, animating one frame per game step.
int32_t AddTwoFrameSprite() {
  const int32_t first = AddFilledSprite("sprFrameRed", 12, 12, kRed);
  const int32_t second = AddFilledSprite("sprFrameBlue", 12, 12, kBlue);
  CSprite* sprite = Sprite_GetByIndex(first);
  sprite->framePageEntries.push_back(Sprite_GetByIndex(second)->framePageEntries[0]);
  sprite->frameCount = 2;
  sprite->playbackSpeed = 1;
  sprite->playbackSpeedType = kSequenceSpeedPerGameFrame;
  return first;
}

TEST_F(RoomSequences, AGraphicTrackShowsTheSpriteFrameForTheTimeIntoItsKey) {
  const int32_t frames = AddTwoFrameSprite();
  struct Case {
    const char* what;
    float head;
    int32_t indexOverride;  // -1: none
    uint32_t expected;
  };
  const Case cases[] = {
      {"the key's first step shows frame 0", 3, -1, kRed},
      {"one step later frame 1", 4, -1, kBlue},
      {"the frame wraps past the last", 5, -1, kRed},
      {"an image index override wins and is held to the last frame", 5, 7, kBlue},
  };
  for (const Case& c : cases) {
    SequenceAsset* sequence = NewSequence(c.what, 20);
    sequence->playbackSpeed = 1;
    sequence->playbackSpeedType = kSequenceSpeedPerGameFrame;
    SequenceTrack* track = Sequence_AddTrack(*sequence, nullptr, SEQ_TRACK_GRAPHIC, "graphic");
    track->keys.keys = {Key(3, 10, frames)};
    int32_t elementId = -1;
    SequenceInstance* instance = Place(sequence, 10, 10, c.head, &elementId);
    ASSERT_NE(instance, nullptr);
    if (c.indexOverride >= 0) {
      ASSERT_TRUE(SequenceManager::UpdateElement(instance->id, true));
      instance->nodes.root->flags |= kSeqNodeImageIndexOverride;
      instance->nodes.root->imageIndex = static_cast<float>(c.indexOverride);
      SequenceManager::KeepNodes(*instance);
    }
    EXPECT_TRUE(Near(At(Frame(), 15, 15), c.expected)) << c.what;
    CRoom* room = CurrentRoom_Get();
    CRoom::ReleaseElementRuntime(room, room->FindElementById(elementId));
    room->RemoveElement(elementId);
  }
}

TEST_F(RoomSequences, AClipMaskCoveringTheLeftHalfShowsOnlyThatHalfOfTheSubject) {
  SequenceAsset* sequence = NewSequence("seqClip");
  Graphic(*sequence, ClipMask(*sequence, nullptr, leftHalf), blue);
  // Drawn after the clip mask, where the stencil must no longer hold anything back.
  SequenceTrack* after = Graphic(*sequence, nullptr, red);
  Parameter(*sequence, after, "position", 40, 0);
  ASSERT_NE(Place(sequence, 20, 20), nullptr);
  const std::vector<uint32_t> frame = Frame();
  EXPECT_TRUE(Near(At(frame, 21, 25), kBlue));
  EXPECT_TRUE(Near(At(frame, 25, 30), kBlue));
  EXPECT_TRUE(Near(At(frame, 27, 25), kBackground)) << "the right half lies outside the mask";
  EXPECT_TRUE(Near(At(frame, 31, 25), kBackground));
  EXPECT_TRUE(Near(At(frame, 60, 20), kRed));
  EXPECT_TRUE(Near(At(frame, 71, 31), kRed));
}

// Nested clip masks once marked the stencil at the outer level, so the inner subject
// showed wherever the inner mask lay, outside the outer mask too.
TEST_F(RoomSequences, AClipMaskInsideASubjectClipsToBothMasks) {
  SequenceAsset* sequence = NewSequence("seqNestedClip");
  SequenceTrack* outerSubject = ClipMask(*sequence, nullptr, leftHalf);
  Graphic(*sequence, ClipMask(*sequence, outerSubject, topHalf), blue);
  ASSERT_NE(Place(sequence, 20, 20), nullptr);
  const std::vector<uint32_t> frame = Frame();
  EXPECT_TRUE(Near(At(frame, 22, 22), kBlue));
  EXPECT_TRUE(Near(At(frame, 28, 22), kBackground)) << "outside the outer mask";
  EXPECT_TRUE(Near(At(frame, 22, 28), kBackground)) << "outside the inner mask";
  EXPECT_TRUE(Near(At(frame, 28, 28), kBackground));
}

TEST_F(RoomSequences, ANineSliceSpriteUnderANodeScaledByTwoKeepsItsBordersUnscaled) {
  SequenceAsset* sequence = NewSequence("seqPanel");
  Parameter(*sequence, Graphic(*sequence, nullptr, nineSlice), "scale", 2, 2);
  ASSERT_NE(Place(sequence, 20, 20), nullptr);
  const std::vector<uint32_t> frame = Frame();
  // Twice the size: 24 pixels from (20, 20); borders of 3 pixels, not 6.
  EXPECT_TRUE(Near(At(frame, 21, 21), kYellow));
  EXPECT_TRUE(Near(At(frame, 24, 24), kRed));
  EXPECT_TRUE(Near(At(frame, 31, 31), kRed));
  EXPECT_TRUE(Near(At(frame, 40, 40), kRed));
  EXPECT_TRUE(Near(At(frame, 42, 42), kYellow));
  EXPECT_TRUE(Near(At(frame, 43, 30), kYellow));
  EXPECT_TRUE(Near(At(frame, 44, 30), kBackground));
}

TEST_F(RoomSequences, AnInstanceTrackDrawsTheInstanceItsSequenceMadeWhereTheInstanceIs) {
  SequenceAsset* sequence = NewSequence("seqPuppet");
  SequenceTrack* track = Sequence_AddTrack(*sequence, nullptr, SEQ_TRACK_INSTANCE, "puppet");
  track->keys.keys = {Key(0, sequence->length, 0)};
  SequenceInstance* owner = Place(sequence, 30, 0);
  ASSERT_NE(owner, nullptr);
  CObjInstance* puppet = CurrentRoom_Get()->instanceLists.instances.front();
  // The sequence draws its instances: the instance layer passes them over.
  puppet->instanceFlags |= INSTANCE_FLAG_SEQUENCE_OWNED_2 | INSTANCE_FLAG_DRAWN_BY_SEQUENCE;
  EXPECT_TRUE(Near(At(Frame(), 110, 80), kBackground)) << "not made by the sequence: drawn by nobody";
  const SequenceKeyframe& key = track->keys.keys[0];
  owner->trackInstances[{sequence, track, &key, &key.channels.at(0)}] = puppet->instanceId;
  const std::vector<uint32_t> frame = Frame();
  EXPECT_TRUE(Near(At(frame, 110, 80), kGreen)) << "at its own position, not moved by the element";
  EXPECT_TRUE(Near(At(frame, 103, 80), kBackground));
}

TEST_F(RoomSequences, ATextTrackDrawsItsKeysTextInTheTrackColourAtTheTrack) {
  const int32_t font = Font_AddFromFile("DejaVuSans.ttf", 12, false, false, 32, 127);
  ASSERT_GE(font, 0);
  SequenceAsset* sequence = NewSequence("seqText");
  SequenceTrack* track = Sequence_AddTrack(*sequence, nullptr, SEQ_TRACK_TEXT, "text");
  SequenceKeyframe key = Key(0, sequence->length, 0);
  SequenceChannel& channel = key.channels[0];
  channel.hasText = true;
  channel.text = "Mm";
  channel.font = font;
  track->keys.keys = {key};
  Parameter(*sequence, track, "position", 30, 40);
  int32_t elementId = -1;
  ASSERT_NE(Place(sequence, 0, 0, 0, &elementId), nullptr);
  RoomLayer* layer = nullptr;
  CurrentRoom_Get()->FindElementById(elementId, &layer)->blend = 0x00FFFF;  // yellow
  const std::vector<uint32_t> frame = Frame();
  int32_t inside = 0, outside = 0;
  for (int32_t y = 0; y < kFrameHeight; ++y)
    for (int32_t x = 0; x < kFrameWidth; ++x) {
      if (!Near(At(frame, x, y), 0xFF00FFFFu)) continue;
      (x >= 30 && x < 60 && y >= 40 && y < 60 ? inside : outside) += 1;
    }
  EXPECT_GT(inside, 10) << "the text's glyphs in the element's blend, placed by the track";
  EXPECT_EQ(outside, 0);
  Font_Delete(font);
  Text_ResetState();
}

TEST_F(RoomSequences, WhatIsMissingDrawsNothing) {
  SequenceAsset* sequence = NewSequence("seqMissing");
  Graphic(*sequence, nullptr, 999);  // no such sprite
  Sequence_AddTrack(*sequence, nullptr, SEQ_TRACK_INSTANCE, "noInstance")->keys.keys = {Key(0, 60, 0)};
  Sequence_AddTrack(*sequence, nullptr, SEQ_TRACK_PARTICLE, "noSystem");
  Sequence_AddTrack(*sequence, nullptr, SEQ_TRACK_TEXT, "noText")->keys.keys = {Key(0, 60, 0)};
  SequenceTrack* nested = Sequence_AddTrack(*sequence, nullptr, SEQ_TRACK_SEQUENCE, "noSequence");
  nested->keys.keys = {Key(0, 60, 4321)};
  EXPECT_EQ(Place(nullptr, 10, 10), nullptr) << "an element of a missing sequence builds no instance";
  ASSERT_NE(Place(sequence, 10, 10), nullptr);
  const std::vector<uint32_t> frame = Frame();
  for (int32_t y = 0; y < 60; y += 3)
    for (int32_t x = 0; x < 100; x += 3) ASSERT_TRUE(Near(At(frame, x, y), kBackground)) << x << ", " << y;
}

TEST_F(RoomSequences, DrawingLeavesTheMatrixStatesClipDepthAndPathStackAsItFoundThem) {
  SequenceAsset* sequence = NewSequence("seqState");
  sequence->originX = 5;
  SequenceTrack* subject = ClipMask(*sequence, nullptr, leftHalf);
  Graphic(*sequence, ClipMask(*sequence, subject, topHalf), blue);
  Parameter(*sequence, Graphic(*sequence, nullptr, nineSlice), "scale", 2, 3);
  int32_t elementId = -1;
  ASSERT_NE(Place(sequence, 40, 30, 0, &elementId), nullptr);
  ASSERT_EQ(Runner_RunFrames(1), 1);
  RoomLayer* layer = nullptr;
  LayerElement* element = CurrentRoom_Get()->FindElementById(elementId, &layer);
  ASSERT_NE(element, nullptr);
  element->angle = 30;
  element->xScale = 1.5f;
  Matrix4 before, after;
  Matrix_Get(MATRIX_WORLD, before);
  const int32_t stackDepth = RenderStates().Depth();
  const int32_t stencil = RenderStates().GetRenderState(RS_STENCILENABLE);
  const int32_t colourWrite = RenderStates().GetRenderState(RS_COLORWRITEENABLE);
  const float cull[4] = {0, 0, kFrameWidth, kFrameHeight};
  SequenceElement_Draw(cull, *layer, *element);
  Matrix_Get(MATRIX_WORLD, after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after.m[i], before.m[i]) << "world matrix element " << i;
  EXPECT_EQ(RenderStates().Depth(), stackDepth);
  EXPECT_EQ(RenderStates().GetRenderState(RS_STENCILENABLE), stencil);
  EXPECT_EQ(RenderStates().GetRenderState(RS_COLORWRITEENABLE), colourWrite);
  EXPECT_EQ(SequenceClipMask_Depth(), 0);
  EXPECT_EQ(SequenceObjectStack_Depth(), 0u);
}

TEST_F(RoomSequences, ASceneOfTracksMatchesItsReferenceFrame) {
  SequenceAsset* sequence = NewSequence("seqScene");
  sequence->originX = 4;
  sequence->originY = 4;
  // A group turned and scaled, its sprite moved inside it.
  SequenceTrack* group = Sequence_AddTrack(*sequence, nullptr, SEQ_TRACK_GROUP, "group");
  Parameter(*sequence, group, "position", 10, 8);
  Parameter(*sequence, group, "rotation", 30, 0);
  Parameter(*sequence, group, "scale", 1.5f, 1);
  Parameter(*sequence, Graphic(*sequence, group, red), "position", 6, 6);
  // Half a blue square through a clip mask; a nine-slice panel twice its size.
  Graphic(*sequence, ClipMask(*sequence, nullptr, leftHalf), blue);
  SequenceTrack* clip = sequence->firstTrack->next;
  Parameter(*sequence, clip, "position", 50, 10);
  Parameter(*sequence, Graphic(*sequence, nullptr, nineSlice), "scale", 2, 1.5f);
  // A nested sequence showing a red square over a blue one.
  SequenceAsset* inner = NewSequence("seqSceneInner");
  Parameter(*inner, Graphic(*inner, nullptr, blue), "position", 4, 4);
  Graphic(*inner, nullptr, red);
  SequenceTrack* shows = Sequence_AddTrack(*sequence, nullptr, SEQ_TRACK_SEQUENCE, "inner");
  shows->keys.keys = {Key(0, sequence->length, inner->index)};
  Parameter(*sequence, shows, "position", 80, 40);
  ASSERT_NE(Place(sequence, 10, 20), nullptr);
  EXPECT_TRUE(MatchesGoldenFrame("room_sequences", Frame(), kFrameWidth, kFrameHeight));
}

}  // namespace room_sequences
