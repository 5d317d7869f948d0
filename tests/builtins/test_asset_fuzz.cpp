// Every builtin of the resource group, fed the awkward values a script can pass in every
// position: it may report one of the group's own messages (or an argument reader's), but
// it must never crash, leak, report anything else, or leave the runtime's call state
// changed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "asset_world.h"
#include "runner/script/runner_globals.h"
#include "support/awkward_calls.h"
#include "runner/base/trace_frame.h"

namespace {

// The messages the group's builtins and the argument readers may report.
const char* const kAllowedAssetMessages[] = {
    // Argument readers.
    R"(\S+ argument \d+ incorrect type \(.*\) .*)",
    R"(\S+ argument \d+ invalid reference to \(.*\) - requested -?\d+( max is -?\d+)?)",
    R"(\S+ argument \d+ should be a Real!)",
    // Assets and tags.
    R"(\w+\(\) - wrong number of arguments)",
    R"(\w+\(\) - asset type argument is required for numeric asset indexes)",
    R"(\w+\(\) - asset '.*' is a .*, but optional asset type argument specified a .*)",
    // Sprites, fonts and textures.
    R"(Invalid number of arguments (passed )?to sprite_[gs]et_nineslice\(\) - should be [12] arguments?)",
    R"(sprite_set_bbox_mode: bboxmode_automatic cannot be set on Spine sprites \(except via the IDE\))",
    R"(sprite_collision_mask: .*)",
    R"(sprite_set_alpha_from_sprite.*)",
    R"(sprite_add_from_surface.*)",
    R"(sprite_(duplicate|assign|merge|save|save_strip): not supported .*)",
    R"(Cannot (assign|merge) to or from non-existing sprite)",
    R"(Error assigning a (sprite|path|room)\.)",
    R"(Trying to (create|replace) font from non-existing sprite\.)",
    R"(Trying to (replace|delete) non-existing font\.)",
    R"(texturegroup_get_(textures|sprites|fonts|tilesets)\(\) - needs the name of the texture group)",
    // Objects, paths, rooms, scripts and timelines.
    R"(Trying to (duplicate|delete) non-existing path\.)",
    R"(Appending (to|a) non-existing path\.)",
    R"(ERROR: Can not assign a path to itself!)",
    R"(Trying to execute non-existing script\.)",
    R"(array base offset -?\d+ is out of range 0\.\.\d+)",
    R"(script_execute_ext : argument 2 is not an array)",
    R"(Trying to delete non-existing timeline\.)",
};

bool Allowed(const std::string& message) {
  static const std::vector<std::regex> patterns = [] {
    std::vector<std::regex> compiled;
    for (const char* p : kAllowedAssetMessages) compiled.emplace_back(p);
    return compiled;
  }();
  for (const std::regex& pattern : patterns)
    if (std::regex_match(message, pattern)) return true;
  return false;
}

class AssetFuzz : public AssetWorld {
 protected:
  void SetUp() override {
    AssetWorld::SetUp();
    // The group first, so index 0 (what NaN and infinities read as) is one of its builtins.
    Function_ResetTable();
    ResourceBuiltins_Register();
    InternalBuiltins_Register();
    Function_Misc_Register();
    Function_Math_Register();
    first = IndexOf("sprite_exists");
    // One asset of every kind at index 0, so index-0 readings go deep.
    Sprite_Add("spr_data", 4, 4, 2);
    Sprite_MarkLoaded();
    AddBitmapSprite("spr_bitmap", 4, 4, 1, 0xFF00FF00);
    AddFont("fnt", "Arial", 10);
    CRoom* room = Room_AddNamed("rm");
    room->layers.emplace_back();
    for (int32_t type : {LAYER_ELEMENT_TILEMAP, LAYER_ELEMENT_TEXT}) {
      LayerElement element;
      element.type = type;
      room->layers[0].elements.push_back(element);
    }
    Path_AddNamed("pth");
    Timeline_AddNamed("tl");
    TextureGroup_Add("");
    Texture_GetIfValid(Texture_CreateRenderTarget(8, 8, false, false, 6))->group = 0;
    Surface_Create(4, 4, -1, kSurfaceDefaultFormat);
    Tileset_Add("ts");
  }

  std::vector<BkValue> Awkward() {
    BkValue unset = tv::Make(KIND_UNSET, 0);
    return {tv::Undefined(),
            tv::Real(std::numeric_limits<double>::quiet_NaN()),
            tv::Real(std::numeric_limits<double>::infinity()),
            tv::Real(-std::numeric_limits<double>::infinity()),
            Str(""),
            Array({}),
            tv::Struct(NewStruct()),
            unset};
  }
  int32_t first = -1;
};

TEST_F(AssetFuzz, EveryBuiltinOfTheGroupSurvivesAwkwardArguments) {
  const std::vector<BkValue> awkward = Awkward();
  const int32_t savedArgumentCount = Script_Arguments().count;
  for (int32_t index = first; index < first + static_cast<int32_t>(ResourceGroup_Builtins().size()); ++index) {
    const BuiltinEntry& entry = g_BuiltinEntries[index];
    SCOPED_TRACE(entry.name);
    const int maxArguments = entry.argumentCount < 0 ? 4 : entry.argumentCount + 1;
    ForEachAwkwardCall(awkward, tv::Undefined(), maxArguments, [&](const AwkwardCall& call) {
      errors.clear();
      tv::Owned result;
      CallBuiltinByIndex(nullptr, nullptr, &result.v, call.argc, index, call.arguments);
      for (const std::string& message : errors.messages())
        ASSERT_TRUE(Allowed(message)) << "argc " << call.argc << " value " << call.kind << " at " << call.position
                                      << ": " << message;
      ASSERT_EQ(g_GCContextStack.count, 0);
      ASSERT_EQ(g_CurrentTraceFrame, nullptr);
      ASSERT_EQ(g_CurrentBuiltin, nullptr);
      ASSERT_EQ(g_PendingConstructorCount, 0);
      ASSERT_EQ(Script_Arguments().count, savedArgumentCount);
    });
    if (HasFatalFailure()) return;
  }
}

}  // namespace
