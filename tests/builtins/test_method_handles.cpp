// Handles: Reference_IsValid for each family of reference types, and handle_parse
// turning the text form of a reference back into the reference.
#include <gtest/gtest.h>

#include <string>

#include "builtins/test_math_world.h"

using tv::Owned;
using tv::Real;

namespace {

int32_t TwoBuffers() { return 2; }
bool OnlyTimeSourceFive(int32_t index) { return index == 5; }

// A stand-in for the containers' ds_exists: only list 3 exists.
void ListThreeExists(BkValue& result, BkObjectBase*, BkObjectBase*, int argc, BkValue* args) {
  const bool exists = argc == 2 && BkValue_RefType(args[0]) == REFTYPE_DS_LIST && BkValue_RefIndex(args[0]) == 3 &&
                      args[1].real == 2;
  BkValue_AssignReal(result, exists ? 1 : 0);
}

class MethodHandles : public MathWorld {
 protected:
  void TearDown() override {
    Reference_TableQueries() = ReferenceTableQueries{};
    MathWorld::TearDown();
  }
  Owned Parse(const std::string& text) { return Call("handle_parse", {Str(text.c_str())}); }
};

TEST_F(MethodHandles, ReferenceValidityByFamily) {
  Instance_Create(parentObject);  // issues id 100000 at least
  Reference_TableQueries().bufferCount = TwoBuffers;
  Reference_TableQueries().timeSourceExists = OnlyTimeSourceFive;
  Function_Add("ds_exists", ListThreeExists, 2, false);
  const struct {
    const char* name;
    int32_t type;
    int32_t index;
    bool valid;
  } cases[] = {
      {"no instance", REFTYPE_INSTANCE, -4, true},
      {"an issued id", REFTYPE_INSTANCE, LastInstanceId, true},
      {"an id not yet issued", REFTYPE_INSTANCE, LastInstanceId + 1, false},
      {"an object index", REFTYPE_INSTANCE, 99999, false},
      {"a buffer below the count", REFTYPE_BUFFER, 1, true},
      {"a buffer at the count", REFTYPE_BUFFER, 2, false},
      {"a negative buffer: no lower bound", REFTYPE_BUFFER, -1, true},
      {"a surface without surfaces", REFTYPE_SURFACE, 0, false},
      {"a time source that exists", REFTYPE_TIME_SOURCE, 5, true},
      {"a time source that does not", REFTYPE_TIME_SOURCE, 4, false},
      {"an existing list", REFTYPE_DS_LIST, 3, true},
      {"a missing list", REFTYPE_DS_LIST, 4, false},
      {"a map with the list's index", REFTYPE_DS_MAP, 3, false},
      {"a layer: always", REFTYPE_LAYER, 123456, true},
      {"a particle emitter: always", REFTYPE_PARTICLE_EMITTER, -50, true},
      {"an unknown family: always", 0x10000001, 7, true},
      {"a sprite without sprites", REFTYPE_SPRITE, 0, false},
      {"a script that exists", REFTYPE_SCRIPT, SCRIPT_INDEX_BASE + Script_Add("zvk_Script_s", nullptr, -1), true},
      {"a script that does not", REFTYPE_SCRIPT, SCRIPT_INDEX_BASE + 40, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Reference_IsValid(c.type, c.index), c.valid) << c.name;
}

TEST_F(MethodHandles, HandleParseReadsTheTextFormBack) {
  CObjInstance* instance = Instance_Create(parentObject);
  const int32_t scriptIndex = SCRIPT_INDEX_BASE + Script_Add("zvk_Script_scr_move", nullptr, -1);
  const struct {
    std::string text;
    int32_t type;
    int32_t index;
  } cases[] = {
      {"ref instance " + std::to_string(instance->instanceId), REFTYPE_INSTANCE, instance->instanceId},
      {"ref instance 500", REFTYPE_INSTANCE, -4},
      {"ref instance 999999", REFTYPE_INSTANCE, -4},
      {"ref instance -4", REFTYPE_INSTANCE, -4},
      {"ref sprite 3", REFTYPE_SPRITE, -1},
      {"ref script " + std::to_string(scriptIndex), REFTYPE_SCRIPT, scriptIndex},
      {"ref script scr_move", REFTYPE_SCRIPT, scriptIndex},
      {"ref script no_such_script", REFTYPE_SCRIPT, -1},
      {"ref layer 12 trailing words", REFTYPE_LAYER, 12},
      {"ref  layer   +7", REFTYPE_LAYER, 7},
      {"ref layer 12abc", REFTYPE_LAYER, 12},
      {"ref layer abc", REFTYPE_LAYER, 0},
  };
  for (const auto& c : cases) {
    const Owned r = Parse(c.text);
    ASSERT_EQ(r.kind(), KIND_REF) << c.text;
    EXPECT_EQ(BkValue_RefType(r.v), c.type) << c.text;
    EXPECT_EQ(BkValue_RefIndex(r.v), c.index) << c.text;
  }
  // The text form of a reference parses back to it.
  const BkValue original = Ref(REFTYPE_INSTANCE, instance->instanceId);
  const Owned roundTrip = Parse(BkValue_TextInFrameArena(original));
  EXPECT_EQ(roundTrip.v.bits, original.bits);
  EXPECT_TRUE(errors.empty()) << errors.only();
}

TEST_F(MethodHandles, HandleParseGivesUndefinedForTextThatIsNoReference) {
  for (const char* text : {"", "ref", "ref ", "REF instance 100000", "reference 1", " ref instance 100000",
                           "ref nonsense 4", "ref instance", "refinstance 100000"}) {
    EXPECT_EQ(Parse(text).kind(), KIND_UNDEFINED) << '"' << text << '"';
  }
  EXPECT_EQ(Call("handle_parse", {Real(5)}).kind(), KIND_UNDEFINED) << "a number's text form is no reference";
  EXPECT_TRUE(errors.empty()) << errors.only();
}

}  // namespace
