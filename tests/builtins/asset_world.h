// A runtime for the resource builtin tests: the struct world (builtins, objects, a
// room) plus the resource group registered and every asset registry empty, with helpers
// that fill the registries and make reference values. Each test leaves every registry
// empty again, so the tables start from index 0 in the next.
#pragma once

#include <string>
#include <vector>

#include "runner/audio/sound_table.h"
#include "runner/builtins/asset_types.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/draw/shader_table.h"
#include "runner/draw/surface_table.h"
#include "runner/effects/particle_system_table.h"
#include "runner/instance/path.h"
#include "runner/render/camera_manager.h"
#include "runner/render/gpu_texture.h"
#include "runner/room/room.h"
#include "runner/builtins/tag_manager.h"
#include "runner/room/tileset.h"
#include "runner/room/timeline.h"
#include "runner/app/core_startup.h"
#include "runner/sequence/sequence_names.h"
#include "runner/sprite/sprite.h"
#include "runner/texture/bitmap.h"
#include "runner/texture/font_registry.h"
#include "runner/texture/texture_group.h"
#include "runner/texture/texture_load_manager.h"
#include "runner/texture/texture_table.h"
#include "struct_world.h"

// A compiled script that leaves its result undefined, for scripts that are only looked up.
inline BkValue* ReturnsUndefined(BkObjectBase*, BkObjectBase*, BkValue* result, int, BkValue**) { return result; }

class AssetWorld : public StructWorld {
 protected:
  void SetUp() override {
    StructWorld::SetUp();
    ResourceBuiltins_Register();
    Audio_State() = AudioState{};
    Audio_State().initialised = true;
  }

  void TearDown() override {
    // Sprites let go of their nine-slice structs while the collector's roots still exist.
    AssetTables_FreeAll();
    TextureLoadManager_Reset();
    ParticleSystemTable_Clear();
    Cameras_Reset();
    GameData_SetImage(nullptr, 0);
    g_TextureDebugLevel = 0;
    GpuTexture_SetLog(nullptr, nullptr);
    g_RunnerDebugOutputFlags = 0;
    FontAddAntiAlias = true;
    Audio_State() = AudioState{};
    StructWorld::TearDown();
  }

  // The shared value makers, under the short names the fixture's tests call.
  static constexpr auto& Ref = tv::Ref;
  static constexpr auto& Int64 = tv::Int64;
  // References to assets of each type, as scripts hold them.
  static BkValue Sprite(int32_t index) { return Ref(REFTYPE_SPRITE, index); }
  static BkValue Font(int32_t index) { return Ref(REFTYPE_FONT, index); }
  static BkValue Object(int32_t index) { return Ref(REFTYPE_OBJECT, index); }
  static BkValue Path(int32_t index) { return Ref(REFTYPE_PATH, index); }
  static BkValue Room(int32_t index) { return Ref(REFTYPE_ROOM, index); }
  static BkValue Script(int32_t index) { return Ref(REFTYPE_SCRIPT, index); }
  // A font entered under an asset name, with a display name and size (as the game data
  // file's fonts are); its index.
  static int32_t AddFont(const char* assetName, const char* displayName, float size) {
    auto font = std::make_unique<CFontZV>();
    font->name = displayName;
    font->size = size;
    return Font_AddMade(std::move(font), assetName);
  }
  // A bitmap sprite with its own frame bitmaps (as sprites made at run time have).
  static CSprite* AddBitmapSprite(const char* name, int32_t width, int32_t height, int32_t frames, uint32_t fill) {
    CSprite* sprite = Sprite_Add(name, 0, 0, 0);
    for (int32_t i = 0; i < frames; ++i) sprite->AddFrameFromBitmap(CBitmap32(width, height, fill));
    return sprite;
  }

  // Reading results.
  static int32_t RefIndex(const tv::Owned& v) { return v.kind() == KIND_REF ? BkValue_RefIndex(v.v) : -12345; }
  static int32_t RefTypeOf(const tv::Owned& v) { return v.kind() == KIND_REF ? BkValue_RefType(v.v) : -12345; }
  static double Number(const tv::Owned& v) {
    if (v.kind() == KIND_REAL || v.kind() == KIND_BOOL) return v.v.real;
    return -12345.0;
  }
  static int32_t Length(const tv::Owned& v) { return v.kind() == KIND_ARRAY && v.v.arr ? v.v.arr->length : -1; }
  static const BkValue& Element(const tv::Owned& v, int32_t i) { return v.v.arr->elements[i]; }
  static std::vector<std::string> Strings(const tv::Owned& v) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < Length(v); ++i) out.push_back(BkValue_StringText(Element(v, i)));
    return out;
  }
  // (type, index) of each reference element.
  static std::vector<std::pair<int32_t, int32_t>> Refs(const tv::Owned& v) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t i = 0; i < Length(v); ++i)
      out.emplace_back(BkValue_RefType(Element(v, i)), BkValue_RefIndex(Element(v, i)));
    return out;
  }
};
