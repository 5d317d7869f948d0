// Text element builtins as compiled code calls them: creation, the setters with their
// answers (0 for position, scale, alignment and text; -1 for the rest), alignment bytes,
// the getters' values for a missing element, and the argument-count rules.
#include "room/layer_builtin_world.h"

namespace {

class TextElementBuiltins : public LayerBuiltinWorld {
 protected:
  void SetUp() override {
    LayerBuiltinWorld::SetUp();
    layer = NewLayer(0, "Labels");
    text = Call("layer_text_create", {Str("labels"), Real(4), Real(5), Real(2), Str("Gold: 10")}).real();
  }
  double Number(const char* name, double value) { return Call(name, {Real(text), Real(value)}).real(); }
  double Get(const char* name) { return Call(name, {Real(text)}).real(); }
  int32_t layer = -1;
  double text = -1;
};

TEST_F(TextElementBuiltins, ACreatedTextHoldsItsPlaceFontAndStringWithTheDefaults) {
  ASSERT_GE(text, 0);
  EXPECT_EQ(Get("layer_text_get_x"), 4);
  EXPECT_EQ(Get("layer_text_get_y"), 5);
  EXPECT_EQ(Get("layer_text_get_font"), 2);
  EXPECT_EQ(Call("layer_text_get_text", {Real(text)}).text(), "Gold: 10");
  EXPECT_EQ(Get("layer_text_get_xscale"), 1);
  EXPECT_EQ(Get("layer_text_get_blend"), 0xFFFFFF);
  EXPECT_EQ(Get("layer_text_get_alpha"), 1);
  EXPECT_EQ(Get("layer_text_get_framew"), -1) << "no frame until one is given";
  EXPECT_EQ(Get("layer_text_get_wrap"), 0);
  EXPECT_EQ(Call("layer_text_exists", {LayerRef(layer), Real(text)}).real(), 1);
  EXPECT_EQ(Call("layer_text_get_id", {LayerRef(layer), Str("nameless")}).real(), -1);
  EXPECT_EQ(Call("layer_text_create", {Str("nowhere"), Real(0), Real(0), Real(0), Str("")}).real(), -1);
  EXPECT_EQ(errors.only(), "layer_text_create() - could not find specified layer in current room\n");
}

TEST_F(TextElementBuiltins, SettersStoreTheirValuesAndAnswerTheirOwnResult) {
  struct Case {
    const char* setter;
    double value;
    double answer;
    const char* getter;
    double seen;
  } cases[] = {
      {"layer_text_x", 10, 0, "layer_text_get_x", 10},
      {"layer_text_y", -2.5, 0, "layer_text_get_y", -2.5},
      {"layer_text_xscale", 2, 0, "layer_text_get_xscale", 2},
      {"layer_text_yscale", 3, 0, "layer_text_get_yscale", 3},
      {"layer_text_angle", 90, -1, "layer_text_get_angle", 90},
      {"layer_text_blend", -1, -1, "layer_text_get_blend", 4294967295.0},
      {"layer_text_alpha", 0.5, -1, "layer_text_get_alpha", 0.5},
      {"layer_text_font", 7, -1, "layer_text_get_font", 7},
      {"layer_text_xorigin", 1.5, -1, "layer_text_get_xorigin", 1.5},
      {"layer_text_yorigin", -4, -1, "layer_text_get_yorigin", -4},
      {"layer_text_origin", 4, -1, "layer_text_get_origin", 4},
      {"layer_text_charspacing", 1, -1, "layer_text_get_charspacing", 1},
      {"layer_text_linespacing", 2, -1, "layer_text_get_linespacing", 2},
      {"layer_text_paragraphspacing", 6, -1, "layer_text_get_paragraphspacing", 6},
      {"layer_text_framew", 120, -1, "layer_text_get_framew", 120},
      {"layer_text_frameh", 40, -1, "layer_text_get_frameh", 40},
      {"layer_text_wrap", 1, -1, "layer_text_get_wrap", 1},
      {"layer_text_wrapmode", 2, -1, "layer_text_get_wrapmode", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Number(c.setter, c.value), c.answer) << c.setter;
    EXPECT_EQ(Get(c.getter), c.seen) << c.setter;
  }
  EXPECT_EQ(Call("layer_text_text", {Real(text), Str("Gold: 11")}).real(), 0);
  EXPECT_EQ(Call("layer_text_get_text", {Real(text)}).text(), "Gold: 11");
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(TextElementBuiltins, AlignmentKeepsHorizontalAndVerticalInTheirOwnBytes) {
  EXPECT_EQ(Number("layer_text_halign", 1), 0);
  EXPECT_EQ(Number("layer_text_valign", 2), 0);
  EXPECT_EQ(run->FindElementById(static_cast<int32_t>(text))->alignment, 0x0201u);
  Number("layer_text_halign", 258);  // only the low byte
  EXPECT_EQ(Get("layer_text_get_halign"), 2);
  EXPECT_EQ(Get("layer_text_get_valign"), 2);
  run->FindElementById(static_cast<int32_t>(text))->alignment |= 0xFF0000;
  Number("layer_text_valign", 1);
  EXPECT_EQ(run->FindElementById(static_cast<int32_t>(text))->alignment, 0x0102u) << "the upper bytes are cleared";
}

TEST_F(TextElementBuiltins, AMissingElementGivesEachGettersValueAndChangesNothing) {
  LayerElement sprite;
  sprite.type = LAYER_ELEMENT_SPRITE;
  const int32_t notText = run->AddLayerElement(run->FindLayerById(layer), sprite);
  for (double id : {static_cast<double>(notText), 9999.0}) {
    EXPECT_EQ(Call("layer_text_get_xscale", {Real(id)}).real(), 1);
    EXPECT_EQ(Call("layer_text_get_x", {Real(id)}).real(), 0);
    EXPECT_EQ(Call("layer_text_get_font", {Real(id)}).real(), -1);
    EXPECT_EQ(Call("layer_text_get_origin", {Real(id)}).real(), 0);
    EXPECT_EQ(Call("layer_text_get_text", {Real(id)}).text(), "");
    EXPECT_EQ(Call("layer_text_x", {Real(id), Real(50)}).real(), 0);
    EXPECT_EQ(Call("layer_text_linespacing", {Real(id), Real(50)}).real(), -1);
  }
  EXPECT_EQ(run->FindElementById(notText)->x, 0);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(TextElementBuiltins, PositionAndScaleCheckNoCountWhileTheRestReportAWrongOne) {
  EXPECT_EQ(Call("layer_text_get_x", {Real(text), Real(99)}).real(), 4) << "an extra argument is ignored";
  EXPECT_EQ(Call("layer_text_xscale", {Real(text)}).real(), 0);
  EXPECT_TRUE(errors.empty()) << errors.only();
  struct Case {
    const char* name;
    int arguments;
    double answer;
    const char* message;
  } cases[] = {
      {"layer_text_get_xscale", 2, -1, "layer_text_get_xscale() - wrong number of arguments"},
      {"layer_text_xorigin", 1, -1, "layer_text_xorigin() - wrong number of arguments"},
      {"layer_text_halign", 3, 0, "layer_text_halign() - wrong number of arguments"},
      {"layer_text_text", 1, 0, "layer_text_text() - wrong number of arguments"},
      {"layer_text_create", 4, -1, "layer_text_create() - wrong number of arguments"},
  };
  for (const Case& c : cases) {
    errors.clear();
    std::vector<BkValue> arguments{Real(text)};
    for (int i = 1; i < c.arguments; ++i) arguments.push_back(Real(0));
    EXPECT_EQ(Call(c.name, std::move(arguments)).real(), c.answer) << c.name;
    EXPECT_EQ(errors.only(), c.message);
  }
}

}  // namespace
