// How the resource builtins read asset arguments and write asset results.
//
// An asset argument is a reference of the asset's reference type, or a plain number,
// checked against the asset table at one of three strengths: strict (type and range
// errors are raised), typed (type errors only) and quiet (neither; a value of another
// type reads as -1). Either way the index is returned and a builtin goes on with it,
// finding no asset when it is out of range.
#pragma once

#include <cstdint>
#include <vector>

#include "runner/value/value.h"

enum class RefCheck { Strict, Typed, Quiet };

// Against `count` slots and, when `table` is given, its occupied-slot test.
int32_t ResourceArg_Get(BkValue* args, int n, int32_t refType, int32_t count, void* const* table, RefCheck check);
// Sprites: below the sprite count and an occupied slot.
int32_t Arg_GetSprite(BkValue* args, int n, RefCheck check);
// Fonts, objects, paths, rooms, scripts and timelines: below the table's count only.
int32_t Arg_GetFont(BkValue* args, int n, RefCheck check);
int32_t Arg_GetObject(BkValue* args, int n, RefCheck check);
int32_t Arg_GetPath(BkValue* args, int n, RefCheck check);
int32_t Arg_GetRoom(BkValue* args, int n, RefCheck check);
int32_t Arg_GetScript(BkValue* args, int n, RefCheck check);
int32_t Arg_GetTimeline(BkValue* args, int n, RefCheck check);

// The texture index of argument 1: a texture index or a texture page entry, read as a
// pointer-sized number. Texture builtins of other groups read their argument this way.
int32_t TextureArg_GetIndex(BkValue* args);

// Makes `result` (released first) a reference; the 32-bit index is zero-extended, so -1
// gives the low word 0xFFFFFFFF.
void Result_SetRef(BkValue& result, int32_t refType, int32_t index);
// Makes `result` (released first) a new array holding a copy of each text, in order.
void Result_SetStringArray(BkValue& result, const std::vector<const char*>& texts);
// Makes `result` (released first) a new empty array.
void Result_SetEmptyArray(BkValue& result);
// A new plain struct (the standard struct set-up, no members yet).
BkObjectBase* PlainStruct_New();

// After a sprite change that moves bounding boxes: every instance of the current room
// whose collision sprite (its mask, or its sprite when it has no mask) is the sprite gets
// its bounding box marked out of date and its collision-tree entry moved.
void Sprite_RefreshInstanceBounds(int32_t sprite);
