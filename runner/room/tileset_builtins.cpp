// Tile set names, descriptions and the texture a tile set draws from.
#include <string>

#include "runner/room/layer_builtin_args.h"
#include "runner/room/resource_args.h"
#include "runner/room/tileset.h"
#include "runner/room/tileset_builtins.h"
#include "runner/base/runtime_error.h"
#include "runner/texture/texture_table.h"
#include "runner/value/arguments.h"
#include "runner/value/array.h"
#include "runner/value/object.h"
#include "runner/value/value_holder.h"

namespace {

// The frames of tile `tile` up to its first 0, or nothing when the tile is not animated:
// its first entry is 0, or every entry up to the first 0 is the tile itself.
std::vector<int32_t> AnimationFrames(const TilesetRecord& tileset, int32_t tile) {
  std::vector<int32_t> frames;
  const size_t start = static_cast<size_t>(tile) * static_cast<size_t>(tileset.framesPerTile);
  bool animated = false;
  for (int32_t i = 0; i < tileset.framesPerTile && start + static_cast<size_t>(i) < tileset.frames.size(); ++i) {
    const int32_t frame = tileset.frames[start + static_cast<size_t>(i)];
    if (frame == 0) break;
    if (frame != tile) animated = true;
    frames.push_back(frame);
  }
  if (!animated) frames.clear();
  return frames;
}

BkObjectBase* FramesStruct(const TilesetRecord& tileset) {
  BkObjectBase* frames = PlainStruct_New();
  for (int32_t tile = 0; tile < tileset.tileCount; ++tile) {
    const std::vector<int32_t> list = AnimationFrames(tileset, tile);
    if (list.empty()) continue;
    ValueHolder array;
    array.v.kind = KIND_ARRAY;
    array.v.arr = ValueArray_Create();
    ValueArray_EnsureLength(array.v.arr, static_cast<int32_t>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) {
      BkValue* element = ValueArray_At(array.v.arr, static_cast<int32_t>(i));
      element->flags = 0;
      BkValue_ConstructReal(*element, list[i]);
    }
    frames->SetMemberValue(std::to_string(tile).c_str(), array.v, 7);
  }
  return frames;
}

// The tile set of argument 0 for the texture builtins; a missing one is reported.
const TilesetRecord* TextureTileset(BkValue* args) {
  const TilesetRecord* tileset = Tileset_GetByIndex(BkGI32(args, 0));
  if (!tileset) ShowRuntimeError("Trying to get texture from non-existing tileset.");
  return tileset;
}

void SetRealArray(BkValue& result, const double (&values)[8]) {
  Result_SetEmptyArray(result);
  ValueArray_EnsureLength(result.arr, 8);
  for (int32_t i = 0; i < 8; ++i) {
    BkValue* element = ValueArray_At(result.arr, i);
    element->flags = 0;
    BkValue_ConstructReal(*element, values[i]);
  }
}

// A page entry's place on its device texture: the four edges as fractions of the
// texture, then the offset of the cropped image and the cropped share of the frame.
void PageEntryUvs(const TexturePageEntry& entry, double (&uvs)[8]) {
  const TextureSlot* slot = Texture_GetIfValid(entry.texture);
  // A texture not on the device yet is measured by its image, as it will be uploaded.
  const double w = slot ? (slot->deviceWidth > 0 ? slot->deviceWidth : slot->width) : 0;
  const double h = slot ? (slot->deviceHeight > 0 ? slot->deviceHeight : slot->height) : 0;
  if (w <= 0 || h <= 0) return;
  uvs[0] = entry.x / w;
  uvs[1] = entry.y / h;
  uvs[2] = (entry.x + entry.w) / w;
  uvs[3] = (entry.y + entry.h) / h;
  uvs[4] = entry.xOffset;
  uvs[5] = entry.yOffset;
  uvs[6] = entry.frameWidth > 0 ? static_cast<double>(entry.cropWidth) / entry.frameWidth : 1.0;
  uvs[7] = entry.frameHeight > 0 ? static_cast<double>(entry.cropHeight) / entry.frameHeight : 1.0;
}

}  // namespace

ZV_LAYER_BUILTIN_IMPL(tileset_get_texture) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 1, "tileset_get_texture() - wrong number of arguments")) return;
  const TilesetRecord* tileset = TextureTileset(args);
  if (!tileset) return;
  // The page entry travels as a pointer, as every texture builtin reads it; a tile set
  // made from an image at run time has only its texture index.
  if (tileset->pageEntry) {
    BkValue_Free(result);
    result.flags = 0;
    BkValue_ConstructPtr(result, const_cast<TexturePageEntry*>(tileset->pageEntry));
  } else {
    BkValue_AssignReal(result, tileset->ownTexture);
  }
}

ZV_LAYER_BUILTIN_IMPL(tileset_get_uvs) {
  BkValue_AssignReal(result, -1);
  if (!LayerArgs_CheckCount(argc, 1, "tileset_get_uvs() - wrong number of arguments")) return;
  const TilesetRecord* tileset = TextureTileset(args);
  if (!tileset) return;
  // Anything but a page entry covers its whole texture.
  double uvs[8] = {0, 0, 1, 1, 0, 0, 1, 1};
  if (tileset->pageEntry) PageEntryUvs(*tileset->pageEntry, uvs);
  SetRealArray(result, uvs);
}

ZV_LAYER_BUILTIN_IMPL(tileset_get_name) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignCString(result, Tileset_GetName(BkGI32(a.data(), 0)));
}

ZV_LAYER_BUILTIN_IMPL(tileset_get_info) {
  FixedArguments<1> a(argc, args);
  const TilesetRecord* tileset = Tileset_GetByIndex(BkGI32(a.data(), 0));
  if (!tileset) return;
  BkObjectBase* info = PlainStruct_New();
  BkValue_Free(result);
  result.flags = 0;
  BkValue_ConstructStruct(result, info);
  info->SetMemberReal("width", tileset->imageWidth, 7);
  info->SetMemberReal("height", tileset->imageHeight, 7);
  info->SetMemberReal("texture", tileset->pageEntry ? tileset->pageEntry->texture : tileset->ownTexture, 7);
  info->SetMemberReal("tile_width", tileset->tileWidth, 7);
  info->SetMemberReal("tile_height", tileset->tileHeight, 7);
  info->SetMemberReal("tile_horizontal_separator", tileset->horizontalSeparator, 7);
  info->SetMemberReal("tile_vertical_separator", tileset->verticalSeparator, 7);
  info->SetMemberReal("tile_border_x", tileset->borderX, 7);
  info->SetMemberReal("tile_border_y", tileset->borderY, 7);
  info->SetMemberReal("tile_columns", tileset->columns, 7);
  info->SetMemberReal("tile_count", tileset->tileCount, 7);
  info->SetMemberReal("frame_count", tileset->framesPerTile, 7);
  info->SetMemberReal("frame_length_ms", static_cast<double>(tileset->frameLengthMicroseconds) / 1000.0, 7);
  info->SetMemberObject("frames", FramesStruct(*tileset), 7);
  info->SetMemberReal("sprite_index", tileset->spriteIndex, 7);
}
