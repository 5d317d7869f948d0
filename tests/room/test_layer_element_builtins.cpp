// The background, sprite and particle system element builtins, called by index in a
// running room: creation, lookup, destruction at the end of the frame, property round
// trips, and every kind of bad input (wrong counts, wrong kinds, ids of nothing or of
// another kind, no room), which answers the documented default and never crashes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "room/layer_builtin_world.h"
#include "runner/effects/particle_system_instances.h"
#include "runner/room/layer_element_pending.h"
#include "runner/sprite/sprite.h"

namespace {

class ElementBuiltins : public LayerBuiltinWorld {
 protected:
  void TearDown() override {
    ParticleSystemRegistry::Clear();
    LayerElements_RemovePending();
    LayerBuiltinWorld::TearDown();
  }
  int32_t NewBackground(int32_t layer, int32_t sprite = -1) {
    return static_cast<int32_t>(Call("layer_background_create", {LayerRef(layer), Real(sprite)}).real());
  }
  int32_t NewSprite(int32_t layer, float x = 0, float y = 0, int32_t sprite = -1) {
    return static_cast<int32_t>(Call("layer_sprite_create", {LayerRef(layer), Real(x), Real(y), Real(sprite)}).real());
  }
  // A particle system element put on the layer as the room data would; its id.
  int32_t NewParticles(int32_t layer, const char* name, int32_t handle = -1) {
    LayerElement element;
    element.type = LAYER_ELEMENT_PARTICLE_SYSTEM;
    element.particleSystem = handle;
    element.hasName = true;
    element.name = name;
    return run->AddLayerElement(run->FindLayerById(layer), element);
  }
};

TEST_F(ElementBuiltins, CreatedBackgroundsAndSpritesCarryTheirDefaults) {
  const int32_t layer = NewLayer(0, "Back");
  const int32_t background = NewBackground(layer, 3);
  const int32_t sprite = NewSprite(layer, 12.5f, -4, 6);
  ASSERT_GE(background, 0);
  EXPECT_EQ(sprite, background + 1);
  const LayerElement& b = *run->FindElementById(background);
  EXPECT_EQ(b.type, LAYER_ELEMENT_BACKGROUND);
  EXPECT_EQ(b.spriteIndex, 3);
  EXPECT_TRUE(b.visible);
  EXPECT_EQ(b.blend, -1);  // all 32 bits
  EXPECT_TRUE(b.runtimeBuilt);  // made in the running room
  EXPECT_EQ(Call("layer_background_get_blend", {Real(background)}).real(), 4294967295.0);
  EXPECT_TRUE(Call("layer_background_get_sprite", {Real(background)}).IsRef(REFTYPE_SPRITE, 3));
  EXPECT_EQ(Call("layer_sprite_get_x", {Real(sprite)}).real(), 12.5);
  EXPECT_EQ(Call("layer_sprite_get_y", {Real(sprite)}).real(), -4);
  EXPECT_EQ(Call("layer_sprite_get_sprite", {Real(sprite)}).real(), 6);
  EXPECT_EQ(Call("layer_background_exists", {LayerRef(layer), Real(background)}).real(), 1);
  EXPECT_EQ(Call("layer_sprite_exists", {Str("back"), Real(sprite)}).real(), 1);
  EXPECT_EQ(Call("layer_sprite_exists", {LayerRef(layer), Real(background)}).real(), 0);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

struct RoundTrip {
  const char* setter;
  const char* getter;
  int32_t kind;
  double value;
  double expected;
};

TEST_F(ElementBuiltins, EverySetterStoresWhatItsGetterReturnsUnchanged) {
  const int32_t layer = NewLayer(0, "L");
  const int32_t background = NewBackground(layer);
  const int32_t sprite = NewSprite(layer);
  const int32_t particles = NewParticles(layer, "fx");
  const RoundTrip cases[] = {
      {"layer_background_visible", "layer_background_get_visible", 1, 0, 0},
      {"layer_background_htiled", "layer_background_get_htiled", 1, 1, 1},
      {"layer_background_vtiled", "layer_background_get_vtiled", 1, 1, 1},
      {"layer_background_stretch", "layer_background_get_stretch", 1, 1, 1},
      {"layer_background_xscale", "layer_background_get_xscale", 1, -2.5, -2.5},
      {"layer_background_yscale", "layer_background_get_yscale", 1, 40, 40},
      {"layer_background_blend", "layer_background_get_blend", 1, -1, 4294967295.0},
      {"layer_background_alpha", "layer_background_get_alpha", 1, 7, 7},  // not clamped
      {"layer_background_index", "layer_background_get_index", 1, 7.5, 7.5},  // no sprite: kept
      {"layer_background_speed", "layer_background_get_speed", 1, -3, -3},
      {"layer_sprite_change", "layer_sprite_get_sprite", 4, 9, 9},
      {"layer_sprite_index", "layer_sprite_get_index", 4, 2.25, 2.25},
      {"layer_sprite_speed", "layer_sprite_get_speed", 4, 0.5, 0.5},
      {"layer_sprite_xscale", "layer_sprite_get_xscale", 4, 3, 3},
      {"layer_sprite_yscale", "layer_sprite_get_yscale", 4, -1, -1},
      {"layer_sprite_angle", "layer_sprite_get_angle", 4, 370, 370},
      {"layer_sprite_blend", "layer_sprite_get_blend", 4, 0x00FF00, 0x00FF00},
      {"layer_sprite_alpha", "layer_sprite_get_alpha", 4, 0.25, 0.25},
      {"layer_sprite_x", "layer_sprite_get_x", 4, 100, 100},
      {"layer_sprite_y", "layer_sprite_get_y", 4, -100, -100},
      {"layer_particle_xscale", "layer_particle_get_xscale", 6, 2, 2},
      {"layer_particle_yscale", "layer_particle_get_yscale", 6, 3, 3},
      {"layer_particle_angle", "layer_particle_get_angle", 6, 45, 45},
      {"layer_particle_blend", "layer_particle_get_blend", 6, 255, 255},
      {"layer_particle_alpha", "layer_particle_get_alpha", 6, 0.75, 0.75},
      {"layer_particle_x", "layer_particle_get_x", 6, 64, 64},
      {"layer_particle_y", "layer_particle_get_y", 6, 32, 32},
  };
  for (const RoundTrip& c : cases) {
    const int32_t id = c.kind == 1 ? background : c.kind == 4 ? sprite : particles;
    const std::string setter = c.setter;
    const double setResult = setter == "layer_sprite_x" || setter == "layer_sprite_y" ? 0 : -1;
    EXPECT_EQ(Call(c.setter, {Real(id), Real(c.value)}).real(), setResult) << c.setter;
    EXPECT_EQ(Call(c.getter, {Real(id)}).real(), c.expected) << c.getter;
  }
  // layer_background_sprite and its second name take a "sprite" reference or a number.
  Call("layer_background_sprite", {Real(background), Ref(REFTYPE_SPRITE, 5)});
  EXPECT_TRUE(Call("layer_background_get_sprite", {Real(background)}).IsRef(REFTYPE_SPRITE, 5));
  Call("layer_background_change", {Real(background), Real(8)});
  EXPECT_TRUE(Call("layer_background_get_sprite", {Real(background)}).IsRef(REFTYPE_SPRITE, 8));
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ElementBuiltins, BackgroundIndexWrapsIntoTheSpritesFrames) {
  const int32_t frames4 = Sprite_Add("sFour", 8, 8, 4)->index;
  const int32_t background = NewBackground(NewLayer(0), frames4);
  const std::pair<double, double> cases[] = {{7.5, 3.5}, {-1, 3}, {2, 2}, {-8, 0}, {4, 0}};
  for (auto [given, stored] : cases) {
    Call("layer_background_index", {Real(background), Real(given)});
    EXPECT_EQ(Call("layer_background_get_index", {Real(background)}).real(), stored) << given;
  }
}

struct NotFoundCase {
  const char* getter;
  double notFound;  // for reference getters: the index of the reference -1
  int32_t refType;  // 0 for a plain real
};

const NotFoundCase kGetters[] = {
    {"layer_background_get_visible", 1, 0},  {"layer_background_get_sprite", -1, REFTYPE_SPRITE},
    {"layer_background_get_htiled", 0, 0},   {"layer_background_get_vtiled", 0, 0},
    {"layer_background_get_xscale", 1, 0},   {"layer_background_get_yscale", 1, 0},
    {"layer_background_get_stretch", 0, 0},  {"layer_background_get_blend", 0, 0},
    {"layer_background_get_alpha", 0, 0},    {"layer_background_get_index", -1, 0},
    {"layer_background_get_speed", 0, 0},    {"layer_sprite_get_sprite", -1, 0},
    {"layer_sprite_get_index", -1, 0},       {"layer_sprite_get_speed", 0, 0},
    {"layer_sprite_get_xscale", 1, 0},       {"layer_sprite_get_yscale", 1, 0},
    {"layer_sprite_get_angle", 0, 0},        {"layer_sprite_get_blend", 0, 0},
    {"layer_sprite_get_alpha", 0, 0},        {"layer_sprite_get_x", 0, 0},
    {"layer_sprite_get_y", 0, 0},            {"layer_particle_get_instance", -1, REFTYPE_PARTICLE_SYSTEM_INSTANCE},
    {"layer_particle_get_system", -1, REFTYPE_PARTICLE_SYSTEM_RESOURCE},
    {"layer_particle_get_xscale", 1, 0},     {"layer_particle_get_yscale", 1, 0},
    {"layer_particle_get_angle", 0, 0},      {"layer_particle_get_blend", 0, 0},
    {"layer_particle_get_alpha", 0, 0},      {"layer_particle_get_x", 0, 0},
    {"layer_particle_get_y", 0, 0},
};

bool Answers(const OwnedValue& result, const NotFoundCase& c, double value) {
  return c.refType ? result.IsRef(c.refType, static_cast<int32_t>(value)) : result.real() == value;
}

TEST_F(ElementBuiltins, GettersAnswerTheirNotFoundValueForMissingOrOtherKindsAndMinusOneForWrongCounts) {
  const int32_t layer = NewLayer(0);
  // One element of a kind no getter here reads, and an id that names nothing.
  LayerElement tileElement;
  tileElement.type = LAYER_ELEMENT_TILE;
  const int32_t tile = run->AddLayerElement(run->FindLayerById(layer), tileElement);
  const int32_t background = NewBackground(layer);
  const int32_t sprite = NewSprite(layer);
  for (const NotFoundCase& c : kGetters) {
    const std::string name = c.getter;
    // Each family's getters see the other families' elements as absent.
    const int32_t otherKind = name.find("layer_background_") == 0 ? sprite : background;
    for (int32_t id : {tile, otherKind, 12345, -1})
      EXPECT_TRUE(Answers(Call(c.getter, {Real(id)}), c, c.notFound)) << name << " id " << id;
    errors.clear();
    EXPECT_TRUE(Answers(Call(c.getter, {}), c, -1)) << name;
    EXPECT_EQ(errors.only(), name + "() - wrong number of arguments");
    errors.clear();
  }
}

TEST_F(ElementBuiltins, EveryWrongArgumentCountRaisesTheBuiltinsOwnMessage) {
  const struct {
    const char* name;
    int argc;
    const char* message;
    double result;
  } cases[] = {
      {"layer_background_create", 1, "layer_background_create() - wrong number of arguments", -1},
      {"layer_sprite_create", 3, "layer_sprite_create() - wrong number of arguments", -1},
      {"layer_background_destroy", 2, "layer_background_destroy() - wrong number of arguments", -1},
      {"layer_sprite_destroy", 0, "layer_sprite_destroy() - wrong number of arguments", -1},
      {"layer_background_exists", 1, "layer_background_exists() - wrong number of arguments", 0},
      {"layer_sprite_exists", 3, "layer_sprite_exists() - wrong number of arguments", 0},
      {"layer_background_get_id", 2, "layer_background_get_id() - wrong number of arguments", -1},
      {"layer_sprite_get_id", 1, "layer_sprite_get_id() - wrong number of arguments", -1},
      {"layer_particle_get_id", 3, "layer_particle_get_id() - wrong number of arguments", -1},
      {"layer_background_alpha", 1, "layer_background_alpha() - wrong number of arguments", -1},
      {"layer_background_sprite", 3, "layer_background_sprite() - wrong number of arguments", -1},
      {"layer_background_change", 1, "layer_background_change() - wrong number of arguments", -1},
      {"layer_sprite_alpha", 3, "layer_sprite_alpha() - wrong number of arguments", -1},
      {"layer_particle_y", 1, "layer_particle_y() - wrong number of arguments", -1},
  };
  for (const auto& c : cases) {
    errors.clear();
    std::vector<BkValue> arguments;
    for (int i = 0; i < c.argc; ++i) arguments.push_back(Real(0));
    EXPECT_EQ(Call(c.name, std::move(arguments)).real(), c.result) << c.name;
    EXPECT_EQ(errors.only(), c.message);
  }
  // The position setters have no count check at all and answer 0.
  errors.clear();
  const int32_t sprite = NewSprite(NewLayer(0));
  EXPECT_EQ(Call("layer_sprite_x", {}).real(), 0);
  EXPECT_EQ(Call("layer_sprite_y", {Real(sprite), Real(5), Real(6)}).real(), 0);
  EXPECT_EQ(run->FindElementById(sprite)->y, 5);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(ElementBuiltins, CreatorsRaiseAMissingLayerAndOthersStaySilent) {
  errors.clear();
  EXPECT_EQ(Call("layer_background_create", {Str("nowhere"), Real(0)}).real(), -1);
  EXPECT_EQ(errors.only(), "layer_background_create() - could not find specified layer in current room");
  errors.clear();
  EXPECT_EQ(Call("layer_sprite_create", {LayerRef(999), Real(0), Real(0), Real(0)}).real(), -1);
  EXPECT_EQ(errors.only(), "layer_sprite_create() - could not find specified layer in current room\n");
  errors.clear();
  EXPECT_EQ(Call("layer_background_exists", {LayerRef(999), Real(0)}).real(), 0);
  EXPECT_EQ(Call("layer_background_get_id", {Str("nowhere")}).real(), -1);
  EXPECT_EQ(Call("layer_sprite_get_id", {LayerRef(999), Str("x")}).real(), -1);
  EXPECT_EQ(Call("layer_background_destroy", {Real(4444)}).real(), -1);
  EXPECT_TRUE(errors.empty()) << errors.only();
  EXPECT_EQ(console.text, "");
}

TEST_F(ElementBuiltins, ArgumentsOfTheWrongKindAreReportedAndNothingIsMade) {
  const int32_t layer = NewLayer(0, "L");
  const size_t before = run->FindLayerById(layer)->elements.size();
  for (auto makeBad : {&LayerBuiltinWorld::Undefined, &LayerBuiltinWorld::Struct}) {
    errors.clear();
    EXPECT_EQ(Call("layer_background_create", {makeBad(), Real(0)}).real(), -1);
    EXPECT_FALSE(errors.empty());  // the layer type error, then the missing layer
    errors.clear();
    EXPECT_EQ(Call("layer_sprite_exists", {Ref(REFTYPE_SPRITE, layer), Real(0)}).real(), 0);
    EXPECT_FALSE(errors.empty());
  }
  errors.clear();
  const int32_t sprite = NewSprite(layer);
  Call("layer_sprite_alpha", {Real(sprite), Struct()});  // the reader reports; the call goes on
  EXPECT_FALSE(errors.empty());
  errors.clear();
  Call("layer_background_change", {Real(NewBackground(layer)), Ref(REFTYPE_LAYER, 2)});
  EXPECT_FALSE(errors.empty());
  EXPECT_EQ(run->FindLayerById(layer)->elements.size(), before + 2);
}

TEST_F(ElementBuiltins, DestroyInTheRunningRoomWaitsForTheEndOfTheFrameWhateverTheKind) {
  const int32_t layer = NewLayer(0, "L");
  const int32_t background = NewBackground(layer);
  Call("layer_sprite_destroy", {Real(background)});  // any kind goes
  ASSERT_NE(run->FindElementById(background), nullptr);
  EXPECT_EQ(Call("layer_background_exists", {LayerRef(layer), Real(background)}).real(), 0);
  EXPECT_EQ(Call("layer_get_element_type", {Real(background)}).real(), 65537);
  EXPECT_EQ(Call("layer_background_get_visible", {Real(background)}).real(), 1);  // not found any more
  Call("layer_background_destroy", {Real(background)});
  EXPECT_EQ(LayerElements_PendingCount(), 1);
  LayerElements_RemovePending();
  EXPECT_EQ(run->FindElementById(background), nullptr);
  EXPECT_EQ(LayerElements_PendingCount(), 0);
}

TEST_F(ElementBuiltins, DestroyInAnotherRoomRemovesAtOnceAndLetsAnInstanceGo) {
  CRoom* asset = room;  // the asset of the running room: not running itself
  RoomLayer* layer = asset->CreateDynamicLayer(40);
  const int32_t layerId = layer->id;
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  const int32_t id = asset->AddLayerElement(layer, sprite);
  LayerTargetRoom = Room_FindByName("rTest");
  ASSERT_EQ(Room_GetLayerTarget(), asset);
  EXPECT_EQ(Call("layer_sprite_get_alpha", {Real(id)}).real(), 1);
  Call("layer_background_destroy", {Real(id)});
  EXPECT_EQ(asset->FindElementById(id), nullptr);
  EXPECT_EQ(asset->FindLayerById(layerId), nullptr);  // the dynamic layer left empty went too
  EXPECT_EQ(LayerElements_PendingCount(), 0);
}

TEST_F(ElementBuiltins, GetIdFindsTheFirstElementOfANameAndBackgroundsByTheLayerName) {
  const int32_t layer = NewLayer(0, "Sky");
  const int32_t first = NewBackground(layer);
  const int32_t last = NewBackground(layer);
  // No element is named as the layer: the background nearest the end counts.
  const int32_t expectedTail = run->FindLayerById(layer)->elements.back().id;
  EXPECT_EQ(Call("layer_background_get_id", {Str("sky")}).real(), expectedTail);
  RoomLayer* sky = run->FindLayerById(layer);
  for (LayerElement& e : sky->elements)
    if (e.id == first || e.id == last) {
      e.hasName = e.id == first;
      e.name = "SKY";
    }
  EXPECT_EQ(Call("layer_background_get_id", {LayerRef(layer)}).real(), first);

  const int32_t props = NewLayer(0, "Props");
  const int32_t shadow = NewBackground(props);
  run->FindElementById(shadow)->hasName = true;
  run->FindElementById(shadow)->name = "tree";
  const int32_t tree = NewSprite(props);
  run->FindElementById(tree)->hasName = true;
  run->FindElementById(tree)->name = "tree";
  const int32_t bush = NewSprite(props);
  run->FindElementById(bush)->hasName = true;
  run->FindElementById(bush)->name = "Bush";
  const int32_t smoke = NewParticles(props, "Smoke");
  // Elements are listed newest first: the first "tree" is the sprite.
  EXPECT_EQ(Call("layer_sprite_get_id", {LayerRef(props), Str("TREE")}).real(), tree);
  EXPECT_EQ(Call("layer_sprite_get_id", {LayerRef(props), Str("bush")}).real(), bush);
  EXPECT_EQ(Call("layer_particle_get_id", {LayerRef(props), Str("smoke")}).real(), smoke);
  EXPECT_EQ(Call("layer_particle_get_id", {LayerRef(props), Str("bush")}).real(), -1);
  // A first match of another kind ends the search even when a later one would fit.
  run->FindElementById(tree)->name = "other";
  EXPECT_EQ(Call("layer_sprite_get_id", {LayerRef(props), Str("tree")}).real(), -1);
}

TEST_F(ElementBuiltins, ParticleElementsNameTheirSystemAndItsAsset) {
  const int32_t layer = NewLayer(0);
  const int32_t none = NewParticles(layer, "a");
  const int32_t live = NewParticles(layer, "b", 700);
  const int32_t gone = NewParticles(layer, "c", 701);
  ParticleSystemRegistry::Create(3, layer, 700);
  EXPECT_TRUE(Call("layer_particle_get_system", {Real(none)}).IsRef(REFTYPE_PARTICLE_SYSTEM_RESOURCE, -1));
  EXPECT_TRUE(Call("layer_particle_get_system", {Real(live)}).IsRef(REFTYPE_PARTICLE_SYSTEM_RESOURCE, 3));
  EXPECT_TRUE(Call("layer_particle_get_system", {Real(gone)}).IsRef(REFTYPE_PARTICLE_SYSTEM_RESOURCE, -1));
  EXPECT_TRUE(Call("layer_particle_get_instance", {Real(live)}).IsRef(REFTYPE_PARTICLE_SYSTEM_INSTANCE, 700));
}

TEST_F(ElementBuiltins, WithoutARoomEveryBuiltinAnswersItsDefault) {
  const int32_t layer = NewLayer(0, "L");
  const int32_t sprite = NewSprite(layer);
  CRoom* saved = Room_Current().record;
  Room_Current().record = nullptr;
  errors.clear();
  EXPECT_EQ(Call("layer_sprite_create", {Str("L"), Real(0), Real(0), Real(0)}).real(), -1);
  EXPECT_EQ(errors.only(), "layer_sprite_create() - could not find specified layer in current room\n");
  errors.clear();
  EXPECT_EQ(Call("layer_sprite_exists", {Str("L"), Real(sprite)}).real(), 0);
  EXPECT_EQ(Call("layer_sprite_get_xscale", {Real(sprite)}).real(), 1);
  EXPECT_EQ(Call("layer_sprite_xscale", {Real(sprite), Real(4)}).real(), -1);
  EXPECT_EQ(Call("layer_sprite_destroy", {Real(sprite)}).real(), -1);
  EXPECT_EQ(Call("layer_sprite_x", {Real(sprite), Real(4)}).real(), 0);
  EXPECT_EQ(Call("layer_particle_get_id", {Str("L"), Str("x")}).real(), -1);
  EXPECT_TRUE(errors.empty()) << errors.only();
  Room_Current().record = saved;
  EXPECT_EQ(run->FindElementById(sprite)->xScale, 1);
  EXPECT_EQ(run->FindElementById(sprite)->x, 0);
  EXPECT_EQ(LayerElements_PendingCount(), 0);
}

}  // namespace
