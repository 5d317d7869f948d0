// Tile set names and descriptions.
#include <string>

#include "runner/room/resource_args.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/room/tileset.h"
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

}  // namespace

ZV_RESOURCE_BUILTIN(tileset_get_name) {
  FixedArguments<1> a(argc, args);
  BkValue_AssignCString(result, Tileset_GetName(BkGI32(a.data(), 0)));
}

ZV_RESOURCE_BUILTIN(tileset_get_info) {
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
